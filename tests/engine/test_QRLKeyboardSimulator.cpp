/*
 * Checks that the keyboard simulator wraps a key in its modifier presses and spaces events by its
 * delays. Sleep is replaced by a recorder so no test really waits, and key events are read back
 * from a recording keyboard as a trace of "downN"/"upN" tokens.
 */
#include "engine/QRLKeyboardSimulator.h"

#include "../platform/RecordingActionServices.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

using namespace zarnic;
using zarnic::QRLKeyboardSimulator::TKeyboardSimulator;

namespace {

using zarnic::testing::PrintTo;

struct PressRow
{
    const char *tag;
    int32_t modifiers;
    const char *trace;
};

class KeyboardSimulator : public ::testing::TestWithParam<PressRow>
{
};

TEST_P(KeyboardSimulator, PressesModifiersAroundTheKeyAndReleasesCtrlFirst)
{
    zarnic::testing::RecordingActionServices rec;
    TKeyboardSimulator simulator(rec.keyboard, 250, 100);
    std::vector<int32_t> sleeps;
    simulator.Sleep = [&](int32_t ms) { sleeps.push_back(ms); };
    simulator.PressKey(GetParam().modifiers, 86);
    EXPECT_EQ(rec.takeTrace(), GetParam().trace);
}

// In these rows mask 4 presses code 17, 2 adds 18 and 1 adds 16. Releases follow the key's release
// in the order the presses were made, so 7 gives 17 18 16 both ways.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyboardSimulator,
    ::testing::Values(PressRow{"ctrl", 4, "down17 down86 up86 up17 "},
                      PressRow{"ctrlAlt", 6, "down17 down18 down86 up86 up17 up18 "},
                      PressRow{"all", 7, "down17 down18 down16 down86 up86 up17 up18 up16 "},
                      PressRow{"none", 0, "down86 up86 "}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(KeyboardSimulatorDelays, SleepBeforeAndAfterEveryEventButNotForZero)
{
    zarnic::testing::RecordingActionServices rec;
    TKeyboardSimulator simulator(rec.keyboard, 250, 0);
    std::vector<int32_t> sleeps;
    simulator.Sleep = [&](int32_t ms) { sleeps.push_back(ms); };
    simulator.KeyDown(65);
    simulator.KeyUp(65);
    // With delays 250 and 0, each of the two events sleeps once for 250 and the zero delay adds no
    // call.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{250, 250}));
}

} // namespace
