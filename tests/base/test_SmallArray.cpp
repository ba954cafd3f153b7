/*
 * Checks TSmallArray, which holds up to N elements inside itself and uses the heap beyond that.
 * Seeded random steps run on it and on a std::vector side by side. Separate tests check that the
 * first elements sit in the object's own bytes, the object's size, and element-wise comparison
 * with vectors and other small arrays.
 */
#include "base/SmallArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarnic {
namespace {

// Random steps on a small array and on a std::vector side by side; after every step both hold
// the same elements. Texts longer than the short-string buffer catch elements that were copied
// bytewise instead of moved when the array goes from inside to the heap and back.
template <size_t N>
void followVector(uint32_t ASeed)
{
    // A fixed seed makes every run repeat the same steps, so a failing step number can be
    // reproduced.
    std::mt19937 random(ASeed);
    auto text = [&random](size_t AStep) {
        // Half the texts are step numbers and half are 40 repeated letters.
        return random() % 2 ? std::to_string(AStep)
                            : std::string(40, 'a' + static_cast<char>(AStep % 26));
    };
    TSmallArray<std::string, N> small, spare;
    std::vector<std::string> model, spareModel;
    for (size_t step = 0; step < 2000; ++step) {
        // Values 0 to 2 push, 3 pushes one of the array's own elements, 4 pops, 5 and 6 resize, 7
        // moves away and back, 8 copies and assigns from a vector, 9 swaps, and 10 overwrites an
        // element.
        const uint32_t op = random() % 11;
        if (op < 3) {
            const std::string value = text(step);
            small.push_back(value);
            model.push_back(value);
        } else if (op == 3 && !model.empty()) {
            // An element of the array itself, also while the push moves the array to the heap.
            small.push_back(small[step % small.size()]);
            model.push_back(model[step % model.size()]);
        } else if (op == 4 && !model.empty()) {
            small.pop_back();
            model.pop_back();
        } else if (op == 5) {
            // Counts up to 2N+2 cross the inline limit in both directions. For N = 1 the count is
            // 0 to 4.
            const size_t count = random() % (2 * N + 3);
            const std::string value = text(step);
            small.resize(count, value);
            model.resize(count, value);
        } else if (op == 6) {
            const size_t count = random() % (2 * N + 3);
            small.resize(count);
            model.resize(count);
        } else if (op == 7) {
            TSmallArray<std::string, N> moved(std::move(small));
            EXPECT_TRUE(small.empty());
            small = std::move(moved);
            EXPECT_TRUE(moved.empty());
        } else if (op == 8) {
            const TSmallArray<std::string, N> copy(small);
            // Assigning from the std::vector must give the same elements, because the model
            // already equals the array.
            small = model;
            EXPECT_EQ(copy, small);
        } else if (op == 9) {
            // Each side inside itself or on the heap.
            small.swap(spare);
            model.swap(spareModel);
            ASSERT_EQ(spare, spareModel) << "step " << step;
        } else if (!model.empty()) {
            const size_t at = step % model.size();
            small[at] = text(step);
            // The model copies the array's new text. Calling text again would draw another random
            // number and the two would diverge.
            model[at] = small[at];
        }
        ASSERT_EQ(small, model) << "step " << step;
        ASSERT_EQ(small.size(), model.size());
        ASSERT_EQ(static_cast<size_t>(small.end() - small.begin()), model.size());
    }
    EXPECT_EQ(std::vector<std::string>(small), model);
    // at() checks the index: an index equal to size() throws std::out_of_range.
    EXPECT_THROW(small.at(small.size()), std::out_of_range);
    if (!model.empty()) {
        EXPECT_EQ(small.at(model.size() - 1), model.back());
    }
    small.clear();
    EXPECT_TRUE(small.empty());
    small = {"x", "y"};
    EXPECT_EQ(small, (std::vector<std::string>{"x", "y"}));
}

TEST(SmallArray, FollowsAVectorThroughRandomSteps)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        followVector<1>(seed);
        followVector<2>(seed);
        followVector<5>(seed);
    }
}

TEST(SmallArray, KeepsUpToNElementsInsideItself)
{
    TSmallArray<int64_t, 2> cells;
    cells.resize(2, 7);
    const int64_t *inside = cells.data();
    // With two elements the data pointer lies inside the object's own bytes.
    EXPECT_GE(reinterpret_cast<const char *>(inside), reinterpret_cast<const char *>(&cells));
    EXPECT_LT(reinterpret_cast<const char *>(inside),
              reinterpret_cast<const char *>(&cells) + sizeof(cells));
    cells.push_back(8);
    EXPECT_EQ(cells, (std::vector<int64_t>{7, 7, 8}));
    EXPECT_GE(cells.capacity(), 3u);
    // The object is two int64_t slots plus 8 more bytes. With 8-byte int64_t that is 24 bytes.
    EXPECT_EQ(sizeof(TSmallArray<int64_t, 2>), 2 * sizeof(int64_t) + 8);
}

TEST(SmallArray, ComparesByElements)
{
    const TSmallArray<std::string, 2> ab{"a", "b"};
    EXPECT_EQ(ab, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(ab, (std::vector<std::string>{"a"}));
    // A vector with one more element, even an empty string, compares unequal.
    EXPECT_NE(ab, (std::vector<std::string>{"a", "b", ""}));
    EXPECT_NE(ab, (TSmallArray<std::string, 2>{"a", "c"}));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ab);
}

} // namespace
} // namespace zarnic
