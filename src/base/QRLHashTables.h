#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// 32-bit MurmurHash2 of the bytes of S with the library's fixed seed 0x9747B28C.
uint32_t MurmurHash2(std::string_view S);

// String-to-integer map whose bucket count is fixed at creation (at least 1). A key lives only
// in bucket MurmurHash2(key) mod BucketCount; keys compare byte for byte.
class TStrIntHashTable final
{
public:
    struct TEntry
    {
        std::string Key;
        int32_t Value = 0;
    };
    using TBucket = std::vector<TEntry>;

    explicit TStrIntHashTable(uint32_t BucketCount);

    void SetValue(std::string_view Key, int32_t Value);
    int32_t GetValueDef(std::string_view Key, int32_t Default) const;
    // Leaves Value untouched when the key is absent.
    bool TryGetValue(std::string_view Key, int32_t &Value) const;
    bool ContainsKey(std::string_view Key) const;
    void Clear();

    int32_t GetCount() const;
    bool GetContainsItems() const;
    int32_t Count() const { return GetCount(); }
    bool ContainsItems() const { return GetContainsItems(); }

    uint32_t BucketCount() const { return m_bucketCount; }
    const std::vector<TBucket> &Buckets() const { return m_buckets; }

private:
    const TEntry *find(std::string_view Key) const;
    uint32_t bucketOf(std::string_view Key) const;

    uint32_t m_bucketCount;
    std::vector<TBucket> m_buckets;
};

// Set-membership filter over FilterSize bits with the one hash MurmurHash2: no false negatives
// since the last Clear, false positives when another key set the same bit.
class TBloomFilter final
{
public:
    explicit TBloomFilter(uint32_t BitCount);

    void Add(std::string_view Key);
    bool MayContain(std::string_view Key) const;
    void Clear();

    uint32_t FilterSize() const { return m_filterSize; }
    int32_t ByteCount() const { return m_byteCount; }
    int32_t CountItemsAdded() const { return m_countItemsAdded; }
    const std::vector<uint8_t> &Bits() const { return m_bits; }

private:
    uint32_t m_filterSize;
    int32_t m_byteCount;
    std::vector<uint8_t> m_bits;
    int32_t m_countItemsAdded = 0;
};

} // namespace zarnic
