#include "app/ListsInHand.h"

#include "../common/RowPrinter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

std::vector<std::string> textsOf(const std::vector<TListsInHand::TEntry> &AEntries)
{
    std::vector<std::string> texts;
    for (const TListsInHand::TEntry &entry : AEntries)
        texts.push_back(ListInHandText(entry));
    return texts;
}

// A file stands for its lists until it is read, then its lists stand in its place; a list that
// begins leaves, one the end comes before stays to be named.
TEST(ListsInHand, WhatHasNotBegunIsNamedInTheOrderItCame)
{
    TListsInHand hand;
    const auto a = hand.HoldFile("/w/a.znal", true);
    hand.HoldFile("/w/b.znal", false);
    const auto lists = hand.HoldLists(a, {"One", "Two", "Three"});
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_TRUE(hand.Begin(lists[0], [] { return false; }));
    EXPECT_FALSE(hand.Begin(lists[0], [] { return false; })) << "begun once";
    EXPECT_FALSE(hand.Begin(lists[1], [] { return true; })) << "the end came first";
    EXPECT_EQ(textsOf(hand.TakeAll()),
              (std::vector<std::string>{"/w/a.znal (list 2 of 3: Two)",
                                        "/w/a.znal (list 3 of 3: Three)", "/w/b.znal"}));
    // Named once: what the end took neither begins nor is named again.
    EXPECT_FALSE(hand.Begin(lists[2], [] { return false; }));
    EXPECT_TRUE(hand.TakeAll().empty());
}

// The end took a file while it was read: its lists are not held, and none of them begins.
TEST(ListsInHand, AFileTheEndTookHoldsNoLists)
{
    TListsInHand hand;
    const auto file = hand.HoldFile("/w/a.znal", true);
    EXPECT_EQ(textsOf(hand.TakeAll()), (std::vector<std::string>{"/w/a.znal"}));
    EXPECT_TRUE(hand.HoldLists(file, {"One"}).empty());
    const auto passed = hand.HoldFile("/w/empty.znal", true);
    hand.Release(passed);
    EXPECT_TRUE(hand.TakeAll().empty());
}

// What the end took tells whether the start's own lists were dropped: the status then says the
// program was ended.
struct DroppedRow
{
    const char *tag;
    bool handedOver;
    bool begunBeforeTheEnd;
    bool dropped;
};

class ListsInHandDropped : public ::testing::TestWithParam<DroppedRow>
{
};

TEST_P(ListsInHandDropped, SaysWhetherTheEndTookAnyOfTheStartsOwnLists)
{
    const DroppedRow &row = GetParam();
    TListsInHand hand;
    hand.HoldFile("/w/handed.znal", true);
    const auto file = hand.HoldFile("/w/a.znal", row.handedOver);
    const auto lists = hand.HoldLists(file, {"One"});
    ASSERT_EQ(lists.size(), 1u);
    if (row.begunBeforeTheEnd)
        hand.Begin(lists[0], [] { return false; });
    EXPECT_FALSE(hand.DroppedOwnLists()) << "before the end";
    hand.TakeAll();
    EXPECT_EQ(hand.DroppedOwnLists(), row.dropped);
    hand.TakeAll();
    EXPECT_EQ(hand.DroppedOwnLists(), row.dropped) << "an end that took nothing more";
}

INSTANTIATE_TEST_SUITE_P(Ends, ListsInHandDropped,
                         ::testing::Values(DroppedRow{"ownWaits", false, false, true},
                                           DroppedRow{"ownBegun", false, true, false},
                                           DroppedRow{"handedOverWaits", true, false, false}),
                         [](const auto &info) { return std::string(info.param.tag); });

// Qt or Xlib ends the start with exit() at an X connection that broke: what the start still holds
// is named, while the guard lives.
TEST(ListsInHand, AnExitThatNeverReturnsToMainNamesWhatIsHeld)
{
    const auto exitHolding = [](bool AGuarded) {
        TListsInHand hand;
        hand.HoldFile("/w/a.znal", false);
        std::optional<TListsNamedAtExit> named(hand);
        if (!AGuarded)
            named.reset();
        std::exit(1);
    };
    EXPECT_EXIT(exitHolding(true), ::testing::ExitedWithCode(1),
                ::testing::HasSubstr("does not run:\n  /w/a.znal\n"));
    EXPECT_EXIT(exitHolding(false), ::testing::ExitedWithCode(1),
                ::testing::Not(::testing::HasSubstr("a.znal")));
}

} // namespace
} // namespace zarnic
