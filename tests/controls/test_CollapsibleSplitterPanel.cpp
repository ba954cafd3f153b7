/*
 * Checks the panel that splits two collapsible sides. Closing a side hides its body and the
 * splitter and shrinks the side to its caption bar. Side A goes to the top, which turns a
 * left-right split into top-bottom, and side B goes to the end. The open state packs both sides
 * into one number: 0 both closed, 1 both open, 2 only A open, 3 only B open. The ratio from before
 * collapsing is kept and restored. Events fire side first, then panel, and OnCanCollapse can veto
 * a collapse.
 */
#include "controls/CollapsibleSplitterPanel.h"

#include "controls/ImageCheckBox.h"
#include "controls/RawPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zarnic {
namespace {

class CollapsibleSplitterPanelTest : public ::testing::Test
{
protected:
    // The fixture records each side's OnChange and the panel's OnChange in one trace, so tests can
    // check their order.
    void SetUp() override
    {
        m_panel.show();
        m_panel.resize(1000, 600);
        m_panel.SetSplitterRatioInt(3000);
        m_panel.OnChange = [this](QObject *) { m_trace += "panel;"; };
        m_panel.GetSide(0)->OnChange = [this](QObject *) { m_trace += "A;"; };
        m_panel.GetSide(1)->OnChange = [this](QObject *) { m_trace += "B;"; };
    }
    TCollapsibleSplitterPanelSide *side(int32_t AIndex) { return m_panel.GetSide(AIndex); }
    TCollapsibleSplitterPanel m_panel;
    std::string m_trace;
};

TEST_F(CollapsibleSplitterPanelTest, ClosingSideATurnsTheSplitAndReopeningRestoresIt)
{
    const int32_t before = m_panel.GetSplitterRatioInt();
    side(0)->SetOpen(false);
    EXPECT_EQ(m_panel.SplitterOrientation(), soVertical);
    EXPECT_TRUE(m_panel.OrientationSwitched());
    EXPECT_TRUE(m_panel.Splitter()->isHidden());
    EXPECT_TRUE(side(0)->Body()->isHidden());
    EXPECT_FALSE(side(0)->Arrow()->Checked());
    // Side A shrinks to its caption bar on top, side B takes the rest.
    const int32_t bar = side(0)->TopBar()->sizeHint().height();
    EXPECT_EQ(side(0)->geometry(), QRect(0, 0, 1000, bar));
    EXPECT_EQ(side(1)->geometry(), QRect(0, bar, 1000, 600 - bar));
    EXPECT_EQ(m_panel.GetOpenState(), 3);
    EXPECT_EQ(m_trace, "A;panel;");

    side(0)->SetOpen(true);
    EXPECT_EQ(m_panel.SplitterOrientation(), soHorizontal);
    EXPECT_FALSE(m_panel.Splitter()->isHidden());
    // Reopening restores the ratio and clears the remembered one to -1.
    EXPECT_EQ(m_panel.GetSplitterRatioInt(), before);
    EXPECT_EQ(m_panel.RememberedRatio(), -1);
}

TEST_F(CollapsibleSplitterPanelTest, ClosedSideBSitsAtTheEnd)
{
    side(1)->SetOpen(false);
    EXPECT_TRUE(m_panel.SideBAtEnd());
    const int32_t bar = side(1)->TopBar()->sizeHint().height();
    EXPECT_EQ(side(1)->geometry(), QRect(0, 600 - bar, 1000, bar));
    EXPECT_EQ(m_panel.GetOpenState(), 2);
}

TEST_F(CollapsibleSplitterPanelTest, CollapsedPanelSavesTheRatioFromBeforeCollapsing)
{
    const int32_t before = m_panel.GetSplitterRatioInt();
    EXPECT_EQ(before, 3005); // round(300 - 2.5) = 298, (298 + 2.5) / 1000
    side(1)->SetOpen(false);
    // Resizing while collapsed must not recompute the saved ratio, and the splitter position reads
    // -1.
    m_panel.resize(700, 600);
    EXPECT_EQ(m_panel.GetSplitterRatioInt(), before);
    EXPECT_EQ(m_panel.SplitterPosition(), -1);
}

TEST_F(CollapsibleSplitterPanelTest, OpenStatesWithAndWithoutReopeningTheOtherSide)
{
    // By default, closing a side reopens the other one, so asking for both closed ends with only A
    // open.
    m_panel.SetOpenState(0);
    EXPECT_EQ(m_panel.GetOpenState(), 2); // closing B opened A again
    m_panel.SetOpenState(1);
    m_panel.SetOpenSideOnCollapsingOtherSide(false);
    m_panel.SetOpenState(0);
    EXPECT_EQ(m_panel.GetOpenState(), 0);
    // Both closed in a left-right split: two caption bars side by side.
    EXPECT_TRUE(m_panel.BothClosedSideBySide());
    EXPECT_EQ(m_panel.SplitterOrientation(), soHorizontal);
    // Both caption bars share the 1000-pixel width, 500 pixels each.
    EXPECT_EQ(side(0)->width(), 500);
    m_panel.SetOpenState(1);
    EXPECT_EQ(m_panel.GetOpenState(), 1);
    // Opening both sides again brings back the ratio from before.
    EXPECT_EQ(m_panel.GetSplitterRatioInt(), 3005);
    // A state outside 0 to 3 is ignored.
    m_panel.SetOpenState(7);
    EXPECT_EQ(m_panel.GetOpenState(), 1);
}

TEST_F(CollapsibleSplitterPanelTest, VetoLeavesEverythingAsItWas)
{
    // The handler gets the side index and two flags and refuses by clearing ACanCollapse. Nothing
    // changes and no event fires.
    m_panel.OnCanCollapse = [](QObject *, int32_t, bool, bool &ACanCollapse) {
        ACanCollapse = false;
    };
    side(0)->SetOpen(false);
    EXPECT_TRUE(side(0)->Open());
    EXPECT_EQ(m_panel.SplitterOrientation(), soHorizontal);
    EXPECT_EQ(m_trace, "");
}

TEST_F(CollapsibleSplitterPanelTest, CaptionBarArrowAndMenuItemToggle)
{
    QAction item;
    item.setCheckable(true);
    // The menu item follows the side's state, and triggering it toggles the side.
    side(1)->SetMenuItem(&item);
    side(1)->Arrow()->SetChecked(false);
    EXPECT_FALSE(side(1)->Open());
    EXPECT_FALSE(item.isChecked());
    item.trigger();
    EXPECT_TRUE(side(1)->Open());
}

// Sends one mouse press to the middle of the widget, with no release.
void Press(QWidget *AWidget, Qt::MouseButton AButton)
{
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, AWidget->mapToGlobal(at), AButton, AButton,
                      Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

// One press toggles once, wherever on the caption bar it lands.
TEST_F(CollapsibleSplitterPanelTest, PressOnArrowOrCaptionTogglesOnce)
{
    Press(side(1)->Arrow(), Qt::LeftButton);
    EXPECT_FALSE(side(1)->Open());
    Press(side(1)->CaptionLabel(), Qt::RightButton);
    EXPECT_TRUE(side(1)->Open());
    Press(side(1)->TopBar(), Qt::LeftButton);
    EXPECT_FALSE(side(1)->Open());
}

// A side that is not placed in a panel keeps itself open.
TEST(CollapsibleSplitterPanel, SideWithoutPanelIgnoresOpen)
{
    TCollapsibleSplitterPanelSide side;
    side.SetOpen(false);
    EXPECT_TRUE(side.Open());
    EXPECT_FALSE(side.Body()->isHidden());
}

// A panel in a side's body that may close both of its sides lets the outer side shrink to it.
TEST(CollapsibleSplitterPanel, NestedPanelClosedLetsTheOuterSideShrink)
{
    TCollapsibleSplitterPanel outer;
    outer.show();
    outer.resize(800, 600);
    outer.SetSplitterOrientation(soVertical);
    // The inner panel sits in side B's body and fills it through a margin-free column.
    TCollapsibleSplitterPanelSideTab *body = outer.GetSide(1)->Body();
    auto *inner = new TCollapsibleSplitterPanel(body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(inner);
    inner->SetOpenSideOnCollapsingOtherSide(false);
    inner->SetOpenState(0);
    EXPECT_EQ(inner->GetOpenState(), 0);
    // With both of its sides closed and no reopening, the inner panel makes the outer panel shrink
    // side B to fit it, and the outer splitter is hidden.
    EXPECT_TRUE(inner->OuterSideAutoSized());
    EXPECT_EQ(outer.AutoSizeSide(), cspSideB);
    EXPECT_TRUE(outer.Splitter()->isHidden());
    EXPECT_LT(outer.GetSide(1)->height(), 100);
    inner->GetSide(0)->SetOpen(true);
    // Reopening an inner side ends the auto-sizing and shows the splitter again.
    EXPECT_EQ(outer.AutoSizeSide(), cspNoSide);
    EXPECT_FALSE(outer.Splitter()->isHidden());
}

} // namespace
} // namespace zarnic
