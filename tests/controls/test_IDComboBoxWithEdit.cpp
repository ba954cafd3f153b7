/*
 * Tests TIDComboBoxWithEdit, a drop-down (DropDown()) paired with a line edit (Edit()). Items
 * added with the parameter flag show the edit, and the selected string id is then the item's id
 * followed by the edit's text. userPicks and userTypes emit activated and textEdited by hand,
 * because setting the index or text in code emits neither. OnChange must always report the
 * composite control as sender.
 */
#include "controls/IDComboBoxWithEdit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace zarnic {
namespace {

class IDComboBoxWithEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_box.AddItem("Comma", "comma", false, 11);
        // The true flag makes "customstr:" a parameter item whose id may be followed by free text.
        m_box.AddItem("Custom String:", "customstr:", true, 30);
        m_box.AddItem("Tab", "tab", false, 16);
        m_box.OnChange = [this](QObject *ASender) {
            EXPECT_EQ(ASender, &m_box);
            ++m_changes;
        };
    }
    void userPicks(int AIndex)
    {
        m_box.DropDown()->setCurrentIndex(AIndex);
        emit m_box.DropDown()->activated(AIndex);
    }
    void userTypes(const QString &AText)
    {
        m_box.Edit()->setText(AText);
        emit m_box.Edit()->textEdited(AText);
    }
    TIDComboBoxWithEdit m_box;
    int m_changes = 0;
};

TEST_F(IDComboBoxWithEditTest, StrIdWithParameterMatchesIgnoringCaseAndFillsTheEdit)
{
    // By default the prefix matches without regard to case; the id comes back exactly as given,
    // and the text after the prefix, ";", fills the now visible edit.
    m_box.SetSelectedStrId("CUSTOMSTR:;");
    EXPECT_EQ(m_box.DropDown()->currentIndex(), 1);
    EXPECT_EQ(m_box.SelectedIntId(), 30);
    EXPECT_EQ(m_box.SelectedStrId(), "CUSTOMSTR:;");
    EXPECT_EQ(m_box.Edit()->text(), ";");
    EXPECT_FALSE(m_box.Edit()->isHidden());
    // A plain item hides the edit again, and no setter call fires OnChange.
    m_box.SetSelectedStrId("tab");
    EXPECT_TRUE(m_box.Edit()->isHidden());
    EXPECT_EQ(m_changes, 0);
}

TEST_F(IDComboBoxWithEditTest, CaseSensitiveIdsNeedTheExactPrefix)
{
    // With case-sensitive ids the upper-case prefix matches nothing, leaving -1.
    m_box.SetCaseSensitiveStrIds(true);
    m_box.SetSelectedStrId("CUSTOMSTR:;");
    EXPECT_EQ(m_box.SelectedIntId(), -1);
    m_box.SetSelectedStrId("tab;"); // only parameter items take a suffix
    EXPECT_EQ(m_box.SelectedIntId(), -1);
}

TEST_F(IDComboBoxWithEditTest, TypingUpdatesTheIdAtEveryKeystroke)
{
    userPicks(1);
    EXPECT_EQ(m_box.SelectedStrId(), "customstr:");
    userTypes("|");
    EXPECT_EQ(m_box.SelectedStrId(), "customstr:|");
    userTypes("||");
    EXPECT_EQ(m_box.SelectedStrId(), "customstr:||");
    // One pick plus two keystrokes make three changes: every edit fires OnChange.
    EXPECT_EQ(m_changes, 3);
    // The typed text stays with its item.
    userPicks(0);
    EXPECT_EQ(m_box.SelectedStrId(), "comma");
    EXPECT_TRUE(m_box.Edit()->isHidden());
    userPicks(1);
    EXPECT_EQ(m_box.SelectedStrId(), "customstr:||");
}

// A loaded parameter must survive the user picking its item again.
TEST_F(IDComboBoxWithEditTest, LoadedParameterSurvivesPickingTheItemAgain)
{
    m_box.SetSelectedStrId("customstr:;");
    userPicks(1);
    EXPECT_EQ(m_box.SelectedStrId(), "customstr:;");
}

TEST_F(IDComboBoxWithEditTest, SortingKeepsTheSelectedItem)
{
    // "Tab" is selected before sorting and is still the shown line afterwards.
    m_box.SetSelectedIntId(16);
    m_box.SetSorted(true);
    EXPECT_EQ(m_box.DropDown()->itemText(0), "Comma");
    EXPECT_EQ(m_box.DropDown()->itemText(1), "Custom String:");
    EXPECT_EQ(m_box.DropDown()->currentText(), "Tab");
}

TEST(IDComboBoxWithEdit, EmptyControlSelectsNothing)
{
    TIDComboBoxWithEdit box;
    EXPECT_EQ(box.SelectFirstItem(), -1);
    EXPECT_EQ(box.SelectedIntId(), -1);
    // The composite itself takes no focus, and with no items there is nothing to select.
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace zarnic
