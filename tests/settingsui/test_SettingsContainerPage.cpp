// The options page built from setting records: controls, values, INI state, tabs and groups.

#include "settingsui/SettingsContainer.h"

#include "controls/AdvancedMemo.h"
#include "controls/CheckPanel.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ExpandablePanel.h"
#include "controls/HTMLPanel.h"
#include "controls/ImageCheckBox.h"
#include "controls/NumberComboBox.h"
#include "controls/RawPanel.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "docs/QRLDocINI.h"
#include "framework/QRLConfig.h"
#include "framework/QRLSettingsObject.h"
#include "host/GalleryPage.h"

#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Reads the whole fixture file as bytes; binary mode keeps its line endings unchanged, so
// comparisons with GetText are exact.
std::string readFixture(const std::string &AName)
{
    std::ifstream in(std::string(ZARNIC_FIXTURES_DIR) + "/" + AName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page of the gallery, built, with every reported change written into a trace.
struct GalleryFixture
{
    TSettingsContainer page;
    gallery::GalleryIndexes g;
    std::string trace;

    // The handlers are set before CreateControls; g receives the indexes of the gallery's settings
    // and tabs, which every test uses instead of fixed numbers.
    GalleryFixture()
    {
        g = gallery::BuildGalleryPage(page);
        // Writes "custom(ID,'text',int)"; the double argument is ignored.
        page.OnCustomTabValueChange = [this](QObject *, int32_t AID, const std::string &AText,
                                             int32_t AInt, double) {
            trace +=
                "custom(" + std::to_string(AID) + ",'" + AText + "'," + std::to_string(AInt) + ")";
        };
        page.OnStandardTabValueChange = [this](QObject *, int32_t ATab,
                                               TSettingsContainerStandardTabType AType) {
            // The type is written as its integer, so scStandardTabLineBreaks appears as 4 in a
            // later trace.
            trace += "standard(" + std::to_string(ATab) + "," + std::to_string(AType) + ")";
        };
        page.OnTabActivationChange = [this](QObject *, int32_t ATab, bool AState) {
            trace += "tab(" + std::to_string(ATab) + "," + (AState ? "on" : "off") + ")";
        };
        page.CreateControls();
    }

    template <class T>
    T *control(int32_t AIndex) const
    {
        // qobject_cast gives null for a missing control or one of another class, so callers can
        // assert on the result.
        return qobject_cast<T *>(page.GetSettingControl(AIndex));
    }
};

// ---- building ----

TEST(SettingsContainerPage, BuildsOneControlOfTheRightClassPerSettingType)
{
    // Types missing from this map, such as 15 (the radio group type used later, whose members
    // carry the buttons), must have no control of their own.
    GalleryFixture f;
    const std::map<int32_t, const char *> expected = {{0, "QLabel"},
                                                      {1, "QLabel"},
                                                      {2, "zarnic::TColumnLabel"},
                                                      {3, "zarnic::THTMLPanel"},
                                                      {4, "zarnic::TCheckPanel"},
                                                      {5, "zarnic::TCollapsiblePanel"},
                                                      {6, "QLineEdit"},
                                                      {7, "QLineEdit"},
                                                      {8, "QLineEdit"},
                                                      {9, "QLineEdit"},
                                                      {10, "zarnic::TPaddingButton"},
                                                      {11, "zarnic::TAdvancedMemo"},
                                                      {12, "zarnic::TAdvancedMemo"},
                                                      {13, "QCheckBox"},
                                                      {14, "QRadioButton"},
                                                      {16, "QRadioButton"},
                                                      {17, "zarnic::TIDComboBox"},
                                                      {18, "zarnic::TIDComboBox"},
                                                      {19, "zarnic::TAdvancedComboBox"},
                                                      {20, "zarnic::TNumberComboBox"},
                                                      {21, "zarnic::TNumberComboBox"},
                                                      {22, "zarnic::TFileFormatComboBox"},
                                                      {23, "zarnic::TFileFormatComboBox"},
                                                      {24, "zarnic::TAlignmentComboBox"},
                                                      {25, "zarnic::TSizeTypeComboBox"},
                                                      {26, "zarnic::TCodePageComboBox"},
                                                      {27, "zarnic::TLineBreakComboBox"},
                                                      {28, "zarnic::TAdvancedLineBreakComboBox"},
                                                      {29, "zarnic::TCSVParamComboBox"},
                                                      {30, "zarnic::TDateTimeEdit"},
                                                      {31, "zarnic::TDateTimeEdit"},
                                                      {32, "zarnic::TTimeShiftEdit"},
                                                      {33, "zarnic::TTimeShiftEdit"},
                                                      {34, "zarnic::TEditWithButton"},
                                                      {35, "zarnic::TVirtualListView"},
                                                      {37, "zarnic::TRawPanel"},
                                                      {38, "zarnic::TVirtualListBox"},
                                                      {39, "zarnic::TVirtualListBox"}};
    std::set<int32_t> seen;
    for (int32_t i = 0; i < static_cast<int32_t>(f.page.Settings.size()); ++i) {
        const TSettingsContainerControl &setting = f.page.Settings[static_cast<size_t>(i)];
        seen.insert(setting.SettingType);
        QWidget *control = f.page.GetSettingControl(i);
        const auto it = expected.find(setting.SettingType);
        if (it == expected.end()) {
            EXPECT_EQ(control, nullptr) << "type " << setting.SettingType;
            continue;
        }
        ASSERT_NE(control, nullptr) << "type " << setting.SettingType;
        // inherits also accepts subclasses; the class names include the namespace.
        EXPECT_TRUE(control->inherits(it->second))
            << "type " << setting.SettingType << " is " << control->metaObject()->className();
        // Each control carries its setting index in the "Tag" property.
        EXPECT_EQ(control->property("Tag").toInt(), i);
    }
    // All 41 types from 0 to 40 must occur in the gallery, so a new type needs a gallery entry.
    for (int32_t type = 0; type <= 40; ++type)
        EXPECT_TRUE(seen.count(type)) << "the gallery lacks type " << type;
    // The options button of a check-box tab; labels above the types that have one.
    EXPECT_NE(f.page.Setting(f.g.edit).CaptionControl, nullptr);
    EXPECT_EQ(f.page.Setting(f.g.checkBox).CaptionControl, nullptr);
}

TEST(SettingsContainerPage, BuildsOnceAndAnswersForIndexesOutsideTheSettings)
{
    GalleryFixture f;
    QWidget *first = f.page.GetSettingControl(f.g.edit);
    // A second build must keep the existing widgets, so the same pointer comes back.
    f.page.BuildControls();
    EXPECT_EQ(f.page.GetSettingControl(f.g.edit), first);
    // -1 and the size lie just outside the valid range 0 to size-1, and both give null.
    EXPECT_EQ(f.page.GetSettingControl(-1), nullptr);
    EXPECT_EQ(f.page.GetSettingControl(static_cast<int32_t>(f.page.Settings.size())), nullptr);
    EXPECT_EQ(f.page.GetActionListDisplayControl(f.g.edit), nullptr);

    TSettingsContainer empty;
    empty.CreateControls();
    TDocINI ini;
    // An empty page writes nothing even when asked to save every key.
    empty.SaveToINI(ini, false);
    EXPECT_EQ(ini.GetText(), "");
    EXPECT_EQ(empty.GetTabCount(), 0);
    EXPECT_EQ(empty.GetTabActiveCount(), 0);
}

TEST(SettingsContainerPage, ExpandablePanelTakesItsHeightAndAFloor)
{
    GalleryFixture f;
    auto *memo = f.control<TAdvancedMemo>(f.g.memo);
    ASSERT_NE(memo, nullptr);
    // The memo sits in an expandable panel; the panel also carries the Tag, so the enlarge button,
    // which receives the panel, can find the setting.
    auto *panel = qobject_cast<TExpandablePanel *>(memo->parentWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->maximumHeight(), 80);
    EXPECT_EQ(panel->MinimumDragHeight, 40);
    EXPECT_EQ(panel->property("Tag").toInt(), f.g.memo);
}

TEST(SettingsContainerPage, EveryInputIsNamedForAScreenReader)
{
    GalleryFixture f;
    for (QWidget *widget : f.page.findChildren<QWidget *>()) {
        // Widgets that never take focus or are disabled cannot be reached from the keyboard and
        // are skipped.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled())
            continue;
        // The scroll box itself is no input.
        if (widget == f.page.ScrollBox)
            continue;
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a11y, nullptr);
        EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
}

// ---- user changes and what the owner hears ----

TEST(SettingsContainerPage, EachUserChangeReportsOnceAndWritingReportsNothing)
{
    GalleryFixture f;
    // Writing values and resetting to defaults go through code, not the user, and must leave the
    // trace empty.
    f.page.WriteValuesToControls();
    f.page.ResetToDefaults();
    EXPECT_EQ(f.trace, "") << "writing values is not a user change";

    f.control<QAbstractButton>(f.g.checkBox)->click();
    // A checked box reports the text "1" and the number 1.
    EXPECT_EQ(f.trace, "custom(" + std::to_string(f.g.checkBox) + ",'1',1)");
    EXPECT_TRUE(f.page.Setting(f.g.checkBox).Changed);

    // A radio member reports its group with its name and value; the member it replaces and a
    // stand-alone button that is unchecked report nothing.
    f.trace.clear();
    // Clicking the third member reports under the group's index, not the member's, with the
    // member's name and value.
    f.control<QAbstractButton>(f.g.radioFirst + 2)->click();
    EXPECT_EQ(f.trace, "custom(" + std::to_string(f.g.radioGroup) + ",'thorough',3)");
    EXPECT_EQ(f.page.Setting(f.g.radioGroup).ValueInt, 3);
    f.trace.clear();
    auto *alone = f.control<QAbstractButton>(f.g.radioAlone);
    alone->click();
    // Unchecking the lone button again reports nothing, so the trace holds only the click.
    alone->setChecked(false);
    EXPECT_EQ(f.trace, "custom(" + std::to_string(f.g.radioAlone) + ",'1',1)");

    // Typing reports every keystroke; a text that is no number keeps the default number.
    f.trace.clear();
    auto *edit = f.control<QLineEdit>(f.g.edit);
    // Clearing is itself a reported change, so the trace is cleared once more before typing.
    edit->clear();
    f.trace.clear();
    QTest::keyClicks(edit, "7a");
    const std::string id = std::to_string(f.g.edit);
    // "7" reads as 7; "7a" is no number, so the number falls back to the default 12 that the edit
    // gets back on reset.
    EXPECT_EQ(f.trace, "custom(" + id + ",'7',7)custom(" + id + ",'7a',12)");
    EXPECT_EQ(f.page.Setting(f.g.edit).Value, "7a");

    // Switching a tab off reports the tab; its settings then stay quiet.
    f.trace.clear();
    auto *header =
        qobject_cast<QCheckBox *>(f.page.Tabs[static_cast<size_t>(f.g.choices)]->HeaderControl);
    // Unchecking the header switches the tab off; the following check box click stays silent.
    header->click();
    f.control<QAbstractButton>(f.g.checkBox)->click();
    EXPECT_EQ(f.trace, "tab(" + std::to_string(f.g.choices) + ",off)");
    // ReportWhenInactive lets the settings of an inactive tab report again.
    f.page.Tabs[static_cast<size_t>(f.g.choices)]->ReportWhenInactive = true;
    f.control<QAbstractButton>(f.g.checkBox)->click();
    EXPECT_EQ(f.trace, "tab(" + std::to_string(f.g.choices) + ",off)custom(" +
                           std::to_string(f.g.checkBox) + ",'1',1)");

    // A standard tab reports itself, not the setting.
    f.trace.clear();
    // Marking the edits tab as a standard tab makes typing report standard(tab,4) instead of a
    // custom change.
    f.page.Tabs[static_cast<size_t>(f.g.edits)]->StandardTabType = scStandardTabLineBreaks;
    QTest::keyClicks(edit, "b");
    EXPECT_EQ(f.trace, "standard(" + std::to_string(f.g.edits) + ",4)");

    f.page.ResetToDefaults();
    EXPECT_FALSE(alone->isChecked()) << "a reset unchecks the lone radio button";
}

TEST(SettingsContainerPage, ButtonsAndLinksReportWhatWasClicked)
{
    GalleryFixture f;
    std::string clicks;
    // Buttons report their setting index; the HTML panel's link reports its link number through
    // the same handler.
    f.page.OnButtonClick = [&clicks](QObject *, int32_t AID) {
        clicks += std::to_string(AID) + ";";
    };
    std::vector<int32_t> buttons;
    THTMLPanel *panel = nullptr;
    for (int32_t i = 0; i < static_cast<int32_t>(f.page.Settings.size()); ++i) {
        if (f.page.Settings[static_cast<size_t>(i)].SettingType == scSettingButton)
            buttons.push_back(i);
        if (f.page.Settings[static_cast<size_t>(i)].SettingType == scSettingHTML)
            panel = f.control<THTMLPanel>(i);
    }
    ASSERT_EQ(buttons.size(), 2u);
    auto *first = f.control<QPushButton>(buttons[0]);
    auto *second = f.control<QPushButton>(buttons[1]);
    EXPECT_EQ(first->parentWidget(), second->parentWidget()) << "one row for both";
    EXPECT_EQ(second->text(), "Second button...");
    // Clicking in reverse order shows that each button reports its own index.
    second->click();
    first->click();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->accessibleName(), "An HTML panel with a link.");
    // The link click is called directly with link number 1, which arrives as ID 1.
    panel->OnLinkClick(panel, 1);
    EXPECT_EQ(clicks, std::to_string(buttons[1]) + ";" + std::to_string(buttons[0]) + ";1;");
}

TEST(SettingsContainerPage, CollapsiblePanelOpensFromTheKeyboard)
{
    GalleryFixture f;
    TCollapsiblePanel *panel = nullptr;
    for (int32_t i = 0; i < static_cast<int32_t>(f.page.Settings.size()); ++i)
        if (f.page.Settings[static_cast<size_t>(i)].SettingType == scSettingCollapsible)
            panel = f.control<TCollapsiblePanel>(i);
    ASSERT_NE(panel, nullptr);
    // The panel starts closed; Space and Enter each toggle it.
    EXPECT_FALSE(panel->Open());
    EXPECT_NE(panel->Arrow()->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(panel->Arrow(), Qt::Key_Space);
    EXPECT_TRUE(panel->Open());
    QTest::keyClick(panel->Arrow(), Qt::Key_Enter);
    EXPECT_FALSE(panel->Open());
}

TEST(SettingsContainerPage, NumberChooserRefusesNonNumbersAndClampsToItsRange)
{
    GalleryFixture f;
    auto *box = f.control<TNumberComboBox>(f.g.number);
    ASSERT_TRUE(box && box->isEditable());
    const std::string id = std::to_string(f.g.number);
    box->lineEdit()->clear();
    f.trace.clear();
    // Each keystroke is checked on its own: "1", "12", then "12a".
    QTest::keyClicks(box->lineEdit(), "12a");
    // "1" and "12" are numbers; "12a" is refused and 12 stays stored.
    EXPECT_EQ(f.trace, "custom(" + id + ",'1',1)custom(" + id + ",'12',12)");
    EXPECT_EQ(f.page.Setting(f.g.number).Value, "12");
    // Finishing the edit makes the field show the stored value, "12", instead of the refused
    // "12a".
    emit box->lineEdit()->editingFinished();
    EXPECT_EQ(box->currentText(), "12") << "the field shows what is stored";

    box->lineEdit()->clear();
    f.trace.clear();
    QTest::keyClicks(box->lineEdit(), "500");
    // "5" and "50" pass, but "500" lies above the range and is stored as 100.
    EXPECT_EQ(f.page.Setting(f.g.number).ValueInt, 100);
    EXPECT_EQ(f.page.Setting(f.g.number).Value, "100");
}

TEST(SettingsContainerPage, NumbersLoadedOutsideTheRangeAreKeptAndSavedBack)
{
    GalleryFixture f;
    // The non-editable count chooser sits just before the number setting in the gallery; the
    // asserts guard that order.
    const int32_t count = f.g.number - 1;
    ASSERT_EQ(f.page.Setting(count).SettingType, scSettingNumberCombo);
    ASSERT_FALSE(f.control<TNumberComboBox>(count)->isEditable());
    TDocINI in;
    in.WriteString("choices", "count", "50");
    in.WriteString("choices", "percent", "-7");
    f.page.LoadFromINI(in, false, false);
    EXPECT_EQ(f.page.Setting(count).Value, "50");
    EXPECT_EQ(f.page.Setting(count).ValueInt, 50);
    EXPECT_EQ(f.page.Setting(f.g.number).ValueInt, -7);
    EXPECT_EQ(f.control<TNumberComboBox>(f.g.number)->currentText(), "-7");
    TDocINI out;
    // Both loaded values differ from the defaults, so saving only the differences still writes
    // them.
    f.page.SaveToINI(out, true);
    EXPECT_EQ(out.ReadString("choices", "count", "?"), "50");
    EXPECT_EQ(out.ReadString("choices", "percent", "?"), "-7");
    EXPECT_EQ(f.trace, "") << "loading reports nothing";
}

TEST(SettingsContainerPage, RearrangingAnOrderListReportsTheNewOrder)
{
    GalleryFixture f;
    auto *box = f.control<TVirtualListBox>(f.g.order);
    ASSERT_NE(box, nullptr);
    // Members holds the member IDs; the new order C, A, B is set by ID.
    TIntArray order = {f.page.Setting(f.g.order).Members[2], f.page.Setting(f.g.order).Members[0],
                       f.page.Setting(f.g.order).Members[1]};
    box->SetItemOrderByIDs(order);
    f.page.ListBoxRearrangingDone(box);
    // The rearranged list reports an empty text and 0; the order itself is read back through
    // OrderToText.
    EXPECT_EQ(f.trace, "custom(" + std::to_string(f.g.order) + ",'',0)");
    EXPECT_EQ(f.page.OrderToText(f.g.order), "C|A|B");
}

TEST(SettingsContainerPage, ListButtonsAddWhatTheDialogReturnsAndRemoveRows)
{
    GalleryFixture f;
    TSettingsContainerListItemFields shown;
    // Replaces the item dialog with a function that records the fields it is given, fills them and
    // answers true as if OK were pressed; it is reset to nullptr after the click so later code
    // uses the real dialog.
    SetSettingsContainerListItemDialogRunner(
        [&shown](const std::string &, TSettingsContainerListItemFields &AFields) {
            shown = AFields;
            AFields[0].Value = "old";
            AFields[1].Value = "new";
            AFields[2].Value = "0";
            return true;
        });
    auto *view = f.control<TVirtualListView>(f.g.listView);
    QWidget *row = f.page.GetSettingControl(f.g.listButtons);
    ASSERT_TRUE(view && row);
    std::map<int, QPushButton *> buttons;
    for (auto *button : row->findChildren<QPushButton *>())
        buttons[button->property("Tag").toInt()] = button;
    buttons[1]->click();
    SetSettingsContainerListItemDialogRunner(nullptr);
    ASSERT_EQ(shown.size(), 3u);
    // Column kinds 1, 0, 2 give the fields one-line, multi-line and check box.
    EXPECT_EQ(shown[0].Kind, 0);
    EXPECT_EQ(shown[1].Kind, 1);
    EXPECT_EQ(shown[2].Kind, 2);
    EXPECT_EQ(shown[0].Value, "1");
    ASSERT_EQ(view->GetItemCount(), 1);
    buttons[2]->click();
    EXPECT_EQ(view->GetItemCount(), 1);
    buttons[4]->click();
    EXPECT_EQ(view->GetItemCount(), 0);
}

TEST(SettingsContainerPage, EnlargeButtonOpensTheEditorAndItsChangesComeBack)
{
    GalleryFixture f;
    std::string opened;
    f.page.EditText = [&](int32_t AID, const std::string &ATitle, const std::string &AValue,
                          const std::string &,
                          int32_t) { opened = std::to_string(AID) + "|" + ATitle + "|" + AValue; };
    auto *memo = f.control<TAdvancedMemo>(f.g.memo);
    // The click handler receives the expandable panel, whose Tag leads to the memo setting.
    f.page.ExpandablePanelButtonPlusClick(memo->parentWidget());
    EXPECT_EQ(opened, std::to_string(f.g.memo) + "|Memo with label|first line\nsecond line");
    f.trace.clear();
    // Writing back from the editor updates the memo and reports it like a user change, with 0 as
    // the number of a text.
    f.page.SetMemoValue(nullptr, f.g.memo, "edited");
    EXPECT_EQ(memo->toPlainText(), "edited");
    EXPECT_EQ(f.trace, "custom(" + std::to_string(f.g.memo) + ",'edited',0)");
}

// ---- INI state ----

TEST(SettingsContainerPage, LoadsAFileAndSavesOnlyWhatDiffersFromTheDefaults)
{
    GalleryFixture f;
    TDocINI in;
    ASSERT_TRUE(in.ParseText(readFixture("container-load.ini")));
    // Passing true resets keys the file lacks, as the test of missing keys below shows.
    f.page.LoadFromINI(in, true, false);
    EXPECT_EQ(f.trace, "") << "loading reports nothing";

    EXPECT_EQ(f.page.Setting(f.g.edit).Value, "12a");
    // Loading gives 0 for text that is no number, while typing falls back to the default.
    EXPECT_EQ(f.page.Setting(f.g.edit).ValueInt, 0) << "not a whole number";
    EXPECT_EQ(f.control<QLineEdit>(f.g.edit)->text(), "12a");
    EXPECT_EQ(f.page.Setting(f.g.radioGroup).ValueInt, 3);
    EXPECT_TRUE(f.control<QAbstractButton>(f.g.radioFirst + 2)->isChecked());
    // A stored number above the range is kept; only what the person types is brought into it.
    EXPECT_EQ(f.page.Setting(f.g.number).ValueInt, 500);
    EXPECT_EQ(f.page.Setting(f.g.number).Value, "500");
    EXPECT_EQ(f.control<TNumberComboBox>(f.g.number)->currentText(), "500");
    EXPECT_EQ(f.page.OrderToText(f.g.order), "C|A|B");
    EXPECT_FALSE(f.page.Tabs[static_cast<size_t>(f.g.edits)]->Active);
    // The label tab reads as active whatever the file holds.
    EXPECT_TRUE(f.page.Tabs[static_cast<size_t>(f.g.lists)]->Active) << "a label tab";

    TDocINI out;
    f.page.SaveToINI(out, true);
    // The saved text must match the fixture byte for byte.
    EXPECT_EQ(out.GetText(), readFixture("container-saved.ini"));

    // Saving everything writes every state and key; a reset brings the defaults back.
    TDocINI all;
    f.page.SaveToINI(all, false);
    // With false every key and tab state is written, including the edits tab's "active" of 0.
    EXPECT_EQ(all.ReadString("edits", "active", "?"), "0");
    EXPECT_EQ(all.ReadString("edits", "plain", "?"), "plain text");
    f.page.ResetToDefaults();
    TDocINI none;
    f.page.SaveToINI(none, true);
    // After a reset, saving only the differences gives the defaults fixture, and Changed is
    // cleared.
    EXPECT_EQ(none.GetText(), readFixture("container-defaults.ini"));
    EXPECT_FALSE(f.page.Setting(f.g.edit).Changed);
}

TEST(SettingsContainerPage, MissingKeysKeepTheirValuesUnlessResetIsAsked)
{
    GalleryFixture f;
    TDocINI first;
    first.ParseText("[edits]\nlabelled=33\n");
    // The first load sets the edit to "33".
    f.page.LoadFromINI(first, true, false);
    TDocINI second;
    second.ParseText("[choices]\ncheck=1\n");
    f.page.LoadFromINI(second, false, false);
    // With false the second load leaves keys it lacks alone, so the edit keeps "33".
    EXPECT_EQ(f.page.Setting(f.g.edit).Value, "33");
    f.page.LoadFromINI(second, true, false);
    // With true the edit, missing from the second file, goes back to its default "12".
    EXPECT_EQ(f.page.Setting(f.g.edit).Value, "12");
    EXPECT_EQ(f.page.Setting(f.g.checkBox).ValueInt, 1);
}

// tag names the case, type is the setting type, text is the stored value and valueInt the number
// it must give.
struct LoadedTextCase
{
    const char *tag;
    int32_t type;
    const char *text;
    int32_t valueInt;
};

class LoadedTexts : public ::testing::TestWithParam<LoadedTextCase>
{
};

TEST_P(LoadedTexts, GiveTheNumberOfTheirType)
{
    TSettingsContainer page;
    // One check-box tab in section "s"; "7" is the default, used when a text fits no rule of the
    // type.
    const int32_t tab = page.AddTab("Tab", "s", scTabTypeCheckBox, true, true);
    const int32_t setting = page.AddSetting(tab, GetParam().type, "Setting", "key", "7");
    // Type 15 is a radio group and needs members, so names can map to values.
    if (GetParam().type == 15) {
        page.AddRadioMember(setting, "One", "one", 1);
        page.AddRadioMember(setting, "Two", "two", 2);
    }
    TDocINI ini;
    ini.WriteString("s", "key", GetParam().text);
    page.LoadFromINI(ini, true, false);
    EXPECT_EQ(page.Setting(setting).ValueInt, GetParam().valueInt);
    // The loaded text is kept unchanged; only the number depends on the type.
    EXPECT_EQ(page.Setting(setting).Value, GetParam().text);
}

// " 42 " gives 42, with spaces ignored; radio "two" matches a member name and gives 2, "3" is
// taken as a number even though no member has it, "three" falls back to the default 7; alignment
// names are case-sensitive, so "right" gives 1 and "Right" 0; "MB" gives 3 but "mb" 0.
const LoadedTextCase kLoadedTextCases[] = {
    {"number", 7, " 42 ", 42},        {"editNoNumber", 7, "12a", 0},
    {"radioByName", 15, "two", 2},    {"radioByNumber", 15, "3", 3},
    {"radioUnknown", 15, "three", 7}, {"alignRight", 24, "right", 1},
    {"alignCapital", 24, "Right", 0}, {"alignCenter", 24, "center", 2},
    {"sizeType", 25, "MB", 3},        {"sizeUnknown", 25, "mb", 0},
    {"lineBreak", 27, "lf", 10},      {"codePage", 26, "UTF-8", 65001},
};

// The tag names each instance, so a failure shows which case broke.
INSTANTIATE_TEST_SUITE_P(Types, LoadedTexts, ::testing::ValuesIn(kLoadedTextCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

struct OrderCase
{
    const char *tag;
    const char *text;
    std::vector<int> expected; // positions of the members A, B, C
};

class OrderTexts : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(OrderTexts, ListEveryMemberOnce)
{
    TSettingsContainer page;
    const int32_t tab = page.AddTab("Tab", "s", scTabTypeCheckBox, true, true);
    const int32_t list = page.AddSetting(tab, scSettingOrderList, "Order", "order");
    // Expected IDs are a plus the position, so the three members must receive consecutive IDs.
    const int32_t a = page.AddOrderMember(list, "a", "A");
    page.AddOrderMember(list, "b", "B");
    page.AddOrderMember(list, "c", "C");
    TIntArray expected;
    for (int position : GetParam().expected)
        expected.push_back(a + position);
    EXPECT_EQ(page.OrderFromText(list, GetParam().text), expected);
}

// Members the text lacks are appended in their original order; unknown names, repeats and numbers
// are dropped; an empty text or a mismatched case keeps the original order.
const OrderCase kOrderCases[] = {
    {"reordered", "C|A|B", {2, 0, 1}},
    {"missingAppended", "C|A", {2, 0, 1}},
    {"unknownDropped", "C|X|A|B", {2, 0, 1}},
    {"trailingNumberDropped", "C|A|B|9", {2, 0, 1}},
    {"repeatDropped", "C|C|A|B", {2, 0, 1}},
    {"foreignNumberDropped", "C|9|A", {2, 0, 1}},
    {"empty", "", {0, 1, 2}},
    {"caseMatters", "c|a", {0, 1, 2}},
};

INSTANTIATE_TEST_SUITE_P(Texts, OrderTexts, ::testing::ValuesIn(kOrderCases),
                         [](const auto &Info) { return std::string(Info.param.tag); });

TEST(SettingsContainerPage, OrderTextThatIsANumberLeavesTheOrder)
{
    GalleryFixture f;
    TDocINI ini;
    // A text that is only a number leaves the order as it was and sets ValueInt to 5.
    ini.WriteString("lists", "order", "5");
    f.page.LoadFromINI(ini, false, false);
    EXPECT_EQ(f.page.OrderToText(f.g.order), "A|B|C");
    EXPECT_EQ(f.page.Setting(f.g.order).ValueInt, 5);
}

// ---- language ----

TEST(SettingsContainerPage, LanguageSwitchMovesDefaultsButNotTheUsersText)
{
    TSettingsContainer page;
    int32_t language = 0;
    // The lookup ignores the text number and answers by language, so both settings get "Hello" or
    // "Hallo".
    page.TextLookup = [&language](int32_t) { return language == 0 ? "Hello" : "Hallo"; };
    const int32_t tab = page.AddTab("Tab", "s", scTabTypeCheckBox, true, true);
    const int32_t greeting =
        page.AddSetting(tab, scSettingEditLabelled, "Greeting", "greeting", "");
    page.Setting(greeting).DefaultTextNumber = 1;
    const int32_t other = page.AddSetting(tab, scSettingEditLabelled, "Other", "other", "");
    page.Setting(other).DefaultTextNumber = 1;
    page.CreateControls();
    page.SetLanguage(0);
    language = 1;
    // The untouched greeting follows the language without counting as a user change.
    page.SetLanguage(1);
    EXPECT_EQ(page.Setting(greeting).Value, "Hallo");
    EXPECT_FALSE(page.Setting(greeting).Changed) << "a language's default is not the user's";
    auto *edit = qobject_cast<QLineEdit *>(page.GetSettingControl(other));
    // Typing turns "Hallo" into "Hallo!", a user text that the next language switch keeps.
    QTest::keyClicks(edit, "!");
    language = 0;
    page.SetLanguage(0);
    EXPECT_EQ(page.Setting(greeting).Value, "Hello");
    EXPECT_EQ(page.Setting(other).Value, "Hallo!");
    TDocINI ini;
    page.SaveToINI(ini, true);
    // The greeting equals its language default, so saving only the differences leaves it out and
    // the fallback "none" comes back.
    EXPECT_EQ(ini.ReadString("s", "greeting", "none"), "none");
}

// ---- tabs and group headers ----

// A label tab has no switch to turn it on, so its settings report their changes even when it
// was added as inactive; an inactive check-box tab keeps them quiet.
TEST(SettingsContainerPage, LabelTabIsAlwaysActive)
{
    TSettingsContainer page;
    std::string trace;
    page.OnCustomTabValueChange = [&trace](QObject *, int32_t AID, const std::string &AText,
                                           int32_t, double) {
        trace += std::to_string(AID) + "='" + AText + "' ";
    };
    // The label tab is added as inactive, yet after CreateControls it counts as active by default.
    const int32_t label = page.AddTab("Label", "label", scTabTypeLabel, false, true);
    const int32_t off = page.AddTab("Off", "off", scTabTypeCheckBox, false, true);
    const int32_t inLabel = page.AddSetting(label, scSettingEditLabelled, "In the label tab", "a");
    const int32_t inOff = page.AddSetting(off, scSettingEditLabelled, "In the inactive tab", "b");
    page.CreateControls();
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(label)]->Active);
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(label)]->DefaultActive);
    EXPECT_FALSE(page.Tabs[static_cast<size_t>(off)]->Active);

    // Only the label tab's edit reports, because the check-box tab was added inactive.
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.GetSettingControl(inLabel)), "x");
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.GetSettingControl(inOff)), "y");
    EXPECT_EQ(trace, std::to_string(inLabel) + "='x' ");
}

TEST(SettingsContainerPage, GroupHeaderCountsItsActiveTabs)
{
    TSettingsContainer page;
    // A group header is a tab index; the tabs that follow belong to it until the next header.
    const int32_t header = page.AddGroupHeader("Filters", true);
    const int32_t one = page.AddTab("One", "one", scTabTypeCheckBox, true, false);
    page.AddTab("Two", "two", scTabTypeCheckBox, true, false);
    page.AddTab("Three", "three", scTabTypeCheckBox, false, false);
    // The existing "(old)" suffix is replaced by the count, giving "Other (1)".
    const int32_t next = page.AddGroupHeader("Other (old)", false);
    const int32_t four = page.AddTab("Four", "four", scTabTypeCheckBox, true, false);
    page.CreateControls();
    auto caption = [&](int32_t ATab) { return page.Tabs[static_cast<size_t>(ATab)]->Caption; };
    EXPECT_EQ(caption(header), "Filters (2)");
    EXPECT_EQ(caption(next), "Other (1)");
    EXPECT_EQ(page.CountActiveTabsInGroup(header), 2);
    EXPECT_EQ(page.GetTabActiveCount(), 3);
    EXPECT_EQ(page.Tabs[static_cast<size_t>(four)]->GroupHeaderIndex, next);
    auto *box = qobject_cast<QCheckBox *>(page.Tabs[static_cast<size_t>(one)]->HeaderControl);
    box->click();
    EXPECT_EQ(caption(header), "Filters (1)");
    // Switching off the last active tab of the group drops the suffix entirely rather than showing
    // "(0)".
    page.TabHeaderActivated(one + 1, false);
    EXPECT_EQ(caption(header), "Filters");
    // Turning the counts off strips the suffix from both the caption and the header label.
    page.SetShowNumberOfCheckedTabs(false);
    EXPECT_EQ(caption(next), "Other");
    EXPECT_EQ(qobject_cast<QLabel *>(page.Tabs[static_cast<size_t>(next)]->HeaderControl)->text(),
              "Other");
}

TEST(SettingsContainerPage, HeaderMenuSwitchesEveryCheckBoxTab)
{
    TSettingsContainer page;
    // DefaultTabOpen makes "One", added with the default arguments, open.
    page.DefaultTabOpen = true;
    const int32_t header = page.AddGroupHeader("Filters", true);
    const int32_t one = page.AddTab("One", "one");
    page.AddTab("Two", "two", scTabTypeCheckBox, true, false);
    page.CreateControls();
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(one)]->Open);
    std::string trace;
    page.OnTabActivationChange = [&trace](QObject *, int32_t ATab, bool AState) {
        trace += std::to_string(ATab) + (AState ? "+" : "-");
    };
    QMenu *menu = page.TabPopupMenu;
    // The menu is created on the first context-menu request and hidden at once, so no popup stays
    // open during the test.
    ASSERT_EQ(menu, nullptr) << "made when first asked for";
    emit page.Tabs[0]->HeaderPanel->customContextMenuRequested(QPoint(1, 1));
    ASSERT_NE(page.TabPopupMenu, nullptr);
    page.TabPopupMenu->hide();
    page.TabPopupMenu->findChild<QAction *>("ActivateAll")->trigger();
    // Only "One" was inactive, so only it reports a switch.
    EXPECT_EQ(trace, std::to_string(one) + "+");
    EXPECT_EQ(page.Tabs[static_cast<size_t>(header)]->Caption, "Filters (2)");
    page.TabPopupMenu->findChild<QAction *>("DeactivateAll")->trigger();
    EXPECT_EQ(page.GetTabActiveCount(), 0);
    EXPECT_EQ(page.Tabs[static_cast<size_t>(header)]->Caption, "Filters");
}

TEST(SettingsContainerPage, MenuItemOpensGroupsWithActiveTabsAndClosesAll)
{
    TSettingsContainer page;
    const int32_t header = page.AddGroupHeader("Filters", false);
    const int32_t tab = page.AddTab("One", "one", scTabTypeCheckBox, false, false);
    page.CreateControls();
    QAction item("Open all");
    // Triggering the item opens the groups that hold active tabs; here there are none, yet the
    // item gets checked.
    page.SetMenuItem(&item);
    item.trigger();
    EXPECT_TRUE(item.isChecked()) << "checked even when no group opened";
    EXPECT_FALSE(page.AnyTabOpen());
    page.TabHeaderActivated(tab, true);
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(tab)]->Open) << "the check box opens its tab";
    EXPECT_TRUE(item.isChecked());
    page.CloseAllTabs();
    EXPECT_FALSE(item.isChecked()) << "closing the last open tab";
    // Now the group holds an active tab, so triggering opens its header, and the count of open
    // tabs is 1.
    item.trigger();
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(header)]->Open);
    EXPECT_EQ(page.GetOpenTabCount(), 1);
}

TEST(SettingsContainerPage, OptionButtonsFollowTheirCaption)
{
    TSettingsContainer page;
    const int32_t tab = page.AddTab("One", "one", scTabTypeCheckBox, false, false);
    // The options button exists right after AddTab, before any CreateControls.
    auto *button = qobject_cast<QPushButton *>(page.Tabs[static_cast<size_t>(tab)]->ExpandControl);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Options");
    EXPECT_FALSE(button->autoDefault()) << "Enter in a dialog's edit must not press it";
    page.SetStrCaptionOptionButtons("Optionen");
    EXPECT_EQ(button->text(), "Optionen");
    // Clicking the options button opens the tab.
    button->click();
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(tab)]->Open);
}

TEST(SettingsContainerPage, GroupHeaderOpensAndClosesWithSpaceAndEnter)
{
    TSettingsContainer page;
    const int32_t header = page.AddGroupHeader("Filters", true);
    const int32_t member = page.AddTab("One", "one", scTabTypeCheckBox, true, true);
    page.CreateControls();
    // The page is shown so that isVisible reflects the folding.
    page.show();
    auto *arrow =
        qobject_cast<TImageCheckBox *>(page.Tabs[static_cast<size_t>(header)]->ExpandControl);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow->focusPolicy(), Qt::NoFocus);
    // The header arrow's accessible name carries the active count, one here.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(arrow)->text(QAccessible::Name), "Filters (1)");
    QTest::keyClick(arrow, Qt::Key_Space);
    EXPECT_FALSE(page.Tabs[static_cast<size_t>(header)]->Open);
    EXPECT_FALSE(page.Tabs[static_cast<size_t>(member)]->isVisible()) << "the group folds away";
    QTest::keyClick(arrow, Qt::Key_Return);
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(header)]->Open);
    EXPECT_TRUE(page.Tabs[static_cast<size_t>(member)]->isVisible());
}

TEST(SettingsContainerPage, TabVisitsTheControlsInPageOrder)
{
    GalleryFixture f;
    // At 900 high the page must scroll; each top adds the scroll offset, so positions stay in page
    // coordinates.
    f.page.resize(500, 900);
    f.page.show();
    f.page.activateWindow();
    std::vector<QWidget *> focusable;
    QWidget *start = f.page.Tabs[0]->ExpandControl;
    start->setFocus();
    QWidget *current = start;
    int32_t lastTop = -1;
    // 60 steps bound the walk in case the focus chain never returns to the start.
    for (int step = 0; step < 60; ++step) {
        QWidget *next = current->nextInFocusChain();
        // Widgets that do not accept Tab are passed over, as the Tab key would.
        while (next && (next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            next = next->nextInFocusChain();
        if (!next || next == start)
            break;
        if (next->isVisible() && f.page.isAncestorOf(next)) {
            const int32_t top = next->mapTo(&f.page, QPoint(0, 0)).y() +
                                f.page.ScrollBox->verticalScrollBar()->value();
            // Two pixels of slack allow for controls in one row whose tops differ slightly.
            EXPECT_GE(top + 2, lastTop) << next->metaObject()->className();
            lastTop = std::max(lastTop, top);
        }
        current = next;
    }
    // A last top beyond 500 shows the walk reached the lower part of the page.
    EXPECT_GT(lastTop, 500);
}

// ---- as a page of the settings object ----

TEST(SettingsContainerPage, SettingsObjectBuildsSavesAndLoadsTheRegisteredPage)
{
    GalleryFixture f;
    TSettingsContainer page;
    const gallery::GalleryIndexes g = gallery::BuildGalleryPage(page);
    TSettingsObj settings;
    // Registers the page with the settings object; CreateContainerControls then builds its
    // controls.
    settings.AddContainer(&page, kSOContainerSettings, "", "", 0, "");
    settings.CreateContainerControls();
    EXPECT_TRUE(page.ControlsBuilt);
    qobject_cast<QAbstractButton *>(page.GetSettingControl(g.checkBox))->click();
    TConfigSaver document;
    // The interface casts run the ISettingsContainer save and load with a TConfigSaver document.
    static_cast<ISettingsContainer &>(page).SaveToINI(document, true);
    EXPECT_EQ(document.ReadString("choices", "check", "?"), "1");
    page.ResetToDefaults();
    static_cast<ISettingsContainer &>(page).LoadFromINI(document, true, false);
    EXPECT_EQ(page.Setting(g.checkBox).ValueInt, 1);
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// Tab and Space alone on a real X server: the page in the order a person reads it.
TEST(X11SettingsContainerKeyboard, TabWalksThePageAndSpaceFoldsTheGroup)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *page = new TSettingsContainer(&window);
    const gallery::GalleryIndexes g = gallery::BuildGalleryPage(*page);
    page->CreateControls();
    layout->addWidget(page);
    window.resize(520, 900);
    window.show();
    window.activateWindow();
    // On a real X server activation comes later, so the test waits before setting focus.
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &window; }));
    QWidget *first = page->Tabs[0]->ExpandControl;
    first->setFocus();
    ASSERT_TRUE(testing::WaitUntil([&] { return first->hasFocus(); }));

    // The markup panel's link is a stop of its own.
    const std::vector<std::string> expected = {"An HTML panel with a link.",
                                               "Check panel",
                                               "Collapsible panel",
                                               "Filters (3)",
                                               "Edits",
                                               "Options",
                                               "Edit without label",
                                               "Edit with label",
                                               "characters wide",
                                               "Two-part label",
                                               "Memo",
                                               "Memo with label"};
    std::vector<std::string> reached;
    // One Tab press per expected name; each step waits until focus has moved.
    for (size_t step = 0; step < expected.size(); ++step) {
        QWidget *before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::focusWidget() != before; }));
        QWidget *focus = QApplication::focusWidget();
        QString name = focus->accessibleName();
        // Buttons without an accessible name are recorded by their caption.
        if (name.isEmpty())
            if (auto *button = qobject_cast<QAbstractButton *>(focus))
                name = button->text();
        reached.push_back(name.toStdString());
    }
    EXPECT_EQ(reached, expected);

    // Back to the group header: Space folds its tabs away, Enter brings them back.
    QWidget *header = page->Tabs[static_cast<size_t>(g.filters)]->ExpandControl;
    header->setFocus();
    ASSERT_TRUE(testing::WaitUntil([&] { return header->hasFocus(); }));
    QTest::keyClick(header, Qt::Key_Space);
    // Space folds the group; the wait allows the edits tab to hide.
    EXPECT_TRUE(
        testing::WaitUntil([&] { return !page->Tabs[static_cast<size_t>(g.edits)]->isVisible(); }));
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_TRUE(
        testing::WaitUntil([&] { return page->Tabs[static_cast<size_t>(g.edits)]->isVisible(); }));
}

} // namespace
} // namespace zarnic
