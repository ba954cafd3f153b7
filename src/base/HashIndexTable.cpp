#include "base/HashIndexTable.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace zarnic {

namespace {

constexpr size_t kFewestSlots = 16;

// At most 7 of 8 slots are used: the probes stay short and the table small.
size_t slotsFor(size_t ACount)
{
    return std::bit_ceil(std::max(kFewestSlots, ACount + ACount / 7 + 1));
}

} // namespace

size_t THashIndexTable::home(uint64_t AHash) const
{
    // Fibonacci hashing takes the top bits, so weak low bits of a hash do not crowd the slots.
    return static_cast<size_t>((AHash * 0x9E3779B97F4A7C15ull) >> m_shift);
}

void THashIndexTable::Insert(uint64_t AHash, int32_t AValue)
{
    if ((m_count + 1) * 8 > m_hashes.size() * 7)
        rehash(std::max(kFewestSlots, 2 * m_hashes.size()));
    place(stored(AHash), AValue);
    ++m_count;
}

void THashIndexTable::Clear()
{
    std::vector<uint64_t>().swap(m_hashes);
    std::vector<int32_t>().swap(m_values);
    m_mask = 0;
    m_count = 0;
    m_shift = 64;
}

void THashIndexTable::Reserve(size_t ACount)
{
    if (slotsFor(ACount) > m_hashes.size())
        rehash(slotsFor(ACount));
}

void THashIndexTable::rehash(size_t ASlotCount)
{
    std::vector<uint64_t> hashes(ASlotCount, kEmpty);
    std::vector<int32_t> values(ASlotCount);
    hashes.swap(m_hashes);
    values.swap(m_values);
    m_mask = ASlotCount - 1;
    m_shift = 64 - std::countr_zero(ASlotCount);
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] != kEmpty)
            place(hashes[i], values[i]);
}

void THashIndexTable::place(uint64_t AStoredHash, int32_t AValue)
{
    size_t slot = home(AStoredHash);
    while (m_hashes[slot] != kEmpty)
        slot = (slot + 1) & m_mask;
    m_hashes[slot] = AStoredHash;
    m_values[slot] = AValue;
}

} // namespace zarnic
