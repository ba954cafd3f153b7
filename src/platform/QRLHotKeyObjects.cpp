#include "platform/QRLHotKeyObjects.h"

#include <utility>
#include <vector>

namespace zarnic::QRLHotKeyObjects {

namespace {

constexpr int32_t kModShift = 4;
// Ids look like the global atoms they stand for.
constexpr int32_t kFirstId = 0xC000;
constexpr int32_t kLastId = 0xFFFF;

// Folds a key that needs SHIFT into the modifiers; false for keys that need more than SHIFT.
bool mapCombination(int32_t &modifiers, int32_t &key)
{
    if (key >= 0 && key <= 0xFF)
        return true;
    if (key < 0 || key > 0xFFFF || (key >> 8) != 1)
        return false;
    key &= 0xFF;
    if (modifiers >= 0 && modifiers <= 15)
        modifiers |= kModShift;
    return true;
}

} // namespace

int32_t THotKeyObj::AddHotKey(int32_t Modifiers, int32_t Key)
{
    if (!mapCombination(Modifiers, Key))
        return -1;
    const int32_t index = IndexOfHotKey(Modifiers, Key);
    if (index >= 0)
        return m_table[index].ID;
    const int32_t id = newId();
    if (id < 0 || !registerSystemHotKey(id, Modifiers, Key))
        return -1;
    m_table.push_back({id, Modifiers, Key});
    return id;
}

int32_t THotKeyObj::IndexOfHotKey(int32_t Modifiers, int32_t Key) const
{
    for (size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].Modifiers == Modifiers && m_table[i].Key == Key)
            return static_cast<int32_t>(i);
    return -1;
}

bool THotKeyObj::RemoveHotKey(int32_t Modifiers, int32_t Key)
{
    if (!mapCombination(Modifiers, Key))
        return true;
    const int32_t index = IndexOfHotKey(Modifiers, Key);
    if (index < 0)
        return true;
    const THotKeyRec rec = m_table[index];
    m_table.erase(m_table.begin() + index);
    unregisterSystemHotKey(rec.ID, rec.Modifiers, rec.Key);
    return true;
}

bool THotKeyObj::RemoveAllHotKeys()
{
    const THotKeyRecArr old = std::move(m_table);
    m_table.clear();
    for (const THotKeyRec &rec : old)
        unregisterSystemHotKey(rec.ID, rec.Modifiers, rec.Key);
    return true;
}

void THotKeyObj::setKeyRecorder(uint64_t Window,
                                std::function<bool(int32_t Modifiers, int32_t Key)> Record)
{
    m_recorderWindow = Window;
    m_record = std::move(Record);
}

void THotKeyObj::clearKeyRecorder(uint64_t Window)
{
    if (Window != m_recorderWindow)
        return;
    m_recorderWindow = 0;
    m_record = nullptr;
}

bool THotKeyObj::recordPress(int32_t HotKeyID) const
{
    if (!m_record || !keyboardFocusIn(m_recorderWindow))
        return false;
    // The recorder may replace itself while it runs.
    const auto record = m_record;
    for (const THotKeyRec &rec : m_table)
        if (rec.ID == HotKeyID)
            return record(rec.Modifiers, rec.Key);
    return false;
}

void THotKeyObj::dispatchHotKey(int32_t HotKeyID, uint32_t Time)
{
    if (recordPress(HotKeyID))
        return;
    // The handler may change the table (and show modal windows): count first, then call.
    int32_t matches = 0;
    for (const THotKeyRec &rec : m_table)
        if (rec.ID == HotKeyID)
            ++matches;
    const uint32_t outer = m_pressTime;
    m_pressTime = Time;
    for (int32_t i = 0; i < matches; ++i)
        if (OnHotKey)
            OnHotKey(this, HotKeyID);
    m_pressTime = outer;
}

int32_t THotKeyObj::newId() const
{
    // The lowest free id: ids stay unique among live entries and stay small. One of the first
    // size + 1 ids is always free, so marking those is enough.
    std::vector<bool> used(m_table.size() + 1, false);
    for (const THotKeyRec &rec : m_table) {
        const int64_t offset = static_cast<int64_t>(rec.ID) - kFirstId;
        if (offset >= 0 && offset < static_cast<int64_t>(used.size()))
            used[static_cast<size_t>(offset)] = true;
    }
    for (size_t offset = 0; offset < used.size(); ++offset) {
        const int64_t id = kFirstId + static_cast<int64_t>(offset);
        if (id > kLastId)
            return -1;
        if (!used[offset])
            return static_cast<int32_t>(id);
    }
    return -1;
}

} // namespace zarnic::QRLHotKeyObjects
