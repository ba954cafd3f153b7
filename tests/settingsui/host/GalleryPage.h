#pragma once

// One options page with a setting of every type, for the gallery host and the tests.

#include "settingsui/SettingsContainer.h"

#include <cstdint>

namespace zarnic::gallery {

struct GalleryIndexes
{
    int32_t filters = -1; // the group header tab
    int32_t edits = -1;   // check-box tabs of the group
    int32_t choices = -1;
    int32_t formats = -1;
    int32_t dates = -1;
    int32_t lists = -1;       // label tab
    int32_t checkBox = -1;    // type 13
    int32_t radioAlone = -1;  // type 14
    int32_t radioGroup = -1;  // type 15
    int32_t radioFirst = -1;  // type 16 members follow
    int32_t edit = -1;        // type 7
    int32_t number = -1;      // type 21
    int32_t memo = -1;        // type 12
    int32_t order = -1;       // type 38
    int32_t listView = -1;    // type 35
    int32_t listButtons = -1; // type 37
    int32_t formatEdit = -1;  // type 6 in the formats tab
};

inline GalleryIndexes BuildGalleryPage(TSettingsContainer &C)
{
    GalleryIndexes g;
    const int32_t texts = C.AddTab("Texts and links", "texts", scTabTypeLabel, true, true);
    C.AddSetting(texts, 0, "A plain label explains the page; & shows as typed.");
    C.AddSetting(texts, 1, "A second label.");
    C.AddSetting(texts, 2, "Column\tlabel\r\nsecond\trow");
    C.AddSetting(texts, 3, "An <b>HTML</b> panel with a <a=link:1>link</a>.");
    const int32_t panel = C.AddSetting(texts, 4, "Check panel", "panel", "0");
    C.Setting(C.AddSetting(texts, 6, "Inside the check panel", "panel_text", "inside")).ParentMode =
        1;
    C.AddSetting(texts, 5, "Collapsible panel");
    C.Setting(C.AddSetting(texts, 13, "Inside the collapsible panel", "collapsed", "0"))
        .ParentMode = 2;
    (void)panel;

    g.filters = C.AddGroupHeader("Filters", true);

    g.edits = C.AddTab("Edits", "edits", scTabTypeCheckBox, true, true);
    C.AddSetting(g.edits, 6, "Edit without label", "plain", "plain text");
    g.edit = C.AddSetting(g.edits, 7, "Edit with label", "labelled", "12");
    C.AddSetting(g.edits, 8, "characters wide", "width", "80");
    const int32_t two = C.AddSetting(g.edits, 9, "Two-part label", "twopart", "");
    C.SetSettingParams(two, {-1, -1});
    const int32_t memo11 = C.AddSetting(g.edits, 11, "Memo", "memo_plain", "line one");
    C.SetSettingParams(memo11, {60});
    g.memo = C.AddSetting(g.edits, 12, "Memo with label", "memo", "first line\nsecond line");
    C.SetSettingParams(g.memo, {80});

    g.choices = C.AddTab("Choices", "choices", scTabTypeCheckBox, true, true);
    g.checkBox = C.AddSetting(g.choices, 13, "Check box", "check", "0");
    g.radioAlone = C.AddSetting(g.choices, 14, "Radio button on its own", "alone", "0");
    g.radioGroup = C.AddSetting(g.choices, 15, "Radio group", "mode", "2");
    C.Setting(g.radioGroup).CaptionTextNumber = 0;
    g.radioFirst = C.AddRadioMember(g.radioGroup, "Fast", "fast", 1);
    C.AddRadioMember(g.radioGroup, "Balanced", "balanced", 2);
    C.AddRadioMember(g.radioGroup, "Thorough", "thorough", 3);
    const int32_t list = C.AddList();
    C.AddListItem(list, 1, "red", "Red");
    C.AddListItem(list, 2, "green", "Green");
    C.AddListItem(list, 3, "blue", "Blue");
    const int32_t combo17 = C.AddSetting(g.choices, 17, "Colour", "colour", "green");
    C.Setting(combo17).ListIndex = list;
    C.Setting(combo17).Extra = 1;
    const int32_t combo18 = C.AddSetting(g.choices, 18, "Colour with label", "colour2", "red");
    C.Setting(combo18).ListIndex = list;
    C.Setting(combo18).Extra = 1;
    const int32_t combo19 = C.AddSetting(g.choices, 19, "Free colour", "colour3", "Blue");
    C.Setting(combo19).ListIndex = list;
    const int32_t number20 = C.AddSetting(g.choices, 20, "Number", "count", "5");
    C.SetSettingParams(number20, {1, 10, 1});
    g.number = C.AddSetting(g.choices, 21, "Percent", "percent", "50");
    C.SetSettingParams(g.number, {0, 100, 10});
    C.Setting(g.number).AllowEditing = true;

    g.formats = C.AddTab("Formats", "formats", scTabTypeCheckBox, false, true);
    g.formatEdit = C.AddSetting(g.formats, 6, "Format note", "note", "");
    C.Setting(C.AddSetting(g.formats, 22, "Output format", "format", "TXT")).Extra = 5;
    C.Setting(C.AddSetting(g.formats, 23, "Output format with label", "format2", "TXT")).Extra = 5;
    C.AddSetting(g.formats, 24, "Alignment", "align", "left");
    C.AddSetting(g.formats, 25, "Size unit", "sizeunit", "KB");
    const int32_t cp = C.AddSetting(g.formats, 26, "Code page", "codepage", "65001");
    C.SetSettingParams(cp, {1, 0});
    const int32_t lb = C.AddSetting(g.formats, 27, "Line break", "linebreak", "1310");
    C.SetSettingParams(lb, {0, 0, 1, 0});
    const int32_t alb = C.AddSetting(g.formats, 28, "Line break or text", "linebreak2", "crlf");
    C.SetSettingParams(alb, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0});
    const int32_t csv = C.AddSetting(g.formats, 29, "Field separator", "separator", "comma");
    C.SetSettingParams(csv, {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0});

    g.dates = C.AddTab("Dates and folders", "dates", scTabTypeCheckBox, true, false);
    C.AddSetting(g.dates, 30, "Start", "start", "20260101120000");
    C.AddSetting(g.dates, 31, "End", "end", "20261231235959");
    C.AddSetting(g.dates, 32, "Shift", "shift", "1 h");
    C.AddSetting(g.dates, 33, "Shift with label", "shift2", "2 d");
    C.AddSetting(g.dates, 34, "Folder", "folder", "/tmp");

    g.lists = C.AddTab("Lists and buttons", "lists", scTabTypeLabel, true, true);
    C.AddSetting(g.lists, 10, "First button");
    C.Setting(C.AddSetting(g.lists, 10, "Second button")).Extra = 1;
    g.listView = C.AddSetting(g.lists, 35, "Replacements");
    C.AddListColumn(g.listView, "Search", 1);
    C.AddListColumn(g.listView, "Replace", 0);
    C.AddListColumn(g.listView, "Case", 2);
    g.listButtons = C.AddSetting(g.lists, 37, "List buttons");
    C.Setting(g.listButtons).ValueInt = g.listView;
    C.Setting(g.listButtons).DefaultInt = g.listView;
    g.order = C.AddSetting(g.lists, 38, "Column order", "order");
    C.AddOrderMember(g.order, "Name", "A");
    C.AddOrderMember(g.order, "Size", "B");
    C.AddOrderMember(g.order, "Date", "C");
    C.Setting(g.order).DefaultValue = C.OrderToText(g.order);
    C.Setting(g.order).Value = C.Setting(g.order).DefaultValue;
    const int32_t order39 = C.AddSetting(g.lists, 39, "Hash order", "hashes");
    C.AddOrderMember(order39, "MD5", "md5");
    C.AddOrderMember(order39, "SHA-1", "sha1");
    C.Setting(order39).DefaultValue = C.OrderToText(order39);
    C.Setting(order39).Value = C.Setting(order39).DefaultValue;
    return g;
}

} // namespace zarnic::gallery
