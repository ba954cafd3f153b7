/*
 * Fills a TSettingsContainer with six tabs and one group header, grouping the setting kinds by
 * texts, edits, choices, formats, dates and folders, and lists and buttons. It returns the indexes
 * a caller needs to find particular tabs and settings again. BuildGalleryPage only adds tabs,
 * settings, a value list, radio and order members and list columns; the caller creates the
 * controls afterwards. Settings nobody looks up later, such as the labels, are added without
 * keeping their index.
 */
#pragma once

// One options page with a setting of every type, for the gallery host and the tests.

#include "settingsui/SettingsContainer.h"

#include <cstdint>

namespace zarnic::gallery {

// Each field holds the index returned when its tab or setting was added. BuildGalleryPage assigns
// every field, so -1 remains only in a value it did not build.
struct GalleryIndexes
{
    int32_t filters = -1; // the group header tab
    int32_t edits = -1;   // check-box tabs of the group
    int32_t choices = -1;
    int32_t formats = -1;
    int32_t dates = -1;
    int32_t lists = -1; // label tab
    int32_t checkBox = -1;
    int32_t radioAlone = -1;
    int32_t radioGroup = -1;
    int32_t radioFirst = -1; // the group's members follow
    int32_t edit = -1;       // labelled
    int32_t number = -1;     // labelled
    int32_t memo = -1;       // labelled
    int32_t order = -1;
    int32_t listView = -1;
    int32_t listButtons = -1;
    int32_t formatEdit = -1; // an edit in the formats tab
};

// Order matters here: group members, list columns and order members are attached to indexes
// returned by earlier calls, so each is added after its owner.
inline GalleryIndexes BuildGalleryPage(TSettingsContainer &C)
{
    GalleryIndexes g;
    const int32_t texts = C.AddTab("Texts and links", "texts", scTabTypeLabel, true, true);
    C.AddSetting(texts, scSettingLabel, "A plain label explains the page; & shows as typed.");
    C.AddSetting(texts, scSettingLabel2, "A second label.");
    C.AddSetting(texts, scSettingColumnLabel, "Column\tlabel\r\nsecond\trow");
    C.AddSetting(texts, scSettingHTML, "An <b>HTML</b> panel with a <a=link:1>link</a>.");
    const int32_t panel = C.AddSetting(texts, scSettingCheckPanel, "Check panel", "panel", "0");
    // The index returned by AddSetting goes straight into Setting() to set one field without being
    // kept.
    C.Setting(C.AddSetting(texts, scSettingEdit, "Inside the check panel", "panel_text", "inside"))
        .ParentMode = 1;
    C.AddSetting(texts, scSettingCollapsible, "Collapsible panel");
    const int32_t collapsed =
        C.AddSetting(texts, scSettingCheckBox, "Inside the collapsible panel", "collapsed", "0");
    C.Setting(collapsed).ParentMode = 2;
    (void)panel;

    // Added after the texts tab, so the check-box tabs that follow fall under this header.
    g.filters = C.AddGroupHeader("Filters", true);

    g.edits = C.AddTab("Edits", "edits", scTabTypeCheckBox, true, true);
    C.AddSetting(g.edits, scSettingEdit, "Edit without label", "plain", "plain text");
    g.edit = C.AddSetting(g.edits, scSettingEditLabelled, "Edit with label", "labelled", "12");
    C.AddSetting(g.edits, scSettingEditRow, "characters wide", "width", "80");
    const int32_t two =
        C.AddSetting(g.edits, scSettingEditMultiLabel, "Two-part label", "twopart", "");
    C.SetSettingParams(two, {-1, -1});
    const int32_t memoPlain =
        C.AddSetting(g.edits, scSettingMemo, "Memo", "memo_plain", "line one");
    C.SetSettingParams(memoPlain, {60});
    g.memo = C.AddSetting(g.edits, scSettingMemoLabelled, "Memo with label", "memo",
                          "first line\nsecond line");
    C.SetSettingParams(g.memo, {80});

    g.choices = C.AddTab("Choices", "choices", scTabTypeCheckBox, true, true);
    g.checkBox = C.AddSetting(g.choices, scSettingCheckBox, "Check box", "check", "0");
    g.radioAlone =
        C.AddSetting(g.choices, scSettingRadioButton, "Radio button on its own", "alone", "0");
    // The value "2" matches the member added with value 2, so "Balanced" starts selected among
    // members valued 1 to 3.
    g.radioGroup = C.AddSetting(g.choices, scSettingRadioGroup, "Radio group", "mode", "2");
    C.Setting(g.radioGroup).CaptionTextNumber = 0;
    g.radioFirst = C.AddRadioMember(g.radioGroup, "Fast", "fast", 1);
    C.AddRadioMember(g.radioGroup, "Balanced", "balanced", 2);
    C.AddRadioMember(g.radioGroup, "Thorough", "thorough", 3);
    // A value list shared by three combos: the ID combos start at StrIDs "green" and "red", while
    // the free combo starts with the caption text "Blue".
    const int32_t list = C.AddList();
    C.AddListItem(list, 1, "red", "Red");
    C.AddListItem(list, 2, "green", "Green");
    C.AddListItem(list, 3, "blue", "Blue");
    // ListIndex links the combo to the list built just above; without it the combo has no entries.
    const int32_t combo = C.AddSetting(g.choices, scSettingIDCombo, "Colour", "colour", "green");
    C.Setting(combo).ListIndex = list;
    C.Setting(combo).Extra = 1;
    const int32_t comboLabelled =
        C.AddSetting(g.choices, scSettingIDComboLabelled, "Colour with label", "colour2", "red");
    C.Setting(comboLabelled).ListIndex = list;
    C.Setting(comboLabelled).Extra = 1;
    const int32_t freeCombo =
        C.AddSetting(g.choices, scSettingCombo, "Free colour", "colour3", "Blue");
    C.Setting(freeCombo).ListIndex = list;
    const int32_t numberPlain =
        C.AddSetting(g.choices, scSettingNumberCombo, "Number", "count", "5");
    C.SetSettingParams(numberPlain, {1, 10, 1});
    g.number = C.AddSetting(g.choices, scSettingNumberComboLabelled, "Percent", "percent", "50");
    C.SetSettingParams(g.number, {0, 100, 10});
    C.Setting(g.number).AllowEditing = true;

    g.formats = C.AddTab("Formats", "formats", scTabTypeCheckBox, false, true);
    g.formatEdit = C.AddSetting(g.formats, scSettingEdit, "Format note", "note", "");
    C.Setting(C.AddSetting(g.formats, scSettingFileFormat, "Output format", "format", "TXT"))
        .Extra = 5;
    C.Setting(C.AddSetting(g.formats, scSettingFileFormatLabelled, "Output format with label",
                           "format2", "TXT"))
        .Extra = 5;
    C.AddSetting(g.formats, scSettingAlignment, "Alignment", "align", "left");
    C.AddSetting(g.formats, scSettingSizeType, "Size unit", "sizeunit", "KB");
    const int32_t cp = C.AddSetting(g.formats, scSettingCodePage, "Code page", "codepage", "65001");
    C.SetSettingParams(cp, {1, 0});
    const int32_t lb =
        C.AddSetting(g.formats, scSettingLineBreak, "Line break", "linebreak", "1310");
    C.SetSettingParams(lb, {0, 0, 1, 0});
    const int32_t alb = C.AddSetting(g.formats, scSettingAdvancedLineBreak, "Line break or text",
                                     "linebreak2", "crlf");
    C.SetSettingParams(alb, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0});
    const int32_t csv =
        C.AddSetting(g.formats, scSettingCSVParam, "Field separator", "separator", "comma");
    C.SetSettingParams(csv, {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0});

    g.dates = C.AddTab("Dates and folders", "dates", scTabTypeCheckBox, true, false);
    C.AddSetting(g.dates, scSettingDateTime, "Start", "start", "20260101120000");
    C.AddSetting(g.dates, scSettingDateTimeLabelled, "End", "end", "20261231235959");
    C.AddSetting(g.dates, scSettingTimeShift, "Shift", "shift", "1 h");
    C.AddSetting(g.dates, scSettingTimeShiftLabelled, "Shift with label", "shift2", "2 d");
    C.AddSetting(g.dates, scSettingFolder, "Folder", "folder", "/tmp");

    g.lists = C.AddTab("Lists and buttons", "lists", scTabTypeLabel, true, true);
    C.AddSetting(g.lists, scSettingButton, "First button");
    C.Setting(C.AddSetting(g.lists, scSettingButton, "Second button")).Extra = 1;
    g.listView = C.AddSetting(g.lists, scSettingListView, "Replacements");
    C.AddListColumn(g.listView, "Search", 1);
    C.AddListColumn(g.listView, "Replace", 0);
    C.AddListColumn(g.listView, "Case", 2);
    g.listButtons = C.AddSetting(g.lists, scSettingListViewButtons, "List buttons");
    // ValueInt and DefaultInt both name the list view, tying the buttons to that list.
    C.Setting(g.listButtons).ValueInt = g.listView;
    C.Setting(g.listButtons).DefaultInt = g.listView;
    g.order = C.AddSetting(g.lists, scSettingOrderList, "Column order", "order");
    C.AddOrderMember(g.order, "Name", "A");
    C.AddOrderMember(g.order, "Size", "B");
    C.AddOrderMember(g.order, "Date", "C");
    // The default is produced by OrderToText from the members added above, so it has to come after
    // the last AddOrderMember. Value is copied from it so the page starts at its default order.
    C.Setting(g.order).DefaultValue = C.OrderToText(g.order);
    C.Setting(g.order).Value = C.Setting(g.order).DefaultValue;
    const int32_t hashOrder = C.AddSetting(g.lists, scSettingOrderList2, "Hash order", "hashes");
    C.AddOrderMember(hashOrder, "MD5", "md5");
    C.AddOrderMember(hashOrder, "SHA-1", "sha1");
    // Same pattern for the second order list: the default is built from its two members, then
    // copied into Value.
    C.Setting(hashOrder).DefaultValue = C.OrderToText(hashOrder);
    C.Setting(hashOrder).Value = C.Setting(hashOrder).DefaultValue;
    return g;
}

} // namespace zarnic::gallery
