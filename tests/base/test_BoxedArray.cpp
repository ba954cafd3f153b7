/*
 * Checks TBoxedArray against std::vector with a randomized run of pushes, resizes, assigns, moves,
 * copies, clears and element writes. After each step the array is compared with a vector that did
 * the same, and a copy made before the step is checked as well.
 */
#include "base/BoxedArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zarnic {
namespace {

// The boxed array must be one pointer wide, so its elements have to be stored behind that pointer.
static_assert(sizeof(TBoxedArray<std::string>) == sizeof(void *));

// Random steps on a boxed array and on a std::vector side by side; after every step both hold
// the same elements, and a copy taken before a step keeps what it had.
TEST(BoxedArray, FollowsAVectorThroughRandomSteps)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TBoxedArray<std::string> boxed;
        std::vector<std::string> model;
        for (size_t step = 0; step < 1000; ++step) {
            const std::string value = std::to_string(step) + std::string(step % 40, 'x');
            const TBoxedArray<std::string> before(boxed);
            const std::vector<std::string> modelBefore = model;
            // Cases 0 and 1 both push, so pushes come up twice as often as any other step and the
            // array tends to grow.
            switch (random() % 8) {
            case 0:
            case 1:
                boxed.push_back(value);
                model.push_back(value);
                break;
            case 2: {
                const size_t count = random() % 6;
                boxed.resize(count);
                model.resize(count);
                break;
            }
            case 3: {
                const size_t count = random() % 6;
                boxed.assign(count, value);
                model.assign(count, value);
                break;
            }
            case 4: {
                // After the move the source must read as empty; moving back restores it, so the
                // model needs no change.
                TBoxedArray<std::string> moved(std::move(boxed));
                EXPECT_TRUE(boxed.empty());
                boxed = std::move(moved);
                break;
            }
            case 5:
                // Assigning from the model leaves the contents unchanged, since the two already
                // match.
                boxed = model;
                break;
            case 6:
                if (random() % 4 == 0) {
                    boxed.clear();
                    model.clear();
                }
                break;
            default:
                if (!model.empty()) {
                    boxed[step % model.size()] = value;
                    model[step % model.size()] = value;
                }
            }
            ASSERT_EQ(boxed, model) << "seed " << seed << " step " << step;
            ASSERT_EQ(boxed.size(), model.size());
            // before was copied from boxed ahead of the step and must still equal modelBefore,
            // whatever the step did to boxed.
            ASSERT_EQ(before, modelBefore) << "a copy follows the array it was taken from";
        }
        EXPECT_EQ(std::vector<std::string>(boxed), model);
    }
    TBoxedArray<int64_t> numbers{1, 2};
    numbers = {};
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(numbers.begin(), numbers.end());
}

} // namespace
} // namespace zarnic
