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
    const std::string *first = &array.emplace_back("first");
    const std::string *fifth = nullptr;
    for (int i = 1; i < 1000; ++i) {
        std::string &added = array.emplace_back(std::to_string(i));
        if (i == 5)
            fifth = &added;
    }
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
    EXPECT_NE(source[3], "changed");

    Array moved = std::move(copy);
    EXPECT_EQ(moved[3], "changed");
    EXPECT_TRUE(copy.empty());
    moved = source;
    EXPECT_EQ(contents(moved), contents(source));
    moved = numbered(3);
    EXPECT_EQ(moved.size(), 3u);
}

TEST(SegmentedArray, IteratorsServeTheStandardAlgorithms)
{
    Array array = numbered(9);
    std::reverse(array.begin(), array.end());
    EXPECT_EQ(array.front(), numbered(9)[8]);
    std::sort(array.begin(), array.end());
    EXPECT_TRUE(std::is_sorted(array.begin(), array.end()));
    EXPECT_EQ(std::count_if(array.begin(), array.end(),
                            [](const std::string &A) { return A.rfind("entry 1", 0) == 0; }),
              1);
    EXPECT_EQ(array.end() - array.begin(), 9);
}

// Every element that was made is destroyed again, whatever removed it.
TEST(SegmentedArray, DestroysWhatItRemoves)
{
    auto counter = std::make_shared<int>(0);
    {
        TSegmentedArray<std::shared_ptr<int>, 2> array;
        for (int i = 0; i < 10; ++i)
            array.push_back(counter);
        array.pop_back();
        array.resize(4);
        EXPECT_EQ(counter.use_count(), 5);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

} // namespace
} // namespace zarnic
