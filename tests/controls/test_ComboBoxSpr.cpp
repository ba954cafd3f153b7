/*
 * Checks the program-text combo box. Lines can take their caption from a program text number.
 * Selecting by string or number id picks the first match and keeps the choice on a miss. A user
 * pick reports both ids before OnChange.
 */
#include "controls/ComboBoxSpr.h"

#include "lang/SprResGlobal.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace zarnic {
namespace {

class ComboBoxSprTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Swaps in a table of 1000 empty texts with one filled entry, which TearDown restores.
        m_saved = GlobalTexts;
        GlobalTexts.assign(1000, std::string());
        GlobalTexts[987] = "Program text 12";
    }
    void TearDown() override { GlobalTexts = m_saved; }
    TStrArray m_saved;
    TComboBoxSpr m_box;
};

TEST_F(ComboBoxSprTest, TextNumbersAreProgramTexts)
{
    EXPECT_EQ(m_box.SelectedStrId(), kNulText);
    // Whole numbers are accepted, whether given as int or as a whole double. A number with no text
    // still adds a line with an empty caption, while a string is refused with -1 and adds nothing.
    EXPECT_EQ(m_box.AddItemByTextNumber(QVariant(12), "p", 1), 0);
    EXPECT_EQ(m_box.itemText(0), "Program text 12");
    EXPECT_EQ(m_box.AddItemByTextNumber(QVariant(12.0), "q", 2), 1);
    EXPECT_EQ(m_box.itemText(1), "Program text 12");
    EXPECT_EQ(m_box.AddItemByTextNumber(QVariant(uint8_t(200)), "r", 3), 2);
    EXPECT_EQ(m_box.itemText(2), "");
    EXPECT_EQ(m_box.AddItemByTextNumber(QVariant(QString("12")), "s", 4), -1);
    EXPECT_EQ(m_box.count(), 3);
}

TEST_F(ComboBoxSprTest, SelectingByIdPicksTheFirstAndKeepsIdsOnMiss)
{
    m_box.AddItemText("One", "one", 5);
    m_box.AddItemText("Other", "other", 5);
    m_box.SetSelectedIntId(5);
    EXPECT_EQ(m_box.currentIndex(), 0);
    m_box.SetSelectedStrId("missing");
    m_box.SetSelectedIntId(6);
    EXPECT_EQ(m_box.currentIndex(), 0);
    EXPECT_EQ(m_box.SelectedStrId(), "one");
    m_box.SetSelectedStrId("other");
    EXPECT_EQ(m_box.currentIndex(), 1);
    EXPECT_EQ(m_box.SelectedIntId(), 5);
}

TEST_F(ComboBoxSprTest, UserPickReportsIdsAndClearResets)
{
    m_box.AddItemText("%DEFAULT_PRINTER%", "%DEFAULT_PRINTER%", 0);
    m_box.AddItemText("Office", "Office", 1);
    std::string trace;
    m_box.OnSelectionChange = [&](QObject *, const std::string &AStr, int32_t AInt) {
        trace += AStr + "/" + std::to_string(AInt) + ";";
    };
    m_box.OnChange = [&](QObject *) { trace += "change"; };
    m_box.setCurrentIndex(1);
    emit m_box.activated(1);
    EXPECT_EQ(trace, "Office/1;change");
    // Clear leaves no selection: the ids read -1 and kNulText.
    m_box.Clear();
    EXPECT_EQ(m_box.SelectedIntId(), -1);
    EXPECT_EQ(m_box.SelectedStrId(), kNulText);
}

} // namespace
} // namespace zarnic
