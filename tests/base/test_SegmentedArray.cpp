/*
 * Checks TSegmentedArray with segments of two elements. Growing must leave element addresses
 * unchanged, and resizing, popping, copying and moving must act as on std::vector. Its iterators
 * must work with standard algorithms, reorder must change the order without moving any element in
 * memory, and every removed element must be destroyed. Most tests repeat the same steps on a
 * std::vector and compare the two through contents().
 */
#include "base/SegmentedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zarnic {
namespace {

// Small segments, so that a few elements already span several of them.
using Array = TSegmentedArray<std::string, 2>;

// Copies the elements in iteration order into a vector, so that an array can be compared with the
// expected vector.
std::vector<std::string> contents(const Array &AArray)
{
    return {AArray.begin(), AArray.end()};
}

Array numbered(int ACount)
{
    Array array;
    for (int i = 0; i < ACount; ++i)
        array.push_back("entry " + std::to_string(i) + std::string(20, 'x'));
    return array;
}

TEST(SegmentedArray, GrowingNeverMovesTheElements)
{
    Array array;
    // emplace_back returns a reference to the new element. That address is compared again after
    // 999 more additions, which fill hundreds of two-element segments.
    const std::string *first = &array.emplace_back("first");
    const std::string *fifth = nullptr;
    for (int i = 1; i < 1000; ++i) {
        std::string &added = array.emplace_back(std::to_string(i));
        if (i == 5)
            fifth = &added;
    }
    // Equal addresses show that no element was moved when later segments were added.
    EXPECT_EQ(first, &array[0]);
    EXPECT_EQ(fifth, &array[5]);
    EXPECT_EQ(*first, "first");
    EXPECT_EQ(array[999], "999");
    EXPECT_EQ(array.size(), 1000u);
}

TEST(SegmentedArray, ShrinksAndGrowsLikeAVector)
{
    Array array = numbered(11);
    std::vector<std::string> expected = contents(array);
    array.resize(6);
    expected.resize(6);
    EXPECT_EQ(contents(array), expected);
    array.pop_back();
    array.pop_back();
    expected.resize(4);
    EXPECT_EQ(contents(array), expected);
    EXPECT_EQ(array.back(), expected.back());
    // Growing back to 9 appends empty strings, as std::vector::resize does.
    array.resize(9);
    expected.resize(9);
    EXPECT_EQ(contents(array), expected);
    array.clear();
    EXPECT_TRUE(array.empty());
    array.push_back("again");
    EXPECT_EQ(contents(array), std::vector<std::string>{"again"});
}

TEST(SegmentedArray, CopiesAndMovesKeepTheElements)
{
    const Array source = numbered(10);
    Array copy = source;
    EXPECT_EQ(contents(copy), contents(source));
    copy[3] = "changed";
    // The source is unchanged, so the copy owns its own elements.
    EXPECT_NE(source[3], "changed");

    Array moved = std::move(copy);
    EXPECT_EQ(moved[3], "changed");
    // The moved-from array is left empty.
    EXPECT_TRUE(copy.empty());
    moved = source;
    EXPECT_EQ(contents(moved), contents(source));
    // Assigning a temporary of three elements replaces all ten.
    moved = numbered(3);
    EXPECT_EQ(moved.size(), 3u);
}

TEST(SegmentedArray, IteratorsServeTheStandardAlgorithms)
{
    Array array = numbered(9);
    std::reverse(array.begin(), array.end());
    // After the reverse, the first element is the former last one, entry 8.
    EXPECT_EQ(array.front(), numbered(9)[8]);
    std::sort(array.begin(), array.end());
    EXPECT_TRUE(std::is_sorted(array.begin(), array.end()));
    // Of entries 0 to 8, only entry 1 starts with "entry 1".
    EXPECT_EQ(std::count_if(array.begin(), array.end(),
                            [](const std::string &A) { return A.rfind("entry 1", 0) == 0; }),
              1);
    // Iterator subtraction gives the element count. std::sort needs these random-access
    // operations.
    EXPECT_EQ(array.end() - array.begin(), 9);
}

// Every element that was made is destroyed again, whatever removed it.
TEST(SegmentedArray, DestroysWhatItRemoves)
{
    // Each stored copy of the shared pointer raises use_count by one, so the count shows how many
    // elements are still alive.
    auto counter = std::make_shared<int>(0);
    {
        TSegmentedArray<std::shared_ptr<int>, 2> array;
        for (int i = 0; i < 10; ++i)
            array.push_back(counter);
        array.pop_back();
        array.resize(4);
        // Ten pushed, one popped, then cut to 4: four stored copies plus counter itself make 5.
        EXPECT_EQ(counter.use_count(), 5);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

// A reorder puts the elements in the new order without moving one in memory; shrinking,
// growing, copying and reordering again behave as on a vector with that order.
struct ReorderStep
{
    // What selects the step. Order is used only by Reorder, and Count only by Resize.
    enum Kind { Reorder, Resize, PopBack, PushBack } What;
    std::vector<int> Order = {};
    size_t Count = 0;
};

struct ReorderCase
{
    const char *Tag;
    // The number of entries numbered() fills the array with before the first step.
    int Start;
    std::vector<ReorderStep> Steps;
};

class SegmentedArrayReorder : public ::testing::TestWithParam<ReorderCase>
{
};

TEST_P(SegmentedArrayReorder, KeepsTheOrderWhateverFollows)
{
    Array array = numbered(GetParam().Start);
    std::vector<std::string> expected = contents(array);
    int added = 0;
    for (const ReorderStep &step : GetParam().Steps) {
        switch (step.What) {
        case ReorderStep::Reorder: {
            // Records each element's address before the reorder, to check afterwards that none of
            // them moved.
            std::vector<const std::string *> where;
            for (size_t k = 0; k < array.size(); ++k)
                where.push_back(&array[k]);
            array.reorder(std::vector<uint32_t>(step.Order.begin(), step.Order.end()));
            std::vector<std::string> before = expected;
            // Position k now holds what was at Order[k]. An order shorter than the array, as in
            // front_part_only, reorders only that many leading positions and leaves the rest in
            // place.
            for (size_t k = 0; k < step.Order.size(); ++k) {
                expected[k] = before[static_cast<size_t>(step.Order[k])];
                EXPECT_EQ(&array[k], where[static_cast<size_t>(step.Order[k])]) << k;
            }
            break;
        }
        case ReorderStep::Resize:
            array.resize(step.Count);
            expected.resize(step.Count);
            break;
        case ReorderStep::PopBack:
            array.pop_back();
            expected.pop_back();
            break;
        case ReorderStep::PushBack:
            // The running counter gives each pushed text its own number, so a misplaced element
            // shows up.
            array.push_back("added " + std::to_string(++added));
            expected.push_back("added " + std::to_string(added));
            break;
        }
        // ASSERT stops the case at the first step whose contents differ, so later steps do not
        // pile up failures.
        ASSERT_EQ(contents(array), expected);
    }
    // A copy of the reordered array must keep the same logical order.
    EXPECT_EQ(contents(Array(array)), expected);
    EXPECT_EQ(array.front(), expected.front());
    EXPECT_EQ(array.back(), expected.back());
}

using S = ReorderStep;
// Each case's Tag becomes its test name. The cases mix reorders with cuts, pops and pushes, so the
// order must survive every kind of change.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentedArrayReorder,
    ::testing::Values(
        ReorderCase{"reversed", 9, {{S::Reorder, {8, 7, 6, 5, 4, 3, 2, 1, 0}}}},
        ReorderCase{"front_part_only", 9, {{S::Reorder, {3, 0, 2, 1}}, {S::PushBack}}},
        ReorderCase{"twice", 9,
                    {{S::Reorder, {8, 0, 7, 1, 6, 2, 5, 3, 4}},
                     {S::Reorder, {1, 3, 5, 7, 0, 2, 4, 6, 8}}}},
        // The elements left stand in slots the cut frees: they move down into the cut's holes.
        ReorderCase{"cut_below_the_slots_left",
                    11,
                    {{S::Reorder, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
                     {S::Resize, {}, 3},
                     {S::PushBack},
                     {S::PushBack},
                     {S::Reorder, {4, 3, 2, 1, 0}},
                     {S::PopBack},
                     {S::Resize, {}, 7}}},
        ReorderCase{"cut_to_nothing_and_grow", 6,
                    {{S::Reorder, {5, 3, 1, 0, 2, 4}}, {S::Resize, {}, 0}, {S::PushBack}}},
        ReorderCase{"pop_one_by_one", 7,
                    {{S::Reorder, {2, 6, 0, 5, 1, 4, 3}},
                     {S::PopBack},
                     {S::PopBack},
                     {S::PopBack},
                     {S::PushBack},
                     {S::PopBack},
                     {S::PopBack}}}),
    [](const auto &AInfo) { return std::string(AInfo.param.Tag); });

// Every element a reordered array made is destroyed once, also when a cut moves others.
TEST(SegmentedArray, DestroysWhatItRemovesAfterAReorder)
{
    // Same counting as DestroysWhatItRemoves, but the elements are reversed first.
    auto counter = std::make_shared<int>(0);
    {
        TSegmentedArray<std::shared_ptr<int>, 2> array;
        for (int i = 0; i < 10; ++i)
            array.push_back(counter);
        array.reorder({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        array.resize(4);
        // Reversed, then cut to 4: four stored copies plus counter make 5. The pop then leaves 4.
        EXPECT_EQ(counter.use_count(), 5);
        array.pop_back();
        EXPECT_EQ(counter.use_count(), 4);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

} // namespace
} // namespace zarnic
