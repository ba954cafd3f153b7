#include "base/HashIndexTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace zarnic {
namespace {

std::vector<int32_t> filedUnder(const THashIndexTable &ATable, uint64_t AHash)
{
    std::vector<int32_t> values;
    ATable.AnyOf(AHash, [&values](int32_t AValue) {
        values.push_back(AValue);
        return false;
    });
    std::sort(values.begin(), values.end());
    return values;
}

// Random filings side by side with a map of hash to values. The hashes come from a small pool,
// so that many values share a hash, and include hashes that differ only in their lowest or
// highest bits, so that home slots collide and probes run over the table's end.
TEST(HashIndexTable, FilesLikeAMultimap)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 random(seed);
        std::vector<uint64_t> pool = {0, 1, 2, 3, 1ull << 63, 3ull << 62, ~0ull, ~1ull};
        for (int i = 0; i < 60; ++i)
            pool.push_back(random());
        THashIndexTable table;
        std::map<uint64_t, std::vector<int32_t>> model;
        for (int32_t value = 0; value < 3000; ++value) {
            const uint64_t hash = pool[random() % pool.size()];
            table.Insert(hash, value);
            // Hashes 0 and 1 are one hash to the table.
            model[hash == 0 ? 1 : hash].push_back(value);
            if (value % 97 != 0 && value != 2999)
                continue;
            ASSERT_EQ(table.Count(), static_cast<size_t>(value) + 1);
            for (uint64_t probe : pool) {
                const std::vector<int32_t> &expected = model[probe == 0 ? 1 : probe];
                ASSERT_EQ(filedUnder(table, probe), expected) << "seed " << seed << " hash " << probe;
                EXPECT_EQ(table.Contains(probe), !expected.empty());
            }
            EXPECT_FALSE(table.Contains(12345)) << "a hash never filed";
        }
    }
}

TEST(HashIndexTable, TheVisitEndsAtTheFirstMatchAndClearForgetsAll)
{
    THashIndexTable table;
    table.Reserve(100);
    for (int32_t value = 0; value < 10; ++value)
        table.Insert(42, value);
    int visits = 0;
    EXPECT_TRUE(table.AnyOf(42, [&visits](int32_t) { return ++visits == 3; }));
    EXPECT_EQ(visits, 3);
    EXPECT_FALSE(table.AnyOf(43, [](int32_t) { return true; }));
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_FALSE(table.Contains(42));
    table.Insert(42, 7);
    EXPECT_EQ(filedUnder(table, 42), std::vector<int32_t>{7});
}

// A lookup walks from the home slot of its hash to the next empty slot: at every fill, up to the
// last one before the table grows, a hash it does not hold must still meet one. The lookups run
// on a worker, so that one that never ends fails the test instead of hanging it.
TEST(HashIndexTable, LookupsOfMissingHashesEndAtEveryFill)
{
    // Shared, since a worker stuck in a lookup outlives the test.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread([finished] {
        std::mt19937_64 random(7);
        for (size_t reserved : {size_t(0), size_t(14), size_t(100)}) {
            THashIndexTable table;
            table.Reserve(reserved);
            for (int32_t value = 0; value < 2000; ++value) {
                // Even hashes are filed, odd ones asked for.
                table.Insert(random() & ~1ull, value);
                for (int probe = 0; probe < 64; ++probe)
                    if (table.Contains(random() | 1ull))
                        ADD_FAILURE() << "a hash never filed";
            }
        }
        finished->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "a lookup did not end";
}

} // namespace
} // namespace zarnic
