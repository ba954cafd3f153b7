/*
 * Tests TOptionsPanel, which builds one check box per option from three lists passed to
 * SetOptionsFromStrings: the checked values, the ids and the captions. GetValueStr joins the
 * checked ids with the given separator, and with UseValueStrAll a fully checked panel reads and
 * writes "all". Further tests cover grouping the boxes into rows by column count and a pop-up menu
 * for checking or unchecking all.
 */
#include "controls/OptionsPanel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>

namespace zarnic {
namespace {

// Collects each option's check box text in order.
QStringList captions(const TOptionsPanel &APanel)
{
    QStringList list;
    for (const TOptionsPanelOption &option : APanel.Options())
        list << option.Control->text();
    return list;
}

TEST(OptionsPanel, IdsCaptionsAndValuesFromLists)
{
    TOptionsPanel panel;
    // The id list mixes ";" and "," with a space and still gives three ids; the two captions go to
    // the first two, and the third box falls back to its id "log".
    panel.SetOptionsFromStrings("log", "txt; csv,log", "Text;Table");
    EXPECT_EQ(captions(panel), (QStringList{"Text", "Table", "log"}));
    EXPECT_EQ(panel.GetCheckedIds(), TStrArray{"log"});
    EXPECT_EQ(panel.GetValueStr(","), "log");
}

TEST(OptionsPanel, AllComesBackAsAllAndOneUncheckedGivesTheRest)
{
    TOptionsPanel panel;
    panel.UseValueStrAll = true;
    int changes = 0;
    panel.OnChange = [&changes, &panel](QObject *ASender) {
        EXPECT_EQ(ASender, &panel);
        ++changes;
    };
    // "all" checks every box; unchecking "csv" by a click fires OnChange once and leaves the rest,
    // "txt,log".
    panel.SetOptionsFromStrings("all", "txt,csv,log", "");
    EXPECT_EQ(panel.GetValueStr(","), "all");
    panel.Options()[1].Control->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel.GetValueStr(","), "txt,log");
    panel.SetAllChecked(false);
    EXPECT_EQ(panel.GetValueStr(","), "");
}

TEST(OptionsPanel, ValuesMatchIdsWithCase)
{
    TOptionsPanel panel;
    panel.UseValueStrAll = true;
    // Values match ids with case, so "TXT" leaves "txt" unchecked.
    panel.SetOptionsFromStrings("TXT,csv", "txt,csv", "");
    EXPECT_EQ(panel.GetValueStr(";"), "csv");
}

TEST(OptionsPanel, ColumnsMakeRowPanels)
{
    TOptionsPanel panel;
    // With three columns the five boxes go into two row widgets below the panel, holding three and
    // two boxes.
    panel.SetColumns(3);
    panel.SetOptionsFromStrings("", "a,b,c,d,e", "");
    std::vector<QWidget *> rows;
    for (const TOptionsPanelOption &option : panel.Options())
        if (std::find(rows.begin(), rows.end(), option.Control->parentWidget()) == rows.end())
            rows.push_back(option.Control->parentWidget());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->findChildren<QCheckBox *>().size(), 3);
    EXPECT_EQ(rows[1]->findChildren<QCheckBox *>().size(), 2);
    EXPECT_NE(rows[0], &panel);
}

TEST(OptionsPanel, OneColumnStacksTheBoxesInOrder)
{
    TOptionsPanel panel;
    // With one column the boxes sit straight on the panel; adjustSize lays them out so their y
    // positions follow option order.
    panel.SetOptionsFromStrings("", "a,b,c", "");
    panel.adjustSize();
    const TOptionsPanelOptions &o = panel.Options();
    EXPECT_EQ(o[0].Control->parentWidget(), &panel);
    EXPECT_LT(o[0].Control->y(), o[1].Control->y());
    EXPECT_LT(o[1].Control->y(), o[2].Control->y());
}

TEST(OptionsPanel, PopupMenuChecksAndUnchecksAll)
{
    TOptionsPanel panel;
    // When on, the menu's first action checks every box and the second unchecks them, and the
    // panel uses a custom context menu, which turning the option off undoes.
    panel.SetShowPopUpMenuSelectAll(true);
    panel.SetPopupMenuCaptions("Activate All", "Deactivate All");
    panel.SetOptionsFromStrings("a", "a,b", "");
    QMenu *menu = panel.PopupMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    EXPECT_EQ(items[0]->text(), "Activate All");
    EXPECT_EQ(items[1]->text(), "Deactivate All");
    items[0]->trigger();
    EXPECT_EQ(panel.GetValueStr(","), "a,b");
    items[1]->trigger();
    EXPECT_EQ(panel.GetValueStr(","), "");
    EXPECT_EQ(panel.contextMenuPolicy(), Qt::CustomContextMenu);
    panel.SetShowPopUpMenuSelectAll(false);
    EXPECT_NE(panel.contextMenuPolicy(), Qt::CustomContextMenu);
}

} // namespace
} // namespace zarnic
