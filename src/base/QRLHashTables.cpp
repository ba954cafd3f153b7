/*
 * Hashes strings with MurmurHash2 and uses that hash for two containers: a string-to-int map whose
 * fixed bucket array is indexed by the hash modulo the bucket count, and a one-hash Bloom filter
 * that sets one bit per key. Neither container rehashes or resizes after construction, so the
 * bucket or bit a key maps to stays the same for the object's life.
 */
#include "base/QRLHashTables.h"

#include <algorithm>
#include <cmath>

namespace zarnic {

namespace {

constexpr uint32_t kMurmurSeed = 0x9747B28C;
constexpr uint32_t kMurmurM = 0x5BD1E995;

} // namespace

uint32_t MurmurHash2(std::string_view S)
{
    const auto *data = reinterpret_cast<const unsigned char *>(S.data());
    size_t len = S.size();
    // Only the low 32 bits of the length take part, as in the 32-bit original.
    uint32_t h = kMurmurSeed ^ static_cast<uint32_t>(len);
    while (len >= 4) {
        // Each four-byte block is assembled low byte first, so the hash does not depend on the
        // machine's byte order.
        uint32_t k = uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) |
                     (uint32_t(data[3]) << 24);
        k *= kMurmurM;
        k ^= k >> 24;
        k *= kMurmurM;
        h *= kMurmurM;
        h ^= k;
        data += 4;
        len -= 4;
    }
    // The one to three leftover bytes are folded in from the highest down; a length that is a
    // multiple of four skips this step.
    switch (len) {
    case 3:
        h ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint32_t(data[0]);
        h *= kMurmurM;
        break;
    default:
        break;
    }
    h ^= h >> 13;
    h *= kMurmurM;
    h ^= h >> 15;
    return h;
}

// ---- TStrIntHashTable ----

TStrIntHashTable::TStrIntHashTable(uint32_t BucketCount)
    : m_bucketCount(BucketCount == 0 ? 1 : BucketCount), m_buckets(m_bucketCount)
{
}

uint32_t TStrIntHashTable::bucketOf(std::string_view Key) const
{
    // The constructor raises a zero bucket count to 1, so this modulo never divides by zero.
    return MurmurHash2(Key) % m_bucketCount;
}

const TStrIntHashTable::TEntry *TStrIntHashTable::find(std::string_view Key) const
{
    for (const TEntry &e : m_buckets[bucketOf(Key)])
        if (e.Key == Key)
            return &e;
    return nullptr;
}

void TStrIntHashTable::SetValue(std::string_view Key, int32_t Value)
{
    TBucket &bucket = m_buckets[bucketOf(Key)];
    // Overwrites an existing key instead of appending, which keeps each key at most once in its
    // bucket; find relies on that single copy.
    for (TEntry &e : bucket) {
        if (e.Key == Key) {
            e.Value = Value;
            return;
        }
    }
    bucket.push_back(TEntry{std::string(Key), Value});
}

int32_t TStrIntHashTable::GetValueDef(std::string_view Key, int32_t Default) const
{
    const TEntry *e = find(Key);
    return e ? e->Value : Default;
}

bool TStrIntHashTable::TryGetValue(std::string_view Key, int32_t &Value) const
{
    const TEntry *e = find(Key);
    if (!e)
        return false;
    Value = e->Value;
    return true;
}

bool TStrIntHashTable::ContainsKey(std::string_view Key) const
{
    return find(Key) != nullptr;
}

void TStrIntHashTable::Clear()
{
    // Empties the buckets but keeps their number, so keys map to the same buckets afterwards.
    for (TBucket &b : m_buckets)
        b.clear();
}

int32_t TStrIntHashTable::GetCount() const
{
    size_t n = 0;
    for (const TBucket &b : m_buckets)
        n += b.size();
    return static_cast<int32_t>(n);
}

bool TStrIntHashTable::GetContainsItems() const
{
    for (const TBucket &b : m_buckets)
        if (!b.empty())
            return true;
    return false;
}

// ---- TBloomFilter ----

TBloomFilter::TBloomFilter(uint32_t BitCount)
    : m_filterSize(BitCount == 0 ? 1 : BitCount),
      m_byteCount(static_cast<int32_t>(std::ceil(static_cast<double>(m_filterSize) * 0.125))),
      m_bits(static_cast<size_t>(m_byteCount))
{
    Clear();
}

void TBloomFilter::Add(std::string_view Key)
{
    // One bit per key: with FilterSize 100, a key hashing to 213 sets bit 13, which is byte 1, bit
    // 5; the byte count there is ceil(100/8) = 13.
    const uint32_t b = MurmurHash2(Key) % m_filterSize;
    m_bits[b / 8] |= static_cast<uint8_t>(1u << (b % 8));
    // Counts every call, so adding the same key twice counts it twice.
    ++m_countItemsAdded;
}

bool TBloomFilter::MayContain(std::string_view Key) const
{
    const uint32_t b = MurmurHash2(Key) % m_filterSize;
    return (m_bits[b / 8] & (1u << (b % 8))) != 0;
}

void TBloomFilter::Clear()
{
    std::fill(m_bits.begin(), m_bits.end(), uint8_t{0});
    m_countItemsAdded = 0;
}

} // namespace zarnic
