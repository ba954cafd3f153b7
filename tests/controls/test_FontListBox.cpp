/*
 * Exercises TFontListBox in owner-data mode, where the list asks OnData for each entry's name and
 * texts instead of storing them. The FontList fixture wires OnData to cycle through kNames and
 * records every OnSelectFont call. Its keys() helper turns a compact letter string into key
 * presses, with a repaint after each. A table of key sequences checks the current index and the
 * selection count. Further tests cover scrolling into view, mouse and wheel input, on-demand data
 * requests, the selection colour and the scroll bar's side.
 */
#include "controls/FontListBox.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <ostream>

using namespace zarnic;

namespace {

using zarnic::testing::PrintTo;

// Beta and Bravo share the letter B, so repeated typing can walk between matches; every other name
// starts with its own letter.
const TStrArray kNames = {"Alpha", "Beta", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot",
                          "Golf", "Hotel", "India", "Juliett", "Kilo", "Lima", "Mike"};

// An owner-data list of the names above, all drawn in DejaVu Sans, 300 x 200 pixels and painted
// once so the heights are measured.
struct FontList
{
    TFontListBox box;
    TStrArray selected;
    // Counts OnData calls, to show that only the entries in view are asked for.
    int32_t requests = 0;

    explicit FontList(bool ASubTitle = true, int32_t ACount = static_cast<int32_t>(kNames.size()))
    {
        box.resize(300, 200);
        box.SetOwnerData(true);
        box.SetShowSubTitle(ASubTitle);
        box.SetFontSize(16);
        box.OnData = [this](QObject *, std::string &AName, std::string &AText, std::string &ASub,
                            TFontStyles &, int32_t AIndex) {
            ++requests;
            // The modulo lets counts beyond the 14 names, such as 100000, reuse them; index 14
            // gives Alpha again.
            AName = kNames[static_cast<size_t>(AIndex) % kNames.size()];
            AText = "DejaVu Sans";
            ASub = AName;
        };
        box.OnSelectFont = [this](QObject *, const std::string &AName) { selected.push_back(AName); };
        box.SetCount(ACount);
        box.grab();
        box.grab();
    }

    void keys(const std::string &ASequence)
    {
        for (char key : ASequence) {
            // Lower-case d, u, h, e, n and p are navigation keys, and 'D' is Ctrl+Down. Every
            // other character, including capitals, is typed as text for type-ahead.
            switch (key) {
            case 'd': QTest::keyClick(&box, Qt::Key_Down); break;
            case 'u': QTest::keyClick(&box, Qt::Key_Up); break;
            case 'h': QTest::keyClick(&box, Qt::Key_Home); break;
            case 'e': QTest::keyClick(&box, Qt::Key_End); break;
            case 'n': QTest::keyClick(&box, Qt::Key_PageDown); break;
            case 'p': QTest::keyClick(&box, Qt::Key_PageUp); break;
            case 'D': QTest::keyClick(&box, Qt::Key_Down, Qt::ControlModifier); break;
            default: QTest::keyClicks(&box, QString(QChar(key))); break;
            }
            box.grab();
        }
    }

    int32_t selectedCount() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < box.Count(); ++i)
            count += box.Selected(i) ? 1 : 0;
        return count;
    }
};

struct KeyCase
{
    const char *Tag;
    const char *Keys;
    int32_t ItemIndex;
    int32_t SelectedCount;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.Tag;
}

// Worked sequences: "dDDd" makes 0 current and selected, then two Ctrl+Down presses move to 2
// while adding 1 and 2 (three selected), and a plain Down to 3 keeps only that entry. "ddp" pages
// up from 1 and clamps at 0. "br" matches Bravo at 2. "bb" first finds Beta, then walks on to
// Bravo. "K" finds Kilo at 11 although the name is stored with a capital only at its start.
const KeyCase kKeyCases[] = {
    {"FirstDownTakesTheFirst", "d", 0, 1},
    {"UpStopsAtTheTop", "ddduuuuu", 0, 1},
    {"DownStopsAtTheEnd", "edd", 13, 1},
    {"EndThenHome", "eh", 0, 1},
    {"CtrlDownKeepsTheSelection", "dDD", 2, 3},
    {"PlainDownDropsTheSelection", "dDDd", 3, 1},
    {"PageUpNotBelowZero", "ddp", 0, 1},
    {"TypeAheadFindsTheName", "g", 7, 1},
    {"TypeAheadLongerPrefix", "br", 2, 1},
    {"RepeatedLetterWalksTheMatches", "bb", 2, 1},
    {"TypeAheadIgnoresCase", "K", 11, 1},
};

class FontListBoxKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(FontListBoxKeys, KeyboardMovesTheCurrentEntry)
{
    FontList list;
    list.keys(GetParam().Keys);
    EXPECT_EQ(list.box.ItemIndex(), GetParam().ItemIndex);
    EXPECT_EQ(list.selectedCount(), GetParam().SelectedCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontListBoxKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(FontListBox, CurrentEntryScrolledIntoView)
{
    FontList list;
    list.keys("e");
    EXPECT_GT(list.box.TopIndex(), 0);
    // The scroll bar's value tracks the top index one to one.
    EXPECT_EQ(list.box.ScrollBar()->value(), list.box.TopIndex());
    list.keys("h");
    EXPECT_EQ(list.box.TopIndex(), 0);
    // Walking down one by one never leaves the current entry out of sight.
    for (int32_t i = 0; i < 13; ++i) {
        list.keys("d");
        EXPECT_LE(list.box.TopIndex(), list.box.ItemIndex());
        // ItemAtY on the last pixel row names whichever entry covers the bottom edge.
        EXPECT_NE(list.box.ItemAtY(list.box.height() - 1), list.box.ItemIndex())
            << "the current entry is never the one cut at the bottom";
    }
    // Page Down moves by the large step and puts that many entries above the new one.
    list.keys("hn");
    EXPECT_GT(list.box.ItemIndex(), 1);
    EXPECT_GT(list.box.TopIndex(), 0);
    EXPECT_LT(list.box.TopIndex(), list.box.ItemIndex());
}

TEST(FontListBox, SelectionReportedOncePerFont)
{
    FontList list;
    list.keys("ddu");
    // Down from nothing reports Alpha, Down reports Beta, and Up reports Alpha again.
    // InitialFontName holds Alpha after this sequence.
    EXPECT_EQ(list.selected, (TStrArray{"Alpha", "Beta", "Alpha"}));
    EXPECT_EQ(list.box.InitialFontName, "Alpha");
    // Home twice stays on Alpha, which is already the reported font.
    list.keys("hh");
    EXPECT_EQ(list.selected.size(), 3u) << "the same font again is no new selection";
    list.keys("e");
    EXPECT_EQ(list.selected.back(), "Mike") << "the end entry is asked for its name unpainted";
}

TEST(FontListBox, CountOnlyInOwnerDataMode)
{
    TFontListBox box;
    // Outside owner-data mode SetCount is ignored, so Count stays 0.
    box.SetCount(5);
    EXPECT_EQ(box.Count(), 0);
    box.SetOwnerData(true);
    box.SetCount(5);
    EXPECT_EQ(box.Count(), 5);
    EXPECT_EQ(box.Items().size(), 5u);
    // Setting the count creates that many entries without making any of them current.
    EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(FontListBox, FitCountNeedsTheSubTitle)
{
    FontList without(false);
    // Without the subtitle FitCount is 0, and the scroll range covers all 14 entries. With it, the
    // range shrinks by FitCount; if five entries fit, it is 14 - 5 = 9.
    EXPECT_EQ(without.box.FitCount(), 0);
    EXPECT_EQ(without.box.ScrollBar()->maximum(), 14);
    FontList with(true);
    EXPECT_GT(with.box.FitCount(), 0);
    EXPECT_EQ(with.box.ScrollBar()->maximum(), 14 - with.box.FitCount());
}

TEST(FontListBox, OnlyVisibleEntriesAreRequested)
{
    FontList list(true, 100000);
    // With 100000 entries, fewer than 200 OnData calls shows that entries are fetched only when
    // shown.
    EXPECT_LT(list.requests, 200);
}

TEST(FontListBox, MouseClicks)
{
    FontList list;
    list.box.SetMultiSelect(true);
    // Item 0's measured height plus 2 pixels lands inside the second entry.
    const int32_t second = list.box.Items()[0].Height + 2;
    QTest::mouseClick(&list.box, Qt::LeftButton, {}, QPoint(20, 2));
    EXPECT_EQ(list.box.ItemIndex(), 0);
    // Shift-click in multi-select mode extends from the current entry, selecting entries 0 and 1.
    QTest::mouseClick(&list.box, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, second));
    EXPECT_EQ(list.box.ItemIndex(), 1);
    EXPECT_EQ(list.selectedCount(), 2);
    QTest::mouseClick(&list.box, Qt::RightButton, {}, QPoint(20, 2));
    EXPECT_EQ(list.selectedCount(), 2) << "the right button changes nothing";

    // Below the last entry: nothing current and nothing selected.
    FontList shortList(true, 1);
    shortList.keys("d");
    // A click at y 195, below the only entry, clears both the current entry and the selection.
    QTest::mouseClick(&shortList.box, Qt::LeftButton, {}, QPoint(20, 195));
    EXPECT_EQ(shortList.box.ItemIndex(), -1);
    EXPECT_EQ(shortList.selectedCount(), 0);
}

TEST(FontListBox, WheelScrollsAndCtrlWheelSizes)
{
    FontList list;
    // The wheel event is sent straight to the box with a vertical angle delta, where 120 is one
    // notch. One notch down scrolls three entries, so TopIndex becomes 3.
    auto wheel = [&list](int ADelta, Qt::KeyboardModifiers AMods) {
        QWheelEvent event(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, ADelta),
                          Qt::NoButton, AMods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&list.box, &event);
    };
    wheel(-120, {});
    EXPECT_EQ(list.box.TopIndex(), 3);
    wheel(120, {});
    EXPECT_EQ(list.box.TopIndex(), 0);
    list.box.SetFontSize(2);
    // Four Ctrl notches down from size 2 stop at 1, and one notch up returns to 2, so the size
    // moves by one per notch and never goes below 1.
    for (int i = 0; i < 4; ++i)
        wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(list.box.FontSize(), 1);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(list.box.FontSize(), 2);
}

TEST(FontListBox, SelectionColourFollowsTheBackground)
{
    TFontListBox box;
    // A white background gives the same colour as the default. A dark 0x202020 background gives
    // 0x525252, which is 0x32 above each channel.
    EXPECT_EQ(box.SelectionColor(), 16772055u);
    box.SetBackgroundColor(0x202020);
    EXPECT_EQ(box.SelectionColor(), 0x525252u);
    box.SetBackgroundColor(clWhite);
    EXPECT_EQ(box.SelectionColor(), 16772055u);
}

TEST(FontListBox, ScrollBarSideFollowsTheDirection)
{
    FontList list;
    // Left to right the bar sits at the right edge, beyond x 200 in the 300-wide box; right to
    // left it moves to x 0.
    EXPECT_GT(list.box.ScrollBar()->x(), 200);
    list.box.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(list.box.ScrollBar()->x(), 0);
}

} // namespace
