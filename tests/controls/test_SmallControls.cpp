/*
 * Tests the image check box, the collapsible panel, the multi-line check box, the memo with zoom,
 * caret and clipboard hooks, and the two-image check box list. Events are sent straight to the
 * widgets. Each test counts calls of the control's handlers to show which changes report and which
 * stay silent.
 */
#include "controls/AdvancedMemo.h"
#include "controls/CollapsiblePanel.h"
#include "controls/ImageCheckBox.h"
#include "controls/MultiLineButtons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

namespace zarnic {
namespace {

TEST(ImageCheckBox, PrefersIconSizePlusTwoAndTogglesOnlyWithTheLeftButton)
{
    TImageCheckBox box;
    EXPECT_EQ(box.sizeHint(), QSize(13, 13));
    int changes = 0;
    box.OnChange = [&](QObject *sender) {
        EXPECT_EQ(sender, &box);
        ++changes;
    };
    // Only the left button toggles; the right click changes nothing and calls no handler.
    QTest::mouseClick(&box, Qt::RightButton);
    EXPECT_FALSE(box.Checked());
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.Checked());
    box.SetChecked(true);
    // Setting the value it already has does not call OnChange again.
    EXPECT_EQ(changes, 1);
}

TEST(CollapsiblePanel, ClosingShrinksToTheBarAndUpdatesArrowAndMenu)
{
    TCollapsiblePanel panel;
    panel.SetCaptionBorderSpacingBottom(6);
    // With the shrink behaviour the caption's bottom spacing drops to 0 while the panel is closed.
    panel.SetCollapseBehaviorCaptionBorderSpacing(cbcbsShrink);
    panel.GetBody()->setMinimumHeight(80);
    panel.SetAutoSize(true);
    QAction menuItem;
    menuItem.setCheckable(true);
    menuItem.setChecked(true);
    panel.SetMenuItem(&menuItem);
    int changes = 0;
    panel.OnChange = [&](QObject *) { ++changes; };
    const int openHeight = panel.height();

    panel.SetOpen(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(panel.Arrow()->Checked());
    EXPECT_FALSE(menuItem.isChecked());
    EXPECT_TRUE(panel.GetBody()->isHidden());
    EXPECT_EQ(panel.EffectiveCaptionSpacingBottom(), 0);
    // Closed, the panel is only as high as its top bar.
    EXPECT_EQ(panel.height(), panel.TopBar()->sizeHint().height());
    EXPECT_LT(panel.height(), openHeight - 80);
    EXPECT_EQ(panel.GetOpenInt(), 0);

    // Menu item, arrow and SetOpenInt each change the state with one OnChange, four in all with
    // the first close.
    menuItem.trigger();
    EXPECT_TRUE(panel.Open());
    EXPECT_EQ(panel.EffectiveCaptionSpacingBottom(), 6);
    EXPECT_EQ(panel.height(), openHeight);
    panel.Arrow()->SetChecked(false);
    EXPECT_FALSE(panel.Open());
    panel.SetOpenInt(1);
    EXPECT_TRUE(panel.Open());
    EXPECT_EQ(changes, 4);
}

TEST(MultiLineCheckBox, BreaksBecomeBlanksAndNarrowCaptionsWrap)
{
    TCheckBoxML box;
    box.resize(1000, 20);
    box.show();
    // The CR-LF pair becomes one blank.
    box.SetCaption("first line\r\nsecond line");
    EXPECT_EQ(box.Caption(), "first line second line");
    EXPECT_EQ(box.text(), "first line second line");

    const QFontMetrics canvas(box.font());
    const int reserve = canvas.horizontalAdvance("ww");
    // The width leaves room for "first line" and the reserved "ww" but not for "second line", so
    // the caption wraps at word breaks into three lines.
    box.resize(canvas.horizontalAdvance("first line") + reserve + 2, 20);
    EXPECT_EQ(box.LineCount(), 3);
    EXPECT_EQ(box.text(), "first line\nsecond\nline");
    EXPECT_GE(box.height(), 3 * canvas.height());

    // Without word wrap the caption goes back to one line.
    box.SetWordWrap(false);
    EXPECT_EQ(box.text(), "first line second line");
}

class AdvancedMemoTest : public ::testing::Test
{
protected:
    void wheel(int delta)
    {
        QWheelEvent event(QPointF(5, 5), m_memo.mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        // A scroll area gets wheel events on its viewport, so the event goes there, with Ctrl held
        // for zooming.
        QApplication::sendEvent(m_memo.viewport(), &event);
    }
    TAdvancedMemo m_memo;
};

TEST_F(AdvancedMemoTest, CtrlWheelZoomsButNeverBelowOne)
{
    std::vector<int> zooms;
    m_memo.OnZoom = [&](QObject *, int32_t size) { zooms.push_back(size); };
    QFont font = m_memo.font();
    font.setPointSize(2);
    m_memo.setFont(font);
    // One notch down from 2 gives 1; a further notch stays at 1 and reports nothing, so OnZoom
    // sees only real changes.
    wheel(-120);
    EXPECT_EQ(m_memo.font().pointSize(), 1);
    wheel(-120);
    EXPECT_EQ(m_memo.font().pointSize(), 1);
    wheel(120);
    EXPECT_EQ(m_memo.font().pointSize(), 2);
    EXPECT_EQ(zooms, (std::vector<int>{1, 2}));
}

TEST_F(AdvancedMemoTest, CaretAtTheStartOfTheThirdLineIsLineTwoColumnZero)
{
    m_memo.setPlainText("one\r\ntwo\r\nthree");
    std::vector<std::pair<int, int>> reports;
    m_memo.OnCaretChange = [&](QObject *, int32_t l, int32_t c) { reports.push_back({l, c}); };
    QTextCursor cursor = m_memo.textCursor();
    cursor.setPosition(m_memo.toPlainText().indexOf("three"));
    m_memo.setTextCursor(cursor);
    // The caret report is asked for after each move; lines and columns count from 0, and CR-LF
    // counts as one break.
    m_memo.NotifyCaretChange();
    cursor.setPosition(m_memo.toPlainText().indexOf("wo"));
    m_memo.setTextCursor(cursor);
    m_memo.NotifyCaretChange();
    cursor.setPosition(0);
    m_memo.setTextCursor(cursor);
    m_memo.NotifyCaretChange();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 0}}));
}

TEST_F(AdvancedMemoTest, CopyCanBeVetoedOrReplaced)
{
    m_memo.setPlainText("secret text");
    m_memo.selectAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");

    // A veto blocks copy and cut, so neither the clipboard nor the text changes.
    m_memo.OnCopyToClipboard = [](QObject *, std::string &, bool &canCopy) { canCopy = false; };
    QTest::keySequence(&m_memo, QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), "before");
    QTest::keySequence(&m_memo, QKeySequence::Cut);
    EXPECT_EQ(m_memo.toPlainText(), "secret text");

    // The handler can replace the copied text, while the cut still removes the real selection.
    m_memo.OnCopyToClipboard = [](QObject *, std::string &text, bool &) { text = "masked"; };
    QTest::keySequence(&m_memo, QKeySequence::Cut);
    EXPECT_EQ(clipboard->text(), "masked");
    EXPECT_EQ(m_memo.toPlainText(), "");

    m_memo.OnCopyToClipboard = nullptr;
    m_memo.setPlainText("plain");
    m_memo.selectAll();
    // Without a handler Copy puts the selection itself on the clipboard.
    m_memo.Copy();
    EXPECT_EQ(clipboard->text(), "plain");
}

TEST(CheckBoxImageList, HoldsUncheckedThenChecked)
{
    std::vector<QPixmap> images;
    FillCheckBoxImageList(images);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FALSE(images[0].isNull());
    EXPECT_EQ(images[0].size(), images[1].size());
    // The unchecked image comes first; the two images have the same size but different pixels.
    EXPECT_NE(images[0].toImage(), images[1].toImage());
}

} // namespace
} // namespace zarnic
