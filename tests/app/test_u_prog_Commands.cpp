/*
 * Drives the main window Tprog through its commands in Qt widget tests: popup menus, copying and
 * pasting actions through a recording clipboard, deleting HotKeys, lists and actions, exporting a
 * list, and the editor dialogs. The Commands fixture builds a fresh Tprog for each test in a new
 * temporary folder, copies the hotkeys.znhk fixture there, loads it with auto-save on and fills
 * the list, so each test starts from the same HotKeys. The engine's message boxes and the window's
 * yes/no question are replaced by lambdas that record their text in notes and questions, and the
 * yes/no reply is taken from the answer field. Editor dialogs run through execDialog, so a test
 * can fill, save or cancel them. The parameterised suites ActionsPopup and Paste take one row per
 * case.
 */
#include "app/ProgramTexts.h"
#include "app/u_modaldialogs.h"
#include "app/u_prog.h"
#include "controls/MultiLineButtons.h"
#include "controls/VirtualIDTreeView.h"
#include "controls/VirtualListView.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"
#include "../common/WrittenLongAgo.h"
#include "../platform/RecordingActionServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using QRLHotKeyActions::THotKeyActionRecArr;
using enum QRLHotKeyActions::THotKeyType;

// Looks up a text of the current language by its number; at() throws on a number past the end of
// GlobalTexts rather than reading out of range.
std::string txt(int32_t n)
{
    return GlobalTexts.at(static_cast<size_t>(n));
}

// Reads the whole file as raw bytes, so the "\r\n" line ends the engine writes can be matched
// exactly; a file that can't be opened gives an empty string.
std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the next modal message box with the button of the given caption. Offscreen nobody
// could answer, so the box would not be put: this test stands for the person until then.
void answerNextBox(const std::string &caption)
{
    // The check reports a person present so the box is put up; the zero-delay timer fires once
    // that box's modal loop runs, clears the check again and clicks the matching button.
    SetPersonPresentCheck([] { return true; });
    QTimer::singleShot(0, [caption] {
        SetPersonPresentCheck(nullptr);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no modal QMessageBox is active when the timer fires, nothing is clicked and the call
        // has no effect.
        if (box == nullptr)
            return;
        // The caption must equal a button's text exactly, so callers pass it from txt() in the
        // current language.
        for (QAbstractButton *button : box->buttons())
            if (fromQString(button->text()) == caption)
                button->click();
    });
}

class Commands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The callback is set before SetLanguage(0), so it takes part in that change of language;
        // this is done once for the suite because the texts are global.
        LanguageChangeCallback = AppendProgramTexts;
        SetLanguage(0);
    }

    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the path of the
        // created folder.
        char pattern[] = "/tmp/zn-commands-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        QRLHotKeyActions::TActionServices services;
        // Copy and paste go to the recording clipboard, so tests set and read
        // recording.clipboardText instead of the system clipboard.
        services.Clipboard = &recording.clipboard;
        prog = std::make_unique<Tprog>(hotKeys, layout, services);
        prog->SetLanguage(0);
        // The temporary folder is the only storage location, so every save lands there and is
        // removed in TearDown.
        engine().SetHotKeyStorageLocations({folder});
        engine().stringBox = [this](const std::string &text) { notes.push_back(text); };
        engine().errorBox = [this](const std::string &, const std::string &text) {
            notes.push_back("error:" + text);
        };
        // Each question's text is recorded, and the reply is answer, which a test sets to false to
        // see a No.
        prog->askYesNo = [this](const std::string &, const std::string &text, const std::string &,
                                const std::string &) {
            questions.push_back(text);
            return answer;
        };
        prog->resize(1070, 640);
        prog->show();
        fs::copy_file(std::string(ZARNIC_FIXTURES_DIR) + "/hotkeys/hotkeys.znhk",
                      folder + "/hotkeys.znhk");
        // Gives the copied file an old modification time before it is loaded.
        zarnic::testing::WrittenLongAgo(folder + "/hotkeys.znhk");
        // With AutoSaveAfterUpdate on, the paste, delete and editor tests can find their changes
        // in hotkeys.znhk on disk.
        engine().AutoSaveAfterUpdate = true;
        engine().LoadFromStorageLocations();
        prog->FillHotKeyList();
        prog->RefreshView();
    }
    void TearDown() override
    {
        // The window is destroyed before its folder is removed.
        prog.reset();
        fs::remove_all(folder);
    }

    QRLHotKeyActionsSpr::THotKeyActionsObjSpr &engine() { return prog->HotKeyActions(); }

    // Linear search by name that returns -1 when absent; tests use it to check a deletion and,
    // with an empty name, to select no row.
    int32_t indexOf(const std::string &name)
    {
        for (int32_t i = 0; i < engine().Count(); ++i)
            if (engine().HotKeys[static_cast<size_t>(i)].Name == name)
                return i;
        return -1;
    }

    // Selects "Copy things" and its first list, "Documents" (three actions).
    void selectDocuments()
    {
        // Choosing the HotKey selects its first list (ID 0) by itself, which the assertions check.
        prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
        ASSERT_EQ(prog->SelectedActionListID, 0);
        ASSERT_EQ(prog->lv_actions->GetItemCount(), 3);
    }

    // Replaces the whole selection of lv_actions with full rows; an empty list leaves no row
    // selected.
    void selectRows(std::initializer_list<int> rows)
    {
        QItemSelectionModel *selection = prog->lv_actions->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(prog->lv_actions->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Looked up again by name on every call, so it follows the HotKey even when its row changes.
    const THotKeyActionRecArr &documents()
    {
        return engine().HotKeys[static_cast<size_t>(indexOf("Copy things"))].ActionLists[0].Actions;
    }

    // Test doubles handed to Tprog in place of the real HotKey object and keyboard layout.
    testing::RecordingHotKeyObj hotKeys;
    testing::FixedKeyboardLayout layout;
    testing::RecordingActionServices recording;
    std::unique_ptr<Tprog> prog;
    std::string folder;
    // One entry for each engine message: plain text from stringBox, "error:" and the text from
    // errorBox.
    std::vector<std::string> notes;
    std::vector<std::string> questions;
    // Reply given to the next askYesNo question.
    bool answer = true;
};

// ---- popups ----

TEST_F(Commands, HotKeyAndTreePopupsOpenOnlyOnASelection)
{
    // With no HotKey selected, both popup handlers return false and showPopup leaves the menu
    // hidden.
    EXPECT_FALSE(prog->PopupMenuHotKeyListPopup());
    EXPECT_FALSE(prog->PopupMenuActionListPopup());
    prog->showPopup(prog->lb_hotkeylist, QPoint(5, 5));
    EXPECT_FALSE(prog->PopupMenuHotKeyList->isVisible());

    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    EXPECT_TRUE(prog->PopupMenuHotKeyListPopup());
    EXPECT_TRUE(prog->PopupMenuActionListPopup());
    prog->showPopup(prog->lb_hotkeylist, QPoint(5, 5));
    EXPECT_TRUE(prog->PopupMenuHotKeyList->isVisible());
    prog->PopupMenuHotKeyList->hide();
    // The menu texts come from the numbered texts; the export item gets "..." appended.
    EXPECT_EQ(fromQString(prog->pmhk_delete->text()), txt(47));
    EXPECT_EQ(fromQString(prog->pmal_export->text()), txt(218) + "...");
}

TEST_F(Commands, TheContextMenuKeyOpensThePopupOfTheFocusedView)
{
    selectDocuments();
    // A context menu event caused by the keyboard must open each view's own menu; each menu is
    // hidden again so the next check sees only the one just opened.
    for (auto [view, menu] : {std::pair<QWidget *, QMenu *>{prog->lb_hotkeylist,
                                                             prog->PopupMenuHotKeyList},
                              {prog->tv_actionlist, prog->PopupMenuActionList},
                              {prog->lv_actions, prog->PopupMenuActions}}) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                view->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(view, &event);
        EXPECT_TRUE(menu->isVisible()) << view->objectName().toStdString();
        menu->hide();
    }
}

// One popup case: the list to choose, the action rows to select, and whether edit, delete and
// their dividers, and copy, should show.
struct ActionsPopupRow
{
    const char *Tag;
    const char *List;
    std::vector<int> Rows;
    bool EditAndDelete;
    bool Copy;
};

class ActionsPopup : public Commands, public ::testing::WithParamInterface<ActionsPopupRow>
{
};

TEST_P(ActionsPopup, ShowsTheItemsTheSelectionAllows)
{
    const ActionsPopupRow &row = GetParam();
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    // "Documents" is list ID 0; any other name picks ID 2, "Second top", which holds no actions.
    prog->tv_actionlist->SetSelectedItemIntID(std::string(row.List) == "Documents" ? 0 : 2);
    selectRows({});
    for (int r : row.Rows)
        prog->lv_actions->selectionModel()->select(prog->lv_actions->model()->index(r, 0),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    // The handler is called directly, so only the visibility it gives each item is checked and no
    // menu opens.
    prog->PopupMenuActionsPopup();
    EXPECT_EQ(prog->pma_edit->isVisible(), row.EditAndDelete);
    EXPECT_EQ(prog->pma_delete->isVisible(), row.EditAndDelete);
    EXPECT_EQ(prog->pma_divider1->isVisible(), row.EditAndDelete);
    EXPECT_EQ(prog->pma_divider2->isVisible(), row.EditAndDelete);
    EXPECT_EQ(prog->pma_copy->isVisible(), row.Copy);
    EXPECT_TRUE(prog->pma_paste->isVisible());
}

// Empty list: neither edit/delete nor copy; a list with actions but no row selected: copy only;
// one selected row: every item.
INSTANTIATE_TEST_SUITE_P(Selections, ActionsPopup,
                         ::testing::Values(ActionsPopupRow{"emptyList", "Second top", {}, false, false},
                                           ActionsPopupRow{"noRow", "Documents", {}, false, true},
                                           ActionsPopupRow{"oneRow", "Documents", {1}, true, true}),
                         [](const auto &info) { return std::string(info.param.Tag); });

// ---- copy and paste ----

TEST_F(Commands, CopyTakesTheSelectedRowsInRowOrderOrElseAll)
{
    // With no row selected, copy takes all three actions, one line each, joined by "\r\n" with no
    // break after the last.
    selectDocuments();
    prog->lv_actionsCopy();
    EXPECT_EQ(recording.clipboardText, "COPY_FILEORDIR|A-FEO|%LASTFILE% > %TARGETDIR%\r\n"
                                       "OPEN_URL|0|http://example.org/\r\nWAIT|A|1500");
    // Rows selected as 2, then 0, come out in row order: row 0, then row 2.
    selectRows({2, 0});
    prog->lv_actionsCopy();
    EXPECT_EQ(recording.clipboardText,
              "COPY_FILEORDIR|A-FEO|%LASTFILE% > %TARGETDIR%\r\nWAIT|A|1500");

    // Copying from list 2, which has no actions, leaves the clipboard alone, as the marker text
    // shows.
    recording.clipboardText = "untouched";
    prog->tv_actionlist->SetSelectedItemIntID(2);
    prog->lv_actionsCopy();
    EXPECT_EQ(recording.clipboardText, "untouched");
}

// One paste case: the clipboard text, how many actions it should add, the last added one as a
// line, and how many engine notes it should give.
struct PasteRow
{
    const char *Tag;
    std::string Text;
    int32_t Added;
    std::string LastLine; // the added action as a line
    int32_t Notes;
};

class Paste : public Commands, public ::testing::WithParamInterface<PasteRow>
{
};

TEST_P(Paste, AddsTheActionLinesAtTheEndAndSavesThem)
{
    const PasteRow &row = GetParam();
    selectDocuments();
    recording.clipboardText = row.Text;
    prog->lv_actionsPaste();
    // The three actions of Documents stay in front and the pasted ones follow them.
    ASSERT_EQ(documents().size(), 3u + static_cast<size_t>(row.Added));
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 3 + row.Added);
    EXPECT_EQ(static_cast<int32_t>(notes.size()), row.Notes) << ::testing::PrintToString(notes);
    if (row.Added > 0) {
        EXPECT_EQ(engine().actionLineOf(documents().back()), row.LastLine);
        // The auto-saved file holds the added action as "=" and its line and "\r\n", the form that
        // follows an "actions|N" key.
        EXPECT_NE(readFile(folder + "/hotkeys.znhk").find("=" + row.LastLine + "\r\n"),
                  std::string::npos);
    }
    // The only note is the engine's about names that are no action's; nothing pasted is no news.
    if (row.Notes > 0) {
        // rfind with position 0 equals 0 only when the note starts with that text.
        EXPECT_EQ(notes.at(0).rfind("ERROR HKA104-NOPE", 0), 0u) << notes.at(0);
    }
}

// The cases show the accepted forms: a bare action line; a hotkey-file line whose "actions|N=" key
// and outer spaces are dropped; an inactive action without a mode; a "\n" break alone. Plain text
// and an empty clipboard add nothing and give no note. Two unknown names give one note, and an
// unknown name beside a known one still lets the known one be added.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, Paste,
    ::testing::Values(
        PasteRow{"actionLine", "OPEN_URL|A|https://example.org/a", 1,
                 "OPEN_URL|A|https://example.org/a", 0},
        PasteRow{"lineOfAHotKeyFile", "  actions|7=OPEN_URL|A|https://example.org/a  ", 1,
                 "OPEN_URL|A|https://example.org/a", 0},
        PasteRow{"activeAndIgnore", "COPY_FILEORDIR|A-FEI|a > b", 1, "COPY_FILEORDIR|A-FEI|a > b",
                 0},
        PasteRow{"inactiveWithoutMode", "COPY_FILEORDIR|0|a > b", 1, "COPY_FILEORDIR|0|a > b", 0},
        PasteRow{"twoLinesAnyBreak", "WAIT|A|1\nWAIT|A|2", 2, "WAIT|A|2", 0},
        PasteRow{"plainText", "hello\r\nworld", 0, "", 0},
        PasteRow{"emptyClipboard", "", 0, "", 0},
        PasteRow{"unknownNamesGiveOneMessage", "NOPE|A|x\r\nNADA|A|y", 0, "", 1},
        PasteRow{"unknownBesideAKnownOne", "NOPE|A|x\r\nWAIT|A|5", 1, "WAIT|A|5", 1}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST_F(Commands, PasteWithoutASelectedListDoesNothing)
{
    // After SetUp no HotKey row is current, so no list is selected and paste neither adds an
    // action nor gives a note.
    recording.clipboardText = "WAIT|A|5";
    prog->lv_actionsPaste();
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(documents().size(), 3u);
}

// ---- deleting ----

TEST_F(Commands, OneQuestionForAllSelectedActionsWithTheirNumber)
{
    // pma_delete asks once for rows 0 and 2 together; with answer true both go, leaving the
    // OPEN_URL action.
    selectDocuments();
    selectRows({0, 2});
    prog->pma_delete->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], txt(999));
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(documents()[0].Param, "http://example.org/");

    // The Delete key on the action list asks as well; with answer false nothing is removed and the
    // list still shows one row.
    answer = false;
    selectRows({0});
    QTest::keyClick(prog->lv_actions, Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], txt(998));
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 1);
}

TEST_F(Commands, DeletingTheSelectedHotKeyClearsTheSelection)
{
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    prog->lb_hotkeylist->setFocus();
    // The first answer, txt(199), keeps the HotKey: the count stays 3 and it stays selected. The
    // second, txt(198), deletes it.
    answerNextBox(txt(199));
    QTest::keyClick(prog->lb_hotkeylist, Qt::Key_Delete);
    EXPECT_EQ(engine().Count(), 3);
    EXPECT_EQ(prog->SelectedHotKeyID, indexOf("Copy things"));

    answerNextBox(txt(198));
    prog->pmhk_delete->trigger();
    EXPECT_EQ(engine().Count(), 2);
    EXPECT_EQ(indexOf("Copy things"), -1);
    // Nothing is selected, not the HotKey that moved into the deleted one's row.
    EXPECT_EQ(prog->SelectedHotKeyID, -1);
    EXPECT_TRUE(prog->lb_hotkeylist->selectedItems().isEmpty());
    // The tree and the action list are emptied too, and the auto-saved file no longer contains the
    // HotKey's name.
    EXPECT_EQ(prog->tv_actionlist->TopLevelCount(), 0);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 0);
    EXPECT_EQ(readFile(folder + "/hotkeys.znhk").find("Copy things"), std::string::npos);
}

TEST_F(Commands, DeletingAListTakesItsChildListsAndRebuildsTheTree)
{
    selectDocuments();
    // Deleting list 0 also takes its child list and leaves only "Second top" in the rebuilt tree.
    answerNextBox(txt(198));
    prog->pmal_delete->trigger();
    const auto &lists = engine().HotKeys[static_cast<size_t>(indexOf("Copy things"))].ActionLists;
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Name, "Second top");
    ASSERT_EQ(prog->tv_actionlist->TopLevelCount(), 1);
    // The remaining list now has ID 0, its new position, not its former ID 2.
    EXPECT_EQ(prog->tv_actionlist->TopLevelNode(0)->IntID, 0);
}

TEST_F(Commands, AfterDeletingAListNoListIsShownUntilOneIsChosen)
{
    selectDocuments();
    prog->tv_actionlist->SetSelectedItemIntID(2);
    ASSERT_EQ(prog->SelectedActionListID, 2);
    answerNextBox(txt(198));
    // The key press deletes "Second top" (ID 2) after the answer txt(198).
    QTest::keyClick(prog->tv_actionlist, Qt::Key_Delete);
    // The focus comes back to the tree once the question has closed.
    QApplication::setActiveWindow(prog.get());
    // Focus leaves the tree first, so the next setFocus is a real focus-in with
    // ActiveWindowFocusReason.
    prog->lb_hotkeylist->setFocus();
    prog->tv_actionlist->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(prog->tv_actionlist->hasFocus());
    ASSERT_EQ(prog->tv_actionlist->TopLevelCount(), 1);
    // Regaining focus selects no list, so no actions are shown until list 0 is chosen and its
    // three appear.
    EXPECT_EQ(prog->tv_actionlist->SelectedNode(), nullptr);
    EXPECT_EQ(prog->SelectedActionListID, -1);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 0);

    prog->tv_actionlist->SetSelectedItemIntID(0);
    EXPECT_EQ(prog->SelectedActionListID, 0);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 3);
}

// ---- export ----

TEST_F(Commands, ExportProposesASafeNameAndWritesTheListFile)
{
    selectDocuments();
    // Renames list 0 to a name with ':' and '?', and fills the target with old content that the
    // export must replace.
    engine().UpdateActionList(prog->SelectedHotKeyID, 0, "Docs: new?", true);
    std::string proposed;
    const std::string target = folder + "/exported.znal";
    std::ofstream(target) << "old content";
    prog->chooseExportFile = [&](const std::string &name) {
        proposed = name;
        return target;
    };
    prog->pmal_export->trigger();
    // "Docs: new?" loses ':' and '?' and gets the extension: "Docs new.znal".
    EXPECT_EQ(proposed, "Docs new.znal");
    const std::string bytes = readFile(target);
    EXPECT_EQ(bytes.rfind("[", 0), 0u);
    EXPECT_NE(bytes.find("actions|0=COPY_FILEORDIR|A-FEO|%LASTFILE% > %TARGETDIR%\r\n"),
              std::string::npos);
    // Reading the file back gives one list with the unchanged name "Docs: new?" and all three
    // actions.
    const auto lists = engine().readActionListFile(target);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Name, "Docs: new?");
    ASSERT_EQ(lists[0].Actions.size(), 3u);
    EXPECT_EQ(engine().actionLineOf(lists[0].Actions[2]), "WAIT|A|1500");
}

TEST_F(Commands, AFailedExportIsReportedAndACancelWritesNothing)
{
    selectDocuments();
    // A folder stands where the file should go.
    fs::create_directory(folder + "/taken.znal");
    // Writing onto a folder fails and gives exactly one note, from errorBox.
    prog->chooseExportFile = [&](const std::string &) { return folder + "/taken.znal"; };
    prog->pmal_export->trigger();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("error:", 0), 0u);

    // Choosing kNulText exports nothing and gives no note, so the count stays one.
    prog->chooseExportFile = [&](const std::string &) { return kNulText; };
    prog->pmal_export->trigger();
    EXPECT_EQ(notes.size(), 1u);
}

// ---- editors ----

TEST_F(Commands, EnterAndReturnPressTheFocusedButtonOfTheMainWindow)
{
    selectDocuments();
    std::string opened;
    // Records which editor each key press opened and rejects it, so nothing is created.
    prog->execDialog = [&opened](QDialog &dialog) {
        opened += qobject_cast<THotKeyEditorDialog *>(&dialog)       ? "hotkey "
                  : qobject_cast<TActionListEditorDialog *>(&dialog) ? "list "
                  : qobject_cast<TActionEditorDialog *>(&dialog)     ? "action "
                                                                     : "other ";
        return int(QDialog::Rejected);
    };
    // Return, and keypad Enter with KeypadModifier, go to four buttons; the welcome and new HotKey
    // buttons both open the HotKey editor, giving eight entries.
    for (QPushButton *button : {prog->bt_welcome_newhotkey, prog->bt_newhotkey,
                                prog->bt_newactionlist, prog->bt_addaction})
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QApplication::sendEvent(button, &press);
        }
    EXPECT_EQ(opened, "hotkey hotkey hotkey hotkey list list action action ");
}

TEST_F(Commands, NewHotKeyListAndActionGoThroughTheEditors)
{
    // Each editor is shown, filled and saved with its save button; the result that click leaves on
    // the dialog becomes execDialog's result.
    prog->execDialog = [](QDialog &dialog) {
        dialog.show();
        if (auto *hotKey = qobject_cast<THotKeyEditorDialog *>(&dialog)) {
            hotKey->ed_name->setText("Made here");
            hotKey->cb_hotkey_mod->setCurrentText("CTRL + ALT");
            hotKey->cb_hotkey_vkey->setCurrentText("F9");
            hotKey->rb_type_multiple->setChecked(true);
            hotKey->bt_save->click();
        } else if (auto *list = qobject_cast<TActionListEditorDialog *>(&dialog)) {
            list->ed_name->setText("Fresh list");
            list->bt_save->click();
        } else if (auto *action = qobject_cast<TActionEditorDialog *>(&dialog)) {
            action->bt_save->click();
        }
        return dialog.result();
    };
    EXPECT_EQ(prog->m_newhotkey->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    prog->m_newhotkey->trigger();
    const int32_t made = indexOf("Made here");
    ASSERT_GE(made, 0);
    EXPECT_EQ(engine().HotKeys[static_cast<size_t>(made)].HotKeyType, hktMultiple);

    // The new list becomes the selected list, ID 0, of the new HotKey.
    prog->lb_hotkeylist->setCurrentRow(made);
    prog->bt_newactionlist->click();
    ASSERT_EQ(engine().ActionListCount(made), 1);
    EXPECT_EQ(engine().HotKeys[static_cast<size_t>(made)].ActionLists[0].Name, "Fresh list");
    EXPECT_EQ(prog->SelectedActionListID, 0);

    // The action editor saved with its defaults adds one action, and the auto-saved file now
    // contains the new list's name.
    prog->bt_addaction->click();
    ASSERT_EQ(engine().ActionCount(made, 0), 1);
    EXPECT_EQ(prog->lv_actions->GetItemCount(), 1);
    EXPECT_NE(readFile(folder + "/hotkeys.znhk").find("Fresh list"), std::string::npos);
}

// A new HotKey is the selected one when its editor closes, whatever was selected before, so
// "Add Action..." right after adds to it.
TEST_F(Commands, ANewHotKeyIsSelectedAndTakesTheNextAction)
{
    // Runs once with "Copy things" selected and once with nothing, since indexOf("") is -1 and
    // selects no row.
    for (const char *before : {"Copy things", ""}) {
        SCOPED_TRACE(before);
        const std::string name = std::string("Made after ") + (*before ? before : "nothing");
        prog->lb_hotkeylist->setCurrentRow(indexOf(before));
        ASSERT_EQ(prog->SelectedHotKeyID, indexOf(before));
        prog->execDialog = [&](QDialog &dialog) {
            dialog.show();
            if (auto *hotKey = qobject_cast<THotKeyEditorDialog *>(&dialog)) {
                hotKey->ed_name->setText(toQString(name));
                hotKey->cb_hotkey_mod->setCurrentText("CTRL + ALT");
                // Each run gets its own key, F9 or F10.
                hotKey->cb_hotkey_vkey->setCurrentText(*before ? "F9" : "F10");
                hotKey->rb_type_one->setChecked(true);
                hotKey->bt_save->click();
            } else if (auto *action = qobject_cast<TActionEditorDialog *>(&dialog)) {
                action->bt_save->click();
            }
            return dialog.result();
        };
        prog->bt_newhotkey->click();
        const int32_t made = indexOf(name);
        ASSERT_GE(made, 0);
        EXPECT_EQ(prog->SelectedHotKeyID, made);
        EXPECT_EQ(prog->lb_hotkeylist->currentRow(), made);
        EXPECT_EQ(fromQString(prog->la_hotkey_title->text()), name);
        EXPECT_TRUE(prog->bt_addaction->isVisibleTo(prog.get()));

        // The earlier HotKey's action count is kept, to show that the new action went to the new
        // HotKey and not to it.
        const int32_t actionsBefore = before[0] ? engine().ActionCount(indexOf(before), 0) : 0;
        prog->bt_addaction->click();
        EXPECT_EQ(engine().ActionCount(indexOf(name), 0), 1);
        if (*before) {
            EXPECT_EQ(engine().ActionCount(indexOf(before), 0), actionsBefore);
        }
    }
}

TEST_F(Commands, EnterEditsTheSelectionAndCancelChangesNothing)
{
    std::vector<std::string> opened;
    // Every dialog is closed with mrCancel, and its class name records which editor Return opened
    // in each view.
    prog->execDialog = [&](QDialog &dialog) {
        opened.push_back(dialog.metaObject()->className());
        return static_cast<int>(mrCancel);
    };
    selectDocuments();
    QTest::keyClick(prog->lb_hotkeylist, Qt::Key_Return);
    prog->tv_actionlist->setFocus();
    QTest::keyClick(prog->tv_actionlist, Qt::Key_Return);
    // Row 1 becomes the current index, so Return edits that action.
    prog->lv_actions->setCurrentIndex(prog->lv_actions->model()->index(1, 0));
    QTest::keyClick(prog->lv_actions, Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<std::string>{"zarnic::THotKeyEditorDialog",
                                                "zarnic::TActionListEditorDialog",
                                                "zarnic::TActionEditorDialog"}));
    EXPECT_EQ(documents().size(), 3u);
}

TEST_F(Commands, EditingTheSelectedHotKeyKeepsItSelectedAfterTheSort)
{
    // In the order set by SetHotKeyOrder(1), the rename to "Zz last now" moves the HotKey to row
    // 2, the last of three, and the selection must follow it there.
    engine().SetHotKeyOrder(1);
    prog->lb_hotkeylist->setCurrentRow(indexOf("Copy things"));
    prog->execDialog = [](QDialog &dialog) {
        dialog.show();
        // The static_cast relies on pmhk_edit opening the HotKey editor, the only dialog in this
        // test.
        auto &hotKey = static_cast<THotKeyEditorDialog &>(dialog);
        hotKey.ed_name->setText("Zz last now");
        hotKey.bt_save->click();
        return dialog.result();
    };
    prog->pmhk_edit->trigger();
    EXPECT_EQ(indexOf("Zz last now"), 2);
    EXPECT_EQ(prog->SelectedHotKeyID, 2);
    EXPECT_EQ(prog->lb_hotkeylist->currentRow(), 2);
    EXPECT_EQ(fromQString(prog->la_hotkey_title->text()), "Zz last now");
}

} // namespace
} // namespace zarnic
