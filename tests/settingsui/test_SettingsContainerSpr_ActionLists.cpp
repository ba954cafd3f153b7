// Action-list settings of an options page: the selector of list files, the shown list, the
// pending edits and the windows the buttons open.

#include "settingsui/SettingsContainerSpr.h"

#include "ActionListCatalog.h"
#include "ActionListOwnerStub.h"

#include "controls/AdvancedMemo.h"
#include "controls/IDComboBox.h"
#include "controls/VirtualListView.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include "../common/WaitUntil.h"
#include "../docs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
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
        writeBytes(folder() + "/cleanup.al", "TRIM\r\n");
        writeBytes(folder() + "/a.al.al", "TRIM\r\nTRIM\r\n");
        writeBytes(folder() + "/sub/b.al", "REPLACE ALL x y\r\n");
        writeBytes(folder() + "/notes.txt", "TRIM\r\n");
        m_page.BaseFolder = m_temp.root();
        m_page.ActionList = &m_actions;
        const int32_t tab = m_page.AddTab("Lists", "lists", scTabTypeLabel, true, true);
        m_setting = m_page.AddActionListSetting(tab, "Steps", "list", "actionlists", "al", 0);
        m_page.CreateControls();
        m_page.Wrappers[0].DefaultListText = "TRIM\r\n";
        m_page.WriteValuesToControls();
    }
    void TearDown() override
    {
        for (auto &editor : m_page.Editors)
            delete editor.data();
        ResetActionListDialogPrompts();
        SetLanguage(0);
    }

    std::string folder() const { return m_temp.path("actionlists"); }
    TIDComboBox *selector() { return m_page.ActionListState(m_setting)->SelectorCombo; }
    TVirtualListView *list()
    {
        return qobject_cast<TVirtualListView *>(m_page.Wrappers[0].ListView.data());
    }
    std::string rows()
    {
        std::string text;
        ActionListRowsToText(*list(), &m_actions, false, text);
        return text;
    }
    void choose(const std::string &AStrID)
    {
        const int32_t index = selector()->IndexOfStrID(AStrID);
        ASSERT_GE(index, 0) << AStrID;
        selector()->setCurrentIndex(index);
        emit selector()->activated(index);
    }
    std::string entries()
    {
        std::string text;
        for (const TIDComboBoxItem &item : selector()->Items())
            text += item.Caption + "=" + item.StrID + ";";
        return text;
    }

    TempFolder m_temp;
    TActionListObj m_actions;
    PromptRecorder m_prompts;
    TSettingsContainerSpr m_page;
    int32_t m_setting = -1;
};

TEST_F(ActionListSetting, TheSelectorOffersTheDefaultListAndTheListFiles)
{
    EXPECT_EQ(entries(), "a=a.al.al;cleanup=cleanup.al;Default List=default;sub/b=sub/b.al;");
    EXPECT_EQ(rows(), "TRIM\r\n");
    choose("sub/b.al");
    EXPECT_EQ(rows(), "REPLACE ALL x y\r\n");
    EXPECT_EQ(m_page.Setting(m_setting).Value, "sub/b.al");
}

TEST_F(ActionListSetting, EditsAreStoredWhenAnotherListIsChosenAndKeptWhenTheSameIsShown)
{
    list()->DeleteAllItems();
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    // Showing the same list again (values written anew) keeps the edits.
    m_page.WriteValuesToControls();
    EXPECT_EQ(rows(), "");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    choose("cleanup.al");
    EXPECT_EQ(m_page.Wrappers[0].DefaultListText, "");
    EXPECT_EQ(rows(), "TRIM\r\n");

    m_page.ActionListButtonClick(m_setting, 1);
    ASSERT_EQ(m_page.NewActionDialogs.size(), 1u);
    m_page.NewActionDialogs[0]->ConfigContainer()->Param(1).Edit->setText("n");
    EXPECT_TRUE(m_page.NewActionDialogs[0]->AddNewAction());
    EXPECT_EQ(rows(), "TRIM\r\n# n\r\n");
    EXPECT_TRUE(m_page.Wrappers[0].Modified) << "an added action is a pending edit";
    delete m_page.NewActionDialogs[0].data();
    choose("default");
    EXPECT_EQ(readBytes(folder() + "/cleanup.al"), "TRIM\r\n# n\r\n");
}

TEST_F(ActionListSetting, AListThatCannotBeWrittenKeepsItsEdits)
{
    choose("cleanup.al");
    list()->DeleteAllItems();
    std::filesystem::remove(folder() + "/cleanup.al");
    std::filesystem::create_directory(folder() + "/cleanup.al");
    choose("default");
    EXPECT_EQ(m_prompts.Messages.substr(0, 8), "E:Error:");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
    EXPECT_EQ(m_page.ActionListState(m_setting)->ListName, "cleanup.al");
    // The selector and the value return to the list whose edits are shown.
    EXPECT_TRUE(WaitUntil([this] { return m_page.Setting(m_setting).Value == "cleanup.al"; }));
    EXPECT_EQ(selector()->SelectedStrId(), "cleanup.al");
    EXPECT_EQ(rows(), "");
    EXPECT_TRUE(m_page.Wrappers[0].Modified);
}

TEST_F(ActionListSetting, TheEditorOpensOncePerListAndANewListJoinsTheSelector)
{
    choose("cleanup.al");
    m_page.ActionListButtonClick(m_setting, 3);
    m_page.ActionListButtonClick(m_setting, 3);
    ASSERT_EQ(m_page.Editors.size(), 1u);
    EXPECT_EQ(m_page.Editors[0]->ActionListFile(), folder() + "/cleanup.al");

    m_page.ActionListButtonClick(m_setting, 2);
    ASSERT_EQ(m_page.Editors.size(), 2u);
    TSettingsContainerActionListEditorSpr *editor = m_page.Editors[1];
    editor->NameEdit()->setText("fresh");
    editor->ConfigContainer()->Param(1).Edit->setText("note");
    editor->Command(20);
    ASSERT_TRUE(editor->SaveActionList());
    EXPECT_EQ(readBytes(folder() + "/fresh.al"), "# note\r\n");
    EXPECT_EQ(selector()->SelectedStrId(), "fresh.al");
    EXPECT_EQ(rows(), "# note\r\n");
    EXPECT_EQ(m_page.Setting(m_setting).Value, "fresh.al");
}

TEST_F(ActionListSetting, DeletingAListAsksAndRemovesItsEntry)
{
    choose("cleanup.al");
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
    EXPECT_EQ(entries(), "a=a.al.al;Default List=default;sub/b=sub/b.al;");
}

TEST_F(ActionListSetting, GermanTextsAndTheFixedScopeWord)
{
    SetLanguage(1);
    m_page.SetLanguage(1);
    EXPECT_EQ(m_page.ActionListState(m_setting)->ButtonNewAction->text(), "Neue Aktion...");
    EXPECT_EQ(list()->ColumnInfos()[1].Caption, "Bereich");
    m_page.ActionListButtonClick(m_setting, 3);
    ASSERT_EQ(m_page.Editors.size(), 1u);
    EXPECT_EQ(m_page.Editors[0]->AddButton()->text(), "Hinzufügen");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

struct TextPage
{
    TSettingsContainerSpr page;
    int32_t box = -1;
    int32_t edit = -1;
    int32_t tab = -1;

    TextPage()
    {
        tab = page.AddTab("Options", "opts", scTabTypeLabel, true, true, kTxtOptions);
        box = page.AddSetting(tab, 13, "Match case", "case", "0");
        page.Setting(box).CaptionTextNumber = kTxtMatchCase;
        page.Setting(box).HintTextNumber = kTxtInterpretAsRegularExpression;
        edit = page.AddSetting(tab, 7, "Search", "search", "");
        page.Setting(edit).CaptionTextNumber = kTxtSearchFor;
        page.CreateControls();
    }
};

TEST(SettingsContainerSprTexts, CaptionsFollowTheLanguage)
{
    SetLanguage(1);
    TextPage p;
    p.page.SetLanguage(1);
    auto *box = dynamic_cast<QAbstractButton *>(p.page.Setting(p.box).Control.data());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(fromQString(box->text()).find("Groß"), 0u) << fromQString(box->text());
    EXPECT_FALSE(box->toolTip().isEmpty());
    auto *label = qobject_cast<QLabel *>(p.page.Setting(p.edit).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Suchen nach:");
    EXPECT_EQ(p.page.Tabs[0]->Caption, "Optionen");
    SetLanguage(0);
    p.page.SetLanguage(0);
    EXPECT_EQ(label->text(), "Search for:");
}

TEST(SettingsContainerSprTexts, AnEmptyTextTableOnlyStoresTheLanguage)
{
    SetLanguage(0);
    TextPage p;
    const TStrArray kept = GlobalTexts;
    GlobalTexts.clear();
    p.page.SetLanguage(6);
    GlobalTexts = kept;
    EXPECT_EQ(p.page.Language, 6);
    auto *label = qobject_cast<QLabel *>(p.page.Setting(p.edit).CaptionControl.data());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Search");
}

} // namespace
} // namespace zarnic

namespace zarnic {
namespace {

TEST(SettingsContainerSprListItems, TheListItemWindowHandsBackWhatWasEntered)
{
    TSettingsContainerListItemFields fields = {{1, "Name", "old"}, {2, "On", "0"}};
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(testing::WaitUntil([] {
            return QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible();
        }));
        QWidget *form = QApplication::activeModalWidget();
        form->findChild<QLineEdit *>()->setText("new");
        form->findChild<QCheckBox *>()->setChecked(true);
        QTest::keyClick(form->findChild<QLineEdit *>(), Qt::Key_Return);
    });
    ASSERT_TRUE(RunListItemDialog("Row", fields));
    EXPECT_EQ(fields[0].Value, "new");
    EXPECT_EQ(fields[1].Value, "1");
}

} // namespace
} // namespace zarnic
