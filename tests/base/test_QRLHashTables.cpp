/*
 * Tests the string hash, the string-to-int hash table and the bloom filter. Fixed hash outputs are
 * checked for short inputs. Bucket placement and order are observed through Buckets(). The bloom
 * filter's bit layout is checked against the hash directly.
 */
#include "base/QRLHashTables.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct MurmurRow
{
    const char *Tag;
    std::string Text;
    uint32_t Expected;
};

class MurmurTable : public ::testing::TestWithParam<MurmurRow>
{
};

TEST_P(MurmurTable, HashesBytesWithFixedSeed)
{
    EXPECT_EQ(MurmurHash2(GetParam().Text), GetParam().Expected);
}

// Fixed outputs: any change to the seed or the mixing steps shows up here.
INSTANTIATE_TEST_SUITE_P(HashTables, MurmurTable,
                         ::testing::Values(MurmurRow{"empty", "", 0x106E08D9},
                                           MurmurRow{"tail_of_three", "abc", 0x1C94221B},
                                           MurmurRow{"one_block", "abcd", 0xB11AB5F4}),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(HashTables, TailLengthsAndHighBytesChangeTheHash)
{
    // Each tail length takes its own branch; bytes above 0x7F must be read unsigned.
    EXPECT_NE(MurmurHash2("a"), MurmurHash2("ab"));
    EXPECT_NE(MurmurHash2("abcde"), MurmurHash2("abcd"));
    EXPECT_NE(MurmurHash2("\xFF"), MurmurHash2("\x7F"));
    // The explicit length of 3 makes the embedded NUL and the trailing "b" part of the hashed
    // bytes.
    EXPECT_EQ(MurmurHash2(std::string("a\0b", 3)), MurmurHash2(std::string("a\0b", 3)));
    EXPECT_NE(MurmurHash2(std::string("a\0b", 3)), MurmurHash2("a"));
}

TEST(StrIntHashTable, SetReplacesAndKeysAreCaseSensitive)
{
    TStrIntHashTable t(117);
    t.SetValue("TXT", 1);
    // A second SetValue replaces the value, so Count stays at 1.
    t.SetValue("TXT", 5);
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.GetValueDef("TXT", 0), 5);
    EXPECT_EQ(t.GetValueDef("txt", -1), -1);
    EXPECT_TRUE(t.ContainsKey("TXT"));
    EXPECT_FALSE(t.ContainsKey("txt"));
    EXPECT_EQ(t.BucketCount(), 117u);
    // A key's bucket is its hash modulo the bucket count.
    const auto &bucket = t.Buckets()[MurmurHash2("TXT") % 117];
    ASSERT_EQ(bucket.size(), 1u);
    EXPECT_EQ(bucket[0].Key, "TXT");
}

TEST(StrIntHashTable, TryGetValueLeavesVariableOnMiss)
{
    TStrIntHashTable t(117);
    t.SetValue("a", 3);
    int32_t v = 42;
    // On a miss, TryGetValue leaves v unchanged.
    EXPECT_FALSE(t.TryGetValue("b", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(t.TryGetValue("a", v));
    EXPECT_EQ(v, 3);
}

TEST(StrIntHashTable, ClearKeepsBucketsAndAcceptsNewKeys)
{
    TStrIntHashTable t(263);
    for (int i = 0; i < 1000; ++i)
        t.SetValue("key" + std::to_string(i), i);
    EXPECT_EQ(t.Count(), 1000);
    EXPECT_EQ(t.GetValueDef("key777", -1), 777);
    // Clear removes every item but keeps all 263 buckets.
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_FALSE(t.ContainsItems());
    EXPECT_EQ(t.BucketCount(), 263u);
    EXPECT_EQ(t.Buckets().size(), 263u);
    t.SetValue("x", 9);
    EXPECT_TRUE(t.ContainsItems());
    EXPECT_EQ(t.GetValueDef("x", 0), 9);
}

TEST(StrIntHashTable, OneBucketKeepsOrderOfAdding)
{
    // With one bucket, entries stay in the order they were added, and a replaced key keeps its
    // place.
    TStrIntHashTable t(1);
    t.SetValue("c", 1);
    t.SetValue("a", 2);
    t.SetValue("b", 3);
    t.SetValue("a", 4);
    ASSERT_EQ(t.Buckets().size(), 1u);
    const auto &b = t.Buckets()[0];
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].Key, "c");
    EXPECT_EQ(b[1].Key, "a");
    EXPECT_EQ(b[1].Value, 4);
    EXPECT_EQ(b[2].Key, "b");
}

TEST(BloomFilter, SizesAndCounts)
{
    TBloomFilter f(4027);
    EXPECT_EQ(f.FilterSize(), 4027u);
    // The byte count rounds up: 4027 bits need 503.375 bytes, so 504. One bit needs 1 byte.
    EXPECT_EQ(f.ByteCount(), 504);
    EXPECT_EQ(TBloomFilter(8).ByteCount(), 1);
    EXPECT_EQ(TBloomFilter(9).ByteCount(), 2);
    EXPECT_EQ(TBloomFilter(1).ByteCount(), 1);

    f.Add("alpha");
    // Adding the same key twice still counts two items.
    f.Add("alpha");
    EXPECT_EQ(f.CountItemsAdded(), 2);
    EXPECT_TRUE(f.MayContain("alpha"));
    const uint32_t bit = MurmurHash2("alpha") % 4027;
    // One hash per key: bit = hash % size is stored in byte bit/8, at bit bit%8 counted from the
    // lowest bit.
    EXPECT_EQ(f.Bits()[bit / 8], 1u << (bit % 8));

    f.Clear();
    EXPECT_EQ(f.CountItemsAdded(), 0);
    EXPECT_FALSE(f.MayContain("alpha"));
}

TEST(BloomFilter, NoFalseNegatives)
{
    TBloomFilter f(1000);
    for (int i = 0; i < 500; ++i)
        f.Add("file" + std::to_string(i) + ".txt");
    for (int i = 0; i < 500; ++i)
        EXPECT_TRUE(f.MayContain("file" + std::to_string(i) + ".txt")) << i;
}

TEST(BloomFilter, EightBitFilterUsesOneByte)
{
    for (const char *key : {"a", "b", "abc", "hello", ""}) {
        // An 8-bit filter has a single byte with exactly one bit set per key, including the empty
        // key.
        TBloomFilter f(8);
        f.Add(key);
        const uint32_t b = MurmurHash2(key) % 8;
        ASSERT_EQ(f.Bits().size(), 1u);
        EXPECT_EQ(f.Bits()[0], 1u << b) << key;
    }
}

} // namespace
} // namespace zarnic
