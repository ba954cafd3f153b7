#include "base/HashIndexTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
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

} // namespace
} // namespace zarnic
