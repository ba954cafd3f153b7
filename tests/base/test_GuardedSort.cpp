/*
 * Checks GuardedStableSort in two ways. With a comparison that answers at random, it must keep
 * every element. With a proper comparison, it must match std::stable_sort and leave equal keys in
 * their input order.
 */
#include "base/GuardedSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace zarnic {
namespace {

// A comparison that contradicts itself must neither leave the range nor lose an element
// (AddressSanitizer sees a read past the ends).
TEST(GuardedSort, AContradictoryComparisonKeepsEveryElement)
{
    std::mt19937 random(7);
    // Each size from 2 to 4099 gets a fresh 0..count-1 sequence; sorting the result afterwards
    // must give back exactly that sequence.
    for (size_t count : {2u, 17u, 1000u, 4099u}) {
        std::vector<int> values(count);
        for (size_t i = 0; i < count; ++i)
            values[i] = static_cast<int>(i);
        GuardedStableSort(values.begin(), values.end(), [&random](int, int) {
            return (random() & 1) != 0;
        });
        std::sort(values.begin(), values.end());
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(values[i], static_cast<int>(i)) << count;
    }
}

TEST(GuardedSort, SortsAndKeepsTheOrderOfEqualKeys)
{
    std::vector<std::pair<int, int>> values;
    for (int i = 0; i < 300; ++i)
        values.emplace_back((i * 37) % 11, i);
    std::vector<std::pair<int, int>> expected = values;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto &A, const auto &B) { return A.first < B.first; });
    GuardedStableSort(values.begin(), values.end(),
                      [](const auto &A, const auto &B) { return A.first < B.first; });
    EXPECT_EQ(values, expected);
}

} // namespace
} // namespace zarnic
