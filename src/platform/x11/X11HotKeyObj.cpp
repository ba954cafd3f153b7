#include "platform/x11/X11HotKeyObj.h"

#include "platform/x11/X11Support.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib.h>

namespace zarnic::QRLHotKeyObjects {

namespace {

constexpr int32_t kModAlt = 1;
constexpr int32_t kModControl = 2;
constexpr int32_t kModShift = 4;
constexpr int32_t kModWin = 8;

// One registration as grabbed now; keycode 0 while the layout has no key for it.
struct Grab
{
    int32_t modifiers = 0;
    int32_t key = 0;
    unsigned keycode = 0;
    unsigned mask = 0;
};

} // namespace

struct TX11HotKeyObj::Impl
{
    TX11HotKeyObj *owner = nullptr;
    std::string displayName;
    bool openTried = false;
    x11::X11Connection connection;
    x11::X11Keymap keymap;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int32_t, Grab> grabs;

    // The display is opened for the first HotKey: a run that registers none (a batch run)
    // needs no connection, and a display that does not answer would hold it up.
    void open()
    {
        if (openTried)
            return;
        openTried = true;
        if (!connection.open(displayName))
            return;
        keymap.load(connection.display());
        notifier = std::make_unique<QSocketNotifier>(connection.socket(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this] { readEvents(); });
    }

    unsigned lockMasks() const { return LockMask | keymap.numLockMask | keymap.scrollLockMask; }

    // Every combination of the lock keys that are not part of the combination itself.
    static std::vector<unsigned> lockVariants(unsigned mask, const x11::X11Keymap &keymap)
    {
        std::vector<unsigned> locks;
        for (unsigned bit : {unsigned(LockMask), keymap.numLockMask, keymap.scrollLockMask})
            if (bit && !(mask & bit) && std::find(locks.begin(), locks.end(), bit) == locks.end())
                locks.push_back(bit);
        std::vector<unsigned> variants;
        for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
            unsigned extra = 0;
            for (size_t i = 0; i < locks.size(); ++i)
                if (subset & (1u << i))
                    extra |= locks[i];
            variants.push_back(mask | extra);
        }
        return variants;
    }

    static bool maskOf(int32_t modifiers, unsigned &mask, const x11::X11Keymap &keymap)
    {
        if (modifiers & ~(kModAlt | kModControl | kModShift | kModWin))
            return false;
        mask = 0;
        if (modifiers & kModAlt)
            mask |= keymap.altMask;
        if (modifiers & kModControl)
            mask |= ControlMask;
        if (modifiers & kModShift)
            mask |= ShiftMask;
        if (modifiers & kModWin)
            mask |= keymap.superMask;
        return true;
    }

    // Releases a grab made under the given keyboard map.
    void ungrab(const Grab &grab, const x11::X11Keymap &madeUnder)
    {
        Display *display = connection.display();
        if (!display || !grab.keycode)
            return;
        const Window root = DefaultRootWindow(display);
        connection.checked([&] {
            for (unsigned variant : lockVariants(grab.mask, madeUnder))
                XUngrabKey(display, grab.keycode, variant, root);
        });
        scheduleRead();
    }

    // Grabs the combination in every lock state; on any refusal nothing stays grabbed.
    bool grab(Grab &grab)
    {
        grab.keycode = 0;
        Display *display = connection.display();
        if (!display || !maskOf(grab.modifiers, grab.mask, keymap))
            return false;
        const unsigned keycode = keymap.keycodeOfKey(grab.key);
        if (keycode == 0 || keymap.isReserved(keycode, grab.mask))
            return false; // never AnyKey
        const Window root = DefaultRootWindow(display);
        const bool ok = connection.checked([&] {
            for (unsigned variant : lockVariants(grab.mask, keymap))
                XGrabKey(display, keycode, variant, root, False, GrabModeAsync, GrabModeAsync);
        });
        grab.keycode = keycode;
        if (!ok) {
            ungrab(grab, keymap);
            grab.keycode = 0;
        }
        scheduleRead();
        return ok;
    }

    // After a keymap change: grabs whose key and modifiers are unchanged stay as they are, so
    // that a press is not lost while the map is read again (the server also reports a new
    // keyboard whenever another input device types).
    void regrabAll()
    {
        const x11::X11Keymap old = keymap;
        keymap.load(connection.display());
        const bool sameLocks =
            old.numLockMask == keymap.numLockMask && old.scrollLockMask == keymap.scrollLockMask;
        for (auto &[id, g] : grabs) {
            unsigned mask = 0;
            const bool known = maskOf(g.modifiers, mask, keymap);
            const unsigned keycode = keymap.keycodeOfKey(g.key);
            if (known && sameLocks && g.keycode != 0 && g.keycode == keycode && g.mask == mask &&
                !keymap.isReserved(keycode, mask))
                continue;
            ungrab(g, old);
            grab(g); // a key the new layout lacks or another client holds stays silent
        }
    }

    // The focus window or one of its ancestors is the given window. A window that vanishes on
    // the way is an error the trap takes.
    bool focusInside(Window window)
    {
        Display *display = connection.display();
        if (!display || window == 0)
            return false;
        bool inside = false;
        connection.checked([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            const Window root = DefaultRootWindow(display);
            // PointerRoot (1) and None name no window of ours.
            while (focus > PointerRoot && focus != root && !inside) {
                inside = focus == window;
                Window rootReturn = 0, parent = 0;
                Window *children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(display, focus, &rootReturn, &parent, &children, &count))
                    break;
                if (children)
                    XFree(children);
                focus = parent;
            }
        });
        scheduleRead();
        return inside;
    }

    // Xlib may have queued events while waiting for a reply; the socket notifier would not
    // see those, so read them on the next turn of the event loop.
    void scheduleRead()
    {
        if (notifier)
            QTimer::singleShot(0, notifier.get(), [this] { readEvents(); });
    }

    void readEvents()
    {
        Display *display = connection.display();
        if (!display) {
            if (notifier)
                notifier->setEnabled(false);
            return;
        }
        // The map is read again through round trips, which can take presses off the socket
        // into Xlib's queue, where the socket notifier never sees them: read on after it.
        for (bool keymapChanged = true; keymapChanged && connection.display();) {
            keymapChanged = false;
            readPending(display, keymapChanged);
            if (keymapChanged)
                regrabAll();
        }
    }

    void readPending(Display *display, bool &keymapChanged)
    {
        while (connection.display() && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) {
                const unsigned state = event.xkey.state & 0xFF & ~lockMasks();
                for (const auto &[id, grab] : grabs)
                    if (grab.keycode && grab.keycode == event.xkey.keycode && grab.mask == state) {
                        owner->dispatchHotKey(id, static_cast<uint32_t>(event.xkey.time));
                        break;
                    }
                if (!connection.display())
                    break;
            } else if (connection.isKeymapChange(&event)) {
                if (event.type == MappingNotify)
                    XRefreshKeyboardMapping(&event.xmapping);
                keymapChanged = true;
            }
        }
    }
};

TX11HotKeyObj::TX11HotKeyObj(const std::string &DisplayName) : m_impl(std::make_unique<Impl>())
{
    m_impl->owner = this;
    m_impl->displayName = DisplayName;
}

TX11HotKeyObj::~TX11HotKeyObj()
{
    RemoveAllHotKeys();
}

bool TX11HotKeyObj::isAvailable() const
{
    m_impl->open();
    return m_impl->connection.display() != nullptr;
}

bool TX11HotKeyObj::registerSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key)
{
    Grab grab{Modifiers, Key, 0, 0};
    m_impl->open();
    if (!m_impl->grab(grab))
        return false;
    m_impl->grabs[ID] = grab;
    return true;
}

void TX11HotKeyObj::unregisterSystemHotKey(int32_t ID, int32_t, int32_t)
{
    const auto it = m_impl->grabs.find(ID);
    if (it == m_impl->grabs.end())
        return;
    m_impl->ungrab(it->second, m_impl->keymap);
    m_impl->grabs.erase(it);
}

// The server hands out events in the order they happened: a press made before the key being
// handled is in our socket already, though the event loop has not looked there yet.
void TX11HotKeyObj::takePendingPresses()
{
    m_impl->readEvents();
}

bool TX11HotKeyObj::keyboardFocusIn(uint64_t Window) const
{
    return m_impl->focusInside(static_cast<::Window>(Window));
}

} // namespace zarnic::QRLHotKeyObjects
