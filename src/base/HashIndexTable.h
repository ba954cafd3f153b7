#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarnic {

// Numbers (positions in a list, say) filed under the 64-bit hashes of their keys in one flat
// table with open addressing: 14 to 28 bytes per number where a node-based multimap takes 40 and
// more. Several numbers may share a hash; the table keeps no keys, so the caller compares the key
// behind each number it is given. Hashes 0 and 1 count as one hash.
class THashIndexTable final
{
public:
    void Insert(uint64_t AHash, int32_t AValue);
    // Calls AVisit(value) for the values filed under AHash until it returns true; true when one
    // did.
    template <typename TVisit>
    bool AnyOf(uint64_t AHash, TVisit AVisit) const
    {
        if (m_count == 0)
            return false;
        const uint64_t hash = stored(AHash);
        for (size_t slot = home(hash);; slot = (slot + 1) & m_mask) {
            if (m_hashes[slot] == kEmpty)
                return false;
            if (m_hashes[slot] == hash && AVisit(m_values[slot]))
                return true;
        }
    }
    bool Contains(uint64_t AHash) const
    {
        return AnyOf(AHash, [](int32_t) { return true; });
    }
    // Empties the table and gives its memory back.
    void Clear();
    // Makes room for ACount values, so that filing that many moves nothing.
    void Reserve(size_t ACount);
    size_t Count() const { return m_count; }

private:
    // Hash 0 marks an empty slot.
    static constexpr uint64_t kEmpty = 0;
    static uint64_t stored(uint64_t AHash) { return AHash == kEmpty ? 1 : AHash; }
    size_t home(uint64_t AHash) const;
    void rehash(size_t ASlotCount);
    void place(uint64_t AStoredHash, int32_t AValue);

    // Slot i holds m_hashes[i] and m_values[i]; the probe reads only the hashes.
    std::vector<uint64_t> m_hashes;
    std::vector<int32_t> m_values;
    size_t m_mask = 0;
    size_t m_count = 0;
    int m_shift = 64;
};

} // namespace zarnic
