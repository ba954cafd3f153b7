#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zarnic::QRLHotKeyObjects {

// One system registration, held after the key mapping (SHIFT folded into the modifiers).
struct THotKeyRec
{
    int32_t ID = 0;
    int32_t Modifiers = 0; // ALT 1, CTRL 2, SHIFT 4, WIN 8
    int32_t Key = 0;       // virtual key code 0..255
};
using THotKeyRecArr = std::vector<THotKeyRec>;

// System-wide HotKeys. This class keeps the table, the ids and the key mapping; a subclass
// grabs the keys from the system (X11 in x11/X11HotKeyObj.h) and reports presses through
// dispatchHotKey on the GUI thread. Subclasses must call RemoveAllHotKeys in their destructor.
class THotKeyObj
{
public:
    THotKeyObj() = default;
    THotKeyObj(const THotKeyObj &) = delete;
    THotKeyObj &operator=(const THotKeyObj &) = delete;
    virtual ~THotKeyObj() = default;

    // Registers the combination (a key 0x100..0x1FF carries SHIFT in bits 8..15). Returns the
    // id, the same id again for a combination already registered here, or -1 when the
    // combination cannot be registered: another client holds it, the layout has no key for
    // it, the key needs CTRL or ALT to be typed, or there is no X11 session.
    int32_t AddHotKey(int32_t Modifiers, int32_t Key);
    // Table index of the entry with exactly these (already mapped) values, -1 if none.
    int32_t IndexOfHotKey(int32_t Modifiers, int32_t Key) const;
    // Unregisters the combination when it is in the table; always true.
    bool RemoveHotKey(int32_t Modifiers, int32_t Key);
    // Unregisters every combination and empties the table; always true.
    bool RemoveAllHotKeys();

    const THotKeyRecArr &table() const { return m_table; }
    // False when system HotKeys cannot work at all (no X11 session, e.g. pure Wayland).
    virtual bool isAvailable() const = 0;
    // Server time stamp of the press being reported (0 outside OnHotKey); later code needs it
    // to raise its windows.
    uint32_t pressTime() const { return m_pressTime; }

    // Called for every press of a registered combination, on the GUI thread.
    std::function<void(THotKeyObj *Sender, int32_t HotKeyID)> OnHotKey;

    // While the keyboard focus is in Window (a native window id), a press of a registered
    // combination is offered to Record (table values) first, and does not reach OnHotKey when
    // Record takes it: a window that records key combinations sees the ones held here too.
    // One recorder at a time; clearing names the window, so a later recorder stays.
    void setKeyRecorder(uint64_t Window,
                        std::function<bool(int32_t Modifiers, int32_t Key)> Record);
    void clearKeyRecorder(uint64_t Window);
    // Reports at once the presses the system has sent but that wait to be read. Presses come on
    // a channel of their own, apart from the windows' keys: a window about to act on a key
    // typed after a combination takes this first, so that it sees them in the order typed.
    virtual void takePendingPresses() {}

protected:
    // Whether the keyboard focus is in the window or inside it; false when it cannot be told.
    virtual bool keyboardFocusIn(uint64_t Window) const = 0;
    // Grabs the mapped combination for the id; false when the system refuses it.
    virtual bool registerSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key) = 0;
    virtual void unregisterSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key) = 0;
    // Hands a press of the id to OnHotKey (the part of the hidden window's procedure).
    void dispatchHotKey(int32_t HotKeyID, uint32_t Time);

private:
    int32_t newId() const;

    bool recordPress(int32_t HotKeyID) const;

    THotKeyRecArr m_table;
    uint32_t m_pressTime = 0;
    uint64_t m_recorderWindow = 0;
    std::function<bool(int32_t Modifiers, int32_t Key)> m_record;
};

} // namespace zarnic::QRLHotKeyObjects
