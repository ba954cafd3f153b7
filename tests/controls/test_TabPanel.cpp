/*
 * Tests TTabPanel, which keeps a TTabbedLabel strip in step with its page widgets. Adding,
 * selecting, showing, renaming or deleting a page updates the strip's captions, the selected index
 * and page visibility, and reports changes through OnTabChange. The last test checks the Ctrl key
 * shortcuts that switch pages while focus is inside a page.
 */
#include "controls/DateTimeEdit.h"
#include "controls/TabPanel.h"
#include "controls/TabbedLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace zarnic;

TEST(TabPanel, AddTabRegistersAndSelectsOnlyTheFirst)
{
    TTabPanel panel;
    std::vector<int32_t> changes;
    panel.OnTabChange = [&](QObject *ASender, int32_t AIndex) {
        EXPECT_EQ(ASender, &panel);
        changes.push_back(AIndex);
    };
    TTabPanelTab *general = panel.AddTab("General");
    panel.AddTab("Files");
    TTabPanelTab *third = panel.AddTab("");
    // A tab added with an empty caption is named "Tab" followed by its one-based position.
    EXPECT_EQ(third->Caption(), "Tab3");
    EXPECT_EQ(panel.TabCount(), 3);
    EXPECT_EQ(panel.TabIndex(), 0);
    EXPECT_EQ(panel.GetTab(0), general);
    EXPECT_EQ(panel.GetTab(3), nullptr);
    EXPECT_EQ(third->Index(), 2);
    EXPECT_EQ(panel.Strip()->Tabs(), (TStrArray{"General", "Files", "Tab3"}));
    // Only the first AddTab changes the selection, so exactly one change, to index 0, is reported.
    EXPECT_EQ(changes, std::vector<int32_t>{0});
    EXPECT_TRUE(general->isVisibleTo(&panel));
    EXPECT_FALSE(third->isVisibleTo(&panel));

    TTabPanelTab loose;
    EXPECT_EQ(loose.Index(), -1);
}

TEST(TabPanel, TabIndexIgnoresSameAndOutOfRange)
{
    TTabPanel panel;
    panel.AddTab("A");
    panel.AddTab("B");
    int changes = 0;
    panel.OnTabChange = [&](QObject *, int32_t) { ++changes; };
    // The current index 0 and the out-of-range values −2 and 2 are each ignored without firing
    // OnTabChange.
    for (int32_t value : {0, -2, 2})
        panel.SetTabIndex(value);
    EXPECT_EQ(panel.TabIndex(), 0);
    EXPECT_EQ(changes, 0);
    panel.SetTabIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel.Strip()->TabIndex(), 1);
    EXPECT_FALSE(panel.GetTab(0)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.GetTab(1)->isVisibleTo(&panel));
}

TEST(TabPanel, StripClickShowAndRenameReachThePanel)
{
    TTabPanel panel;
    panel.resize(300, 150);
    panel.Strip()->SetFixedTabWidth(60);
    panel.AddTab("A");
    TTabPanelTab *b = panel.AddTab("B");
    TTabPanelTab *c = panel.AddTab("C");
    // With 60-pixel tabs, x = 70 falls in tab 1, which covers 60 to 119.
    QTest::mouseClick(panel.Strip(), Qt::LeftButton, {}, QPoint(70, 5));
    EXPECT_EQ(panel.TabIndex(), 1);
    // The page fills the panel below the strip.
    EXPECT_EQ(b->geometry(), QRect(0, panel.Strip()->height(), 300, 150 - panel.Strip()->height()));
    // Showing a page directly selects it.
    c->show();
    EXPECT_EQ(panel.TabIndex(), 2);
    c->SetCaption("Renamed");
    EXPECT_EQ(panel.Strip()->Tabs()[2], "Renamed");

    panel.SetTabsPosition(tpBottom);
    EXPECT_EQ(panel.Strip()->y() + panel.Strip()->height(), 150);
    // With the tabs at the bottom, the strip ends at the panel's bottom edge and the pages start
    // at y = 0.
    EXPECT_EQ(c->y(), 0);
}

TEST(TabPanel, DeletedPageLeavesThePanel)
{
    TTabPanel panel;
    panel.AddTab("A");
    TTabPanelTab *b = panel.AddTab("B");
    panel.AddTab("C");
    panel.SetTabIndex(1);
    delete b;
    // Deleting the selected page keeps index 1, which now holds "C" and is made visible.
    EXPECT_EQ(panel.TabCount(), 2);
    EXPECT_EQ(panel.Strip()->Tabs(), (TStrArray{"A", "C"}));
    EXPECT_EQ(panel.TabIndex(), 1);
    EXPECT_EQ(panel.GetTab(1)->Caption(), "C");
    EXPECT_TRUE(panel.GetTab(1)->isVisibleTo(&panel));
}

TEST(TabPanel, ControlTabAndPageKeysSwitchPagesFromInsideAPage)
{
    TTabPanel panel;
    // A date-time edit would step its value with Ctrl+PgUp/PgDown if it kept them.
    std::vector<QWidget *> edits;
    for (const char *caption : {"A", "B"}) {
        TTabPanelTab *tab = panel.AddTab(caption);
        edits.push_back(new QLineEdit(tab));
    }
    auto *dates = new TDateTimeEdit(panel.AddTab("C"));
    dates->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20260102030405");
    edits.push_back(dates);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    edits[0]->setFocus();
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t expected;
    };
    // Ctrl+Tab and Ctrl+Backtab wrap around the three pages (2 to 0, 0 to 2), while Ctrl+PgDown
    // and Ctrl+PgUp step by one. After each key, focus moves into the new page's editor.
    for (const Step &step :
         {Step{Qt::Key_Tab, Qt::ControlModifier, 1}, Step{Qt::Key_PageDown, Qt::ControlModifier, 2},
          Step{Qt::Key_Tab, Qt::ControlModifier, 0},
          Step{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
          Step{Qt::Key_PageUp, Qt::ControlModifier, 1}}) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(panel.TabIndex(), step.expected);
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == edits[static_cast<size_t>(step.expected)] ||
                    edits[static_cast<size_t>(step.expected)]->isAncestorOf(focus));
    }
    // An unchanged value shows the Ctrl+PgUp pressed inside the date-time edit switched pages and
    // did not reach the edit.
    EXPECT_EQ(dates->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20260102030405");
}
