/*
 * Test doubles for the keyboard side of the hot-key code. The hot-key object only appends its
 * system calls to a text trace. A test sets `available`, `refused` and `focusWindow`, runs the
 * code under test, then compares takeTrace() and fakes presses with press(). The layout answers
 * from fixed tables, with bit 8 of a key number standing for Shift.
 */
#pragma once

#include "platform/KeyboardLayout.h"
#include "platform/QRLHotKeyObjects.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace zarnic::testing {

// Stand-in for the system HotKeys: records grabs as "+id:mods:key" and releases as "-id",
// refuses the combinations in `refused`, and can fake a press.
class RecordingHotKeyObj final : public QRLHotKeyObjects::THotKeyObj
{
public:
    // Releases run here, while the object is still a RecordingHotKeyObj, so they reach
    // unregisterSystemHotKey below and land in trace; from the base destructor they would not.
    ~RecordingHotKeyObj() override { RemoveAllHotKeys(); }

    bool isAvailable() const override { return available; }
    void press(int32_t id, uint32_t time = 0) { dispatchHotKey(id, time); }
    // Returns the trace and empties it, so each check sees only the calls made since the last one.
    std::string takeTrace() { return std::exchange(trace, {}); }

    bool available = true;
    std::set<std::pair<int32_t, int32_t>> refused; // mapped (modifiers, key)
    std::string trace;
    uint64_t focusWindow = 0; // the window the keyboard focus is in

protected:
    bool registerSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key) override
    {
        // A refusal is traced as "!mods:key " with no id; with available false, every grab is
        // refused.
        if (!available || refused.count({Modifiers, Key})) {
            trace += "!" + std::to_string(Modifiers) + ":" + std::to_string(Key) + " ";
            return false;
        }
        // For example, ID 3 with Modifiers 2 and Key 65 appends "+3:2:65 ".
        trace += "+" + std::to_string(ID) + ":" + std::to_string(Modifiers) + ":" +
                 std::to_string(Key) + " ";
        return true;
    }
    void unregisterSystemHotKey(int32_t ID, int32_t, int32_t) override
    {
        trace += "-" + std::to_string(ID) + " ";
    }
    bool keyboardFocusIn(uint64_t Window) const override
    {
        // Window 0 never has focus, so while focusWindow stays at 0 no window does.
        return Window != 0 && Window == focusWindow;
    }
};

// A fixed layout: a US keyboard's punctuation as Windows numbers it, or a German one.
class FixedKeyboardLayout final : public TKeyboardLayout
{
public:
    explicit FixedKeyboardLayout(bool german = false) : m_german(german) {}

    int32_t keyOfChar(char32_t ch) const override
    {
        // Searches the keys in order and both columns; the column becomes bit 8. On the US table
        // ':' gives 0xBA | 0x100 = 0x1BA, and '@', shifted digit 2, gives 0x132.
        for (const auto &[key, texts] : table())
            for (int shift = 0; shift < 2; ++shift)
                if (texts[shift] == ch)
                    return key | (shift << 8);
        if (ch == U'@' && m_german)
            return 0x651; // AltGr+Q: CTRL + ALT in Windows terms
        return -1;
    }
    std::string textOfKey(int32_t vk, bool shift) const override
    {
        // Only the low byte names the key; the shift argument, not bit 8, picks the column.
        const auto it = table().find(vk & 0xFF);
        if (it == table().end())
            return {};
        const char32_t ch = it->second[shift ? 1 : 0];
        // ASCII comes back as one byte and 0xFC as its two UTF-8 bytes; any other non-ASCII entry,
        // such as the German shifted 0xBA, comes back as "?".
        return ch < 0x80 ? std::string(1, char(ch)) : std::string(ch == 0xFC ? "\xC3\xBC" : "?");
    }

private:
    using Table = std::map<int32_t, std::array<char32_t, 2>>;
    // Adds keys 0x30 to 0x39, with digit i unshifted and shifted[i] shifted, so shifted must hold
    // ten characters.
    static Table withDigits(Table table, std::u32string_view shifted)
    {
        for (int i = 0; i < 10; ++i)
            table[0x30 + i] = {char32_t(U'0' + i), shifted[i]};
        return table;
    }
    const Table &table() const
    {
        // Each table is built once and shared by every instance; m_german only chooses between
        // them.
        static const Table us = withDigits({{0xBA, {U';', U':'}},
                                            {0xBB, {U'=', U'+'}},
                                            {0xBC, {U',', U'<'}},
                                            {0xBD, {U'-', U'_'}},
                                            {0xBE, {U'.', U'>'}},
                                            {0xBF, {U'/', U'?'}},
                                            {0xDC, {U'\\', U'|'}},
                                            {0xDE, {U'\'', U'"'}}},
                                           U")!@#$%^&*(");
        static const Table de = withDigits({{0xBA, {0xFC, 0xDC}},
                                            {0xBB, {U'+', U'*'}},
                                            {0xBC, {U',', U';'}},
                                            {0xBD, {U'-', U'_'}},
                                            {0xBE, {U'.', U':'}},
                                            {0xBF, {U'#', U'\''}},
                                            {0xE2, {U'<', U'>'}}},
                                           U"=!\"\u00A7$%&/()");
        return m_german ? de : us;
    }
    bool m_german;
};

} // namespace zarnic::testing
