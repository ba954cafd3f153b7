#pragma once

#include <array>
#include <cstdint>
#include <string>

// Helpers shared by the X11 services. Xlib types stay out of headers: the display is only
// forward-declared here.
struct _XDisplay;

namespace zarnic::x11 {

// One private connection to the X server. The program never dies of an X error on it: errors
// of our requests are caught where they are made, and a lost connection only marks it dead.
class X11Connection final
{
public:
    X11Connection() = default;
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;
    ~X11Connection();

    // Opens the display (empty name: $DISPLAY) and asks for keyboard-map change events.
    bool open(const std::string &displayName);
    _XDisplay *display() const { return m_alive ? m_display : nullptr; }
    int socket() const;
    // Whether the event (an XEvent) tells of a changed keyboard map.
    bool isKeymapChange(const void *event) const;

    // Runs the requests of fn and waits for their answers; false when the server refused any.
    template <typename Fn>
    bool checked(Fn &&fn)
    {
        beginTrap();
        fn();
        return endTrap();
    }

private:
    void beginTrap();
    bool endTrap();
    static void connectionLost(_XDisplay *, void *self);

    _XDisplay *m_display = nullptr;
    bool m_alive = false;
    int m_xkbEventBase = -1;
};

// The server's keyboard map read into Windows terms: virtual keys, shift states, modifiers.
class X11Keymap final
{
public:
    // Reads the current map; false when it cannot be read (the map is then empty).
    bool load(_XDisplay *display);

    uint8_t keycodeOfKey(int32_t vk) const;              // 0: the layout has no such key
    int32_t keyOfChar(char32_t ch) const;                // as TKeyboardLayout::keyOfChar
    std::string textOfKey(int32_t vk, bool shift) const; // as TKeyboardLayout::textOfKey
    // Whether the server keeps the key with these modifiers for itself (console switching,
    // ending the server): a grab of it would never see a press.
    bool isReserved(uint8_t keycode, uint32_t mask) const;

    uint32_t altMask = 0;
    uint32_t superMask = 0;
    uint32_t numLockMask = 0;
    uint32_t scrollLockMask = 0;
    uint32_t level3Mask = 0;

private:
    static constexpr int kLevels = 4;
    struct Key
    {
        std::array<uint32_t, kLevels> syms{};
        std::array<int32_t, kLevels> shiftState{}; // -1: level not reachable in Windows terms
        int32_t shiftLevel = 0;                    // the level SHIFT alone selects
        uint32_t typeMask = 0;                     // modifiers the key's type looks at
        std::array<uint32_t, 8> levelMask{};       // modifiers selecting each level
        std::array<bool, 8> serverLevel{};         // level runs a server action
        uint8_t vk = 0;
        bool isLsgt = false; // the extra key left of Z, absent on most US keyboards
    };
    std::array<Key, 256> m_keys{};
    std::array<uint8_t, 256> m_keycodeOfKey{};
};

} // namespace zarnic::x11
