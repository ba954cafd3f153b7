// The action-list editor window: lists, files, questions, views and keys.

#include "../common/RecordingClipboard.h"
#include "settingsui/SettingsContainerActionListDialogsSpr.h"

#include "ActionListCatalog.h"
#include "ActionListOwnerStub.h"

#include "controls/CollapsiblePanel.h"
#include "controls/TabPanel.h"
#include "controls/TabbedLabel.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/RowPrinter.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace zarnic::testing;
using Editor = TSettingsContainerActionListEditorSpr;

// Command numbers passed to Command and MenuAction: save, save as a new list, add the configured
// action, and update the selected row.
constexpr int32_t kCmdSave = 10;
constexpr int32_t kCmdSaveAsNew = 11;
constexpr int32_t kCmdAdd = 20;
constexpr int32_t kCmdUpdate = 21;

class ActionListEditor : public ::testing::Test
{
protected:
    // Each test starts in language 0 with the catalog loaded and prompts recorded; the editor is
    // created per test by open.
    void SetUp() override
    {
        SetLanguage(0);
        FillActionCatalog(m_list);
        m_prompts.install();
    }
    void TearDown() override
    {
        // m_editor is null when the window already deleted itself, so this delete is then a no-op.
        delete m_editor.data();
        ResetActionListDialogPrompts();
        SetLanguage(0);
    }

    std::string folder() const { return m_temp.path("actionlists"); }
    std::string listPath(const std::string &AName) const { return folder() + "/" + AName + ".al"; }
    // Writes a list file under the temp root and registers it in the owner's selector with type 3,
    // the type a saved file list ends up with.
    void makeList(const std::string &AName, const std::string &AText)
    {
        std::filesystem::create_directories(folder());
        writeBytes(listPath(AName), AText);
        m_owner.Selector.AddItem(AName, AName + ".al", 3);
    }

    // Roots the editor in the temp folder and turns each callback into a trace entry, so a test
    // can compare the order of events. The tests use AKind 1 for a new list, 2 for the default
    // list given as text, and 3 for a list file given by path.
    Editor *open(int32_t AKind, const std::string &AContent, int32_t AMode = 0)
    {
        m_editor = new Editor(m_clipboard);
        m_editor->BaseFolder = m_temp.root();
        m_editor->SetOwnerContainer(&m_owner);
        m_editor->OnActionListChange = [this](QObject *, int32_t AIndex, bool ANameChanged) {
            m_owner.Trace += "change(" + std::to_string(AIndex) + "," +
                             (ANameChanged ? "renamed" : "same") + ");";
        };
        m_editor->OnDefaultActionListChange = [this](QObject *, int32_t, const std::string &AText) {
            m_owner.Trace += "default(" + AText + ");";
        };
        m_editor->OnSettingsChange = [this](QObject *, int32_t) { m_owner.Trace += "mode;"; };
        m_editor->OnUnregister = [this](QObject *, int32_t AIndex) {
            m_owner.Trace += "unregister(" + std::to_string(AIndex) + ");";
        };
        m_editor->OpenActionList(4, ActionListOwnerStub::kSetting, 0, AMode, 0, AContent, AKind,
                                 "al", "actionlists", &m_list);
        return m_editor;
    }

    // Renders the list-view rows as text with CR LF after each row, the same form as the saved
    // file.
    std::string rows() const
    {
        std::string text;
        ActionListRowsToText(*m_editor->ListView(), &m_list, false, text);
        return text;
    }

    // Picks TRIM like a user would, emitting activated so the config container follows, then runs
    // the add command.
    void addTrimRow()
    {
        TIDComboBox *types = m_editor->TypeContainer()->TypeCombo();
        const int32_t index = types->IndexOfIntID(ctTrim);
        types->setCurrentIndex(index);
        emit types->activated(index);
        m_editor->Command(kCmdAdd);
    }

    TempFolder m_temp;
    TActionListObj m_list;
    PromptRecorder m_prompts;
    ActionListOwnerStub m_owner;
    RecordingClipboard m_clipboard;
    // A QPointer, so the fixture can see when the window has deleted itself after closing.
    QPointer<Editor> m_editor;
};

// Saving a new list writes each row with CR LF, clears Modified, retitles the window and switches
// the list type to 3. It also adds and selects the entry in the selector. The owner trace shows
// the save followed by a change flagged as renamed, and no question is asked.
TEST_F(ActionListEditor, ANewListIsWrittenAndJoinsTheSelector)
{
    Editor *editor = open(1, "");
    EXPECT_EQ(editor->windowTitle(), "New Action List");
    EXPECT_EQ(editor->NameEdit()->text(), "New Action List");
    editor->NameEdit()->setText("cleanup");
    addTrimRow();
    addTrimRow();
    EXPECT_TRUE(editor->Modified());
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(readBytes(listPath("cleanup")), "TRIM\r\nTRIM\r\n");
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->windowTitle(), "Edit Action List: cleanup");
    EXPECT_EQ(editor->ActionListType(), 3);
    EXPECT_EQ(m_owner.SelectorEntries(), "cleanup=cleanup.al/3;Default List=default/2;");
    EXPECT_EQ(m_owner.Selector.SelectedStrId(), "cleanup.al");
    EXPECT_EQ(m_owner.Trace, "saved(3,3,cleanup.al);change(3,renamed);");
    EXPECT_EQ(m_prompts.Questions, "");
}

struct NameCase
{
    const char *tag;
    std::string name;
    std::string message;
};

class ListNames : public ActionListEditor, public ::testing::WithParamInterface<NameCase>
{
};

// Each refused name shows exactly its message, keeps the edits marked modified and leaves the
// folder uncreated, so the name is checked before any file access.
TEST_P(ListNames, AreRefusedWithAMessageAndNothingIsWritten)
{
    Editor *editor = open(1, "");
    editor->NameEdit()->setText(toQString(GetParam().name));
    addTrimRow();
    EXPECT_FALSE(editor->SaveActionList());
    EXPECT_EQ(m_prompts.Messages, GetParam().message);
    EXPECT_TRUE(editor->Modified());
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

// The forbidden-character note embeds the character list as InvalidFileNameCharsText formats it
// with blank separators.
const std::string kForbidden =
    "I:Note:The name may not contain any of the following characters:\r\n" +
    InvalidFileNameCharsText(" ") + ";";

// Besides the slash and colon, "..", a name containing "..", a tab and a leading dot all get the
// same forbidden-character note; an empty name gets its own note.
INSTANTIATE_TEST_SUITE_P(
    Refused, ListNames,
    ::testing::Values(NameCase{"empty", "", "I:Note:Please specify a name for the Action List.;"},
                      NameCase{"slash", "a/b", kForbidden}, NameCase{"dotdot", "..", kForbidden},
                      NameCase{"parent", "x..y", kForbidden},
                      NameCase{"control", "a\tb", kForbidden},
                      NameCase{"hidden", ".hidden", kForbidden},
                      NameCase{"colon", "a:b", kForbidden}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

// An existing file of the same name triggers an overwrite question. Cancel leaves it at one TRIM
// row, and Yes writes both rows.
TEST_F(ActionListEditor, ANewListNeverReplacesAnExistingFileSilently)
{
    makeList("cleanup", "TRIM\r\n");
    Editor *editor = open(1, "");
    editor->NameEdit()->setText("cleanup");
    addTrimRow();
    addTrimRow();
    m_prompts.Answers = {mrCancel};
    EXPECT_FALSE(editor->SaveActionList());
    EXPECT_EQ(m_prompts.Questions,
              "Confirmation:An Action List with your chosen name already exists.\r\n\r\nWould "
              "you like to overwrite this Action List?[Yes|Cancel|];");
    EXPECT_EQ(readBytes(listPath("cleanup")), "TRIM\r\n");
    m_prompts.Answers = {mrYes};
    EXPECT_TRUE(editor->SaveActionList());
    EXPECT_EQ(readBytes(listPath("cleanup")), "TRIM\r\nTRIM\r\n");
    EXPECT_EQ(m_owner.SelectorEntries(), "Default List=default/2;cleanup=cleanup.al/3;");
}

// Closing with Yes tries to save. The failed write shows the could-not-create error with the path,
// keeps the window open and modified with both rows, and sends nothing to the owner.
TEST_F(ActionListEditor, AFailedWriteKeepsTheEditsAndTheWindow)
{
    makeList("cleanup", "TRIM\r\n");
    Editor *editor = open(3, listPath("cleanup"));
    addTrimRow();
    // A folder where the file should be: the write cannot succeed, whoever runs the test.
    std::filesystem::remove(listPath("cleanup"));
    std::filesystem::create_directory(listPath("cleanup"));
    m_prompts.Answers = {mrYes};
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(rows(), "TRIM\r\nTRIM\r\n");
    EXPECT_EQ(m_prompts.Messages, "E:Error:This file could not be created:\r\n\r\n" +
                                      listPath("cleanup") +
                                      "\r\n\r\nPossibly, the file is blocked by another "
                                      "application.;");
    EXPECT_EQ(m_owner.Trace, "");
}

// After a rename, No stores the list under the new name and keeps the old file. Yes renames it, so
// the previous "copy" file disappears and the selector drops its entry.
TEST_F(ActionListEditor, RenamingAsksWhetherToKeepTheOldFile)
{
    makeList("old", "TRIM\r\n");
    Editor *editor = open(3, listPath("old"));
    EXPECT_EQ(editor->windowTitle(), "Edit Action List: old");
    EXPECT_EQ(rows(), "TRIM\r\n");
    editor->NameEdit()->setText("copy");
    m_prompts.Answers = {mrNo};
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(m_prompts.Questions,
              "Confirmation:You have changed the name of the Action List.\r\n\r\nWould you like "
              "to rename the existing Action List or should the Action List be stored as a new "
              "Action List under the new name?[Rename|Save as new Action List|Cancel];");
    EXPECT_TRUE(std::filesystem::exists(listPath("old")));
    EXPECT_EQ(m_owner.SelectorEntries(),
              "copy=copy.al/3;Default List=default/2;old=old.al/3;");

    editor->NameEdit()->setText("renamed");
    m_prompts.Answers = {mrYes};
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_FALSE(std::filesystem::exists(listPath("copy")));
    EXPECT_EQ(readBytes(listPath("renamed")), "TRIM\r\n");
    EXPECT_EQ(m_owner.SelectorEntries(),
              "Default List=default/2;old=old.al/3;renamed=renamed.al/3;");
    // Saving an unchanged list rewrites it without a question.
    m_prompts.Questions.clear();
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(m_prompts.Questions, "");
}

// The default list (kind 2) hides the name panel and is saved through the default-list callback,
// never into the folder. Save as new then shows an empty name, marks the list modified and writes
// a file once it is named.
TEST_F(ActionListEditor, TheDefaultListGoesBackThroughItsEventAndCanStartAFile)
{
    Editor *editor = open(2, "TRIM\r\n");
    EXPECT_TRUE(editor->NamePanel()->isHidden());
    EXPECT_EQ(editor->windowTitle(), "Action List");
    EXPECT_TRUE(editor->MenuAction(kCmdSaveAsNew)->isVisible());
    addTrimRow();
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(m_owner.Trace, "default(TRIM\r\nTRIM\r\n);saved(3,2,default);change(3,same);");
    EXPECT_FALSE(std::filesystem::exists(folder()));

    editor->Command(kCmdSaveAsNew);
    EXPECT_FALSE(editor->NamePanel()->isHidden());
    EXPECT_EQ(editor->NameEdit()->text(), "");
    EXPECT_EQ(editor->windowTitle(), "New Action List");
    EXPECT_TRUE(editor->Modified());
    editor->NameEdit()->setText("fromdefault");
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(readBytes(listPath("fromdefault")), "TRIM\r\nTRIM\r\n");
}

// Dialog mode 1 is the text view, whose memo shows plain LF lines. The switch leaves Modified
// unset, but typing sets it. appendPlainText leaves a blank line, which is saved as an empty CR LF
// line but dropped when going back to the list view. The unknown words there become a quoted "#"
// row.
TEST_F(ActionListEditor, SwitchingViewsMovesTheContentWithoutMarkingIt)
{
    Editor *editor = open(2, "REPLACE ALL a b\r\nTRIM\r\n");
    editor->SetDialogMode(1);
    EXPECT_EQ(editor->ViewTabs()->TabIndex(), 1);
    EXPECT_EQ(fromQString(editor->Memo()->toPlainText()), "REPLACE ALL a b\nTRIM\n");
    EXPECT_FALSE(editor->Modified());
    editor->Memo()->appendPlainText("unknown words");
    EXPECT_TRUE(editor->Modified());
    // The text view stores its lines with CR LF like the list view.
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(m_owner.Trace, "mode;default(REPLACE ALL a b\r\nTRIM\r\n\r\nunknown words);"
                             "saved(3,2,default);change(3,same);");
    m_owner.Trace.clear();
    // A click on the tab does the same as the menu.
    editor->ViewTabs()->SetTabIndex(0);
    EXPECT_EQ(editor->DialogMode(), 0);
    EXPECT_EQ(rows(), "REPLACE ALL a b\r\nTRIM\r\n# \"unknown words\"\r\n");
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(m_owner.Trace, "mode;");
}

// Selecting row 0 reports EditedRowID 1, loads the row's scope, parameters and -c into the inputs
// and shows the update button. Update rewrites only that row. After a new type is chosen, update
// hides, and Return in the type box adds another TRIM and resets EditedRowID to -1.
TEST_F(ActionListEditor, ASelectedRowCanBeUpdatedUntilAnotherTypeIsChosen)
{
    Editor *editor = open(2, "REPLACE 2 a b -c\r\nTRIM\r\n");
    editor->ListView()->selectionModel()->select(
        editor->ListView()->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(editor->EditedRowID(), 1);
    EXPECT_FALSE(editor->UpdateButton()->isHidden());
    TSettingsContainerActionListDialogActionConfigContainer *config = editor->ConfigContainer();
    EXPECT_EQ(config->Param(1).Edit->text(), "a");
    EXPECT_EQ(config->Scope(1).Edit->text(), "2");
    EXPECT_TRUE(config->cb_case->isChecked());
    config->Param(2).Edit->setText("z");
    editor->Command(kCmdUpdate);
    EXPECT_EQ(rows(), "REPLACE 2 a z -c\r\nTRIM\r\n");
    EXPECT_TRUE(editor->Modified());

    addTrimRow();
    EXPECT_TRUE(editor->UpdateButton()->isHidden());
    // Enter in an input of the new action adds it.
    editor->TypeContainer()->TypeCombo()->setFocus();
    QTest::keyClick(editor->TypeContainer()->TypeCombo(), Qt::Key_Return);
    EXPECT_EQ(editor->EditedRowID(), -1);
    EXPECT_EQ(rows(), "REPLACE 2 a z -c\r\nTRIM\r\nTRIM\r\nTRIM\r\n");
}

// On an empty clipboard with no selection, action 40 is hidden and 60, 80 and 71 follow the first
// row's REPLACE and its -c flag. Ctrl+C copies the selected row with CR LF, after which 40, 41 and
// 51 show. Ctrl+V adds the copy as the third row, and command 60 swaps the first row's two
// parameters.
TEST_F(ActionListEditor, CopyPasteAndThePopupFollowTheRows)
{
    Editor *editor = open(2, "REPLACE 2 a b -c\r\nTRIM\r\n");
    TVirtualListView *list = editor->ListView();
    m_clipboard.text.clear();
    EXPECT_TRUE(editor->PreparePopupMenu());
    EXPECT_FALSE(editor->MenuAction(40)->isVisible());
    EXPECT_TRUE(editor->MenuAction(52)->isVisible());
    EXPECT_TRUE(editor->MenuAction(60)->isVisible()) << "replace swaps its parameters";
    EXPECT_TRUE(editor->MenuAction(80)->isVisible()) << "-c is set";
    EXPECT_TRUE(editor->MenuAction(71)->isVisible()) << "-r can be set";
    EXPECT_FALSE(editor->MenuAction(75)->isVisible());

    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(m_clipboard.text, "REPLACE 2 a b -c\r\n");
    editor->PreparePopupMenu();
    EXPECT_TRUE(editor->MenuAction(40)->isVisible());
    EXPECT_TRUE(editor->MenuAction(41)->isVisible());
    EXPECT_TRUE(editor->MenuAction(51)->isVisible());
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rows(), "REPLACE 2 a b -c\r\nTRIM\r\nREPLACE 2 a b -c\r\n");
    EXPECT_TRUE(editor->Modified());
    editor->Command(60);
    EXPECT_EQ(rows(), "REPLACE 2 b a -c\r\nTRIM\r\nREPLACE 2 a b -c\r\n");
}

// Escape from any child asks the close question. Cancel keeps the window and both rows. No
// discards, hides the window and unregisters index 4. Only the deferred delete destroys the
// window, and it does not report the unregister a second time.
TEST_F(ActionListEditor, ClosingWithEditsAsksAndCancelKeepsTheWindow)
{
    Editor *editor = open(2, "TRIM\r\n");
    editor->show();
    addTrimRow();
    m_prompts.Answers = {mrCancel};
    QTest::keyClick(editor->ListView(), Qt::Key_Escape);
    EXPECT_EQ(m_prompts.Questions,
              "Confirmation:Do you want to save the changes on the Action List? [Save "
              "Changes|Discard Changes|Cancel];");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(rows(), "TRIM\r\nTRIM\r\n");
    m_prompts.Answers = {mrNo};
    QTest::keyClick(editor->NameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(m_owner.Trace, "unregister(4);");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_editor.isNull());
    EXPECT_EQ(m_owner.Trace, "unregister(4);");
}

// A new list's close question has its own wording, and the window's Discard Changes button closes
// it without asking again.
TEST_F(ActionListEditor, ANewListAsksItsOwnQuestionAndDiscardClosesAtOnce)
{
    Editor *editor = open(1, "");
    editor->show();
    addTrimRow();
    editor->close();
    EXPECT_EQ(m_prompts.Questions, "Confirmation:Do you want to save the Action List? [Save "
                                   "Changes|Discard Changes|Cancel];");
    m_prompts.Questions.clear();
    for (QPushButton *button : editor->findChildren<QPushButton *>())
        if (button->text() == "Discard Changes")
            button->click();
    EXPECT_EQ(m_prompts.Questions, "");
    EXPECT_FALSE(editor->isVisible());
}

// A path to a missing file opens as an empty list. After the switch to German, the title, menu,
// tab, add button and the scope cell of an existing row are relabelled.
TEST_F(ActionListEditor, ALanguageSwitchRelabelsTheOpenWindow)
{
    Editor *editor = open(3, listPath("missing"));
    EXPECT_EQ(rows(), "");
    addTrimRow();
    SetLanguage(1);
    editor->SetLanguage(1);
    EXPECT_EQ(editor->windowTitle(), "Aktionsliste bearbeiten: missing");
    EXPECT_EQ(editor->MenuAction(kCmdSave)->text(), "Speichern");
    EXPECT_EQ(editor->ViewTabs()->GetTab(0)->Caption(), "Liste");
    EXPECT_EQ(editor->AddButton()->text(), "Hinzufügen");
    ASSERT_EQ(editor->ListView()->GetItemCount(), 1);
    EXPECT_EQ(editor->ListView()->Items[0].StrCells[1], "Alle");
}

TEST_F(ActionListEditor, AContainerThatIsGoneHearsNothingMore)
{
    auto gone = std::make_unique<ActionListOwnerStub>();
    bool heard = false;
    auto *editor = new Editor(m_clipboard);
    editor->BaseFolder = m_temp.root();
    editor->SetOwnerContainer(gone.get());
    editor->OnUnregister = [&heard](QObject *, int32_t) { heard = true; };
    // Both callbacks set the same flag, so the final check proves that neither fires once the
    // owner is gone, not on saving, closing or deletion.
    editor->OnActionListChange = [&heard](QObject *, int32_t, bool) { heard = true; };
    editor->OpenActionList(0, ActionListOwnerStub::kSetting, 0, 0, 0, "", 1, "al", "actionlists",
                           &m_list);
    m_editor = editor;
    editor->NameEdit()->setText("orphan");
    addTrimRow();
    gone.reset();
    // Nobody takes the list any more: saving fails and the edits stay for the person to see.
    EXPECT_FALSE(editor->SaveActionList());
    EXPECT_TRUE(editor->Modified());
    m_prompts.Answers = {mrNo};
    editor->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_editor.isNull());
    EXPECT_FALSE(heard);
}

// Follows nextInFocusChain from the window, collecting visible tab-focusable widgets, until it
// wraps back to the editor, has eight, or 2000 steps pass. That cap keeps a chain that never
// returns to the editor from looping forever.
TEST_F(ActionListEditor, TabFollowsTheWindowFromNameToButtons)
{
    Editor *editor = open(1, "");
    std::vector<QWidget *> order;
    QWidget *w = editor;
    for (int i = 0; i < 2000 && order.size() < 8; ++i) {
        w = w->nextInFocusChain();
        if (w == editor)
            break;
        if (w->isVisibleTo(editor) && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(w);
    }
    QPushButton *save = nullptr;
    QPushButton *discard = nullptr;
    // Finds the Save and Discard Changes buttons by caption; in language 0 these captions are
    // expected to be unique.
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        if (button->text() == "Save")
            save = button;
        if (button->text() == "Discard Changes")
            discard = button;
    }
    // Expected tab order: name, type box, first parameter, add, view tabs, list, then Save and
    // Discard Changes.
    const std::vector<QWidget *> expected = {
        editor->NameEdit(),   editor->TypeContainer()->TypeCombo(),
        editor->ConfigContainer()->Param(1).Edit, editor->AddButton(),
        editor->ViewTabs()->Strip(), editor->ListView(),
        save, discard};
    EXPECT_EQ(order, expected);
}

// Reads the shortcuts of save and of commands 14, 30 and 31 as QKeySequence::toString writes them;
// Escape and the Ctrl+Shift keys are expected here instead of other bindings.
TEST_F(ActionListEditor, TheViewKeysLeaveTheDesktopsShortcutsAlone)
{
    Editor *editor = open(2, "");
    QStringList keys;
    for (int32_t command : {kCmdSave, 14, 30, 31})
        keys << editor->MenuAction(command)->shortcut().toString();
    EXPECT_EQ(keys.join(","), "Ctrl+S,Esc,Ctrl+Shift+L,Ctrl+Shift+T");
}

} // namespace
} // namespace zarnic
