// Action-list settings of an options page: the selector of list files, the shown list, the
// pending edits and the windows the buttons open.

#include "../common/RecordingClipboard.h"
#include "settingsui/SettingsContainerSpr.h"

#include "ActionListCatalog.h"
#include "ActionListOwnerStub.h"

#include "controls/AdvancedMemo.h"
#include "controls/IDComboBox.h"
#include "controls/VirtualListView.h"
#include "docs/QRLDocINI.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

namespace zarnic {
namespace {

using namespace zarnic::testing;

class ActionListSetting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLanguage(0);
        FillActionCatalog(m_actions);
        m_prompts.install();
        std::filesystem::create_directories(folder() + "/sub");
        // The files cover the selector's cases: notes.txt has another extension and must not be
        // offered, a.al.al shows that only the last ".al" leaves the caption ("a"), and sub/b.al
        // shows that subfolder files are listed by relative path. Contents use CRLF, as rows()
        // does.
        writeBytes(folder() + "/cleanup.al", "TRIM\r\n");
        writeBytes(folder() + "/a.al.al", "TRIM\r\nTRIM\r\n");
        writeBytes(folder() + "/sub/b.al", "REPLACE ALL x y\r\n");
        writeBytes(folder() + "/notes.txt", "TRIM\r\n");
        // folder() is the "actionlists" folder under this root, so the setting's "actionlists"
        // folder resolves to it.
        m_page.BaseFolder = m_temp.root();
        m_page.ActionList = &m_actions;
        // AddTab returns the tab index the setting is added to; the setting index kept in
        // m_setting is what ActionListState, Setting and ActionListButtonClick take.
        const int32_t tab = m_page.AddTab("Lists", "lists", scTabTypeLabel, true, true);
        m_setting = m_page.AddActionListSetting(tab, "Steps", "list", "actionlists", "al", 0);
        m_page.CreateControls();
        // Set after CreateControls and before WriteValuesToControls, so each test starts with the
        // default list showing one TRIM row.
        m_page.Wrappers[0].DefaultListText = "TRIM\r\n";
        m_page.WriteValuesToControls();
    }
    void TearDown() override
    {
        // Deletes the editor windows that buttons 2 and 3 opened; deleting a null pointer does
        // nothing.
        for (auto &editor : m_page.Editors)
            delete editor.data();
        ResetActionListDialogPrompts();
        SetLanguage(0);
    }

    std::string folder() const { return m_temp.path("actionlists"); }
    TIDComboBox *selector() { return m_page.ActionListState(m_setting)->SelectorCombo; }
    // qobject_cast yields null when the wrapper's view is not a TVirtualListView.
    TVirtualListView *list()
    {
        return qobject_cast<TVirtualListView *>(m_page.Wrappers[0].ListView.data());
    }
    // Each row becomes one CRLF-ended line, so "TRIM\r\n" means a single TRIM row and "" an empty
    // list.
    std::string rows()
    {
        std::string text;
        ActionListRowsToText(*list(), &m_actions, false, text);
        return text;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // signal is emitted by hand to run the page's reaction to a choice.
    void choose(const std::string &AStrID)
    {
        const int32_t index = selector()->IndexOfStrID(AStrID);
        ASSERT_GE(index, 0) << AStrID;
        selector()->setCurrentIndex(index);
        emit selector()->activated(index);
    }
    // Yields Caption=StrID; pairs in selector order, each followed by ";".
    std::string entries()
    {
        std::string text;
        for (const TIDComboBoxItem &item : selector()->Items())
            text += item.Caption + "=" + item.StrID + ";";
        return text;
    }

    // Opens the list's menu on AView as the right mouse button does, notes the captions shown
    // and picks AChoose with the keyboard (Esc when it is not shown).
    std::string popup(QWidget *AView, const QString &AChoose)
    {
        std::string shown;
        // The menu runs its own event loop while the emit below waits, so the inspection is queued
        // on a zero-delay timer that fires inside that loop; shown is therefore filled by the time
        // popup returns.
        QTimer::singleShot(0, [&shown, AChoose] {
            ASSERT_TRUE(WaitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *pick = nullptr;
            // Only visible, non-separator actions count, so commands hidden in the current view
            // are left out of the captions the tests compare.
            for (QAction *action : menu->actions())
                if (action->isVisible() && !action->isSeparator()) {
                    shown += fromQString(action->text()) + "|";
                    if (action->text() == AChoose)
                        pick = action;
                }
            if (pick)
                menu->setActiveAction(pick);
            // Return triggers the highlighted action; Escape closes the menu without a choice.
            QTest::keyClick(menu, pick ? Qt::Key_Return : Qt::Key_Escape);
        });
        emit AView->customContextMenuRequested(QPoint(4, 4));
        return shown;
    }
    QWidget *memo() { return m_page.Wrappers[0].Memo.data(); }

    // Members are destroyed in reverse order, so m_page goes first while m_clipboard, which it
    // holds, and m_actions, whose address it keeps, still exist.
    TempFolder m_temp;
    TActionListObj m_actions;
    PromptRecorder m_prompts;
    RecordingClipboard m_clipboard;
    TSettingsContainerSpr m_page{m_clipboard};
    int32_t m_setting = -1;
};

TEST_F(ActionListSetting, TheSelectorOffersTheDefaultListAndTheListFiles)
{
    // The order is by caption ignoring case: "a", "cleanup", "Default List", "sub/b"; a plain byte
    // sort would put "Default List" first. notes.txt is absent.
    EXPECT_EQ(entries(), "a=a.al.al;cleanup=cleanup.al;Default List=default;sub/b=sub/b.al;");
    EXPECT_EQ(rows(), "TRIM\r\n");
    choose("sub/b.al");
    EXPECT_EQ(rows(), "REPLACE ALL x y\r\n");
    // The setting's value becomes the chosen entry's StrID.
    EXPECT_EQ(m_page.Setting(m_setting).Value, "sub/b.al");
}

TEST_F(ActionListSetting, EditsAreStoredWhenAnotherListIsChosenAndDroppedWhenTheSameIsShown)
{
    // Deleting rows counts as a pending edit.
    list()->DeleteAllItems();
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    // Showing the same list again (values written anew) shows it as stored, without the edits.
    m_page.WriteValuesToControls();
    EXPECT_EQ(rows(), "TRIM\r\n");
    EXPECT_FALSE(m_page.Wrappers[0].Modified);
    // With all rows deleted, choosing another list stores the default list's pending edit, so
    // DefaultListText becomes "", while cleanup.al is shown as read from its file.
    list()->DeleteAllItems();
    choose("cleanup.al");
    EXPECT_EQ(m_page.Wrappers[0].DefaultListText, "");
    EXPECT_EQ(rows(), "TRIM\r\n");

    // Button 1 opens a new-action dialog; its added action is appended to the shown rows.
    m_page.ActionListButtonClick(m_setting, 1);
    ASSERT_EQ(m_page.NewActionDialogs.size(), 1u);
    m_page.NewActionDialogs[0]->ConfigContainer()->Param(1).Edit->setText("n");
    EXPECT_TRUE(m_page.NewActionDialogs[0]->AddNewAction());
    EXPECT_EQ(rows(), "TRIM\r\n# n\r\n");
    EXPECT_TRUE(m_page.Wrappers[0].Modified) << "an added action is a pending edit";
    // The dialog is closed before switching lists, so the save below has no dialog still attached.
    delete m_page.NewActionDialogs[0].data();
    // Leaving cleanup.al writes its pending rows to the file, CRLF after each row.
    choose("default");
    EXPECT_EQ(readBytes(folder() + "/cleanup.al"), "TRIM\r\n# n\r\n");
}

TEST_F(ActionListSetting, LoadingAnotherProfileShowsItsListAndDropsTheEdits)
{
    list()->DeleteAllItems();
    TDocINI profile;
    // "list" picks the default list and "default" holds its text.
    profile.WriteString("lists", "list", "default");
    profile.WriteString("lists", "default", "REPLACE ALL x y\r\n");
    // Loading replaces the shown rows and drops the pending deletion rather than storing it.
    m_page.LoadFromINI(profile, true, false);
    EXPECT_EQ(rows(), "REPLACE ALL x y\r\n");
    EXPECT_FALSE(m_page.Wrappers[0].Modified);
    TDocINI saved;
    // The loaded text is what gets saved back under "default".
    m_page.SaveToINI(saved, true);
    EXPECT_EQ(saved.ReadString("lists", "default", "?"), "REPLACE ALL x y\r\n");
}

TEST_F(ActionListSetting, TextTypedInTheTextViewIsStoredWithCRLF)
{
    choose("cleanup.al");
    // "Show as Text" sets ViewMode to 1 and shows the memo, a QPlainTextEdit, in place of the
    // list.
    popup(list(), "Show as Text");
    auto *text = qobject_cast<QPlainTextEdit *>(memo());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(m_page.Wrappers[0].ViewMode, 1);
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "REPLACE ALL x y");
    // The memo ends lines with "\n", yet the file below gets CRLF.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    choose("default");
    EXPECT_EQ(readBytes(folder() + "/cleanup.al"), "TRIM\r\nREPLACE ALL x y\r\n");

    // After choosing the default list the memo holds "TRIM\n"; typing "TRIM" without Return gives
    // "TRIM\nTRIM", and SaveToINI takes the pending text as "TRIM\r\nTRIM" with no line break
    // added at the end.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "TRIM");
    TDocINI saved;
    m_page.SaveToINI(saved, true);
    EXPECT_EQ(m_page.Wrappers[0].DefaultListText, "TRIM\r\nTRIM");
    EXPECT_EQ(saved.ReadString("lists", "default", "?"), "TRIM\r\nTRIM");
}

TEST_F(ActionListSetting, AListThatCannotBeWrittenKeepsItsEdits)
{
    choose("cleanup.al");
    list()->DeleteAllItems();
    // A folder standing at the file's path makes writing the list fail.
    std::filesystem::remove(folder() + "/cleanup.al");
    std::filesystem::create_directory(folder() + "/cleanup.al");
    choose("default");
    // The recorder writes each message as kind letter, title and text; "E:Error:" is an error
    // message.
    EXPECT_EQ(m_prompts.Messages.substr(0, 8), "E:Error:");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    EXPECT_EQ(m_page.ActionListState(m_setting)->ListName, "cleanup.al");
    // The selector and the value return to the list whose edits are shown.
    EXPECT_TRUE(WaitUntil([this] { return m_page.Setting(m_setting).Value == "cleanup.al"; }));
    EXPECT_EQ(selector()->SelectedStrId(), "cleanup.al");
    // The empty list still shows the deletion that could not be written.
    EXPECT_EQ(rows(), "");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
}

TEST_F(ActionListSetting, TheEditorOpensOncePerListAndANewListJoinsTheSelector)
{
    choose("cleanup.al");
    // Button 3 opens the editor for the chosen list; a second click opens no second window for the
    // same list.
    m_page.ActionListButtonClick(m_setting, 3);
    m_page.ActionListButtonClick(m_setting, 3);
    ASSERT_EQ(m_page.Editors.size(), 1u);
    EXPECT_EQ(m_page.Editors[0]->ActionListFile(), folder() + "/cleanup.al");

    // Button 2 opens an editor for a new list, with no file yet.
    m_page.ActionListButtonClick(m_setting, 2);
    ASSERT_EQ(m_page.Editors.size(), 2u);
    TSettingsContainerActionListEditorSpr *editor = m_page.Editors[1];
    editor->NameEdit()->setText("fresh");
    editor->ConfigContainer()->Param(1).Edit->setText("note");
    editor->Command(20);
    // Saving writes "fresh" with the ".al" extension into the setting's folder, adds it to the
    // selector, selects it, shows its rows and sets the value.
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(readBytes(folder() + "/fresh.al"), "# note\r\n");
    EXPECT_EQ(selector()->SelectedStrId(), "fresh.al");
    EXPECT_EQ(rows(), "# note\r\n");
    EXPECT_EQ(m_page.Setting(m_setting).Value, "fresh.al");
}

TEST_F(ActionListSetting, DeletingAListAsksAndRemovesItsEntry)
{
    choose("cleanup.al");
    // Answers are handed out in order per question: Cancel keeps the file, the next click with Yes
    // deletes it.
    m_prompts.Answers = {mrCancel};
    m_page.ActionListButtonClick(m_setting, 4);
    EXPECT_TRUE(std::filesystem::exists(folder() + "/cleanup.al"));
    m_prompts.Answers = {mrYes};
    m_page.ActionListButtonClick(m_setting, 4);
    EXPECT_FALSE(std::filesystem::exists(folder() + "/cleanup.al"));
    EXPECT_EQ(m_prompts.Questions,
              "Confirmation:Do you really want to delete the Action List \"cleanup\"?[Yes|Cancel|];"
              "Confirmation:Do you really want to delete the Action List \"cleanup\"?[Yes|Cancel|];");
    EXPECT_EQ(m_prompts.Messages, "I:Information:Deleted successfully.;");
    // The deleted list's entry is gone; the others keep their order.
    EXPECT_EQ(entries(), "a=a.al.al;Default List=default;sub/b=sub/b.al;");
}

TEST_F(ActionListSetting, TheMenuSwitchesViewsCopiesAndDiscards)
{
    std::string trace;
    // trace gets the setting id each time the page reports a value change.
    m_page.OnCustomTabValueChange = [&trace](QObject *, int32_t AID, const std::string &, int32_t,
                                             double) { trace += std::to_string(AID) + ";"; };
    m_page.Wrappers[0].DefaultListText = "TRIM\r\nREPLACE ALL x y\r\n";
    m_page.WriteValuesToControls();
    // Row 1 is the second row, "REPLACE ALL x y".
    list()->selectionModel()->select(list()->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With the clipboard empty, Paste is left out of the menu, as the captions below show.
    m_clipboard.text.clear();
    EXPECT_EQ(popup(list(), "Copy"),
              "New Action...|Copy|Swap Parameters|Add Option -c (case)|Add Option -r (regex)|"
              "Add Option -a (match all)|Add Option -w (repeat)|Remove Selected|"
              "Remove not Selected|Remove all|Show as Text|");
    EXPECT_EQ(m_clipboard.text, "REPLACE ALL x y\r\n");
    // The pasted row is appended after the last row.
    EXPECT_NE(popup(list(), "Paste").find("Paste|"), std::string::npos);
    EXPECT_EQ(rows(), "TRIM\r\nREPLACE ALL x y\r\nREPLACE ALL x y\r\n");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    // Copy reports nothing; the paste reports one change.
    ASSERT_EQ(trace, std::to_string(m_setting) + ";");

    // Text view: the pending rows as text, still pending; only three commands there.
    EXPECT_NE(popup(list(), "Show as Text").find("Discard Changes|"), std::string::npos);
    auto *text = qobject_cast<QPlainTextEdit *>(memo());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(m_page.Wrappers[0].ViewMode, 1);
    EXPECT_TRUE(text->isVisibleTo(&m_page));
    EXPECT_FALSE(list()->isVisibleTo(&m_page));
    // The text view joins rows with "\n"; the pair of pasted rows starts at 5, just after
    // "TRIM\n".
    EXPECT_EQ(fromQString(text->toPlainText()).find("REPLACE ALL x y\nREPLACE ALL x y"), 5u);
    // Once the edits are discarded only three commands are offered; Discard Changes shows the
    // stored text again.
    EXPECT_EQ(popup(memo(), "Discard Changes"), "New Action...|Show as List|Discard Changes|");
    EXPECT_FALSE(m_page.Wrappers[0].Modified);
    EXPECT_EQ(fromQString(text->toPlainText()), "TRIM\nREPLACE ALL x y\n");
    EXPECT_EQ(trace, std::to_string(m_setting) + ";" + std::to_string(m_setting) + ";")
        << "discarding reports a change";
    // With no pending edit, Discard Changes is hidden.
    EXPECT_EQ(popup(memo(), "Show as List"), "New Action...|Show as List|");
    EXPECT_EQ(rows(), "TRIM\r\nREPLACE ALL x y\r\n");
    EXPECT_FALSE(m_page.Wrappers[0].Modified) << "switching views is no edit";
}

TEST_F(ActionListSetting, TabWalksSelectorListAndButtonsAndSwitchingViewsKeepsTheKeyboard)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The page sits in a shown window so visibility and keyboard focus behave as on screen.
    m_page.setParent(&window);
    layout->addWidget(&m_page);
    window.show();
    TSettingsContainerActionListState *state = m_page.ActionListState(m_setting);
    std::vector<QWidget *> order;
    QWidget *w = selector();
    order.push_back(w);
    // The walk stops once it is back at the selector or has six widgets; the bound of 2000 ends it
    // should the chain never return.
    for (int i = 0; i < 2000 && order.size() < 6; ++i) {
        w = w->nextInFocusChain();
        if (w == selector())
            break;
        if (w->isVisibleTo(&window) && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(w);
    }
    const std::vector<QWidget *> expected = {selector(), list(), state->ButtonNewAction,
                                             state->ButtonNewList, state->ButtonEdit,
                                             state->ButtonDelete};
    EXPECT_EQ(order, expected);
    // The list keeps the keyboard when it is shown as text and back.
    list()->setFocus();
    popup(list(), "Show as Text");
    EXPECT_EQ(window.focusWidget(), memo());
    popup(memo(), "Show as List");
    EXPECT_EQ(window.focusWidget(), list());
    // The local window deletes its children when destroyed, and m_page belongs to the fixture, so
    // it is unparented first.
    m_page.setParent(nullptr);
}

TEST_F(ActionListSetting, GermanTextsAndTheFixedScopeWord)
{
    // The global table and the page both switch; the page reads its captions from the table.
    SetLanguage(1);
    m_page.SetLanguage(1);
    EXPECT_EQ(m_page.ActionListState(m_setting)->ButtonNewAction->text(), "Neue Aktion...");
    EXPECT_EQ(list()->ColumnInfos()[1].Caption, "Bereich");
    // Editors opened after the switch take the new language too.
    m_page.ActionListButtonClick(m_setting, 3);
    ASSERT_EQ(m_page.Editors.size(), 1u);
    EXPECT_EQ(m_page.Editors[0]->AddButton()->text(), "Hinzufügen");
    // The scope column keeps its fixed word in Spanish and French, the table's text elsewhere.
    const std::pair<int32_t, QString> scopes[] = {{4, "Ámbito"}, {6, "Domaine"}, {0, "Scope"}};
    // Languages 4 and 6 show their fixed word; 0 uses the table text "Scope".
    for (const auto &[language, word] : scopes) {
        SetLanguage(language);
        m_page.SetLanguage(language);
        EXPECT_EQ(toQString(list()->ColumnInfos()[1].Caption), word) << language;
    }
}

// Two action-list settings on one tab, and a memo, for the INI state.
struct TwoListsPage
{
    // Unlike the fixture, no language is set and no list files are written; the lists start empty
    // unless a default text is given.
    TempFolder temp;
    TActionListObj actions;
    RecordingClipboard clipboard;
    TSettingsContainerSpr page{clipboard};
    int32_t first = -1;
    int32_t second = -1;
    int32_t note = -1;

    TwoListsPage()
    {
        FillActionCatalog(actions);
        page.BaseFolder = temp.root();
        page.ActionList = &actions;
        const int32_t lists = page.AddTab("Lists", "lists", scTabTypeLabel, true, true);
        first = page.AddActionListSetting(lists, "Before", "before", "actionlists", "al", 0);
        second = page.AddActionListSetting(lists, "After", "after", "actionlists", "al", 0);
        const int32_t notes = page.AddTab("Notes", "notes", scTabTypeLabel, true, false);
        note = page.AddSetting(notes, scSettingMemo, "Note", "note", "");
        page.SetSettingParams(note, {60});
        page.CreateControls();
    }
    std::string rows(int32_t AWrapper)
    {
        std::string text;
        ActionListRowsToText(*qobject_cast<TVirtualListView *>(
                                 page.Wrappers[static_cast<size_t>(AWrapper)].ListView.data()),
                             &actions, false, text);
        return text;
    }
};

// Keys: the first list writes "default"; the second prefixes its key, "after_default". A height is
// written only for the panel whose height was set, and line breaks are stored as the escapes
// "\r\n".
TEST(ActionListSettingsOnOneTab, KeepTheirOwnDefaultListsAndHeights)
{
    TwoListsPage saved;
    saved.page.Wrappers[0].DefaultListText = "TRIM\r\n";
    saved.page.Wrappers[1].DefaultListText = "REPLACE ALL x y\r\n";
    saved.page.Wrappers[1].ListPanel->setFixedHeight(200);
    TDocINI ini;
    saved.page.SaveToINI(ini, true);
    // The first list keeps the plain keys a page with one list writes.
    EXPECT_EQ(ini.GetText(), "[lists]\r\nopen=1\r\ndefault=TRIM\\r\\n\r\n"
                             "after_default=REPLACE ALL x y\\r\\n\r\nafter_height=200\r\n");

    TwoListsPage loaded;
    loaded.page.LoadFromINI(ini, true, false);
    EXPECT_EQ(loaded.page.Wrappers[0].DefaultListText, "TRIM\r\n");
    EXPECT_EQ(loaded.page.Wrappers[1].DefaultListText, "REPLACE ALL x y\r\n");
    EXPECT_EQ(loaded.rows(0), "TRIM\r\n");
    EXPECT_EQ(loaded.rows(1), "REPLACE ALL x y\r\n");
    // The first panel, with no height stored, comes back at 140.
    EXPECT_EQ(loaded.page.Wrappers[0].ListPanel->height(), 140);
    EXPECT_EQ(loaded.page.Wrappers[1].ListPanel->height(), 200);
}

// Multi-line texts come back from the settings file byte for byte, also where a backslash
// stands before a line break or the text looks like an INI line.
struct StoredText
{
    const char *tag;
    std::string text;
    // False for texts the page writes under a key containing "_encoded".
    bool plain; // stored as it is, without the second key
};

// Failures print the case tag instead of its bytes.
void PrintTo(const StoredText &AText, std::ostream *AOut)
{
    *AOut << AText.tag;
}

class StoredTexts : public ::testing::TestWithParam<StoredText>
{
};

TEST_P(StoredTexts, ComeBackUnchanged)
{
    TwoListsPage saved;
    saved.page.Wrappers[1].DefaultListText = GetParam().text;
    saved.page.Setting(saved.note).Value = GetParam().text;
    TDocINI ini;
    saved.page.SaveToINI(ini, true);
    TDocINI file;
    // Parsing the written text into a new document makes the load below depend on what the file
    // would hold, not on the saving document.
    ASSERT_TRUE(file.ParseText(ini.GetText()));
    // The "_encoded" key must appear exactly for the texts that are not plain.
    EXPECT_EQ(ini.GetText().find("_encoded") == std::string::npos, GetParam().plain)
        << ini.GetText();

    TwoListsPage loaded;
    loaded.page.LoadFromINI(file, true, false);
    EXPECT_EQ(loaded.page.Wrappers[1].DefaultListText, GetParam().text);
    EXPECT_EQ(loaded.page.Setting(loaded.note).Value, GetParam().text);

    // A plain text saved over it leaves no mark behind.
    loaded.page.Wrappers[1].DefaultListText = "TRIM\r\n";
    // A backslash not before a line break is plain text.
    loaded.page.Setting(loaded.note).Value = "a\\b";
    loaded.page.SaveToINI(file, true);
    // Saving plain text into the same document leaves no "_encoded" key.
    EXPECT_EQ(file.GetText().find("_encoded"), std::string::npos) << file.GetText();
    TwoListsPage again;
    again.page.LoadFromINI(file, true, false);
    EXPECT_EQ(again.page.Wrappers[1].DefaultListText, "TRIM\r\n");
    EXPECT_EQ(again.page.Setting(again.note).Value, "a\\b");
}

// Backslashes before CR or LF force the encoded form; backslash-letter pairs like "\n" in the
// text, "=" and brackets stay plain.
const StoredText kStoredTexts[] = {
    {"two_lines", "TRIM\r\nREPLACE ALL x y\r\n", true},
    {"equals_and_brackets", "REPLACE ALL a=b \"[x]\"\r\n[x]\r\nkey=value\r\n", true},
    {"escape_look_alikes", "INSERT 1 \"a\\nb\\r\" 0\r\n# 100% \\\\n\r\n", true},
    {"backslash_before_break", "REPLACE ALL / \\\r\nTRIM\r\n", false},
    {"backslash_before_lf_and_percent", "# %5C 50%\\\nTRIM\\\r", false},
};

// Test names come from the tags.
INSTANTIATE_TEST_SUITE_P(Texts, StoredTexts, ::testing::ValuesIn(kStoredTexts),
                         [](const auto &AInfo) { return std::string(AInfo.param.tag); });

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

// One tab with a checkbox and a labelled edit whose caption, hint and tab title come from text
// numbers, so they follow the language.
struct TextPage
{
    RecordingClipboard clipboard;
    TSettingsContainerSpr page{clipboard};
    int32_t box = -1;
    int32_t edit = -1;
    int32_t tab = -1;

    TextPage()
    {
        tab = page.AddTab("Options", "opts", scTabTypeLabel, true, true, kTxtOptions);
        box = page.AddSetting(tab, scSettingCheckBox, "Match case", "case", "0");
        page.Setting(box).CaptionTextNumber = kTxtMatchCase;
        page.Setting(box).HintTextNumber = kTxtInterpretAsRegularExpression;
        edit = page.AddSetting(tab, scSettingEditLabelled, "Search", "search", "");
        page.Setting(edit).CaptionTextNumber = kTxtSearchFor;
        page.CreateControls();
    }
};

TEST(SettingsContainerSprTexts, CaptionsFollowTheLanguage)
{
    // The language is set before the page is built and again on the page.
    SetLanguage(1);
    TextPage p;
    p.page.SetLanguage(1);
    auto *box = dynamic_cast<QAbstractButton *>(p.page.Setting(p.box).Control.data());
    ASSERT_NE(box, nullptr);
    // The German caption of the checkbox begins with "Groß".
    EXPECT_EQ(fromQString(box->text()).find("Groß"), 0u) << fromQString(box->text());
    EXPECT_FALSE(box->toolTip().isEmpty());
    auto *label = qobject_cast<QLabel *>(p.page.Setting(p.edit).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Suchen nach:");
    EXPECT_EQ(p.page.Tabs[0]->Caption, "Optionen");
    SetLanguage(0);
    p.page.SetLanguage(0);
    // Switching back updates the same label object.
    EXPECT_EQ(label->text(), "Search for:");
}

TEST(SettingsContainerSprTexts, AnEmptyTextTableOnlyStoresTheLanguage)
{
    SetLanguage(0);
    TextPage p;
    p.page.Setting(p.edit).DefaultTextNumber = kTxtSearch;
    p.page.SetLanguage(0);
    ASSERT_EQ(p.page.Setting(p.edit).Value, "Search");
    const TStrArray kept = GlobalTexts;
    // With the table emptied, SetLanguage(6) only records the language; captions and the default
    // value keep their texts. The table is restored at once for later tests.
    GlobalTexts.clear();
    p.page.SetLanguage(6);
    GlobalTexts = kept;
    EXPECT_EQ(p.page.Language, 6);
    auto *label = qobject_cast<QLabel *>(p.page.Setting(p.edit).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Search for:");
    EXPECT_EQ(p.page.Setting(p.edit).Value, "Search") << "the default text stays";
    EXPECT_EQ(p.page.Setting(p.edit).DefaultValue, "Search");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(SettingsContainerSprListItems, TheListItemWindowHandsBackWhatWasEntered)
{
    // Each field holds an id, a caption and a value.
    TSettingsContainerListItemFields fields = {{1, "Name", "old"}, {2, "On", "0"}};
    // RunListItemDialog waits until its form closes, so the form is filled from a timer that fires
    // once it is shown and visible.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(testing::WaitUntil([] {
            return QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible();
        }));
        QWidget *form = QApplication::activeModalWidget();
        form->findChild<QLineEdit *>()->setText("new");
        form->findChild<QCheckBox *>()->setChecked(true);
        // Return in the line edit accepts the form, and the entries are handed back.
        QTest::keyClick(form->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    ASSERT_TRUE(RunListItemDialog("Row", fields));
    EXPECT_EQ(fields[0].Value, "new");
    // A checked box is handed back as "1".
    EXPECT_EQ(fields[1].Value, "1");
}

} // namespace
} // namespace zarnic
