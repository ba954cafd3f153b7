/*
 * Tests TIDComboBox, a combo box whose entries each carry a caption, a string id and an integer
 * id. A Recorder hooked to the owner's OnSelectionChange and OnChange events appends to one trace
 * string, so a test can check which events fired and in what order. UserPicks stands in for a
 * user's choice. The fixture adds its three entries before attaching the recorder, so setup leaves
 * the trace empty and nothing starts selected.
 */
#include "controls/IDComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zarnic {
namespace {

// What the owner's two events saw, in order.
struct Recorder
{
    std::string Trace;
    void Attach(TIDComboBox &ABox)
    {
        // Each selection event adds "sel(<string id>,<integer id>)" and each change event adds
        // "change", so "sel(a,2)change" means both fired, selection first.
        ABox.OnSelectionChange = [this](QObject *, const std::string &AStrID, int32_t AIntID) {
            Trace += "sel(" + AStrID + "," + std::to_string(AIntID) + ")";
        };
        ABox.OnChange = [this](QObject *) { Trace += "change"; };
    }
};

void UserPicks(QComboBox &ABox, int AIndex)
{
    ABox.setCurrentIndex(AIndex);
    // In Qt, setCurrentIndex does not emit activated, since that signal belongs to user
    // interaction, so the helper emits it itself to make the box react as if clicked.
    emit ABox.activated(AIndex);
}

class IDComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_box.AddItem("Zebra", "z", 1);
        m_box.AddItem("Apfel", "a", 2);
        m_box.AddItem("Écrire", "e", 3);
        m_recorder.Attach(m_box);
    }
    TIDComboBox m_box;
    Recorder m_recorder;
};

TEST_F(IDComboBoxTest, NewEntriesSelectNothingAndUserPickFiresBothEventsInOrder)
{
    EXPECT_EQ(m_box.currentIndex(), -1);
    EXPECT_EQ(m_box.SelectedIntId(), -1);
    EXPECT_EQ(m_box.SelectedStrId(), "");
    UserPicks(m_box, 1);
    EXPECT_EQ(m_recorder.Trace, "sel(a,2)change");
    EXPECT_EQ(m_box.SelectedIntId(), 2);
    EXPECT_EQ(m_box.SelectedStrId(), "a");
}

TEST_F(IDComboBoxTest, SettersSelectTheFirstMatchSilentlyAndIgnoreUnknownIds)
{
    // A second entry with integer id 1 is added after "Zebra" so the setter must choose between
    // two matches; it takes the first, index 0.
    m_box.AddItem("Zweite Zebra", "z2", 1);
    m_box.SetSelectedIntId(1);
    EXPECT_EQ(m_box.currentIndex(), 0);
    EXPECT_EQ(m_box.SelectedStrId(), "z");
    m_box.SetSelectedStrId("e");
    EXPECT_EQ(m_box.currentIndex(), 2);
    EXPECT_EQ(m_box.SelectedIntId(), 3);
    // Neither an unknown integer id nor a string id that differs only in case moves the selection
    // away from index 2.
    m_box.SetSelectedIntId(99);
    m_box.SetSelectedStrId("E"); // case-sensitive
    EXPECT_EQ(m_box.currentIndex(), 2);
    EXPECT_EQ(m_box.SelectedIntId(), 3);
    // The setters select without firing either event.
    EXPECT_EQ(m_recorder.Trace, "");
}

TEST_F(IDComboBoxTest, SettingTheCurrentIdDoesNotReselect)
{
    m_box.SetSelectedIntId(2);
    // Moving the line by hand does not change the remembered id, so asking for id 2 again is
    // treated as no change and the line stays at 0.
    m_box.setCurrentIndex(0);
    m_box.SetSelectedIntId(2);
    EXPECT_EQ(m_box.currentIndex(), 0);
}

TEST_F(IDComboBoxTest, DeletingSelectsTheNeighbourAndRunsChange)
{
    // DeleteItem takes an index; with three entries, 3 is past the end and is refused.
    EXPECT_FALSE(m_box.DeleteItem(3));
    EXPECT_TRUE(m_box.DeleteItem(2));
    EXPECT_EQ(m_box.currentIndex(), 1);
    EXPECT_EQ(m_recorder.Trace, "sel(a,2)change");
    // DeleteItemsByID removes entries matching both ids, here "Zebra", and reports false once
    // nothing matches.
    EXPECT_TRUE(m_box.DeleteItemsByID("z", 1));
    EXPECT_TRUE(m_box.DeleteItem(0));
    EXPECT_EQ(m_box.Count(), 0);
    EXPECT_EQ(m_box.currentIndex(), -1);
    EXPECT_FALSE(m_box.DeleteItemsByID("z", 1));
}

// The sort key folds case and accents, so "Écrire" sorts among the E words; the selected "z" entry
// follows its caption to index 3, and GetItemIntID(1) gives 3, showing ids move with captions.
TEST_F(IDComboBoxTest, SortingFoldsAccentsAndCaseAndKeepsTheSelection)
{
    m_box.AddItem("egal", "g", 4);
    m_box.SetSelectedStrId("z");
    m_box.SetSorted(true);
    ASSERT_EQ(m_box.count(), 4);
    EXPECT_EQ(m_box.itemText(0), "Apfel");
    // "Écrire" sorts with the words starting with E, before "egal".
    EXPECT_EQ(m_box.itemText(1), "Écrire");
    EXPECT_EQ(m_box.itemText(2), "egal");
    EXPECT_EQ(m_box.itemText(3), "Zebra");
    EXPECT_EQ(m_box.GetItemIntID(1), 3);
    EXPECT_EQ(m_box.currentIndex(), 3);
    // Later entries stay where they are added.
    m_box.AddItem("Birne", "b", 5);
    EXPECT_EQ(m_box.itemText(4), "Birne");
}

TEST_F(IDComboBoxTest, SortingNeedsAsManyLinesAsEntries)
{
    // Adding a line through QComboBox alone gives more lines than entries, and SortItems then
    // leaves the order alone.
    m_box.QComboBox::addItem("stray line");
    m_box.SortItems();
    EXPECT_EQ(m_box.itemText(0), "Zebra");
}

TEST_F(IDComboBoxTest, TextNumberEntriesKeepTheirIdsWhenRenamed)
{
    // The entry's caption starts empty and the returned index finds it; renaming keeps both ids,
    // so selecting "a" and then "t" lands on the same index again.
    const int32_t index = m_box.AddItemWithTextIndex(42, "t", 7);
    EXPECT_EQ(m_box.itemText(index), "");
    EXPECT_EQ(m_box.GetItemTextIndex(index), 42);
    m_box.SetSelectedIntId(7);
    m_box.SetItemText(index, "Texte");
    EXPECT_EQ(m_box.currentText(), "Texte");
    m_box.SetSelectedStrId("a");
    m_box.SetSelectedStrId("t");
    EXPECT_EQ(m_box.currentIndex(), index);
    // Indices out of range give an empty caption and -1.
    EXPECT_EQ(m_box.GetItemCaption(99), "");
    EXPECT_EQ(m_box.GetItemIntID(-1), -1);
}

TEST_F(IDComboBoxTest, TypingATextWithoutLineKeepsTheIds)
{
    m_box.SetAllowEditing(true);
    m_box.SetSelectedIntId(2);
    // A prefix of a caption fires nothing and keeps id 2; only the full caption "Zebra" selects
    // that entry and fires both events.
    m_box.lineEdit()->setText("Zeb");
    emit m_box.lineEdit()->textEdited("Zeb");
    EXPECT_EQ(m_recorder.Trace, "");
    EXPECT_EQ(m_box.SelectedIntId(), 2);
    m_box.lineEdit()->setText("Zebra");
    emit m_box.lineEdit()->textEdited("Zebra");
    EXPECT_EQ(m_recorder.Trace, "sel(z,1)change");
    // Enter keeps the lines in step with the entries.
    m_box.lineEdit()->setText("Zebu");
    // An editable QComboBox may add typed text as a new line on Return; the check is that lines
    // and entries still match in number.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(m_box.lineEdit(), &enter);
    EXPECT_EQ(m_box.count(), m_box.Count());
}

TEST_F(IDComboBoxTest, ClearAndSelectFirst)
{
    m_box.SetSelectedIntId(3);
    // SelectFirstItem returns 1 here, the integer id of "Zebra" at index 0; on an empty box it
    // returns -1.
    EXPECT_EQ(m_box.SelectFirstItem(), 1);
    m_box.Clear();
    EXPECT_EQ(m_box.SelectedIntId(), -1);
    EXPECT_EQ(m_box.SelectedStrId(), "");
    EXPECT_EQ(m_box.SelectFirstItem(), -1);
}

TEST(IDComboBoxSortKey, FoldsAccentedCapitalsToTheirBaseLetters)
{
    // Letters are upper-cased and stripped of accents and ligatures (Æ, ø, č, š), while ß, which
    // has no single capital, stays as it is.
    EXPECT_EQ(IDComboBoxSortKey("Ærøskøbing čeština ß"), "AROSKOBING CESTINA ß");
}

} // namespace
} // namespace zarnic
