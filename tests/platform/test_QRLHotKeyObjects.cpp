/*
 * Tests the hot key object through RecordingHotKeyObj, which keeps a trace of every registration
 * and release that reaches the system, read and cleared by takeTrace. The table rows show which
 * key codes are mapped and which refused. The other tests check five things: a combination
 * registers once and keeps one id, a refusal or an unavailable system leaves the table empty, ids
 * stay distinct among live entries, presses reach OnHotKey only for live ids with the press time
 * readable only inside the handler, and removal of unknown combinations and of all entries.
 */
#include "../common/RecordingHotKeyObj.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <vector>

using zarnic::testing::RecordingHotKeyObj;

namespace {

using zarnic::testing::PrintTo;

// One row per case: modifiers and key as passed in, the expected trace, and whether an id is
// given.
struct MappingRow
{
    const char *tag;
    int32_t modifiers;
    int32_t key;
    const char *trace; // what reaches the system
    bool registered;
};

class HotKeyObjMapping : public ::testing::TestWithParam<MappingRow>
{
};

TEST_P(HotKeyObjMapping, MapsKeysThatNeedShiftAndRefusesOthers)
{
    const MappingRow &row = GetParam();
    RecordingHotKeyObj obj;
    const int32_t id = obj.AddHotKey(row.modifiers, row.key);
    EXPECT_EQ(obj.takeTrace(), row.trace);
    EXPECT_EQ(id >= 0, row.registered);
    // Removing goes through the same mapping.
    obj.RemoveHotKey(row.modifiers, row.key);
    // A refused combination leaves nothing to release, so its trace stays empty.
    EXPECT_EQ(obj.takeTrace(), row.registered ? "-" + std::to_string(id) + " " : "");
    EXPECT_TRUE(obj.table().empty());
}

// In "shift_folded_in", modifiers 2 with key 0x1BC reach the system as modifiers 6 and key 188
// (0xBC), so the key's 0x100 bit becomes modifier 4. Keys with 0x200 or 0x600 bits set, -1, and
// values above 16 bits are all refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, HotKeyObjMapping,
    ::testing::Values(MappingRow{"plain", 3, 0x74, "+49152:3:116 ", true},
                      MappingRow{"shift_folded_in", 2, 0x1BC, "+49152:6:188 ", true},
                      MappingRow{"shift_already_set", 6, 0x1BC, "+49152:6:188 ", true},
                      MappingRow{"needs_ctrl", 2, 0x2BC, "", false},
                      MappingRow{"needs_altgr", 1, 0x651, "", false},
                      MappingRow{"no_key_on_layout", 2, -1, "", false},
                      MappingRow{"beyond_16_bits", 2, 0x10041, "", false}),
    [](const auto &info) { return std::string(info.param.tag); });

TEST(HotKeyObj, SameCombinationGivesSameIdAndRegistersOnce)
{
    RecordingHotKeyObj obj;
    const int32_t first = obj.AddHotKey(6, 0xBC);
    // After mapping, 2 with 0x1BC equals 6 with 0xBC, so the same id comes back and the system
    // sees one registration.
    EXPECT_EQ(obj.AddHotKey(2, 0x1BC), first); // the same combination after mapping
    EXPECT_EQ(obj.AddHotKey(6, 0xBC), first);
    EXPECT_EQ(obj.takeTrace(), "+49152:6:188 ");
    EXPECT_EQ(obj.IndexOfHotKey(6, 0xBC), 0);
    // IndexOfHotKey compares raw values, so the unmapped form is not found while the mapped one
    // sits at position 0.
    EXPECT_EQ(obj.IndexOfHotKey(2, 0x1BC), -1); // looked up without mapping
}

TEST(HotKeyObj, RefusedCombinationLeavesTableUnchanged)
{
    RecordingHotKeyObj obj;
    // The recording side declines this combination, as a system refusal would.
    obj.refused.insert({3, 0x74});
    EXPECT_EQ(obj.AddHotKey(3, 0x74), -1);
    EXPECT_TRUE(obj.table().empty());
    // With the system unavailable, every addition fails.
    obj.available = false;
    EXPECT_EQ(obj.AddHotKey(1, 0x41), -1);
}

TEST(HotKeyObj, IdsStayUniqueAmongLiveEntries)
{
    RecordingHotKeyObj obj;
    const int32_t a = obj.AddHotKey(1, 0x41);
    const int32_t b = obj.AddHotKey(1, 0x42);
    // Removing a frees its entry; the ids given after that must not repeat b's.
    obj.RemoveHotKey(1, 0x41);
    const int32_t c = obj.AddHotKey(1, 0x43);
    const int32_t d = obj.AddHotKey(1, 0x44);
    EXPECT_NE(b, c);
    EXPECT_NE(b, d);
    EXPECT_NE(c, d);
    EXPECT_NE(a, b);
}

TEST(HotKeyObj, PressReachesHandlerOnlyForLiveIds)
{
    RecordingHotKeyObj obj;
    std::vector<int32_t> pressed;
    uint32_t time = 0;
    obj.OnHotKey = [&](zarnic::QRLHotKeyObjects::THotKeyObj *sender, int32_t id) {
        EXPECT_EQ(sender, &obj);
        pressed.push_back(id);
        time = sender->pressTime();
    };
    const int32_t id = obj.AddHotKey(3, 0x74);
    obj.press(id, 777);
    EXPECT_EQ(time, 777u);
    EXPECT_EQ(obj.pressTime(), 0u) << "the press time is known only inside the handler";
    // No entry has id + 1, so the handler is not called and no press time is set.
    obj.press(id + 1, 888);
    EXPECT_EQ(pressed, std::vector<int32_t>{id});
    EXPECT_EQ(obj.pressTime(), 0u);
}

TEST(HotKeyObj, RemovingUnknownCombinationChangesNothing)
{
    RecordingHotKeyObj obj;
    obj.AddHotKey(3, 0x74);
    obj.takeTrace();
    // Removing an unknown or unmappable combination still reports success and sends nothing.
    EXPECT_TRUE(obj.RemoveHotKey(3, 0x75));
    EXPECT_TRUE(obj.RemoveHotKey(2, 0x2BC));
    EXPECT_EQ(obj.takeTrace(), "");
    EXPECT_EQ(obj.table().size(), 1u);
}

TEST(HotKeyObj, RemoveAllReleasesEveryEntry)
{
    RecordingHotKeyObj obj;
    const int32_t a = obj.AddHotKey(3, 0x74);
    const int32_t b = obj.AddHotKey(8, 0x45);
    obj.takeTrace();
    EXPECT_TRUE(obj.RemoveAllHotKeys());
    // Entries are released in the order they were added.
    EXPECT_EQ(obj.takeTrace(), "-" + std::to_string(a) + " -" + std::to_string(b) + " ");
    EXPECT_TRUE(obj.table().empty());
}

} // namespace
