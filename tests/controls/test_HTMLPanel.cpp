/*
 * Tests THTMLPanel, which lays out a small tag markup (bold, colours, links, hints, pictures,
 * columns and pen-position tags), records where links and hints land, and follows or reports
 * links. Most checks compare LinkAreas and HintAreas with widths measured through QFontMetrics
 * from the same 13-pixel DejaVu Sans font, so expected positions come from the font rather than
 * fixed pixels. The Panel fixture sets that font and a size before SetHTML. Other fixtures place
 * the panel in a scroll page or between buttons, and a recording opener captures what FollowLink
 * opens.
 */
#include "controls/HTMLPanel.h"

#include "../common/RecordingShellOpen.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace zarnic;
// For the rows outside the unnamed namespace.
using zarnic::testing::PrintTo;

namespace {

using zarnic::testing::PrintTo;

// A fixed family and pixel size make textWidth and lineHeight match the panel's own measurements,
// provided the panel is given this same font.
QFont testFont()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    return font;
}

// Bold changes the advance, so bold runs are measured with ABold set.
int textWidth(const QString &AText, bool ABold = false)
{
    QFont font = testFont();
    font.setBold(ABold);
    return QFontMetrics(font).horizontalAdvance(AText);
}

int lineHeight()
{
    return QFontMetrics(testFont()).height();
}

struct Panel
{
    // The font and size are set before the markup, so expected positions computed from testFont
    // apply.
    explicit Panel(const std::string &AMarkup, int AWidth = 400)
    {
        panel.setFont(testFont());
        panel.resize(AWidth, 200);
        panel.SetHTML(AMarkup);
    }
    // Painting for the screen hands the widget's reading direction to the painter; render()
    // into an image does not, so this takes what the window shows (without a focus frame).
    QImage shown()
    {
        // No focus policy keeps a focus frame out of the grabbed pixels.
        panel.setFocusPolicy(Qt::NoFocus);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.repaint();
        // Converting both grabs to RGB32 lets them be compared pixel for pixel.
        return panel.screen()->grabWindow(panel.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    QImage render()
    {
        // The white fill means colour checks see only what the panel itself draws.
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        panel.render(&image);
        return image;
    }
    THTMLPanelRect firstLink() const
    {
        // An all -1 rectangle stands for no link, so comparisons fail plainly instead of indexing
        // an empty vector.
        return panel.LinkAreas().empty() ? THTMLPanelRect{-1, -1, -1, -1}
                                         : panel.LinkAreas().front().Area;
    }
    THTMLPanel panel;
};

using zarnic::testing::RecordingShellOpen;

// Looks for an exact match anywhere in the image, so anti-aliased edges do not matter as long as
// some pixel has exactly that colour.
bool hasColor(const QImage &AImage, QColor AColor)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixelColor(x, y) == AColor)
                return true;
    return false;
}

} // namespace

TEST(HTMLPanel, SampleLinkAreaAndClick)
{
    Panel p("Press <b>this</b> <a=link:7>link</a> to go on.");
    const int h = lineHeight();
    // The blank between two tags is not drawn.
    const int left = textWidth("Press ") + textWidth("this", true);
    ASSERT_EQ(p.panel.LinkAreas().size(), 1u);
    EXPECT_EQ(p.panel.LinkAreas()[0].URL, "link:7");
    // The area runs from the pen position across the word's advance and is one line high. Top 0
    // together with a ContentHeight of one line shows that the default padding is zero.
    EXPECT_EQ(p.firstLink(), (THTMLPanelRect{left, 0, left + textWidth("link"), h}));
    EXPECT_EQ(p.panel.ContentHeight(), h);
    EXPECT_TRUE(hasColor(p.render(), QColor(0, 0, 255))) << "links default to pure blue";

    std::vector<int32_t> clicked;
    p.panel.OnLinkClick = [&](QObject *ASender, int32_t AID) {
        EXPECT_EQ(ASender, &p.panel);
        clicked.push_back(AID);
    };
    // A click three pixels inside the link's left edge reports 7, the number after link:. A click
    // three pixels before it, on the bold word, reports nothing.
    QTest::mouseClick(&p.panel, Qt::LeftButton, {}, QPoint(left + 3, h / 2));
    QTest::mouseClick(&p.panel, Qt::LeftButton, {}, QPoint(left - 3, h / 2));
    EXPECT_EQ(clicked, std::vector<int32_t>{7});
}

// The pen position after a prefix shows up as the left edge of a link drawn right after it.
struct PenCase
{
    const char *tag;
    std::string prefix;
    int expectedX;
    int expectedLine;
};

class HTMLPanelPen : public ::testing::TestWithParam<PenCase>
{
};

TEST_P(HTMLPanelPen, LinkStartsWhereThePenStands)
{
    Panel p(GetParam().prefix + "<a=link:1>x</a>");
    p.panel.SetPadding(0);
    // expectedLine counts lines, and lineHeight() turns it into pixels.
    EXPECT_EQ(p.firstLink().Left, GetParam().expectedX);
    EXPECT_EQ(p.firstLink().Top, GetParam().expectedLine * lineHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Tags, HTMLPanelPen,
    ::testing::Values(PenCase{"BlankBetweenTagsIsNotDrawn", "a<b>b</b> <i>",
                              textWidth("a") + textWidth("b", true), 0},
                      PenCase{"CapitalTagIsText", "<B>", textWidth("<B>"), 0},
                      PenCase{"ColourTagOfOtherLengthIsText", "<col=12345>",
                              textWidth("<col=12345>"), 0},
                      PenCase{"LinkTagWithoutAddressIsText", "<a>", textWidth("<a>"), 0},
                      PenCase{"CloseLinkWithoutOpenIsText", "</a>", textWidth("</a>"), 0},
                      PenCase{"UnknownTagIsText", "<table>", textWidth("<table>"), 0},
                      PenCase{"SetX", "abc<setx=40>", 40, 0},
                      PenCase{"SetXWithoutNumberChangesNothing", "<setx=4a>", 0, 0},
                      PenCase{"MoveX", "<movex=5><movex=7>", 12, 0},
                      PenCase{"NegativeMove", "<setx=30><movex=-8>", 22, 0},
                      PenCase{"BreakReturnsLeft", "abc<br>", 0, 1},
                      PenCase{"RememberedPosition", "abc<remx><br><setremx>", textWidth("abc"), 1},
                      PenCase{"SetStartX", "<setstartx=20>abc<br>", 20, 1},
                      PenCase{"InvalidSetStartXStillReturnsLeft", "abc<setstartx=z>", 0, 0},
                      PenCase{"BlanksAloneAreNotDrawn", "   ", 0, 0}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

// A right-to-left application draws the panel exactly as a left-to-right one does.
struct DirectionCase
{
    const char *tag;
    std::string markup;
    int width;
};

class HTMLPanelRightToLeft : public ::testing::TestWithParam<DirectionCase>
{
};

// The application direction is switched only around building and grabbing the second panel, and
// reset before any assertion, so a failing ASSERT leaves later tests left to right. isRightToLeft
// is read while the switch is still in force.
TEST_P(HTMLPanelRightToLeft, DrawsTheSamePixelsAsLeftToRight)
{
    const DirectionCase &c = GetParam();
    Panel leftToRight(c.markup, c.width);
    leftToRight.panel.setLayoutDirection(Qt::LeftToRight);
    const QImage expected = leftToRight.shown();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Panel rightToLeft(c.markup, c.width);
    const bool mirrored = rightToLeft.panel.isRightToLeft();
    const QImage drawn = rightToLeft.shown();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    ASSERT_TRUE(mirrored);
    // QImage equality compares every pixel, so any mirroring of the drawn runs fails here.
    EXPECT_TRUE(expected == drawn);
    EXPECT_EQ(rightToLeft.panel.ContentHeight(), leftToRight.panel.ContentHeight());
}

// Rows cover a bold run with a link, runs wrapped at 90 pixels, and underlined and struck runs
// ending in blanks.
const DirectionCase kDirectionCases[] = {
    {"bold_word_between_runs", "An <b>HTML</b> panel with a <a=link:1>link</a>.", 400},
    {"wrapped_runs", "First words of a run <i>that wraps</i> over several short lines ", 90},
    {"trailing_blanks", "<u>under </u> <s>struck </s>end", 400},
};

INSTANTIATE_TEST_SUITE_P(Markup, HTMLPanelRightToLeft, ::testing::ValuesIn(kDirectionCases),
                         [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(HTMLPanel, ParagraphsAddTheirHeight)
{
    Panel p("a<p>b<p2>c<a=link:1>x</a>");
    // p adds ParagraphHeight and p2 adds ParagraphHeight2 on top of a line break. Later the
    // padding also counts below the content, and PaddingBottom adds to it. For a 15-pixel line the
    // top is 4 + 2 * 17 + 10 = 48, and the content height is 48 + 15 + 4 + 5 = 72.
    p.panel.SetParagraphHeight(7);
    p.panel.SetParagraphHeight2(3);
    EXPECT_EQ(p.firstLink().Top, 2 * lineHeight() + 7 + 3);
    p.panel.SetLineHeight(2);
    p.panel.SetPadding(4);
    p.panel.SetPaddingBottom(5);
    EXPECT_EQ(p.firstLink().Top, 4 + 2 * (lineHeight() + 2) + 7 + 3);
    EXPECT_EQ(p.panel.ContentHeight(), p.firstLink().Bottom + 4 + 5);
}

TEST(HTMLPanel, ColourTags)
{
    struct Case
    {
        const char *markup;
        bool red;
    };
    // Only a valid three- or six-digit hex colour turns text red. An invalid colour, a closing col
    // tag, or a link drawn in link colour leaves no red.
    for (const Case &c : {Case{"<b><col=F00>MMMM</b>", true}, Case{"<b><col=FF0000>MMMM", true},
                          Case{"<b><col=GG0000>MMMM", false}, Case{"<b><col=F00></col>MMMM", false},
                          Case{"<b><col=F00><a=link:1>MMMM</a>", false},
                          // The colour from before the outer link comes back after the inner one.
                          Case{"<b><col=F00><a=link:1>M<a=link:2>M</a>MMMM", true}}) {
        Panel p(c.markup);
        QFont big = testFont();
        // Large bold glyphs give solid interior pixels of the exact colour that hasColor looks
        // for.
        big.setPixelSize(30);
        p.panel.setFont(big);
        EXPECT_EQ(hasColor(p.render(), QColor(255, 0, 0)), c.red) << c.markup;
    }
}

TEST(HTMLPanel, WrappedLinkGetsAnAreaPerLine)
{
    // Padding 2 on a 160-wide panel keeps text at or left of x 158. Each line of the wrapped link
    // gets its own area one line high, and the second area starts at the left padding.
    Panel p("Some words first <a=link:3>and a link that wraps</a> end.", 160);
    p.panel.SetPadding(2);
    const auto &areas = p.panel.LinkAreas();
    ASSERT_GE(areas.size(), 2u);
    const int h = lineHeight();
    EXPECT_EQ(areas[0].Area.Top, 2);
    EXPECT_EQ(areas[1].Area.Left, 2) << "the second line starts at the left edge";
    EXPECT_EQ(areas[1].Area.Top, 2 + h);
    for (const auto &area : areas) {
        EXPECT_EQ(area.URL, "link:3");
        EXPECT_LE(area.Area.Right, 158);
        EXPECT_EQ(area.Area.Bottom - area.Area.Top, h);
    }
}

TEST(HTMLPanel, LinkOpenedAtTheEndOfALineStartsOnTheNext)
{
    // The first word of the link does not fit: the whole link moves to the next line.
    const int width = textWidth("Hello there ") + textWidth("xx");
    // The width leaves room for only "xx" after "Hello there ", less than "linkword" needs, so the
    // link starts at x 0 on line two.
    Panel p("Hello there <a=link:1>linkword</a>", width);
    ASSERT_EQ(p.panel.LinkAreas().size(), 1u);
    EXPECT_EQ(p.firstLink(),
              (THTMLPanelRect{0, lineHeight(), textWidth("linkword"), 2 * lineHeight()}));
}

TEST(HTMLPanel, ColumnsWrapAtTheirWidth)
{
    // The column wraps its link at 90 pixels. After the column closes and a br follows, the second
    // link starts below all of the column's lines.
    Panel p("<column=90><a=link:1>one two three four five six</a></column><br>"
            "<a=link:2>one two three four five six</a>");
    int linesInColumn = 0;
    for (const auto &area : p.panel.LinkAreas()) {
        if (area.URL == "link:1") {
            ++linesInColumn;
            EXPECT_LE(area.Area.Right, 90);
        }
    }
    EXPECT_GE(linesInColumn, 3);
    EXPECT_EQ(p.panel.LinkAreas().back().URL, "link:2");
    EXPECT_EQ(p.panel.LinkAreas().back().Area.Top, linesInColumn * lineHeight());

    // remy stores the y before the column and setremy restores it, so after setstartx=120 the
    // right-hand link starts on the first line at x 120.
    Panel sideBySide("<remy><column=100>left side text here</column><setstartx=120><setremy>"
                     "<a=link:5>right</a>");
    EXPECT_EQ(sideBySide.firstLink().Left, 120);
    EXPECT_EQ(sideBySide.firstLink().Top, 0);
}

TEST(HTMLPanel, HintAreaAndTooltip)
{
    // Hint areas are recorded like link areas. The tooltip shows the hint text over the area and
    // is cleared away from it, and the cursor stays an arrow, unlike over a link.
    Panel p("Move over <hint=Explained here>this word</hint> please");
    ASSERT_EQ(p.panel.HintAreas().size(), 1u);
    const THTMLPanelRect area = p.panel.HintAreas()[0].Area;
    EXPECT_EQ(area.Left, textWidth("Move over "));
    EXPECT_EQ(area.Right, textWidth("Move over this word"));
    auto moveOver = [](THTMLPanel &APanel, QPoint APos) {
        QMouseEvent move(QEvent::MouseMove, APos, APos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&APanel, &move);
    };
    auto moveTo = [&](QPoint APos) { moveOver(p.panel, APos); };
    moveTo(QPoint(area.Left + 2, 3));
    EXPECT_EQ(p.panel.toolTip(), "Explained here");
    EXPECT_EQ(p.panel.cursor().shape(), Qt::ArrowCursor);
    moveTo(QPoint(area.Right + 20, 3));
    EXPECT_EQ(p.panel.toolTip(), "");

    Panel link("<a=link:1>link</a>");
    moveOver(link.panel, QPoint(3, 3));
    EXPECT_EQ(link.panel.cursor().shape(), Qt::PointingHandCursor);
    moveOver(link.panel, QPoint(300, 3));
    EXPECT_EQ(link.panel.cursor().shape(), Qt::ArrowCursor);
}

TEST(HTMLPanel, UnterminatedMarkupDrawsTheRestAsText)
{
    // A lone < with no closing > is drawn as text and the words after it still wrap. A trailing
    // unterminated tag is kept as text in the accessible name.
    Panel p("<a=link:1>x</a> a < b and some more words to wrap the line", 120);
    EXPECT_GT(p.panel.ContentHeight(), lineHeight());
    Panel single("x <b");
    EXPECT_EQ(single.panel.ContentHeight(), lineHeight());
    EXPECT_EQ(single.panel.accessibleName(), "x <b");
}

TEST(HTMLPanel, AreaWithoutWidthStillEnds)
{
    // Each run goes on a line of its own.
    struct Case
    {
        const char *markup;
        int lines;
    };
    for (const Case &c : {Case{"abc", 2}, Case{"a b c", 2}, Case{"<a=link:1>abc</a> de", 3},
                          Case{"\xe4\xb8\xad\xe6\x96\x87", 2}, Case{"  ", 1}}) {
        Panel p(c.markup, 0);
        EXPECT_EQ(p.panel.ContentHeight(), c.lines * lineHeight()) << c.markup;
    }
    // A start x of 80 beyond a 60-wide area still lets the layout finish, and it ends with two
    // lines.
    Panel beyondTheEdge("abc<setstartx=80>def ghi", 60);
    EXPECT_EQ(beyondTheEdge.panel.ContentHeight(), 2 * lineHeight());
}

TEST(HTMLPanel, Pictures)
{
    // The 16-pixel info picture moves the pen right by 16 and is taller than the line, so the text
    // sits at its bottom and the link's top is 16 - h. A missing picture takes no room. The
    // content is the picture line plus one text line.
    Panel p("<img=info><a=link:1>x</a><br><img=missing><a=link:2>y</a>");
    ASSERT_EQ(p.panel.LinkAreas().size(), 2u);
    EXPECT_EQ(p.panel.LinkAreas()[0].Area.Left, 16);
    EXPECT_EQ(p.panel.LinkAreas()[0].Area.Top, 16 - lineHeight());
    // The bullet advances the pen by 9 and is lower than the line, so the text stays at y 0.
    Panel small("<img=bullet><a=link:1>x</a>");
    EXPECT_EQ(small.firstLink(), (THTMLPanelRect{9, 0, 9 + textWidth("x"), lineHeight()}))
        << "a picture lower than the line keeps the text on its line";
    EXPECT_EQ(p.panel.LinkAreas()[1].Area.Left, 0);
    EXPECT_EQ(p.panel.ContentHeight(), 16 + lineHeight());

    // The bitmap's magenta background goes only when it is named the transparent colour.
    for (bool transparent : {false, true}) {
        Panel bullet("<img=bullet>");
        if (transparent)
            bullet.panel.SetTransparentColorBitmapRes(ColorFromRGB(255, 0, 255));
        const QImage image = bullet.render();
        EXPECT_EQ(image.pixelColor(0, 0) == QColor(255, 0, 255), !transparent);
        EXPECT_EQ(image.pixelColor(4, 4), QColor(0x2A, 0x6F, 0xB5));
    }
}

TEST(HTMLPanel, AutoSizeFollowsTheContent)
{
    Panel p("one two three four five six seven", 400);
    p.panel.show();
    // Auto-size makes the height equal ContentHeight: one line at 400 wide. A narrower resize
    // re-wraps and the height follows, yet heightForWidth(400) still answers one line.
    p.panel.SetAutoSize(true);
    EXPECT_EQ(p.panel.height(), lineHeight());
    p.panel.resize(100, p.panel.height());
    EXPECT_EQ(p.panel.height(), p.panel.ContentHeight());
    EXPECT_GT(p.panel.height(), 2 * lineHeight());
    EXPECT_EQ(p.panel.heightForWidth(400), lineHeight());
}

TEST(HTMLPanel, LaysOutOncePerWidth)
{
    // Fifty lines of markup. LayoutCount stays at 1 across repeated renders and a height-only
    // resize, and it rises only when the width changes.
    std::string markup;
    for (int i = 0; i < 50; ++i)
        markup += "Line <b>" + std::to_string(i) + "</b> with <a=link:" + std::to_string(i) +
                  ">a link</a><br>";
    Panel p(markup);
    p.render();
    p.render();
    p.panel.resize(400, 900);
    p.render();
    EXPECT_EQ(p.panel.LayoutCount(), 1);
    p.panel.resize(300, 900);
    p.render();
    EXPECT_EQ(p.panel.LayoutCount(), 2);
}

// A page like the information window's: a scroll box whose widget stacks the auto-sized panel
// over a stretch, on the second tab, so it is laid out while still hidden.
struct ScrollPage
{
    // ATextFirst chooses whether SetHTML runs before the panel joins the scroll page, or after the
    // page has been added to the still-hidden tab. Both orders must give the same scroll range.
    ScrollPage(const std::string &AMarkup, bool ATextFirst, int AWidth)
    {
        tabs.addTab(new QWidget, "first");
        box = new QScrollArea;
        box->setWidgetResizable(true);
        box->setFrameShape(QFrame::NoFrame);
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(15, 15, 15, 15);
        panel = new THTMLPanel(inner);
        panel->setFont(testFont());
        panel->SetAutoSize(true);
        if (ATextFirst)
            panel->SetHTML(AMarkup);
        column->addWidget(panel);
        column->addStretch(1);
        box->setWidget(inner);
        tabs.addTab(box, "second");
        if (!ATextFirst)
            panel->SetHTML(AMarkup);
        tabs.resize(AWidth, 400);
        tabs.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tabs));
        // Switching to the second tab shows the page, and settle lets the queued layout work run.
        tabs.setCurrentIndex(1);
        settle();
    }
    void settle()
    {
        // Several rounds of processEvents let layout requests posted by one round be handled in
        // the next.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The range that shows the text's end and no more.
    int expectedRange() const
    {
        // 30 is the two 15-pixel margins. Content of 900 in a 370-high viewport gives 900 + 30 -
        // 370 = 560, and content that fits gives 0.
        return std::max(0, panel->ContentHeight() + 30 - box->viewport()->height());
    }
    QTabWidget tabs;
    QScrollArea *box = nullptr;
    THTMLPanel *panel = nullptr;
};

struct ScrollCase
{
    const char *tag;
    bool longText;
    bool textFirst;
    int width;
    int widthAfter; // 0: stays
};

class HTMLPanelScrollPage : public ::testing::TestWithParam<ScrollCase>
{
};

TEST_P(HTMLPanelScrollPage, ScrollsToTheTextsEndAndNoFurther)
{
    const ScrollCase &row = GetParam();
    // Even the text that fits needs more than the page's height at the panel's first width.
    std::string markup = "<b>Introduction</b><p2>";
    // Four paragraphs fit in the page at both widths; forty need a scroll bar.
    for (int i = 0; i < (row.longText ? 40 : 4); ++i)
        markup += "Paragraph " + std::to_string(i) + " has words enough to wrap two or three " +
                  "times at the widths the window is given here, and many more times at the " +
                  "narrow width a panel starts with.<p>";
    ScrollPage page(markup, row.textFirst, row.width);
    QScrollBar *bar = page.box->verticalScrollBar();
    // Each row checks its first width and then, unless widthAfter is 0, checks again after the
    // resize. The panel must fill the viewport less the 30 pixels of margin and be exactly as tall
    // as its content.
    for (int width : {row.width, row.widthAfter}) {
        if (width == 0)
            break;
        if (width != page.tabs.width()) {
            page.tabs.resize(width, 400);
            page.settle();
        }
        SCOPED_TRACE(width);
        EXPECT_EQ(page.panel->width(), page.box->viewport()->width() - 30);
        EXPECT_EQ(page.panel->height(), page.panel->ContentHeight());
        EXPECT_EQ(bar->maximum(), page.expectedRange());
        EXPECT_EQ(bar->maximum() > 0, row.longText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HTMLPanelScrollPage,
    ::testing::Values(ScrollCase{"FitsTextLast500", false, false, 500, 0},
                      ScrollCase{"FitsTextLast500To800", false, false, 500, 800},
                      ScrollCase{"FitsTextFirst800To500", false, true, 800, 500},
                      ScrollCase{"LongTextFirst500", true, true, 500, 0},
                      ScrollCase{"LongTextFirst800", true, true, 800, 0},
                      ScrollCase{"LongTextFirst800To500", true, true, 800, 500},
                      ScrollCase{"LongTextLast500To800", true, false, 500, 800}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

struct FollowCase
{
    const char *tag;
    std::string url;
    std::string opened;
};

class HTMLPanelFollow : public ::testing::TestWithParam<FollowCase>
{
};

TEST_P(HTMLPanelFollow, OpensOnlyWebAndMailLinks)
{
    THTMLPanel panel;
    // As the expected rows show, each opened address lands in trace followed by a semicolon, so an
    // empty trace means nothing was opened.
    RecordingShellOpen opener;
    panel.SetShellOpen(&opener);
    // Addresses containing zarnic, in any case, get the ?ref=help appendix, while the example.org
    // rows do not.
    panel.SetURLAppendixForURLPart("zarnic");
    panel.SetURLAppendix("?ref=help");
    panel.FollowLink(GetParam().url);
    EXPECT_EQ(opener.trace, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HTMLPanelFollow,
    ::testing::Values(
        FollowCase{"WwwGetsScheme", "www.example.com/a", "http://www.example.com/a;"},
        FollowCase{"BareSiteGetsWww", "example.com/page", "http://www.example.com/page;"},
        FollowCase{"LanguageHost", "es.example.com", "http://es.example.com;"},
        FollowCase{"HostWithPort", "example.com:8080/x", "http://www.example.com:8080/x;"},
        FollowCase{"HttpsUnchanged", "https://example.org/a?b=1", "https://example.org/a?b=1;"},
        FollowCase{"HttpUnchanged", "http://example.org", "http://example.org;"},
        FollowCase{"MailUnchanged", "mailto:help@example.org", "mailto:help@example.org;"},
        FollowCase{"AppendixByPart", "https://ZARNIC.example/x",
                   "https://ZARNIC.example/x?ref=help;"},
        FollowCase{"FileRefused", "file:///etc/passwd", ""},
        FollowCase{"ScriptRefused", "javascript:alert(1)", ""},
        FollowCase{"OtherSchemeRefused", "smb://server/share", ""},
        FollowCase{"LinkNumberNeverOpens", "link:7", ""}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

TEST(HTMLPanel, LinkNumbers)
{
    THTMLPanel panel;
    RecordingShellOpen opener;
    panel.SetShellOpen(&opener);
    std::vector<int32_t> ids;
    panel.OnLinkClick = [&](QObject *, int32_t AID) { ids.push_back(AID); };
    // Only a whole integer after link: reaches OnLinkClick, with surrounding blanks and a minus
    // sign accepted. x, an empty value and 1.5 are dropped, and no link number goes to the opener.
    for (const char *url : {"link:7", "link: 12 ", "link:-3", "link:x", "link:", "link:1.5"})
        panel.FollowLink(url);
    EXPECT_EQ(ids, (std::vector<int32_t>{7, 12, -3}));
    EXPECT_EQ(opener.trace, "");
}

TEST(HTMLPanel, AutomaticLinksAndLineBreaks)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    THTMLPanel panel;
    panel.SetAutoCreateLinks(true);
    panel.SetAutoCreateLineBreaks(true);
    // Automatic links take a host followed by a path and stop before a trailing full stop; a host
    // alone stays text. A CR LF pair becomes a p tag.
    for (const Case &c : {
             Case{"See example.com/help. Then",
                  "See <a=example.com/help>example.com/help</a>. Then"},
             Case{"See example.com/help.", "See <a=example.com/help>example.com/help</a>."},
             Case{"See example.com/help now", "See <a=example.com/help>example.com/help</a> now"},
             Case{"See example.com/help", "See <a=example.com/help>example.com/help</a>"},
             Case{"See example.com alone", "See example.com alone"},
             Case{"One\r\nTwo", "One<p>Two"},
         }) {
        panel.SetHTML(c.in);
        EXPECT_EQ(panel.HTML(), c.out) << c.in;
    }
}

// A panel between two buttons in a shown window, for keyboard tests.
struct PanelBetweenButtons
{
    QWidget window;
    QPushButton *before = new QPushButton("Before", &window);
    THTMLPanel *panel = new THTMLPanel(&window);
    QPushButton *after = new QPushButton("After", &window);

    PanelBetweenButtons()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(panel);
        layout->addWidget(after);
        panel->setFont(testFont());
    }
    bool activate()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

TEST(HTMLPanel, KeyboardReachesEveryLink)
{
    PanelBetweenButtons form;
    auto *before = form.before;
    auto *panel = form.panel;
    auto *after = form.after;
    panel->SetHTML("First <a=link:1>one</a>, then <a=link:2>two</a>.");
    std::vector<int32_t> ids;
    panel->OnLinkClick = [&](QObject *, int32_t AID) { ids.push_back(AID); };
    ASSERT_TRUE(form.activate());
    before->setFocus();
    // Tab moves into the panel and through its links before leaving. Return follows link 1, Tab
    // moves to link 2, where Space follows it, and the next Tab leaves for After. Backtab returns
    // to the last link, which Enter follows.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, Qt::Key_Return);
    QTest::keyClick(panel, Qt::Key_Tab);
    ASSERT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, Qt::Key_Space);
    QTest::keyClick(panel, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(panel->hasFocus());
    QTest::keyClick(panel, Qt::Key_Enter);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 2}));

    panel->SetHTML("No links here.");
    // With no links, the panel takes focus only by click.
    EXPECT_EQ(panel->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(panel->accessibleName(), "No links here.");
}

TEST(HTMLPanel, CopiesItsTextWithoutTags)
{
    struct Case
    {
        std::string html;
        std::string text;
    };
    THTMLPanel panel;
    // PlainText drops tags, collapses repeated blanks, and turns br into a newline and p into a
    // blank line, with leading and trailing paragraph tags adding nothing. Unknown tags and a lone
    // < stay as text, a column is followed by a blank line, and a picture becomes a blank.
    for (const Case &c : {
             Case{"<b>Bold</b> and <col=FF0000>red</col>", "Bold and red"},
             Case{"One<br>Two<br><br>Four", "One\nTwo\n\nFour"},
             Case{"<p>Para  one<p>Para <a=link:3>two</a><p2>", "Para one\n\nPara two"},
             Case{"a < b <unknown> stays", "a < b <unknown> stays"},
             Case{"<column=90>Left</column><setstartx=100>Right<img=bullet>Item",
                  "Left\n\nRight Item"},
         }) {
        panel.SetHTML(c.html);
        EXPECT_EQ(panel.PlainText(), c.text) << c.html;
    }
}

TEST(HTMLPanel, PanelWithoutLinksCopiesWithCtrlCAndItsMenu)
{
    PanelBetweenButtons form;
    auto *before = form.before;
    auto *panel = form.panel;
    panel->SetHTML("Version <b>1.2</b><br>Build 7");
    ASSERT_TRUE(form.activate());
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_FALSE(panel->hasFocus()) << "a plain panel is no tab stop";
    QTest::mouseClick(panel, Qt::LeftButton);
    ASSERT_TRUE(panel->hasFocus());
    QGuiApplication::clipboard()->clear();
    // Ctrl+C on the focused panel puts its plain text on the clipboard.
    QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Version 1.2\nBuild 7");

    // SetTabStop lets a panel without links take Tab focus.
    panel->SetTabStop(true);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(panel->hasFocus());

    QGuiApplication::clipboard()->clear();
    QStringList items;
    // The context menu runs its own loop, so the timer waits for the popup, records its actions,
    // triggers the first one and closes it.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 30000);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *action : menu->actions())
            items << action->text();
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                panel->mapToGlobal(QPoint(5, 5)));
    // The event is sent directly, carrying both the panel-local position and the global one.
    QApplication::sendEvent(panel, &menuEvent);
    EXPECT_EQ(items, QStringList{"Copy"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Version 1.2\nBuild 7");
}
