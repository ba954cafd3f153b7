#include "platform/x11/X11Support.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zarnic::x11 {

namespace {

// ---- Error trap: one at a time, on the GUI thread ----

Display *g_trapDisplay = nullptr;
bool g_trapError = false;
XErrorHandler g_previousHandler = nullptr;

int trapHandler(Display *display, XErrorEvent *event)
{
    if (display == g_trapDisplay) {
        g_trapError = true;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

// ---- Lost connections: ours are marked dead, others keep Xlib's handling ----

std::vector<Display *> g_ourDisplays;
XIOErrorHandler g_previousIOHandler = nullptr;

int ioErrorHandler(Display *display)
{
    if (std::find(g_ourDisplays.begin(), g_ourDisplays.end(), display) != g_ourDisplays.end())
        return 0; // then the connection's exit handler runs, which returns as well
    return g_previousIOHandler ? g_previousIOHandler(display) : 0;
}

// ---- Keysyms in Windows terms ----

constexpr uint8_t kVkNumpad0 = 0x60;

uint8_t fixedKey(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<uint8_t>(sym - XK_a + 'A');
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<uint8_t>(sym - XK_A + 'A');
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<uint8_t>(sym - XK_0 + '0');
    if (sym >= XK_F1 && sym <= XK_F24)
        return static_cast<uint8_t>(0x70 + (sym - XK_F1));
    switch (sym) {
    case XK_BackSpace:
        return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return 0x09;
    case XK_Clear:
        return 0x0C;
    case XK_Return:
    case XK_KP_Enter:
        return 0x0D;
    case XK_Shift_L:
    case XK_Shift_R:
        return 0x10;
    case XK_Control_L:
    case XK_Control_R:
        return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
        return 0x12;
    case XK_Pause:
        return 0x13;
    case XK_Caps_Lock:
        return 0x14;
    case XK_Escape:
        return 0x1B;
    case XK_space:
        return 0x20;
    case XK_Prior:
        return 0x21;
    case XK_Next:
        return 0x22;
    case XK_End:
        return 0x23;
    case XK_Home:
        return 0x24;
    case XK_Left:
        return 0x25;
    case XK_Up:
        return 0x26;
    case XK_Right:
        return 0x27;
    case XK_Down:
        return 0x28;
    case XK_Print:
        return 0x2C;
    case XK_Insert:
        return 0x2D;
    case XK_Delete:
        return 0x2E;
    case XK_Help:
        return 0x2F;
    case XK_Super_L:
        return 0x5B;
    case XK_Super_R:
        return 0x5C;
    case XK_Menu:
        return 0x5D;
    case XK_KP_Multiply:
        return 0x6A;
    case XK_KP_Add:
        return 0x6B;
    case XK_KP_Separator:
        return 0x6C;
    case XK_KP_Subtract:
        return 0x6D;
    case XK_KP_Decimal:
        return 0x6E;
    case XK_KP_Divide:
        return 0x6F;
    case XK_Num_Lock:
        return 0x90;
    case XK_Scroll_Lock:
        return 0x91;
    default:
        return 0;
    }
}

// Punctuation keys get the OEM key of their place on the keyboard, as Windows does.
uint8_t keyOfPlace(const char *name)
{
    struct Place
    {
        const char *name;
        uint8_t vk;
    };
    static constexpr Place places[] = {
        {"AC10", 0xBA}, {"AE12", 0xBB}, {"AB08", 0xBC}, {"AE11", 0xBD}, {"AB09", 0xBE},
        {"AB10", 0xBF}, {"TLDE", 0xC0}, {"AD11", 0xDB}, {"BKSL", 0xDC}, {"AC12", 0xDC},
        {"AD12", 0xDD}, {"AC11", 0xDE}, {"LSGT", 0xE2},
    };
    for (const Place &place : places)
        if (std::strncmp(name, place.name, XkbKeyNameLength) == 0)
            return place.vk;
    return 0;
}

// Free keys for printable keys that have no usual place.
constexpr uint8_t kSpareKeys[] = {0xC1, 0xC2, 0xDF, 0xE1, 0xE3, 0xE4, 0xE6, 0xE9, 0xEA, 0xEB,
                                  0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5};

char32_t charOfSym(uint32_t sym)
{
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return sym;
    if (sym >= 0x1000100 && sym <= 0x110FFFF)
        return sym - 0x1000000;
    if (sym >= XK_KP_Multiply && sym <= XK_KP_9)
        return sym - 0xFF80; // the keypad's "*+,-./0-9"
    switch (sym) {
    case XK_KP_Equal:
        return U'=';
    case XK_KP_Space:
        return U' ';
    case XK_EuroSign:
        return 0x20AC;
    case XK_dead_grave:
        return U'`';
    case XK_dead_acute:
        return 0xB4;
    case XK_dead_circumflex:
        return U'^';
    case XK_dead_tilde:
        return U'~';
    case XK_dead_macron:
        return 0xAF;
    case XK_dead_breve:
        return 0x2D8;
    case XK_dead_abovedot:
        return 0x2D9;
    case XK_dead_diaeresis:
        return 0xA8;
    case XK_dead_abovering:
        return 0x2DA;
    case XK_dead_doubleacute:
        return 0x2DD;
    case XK_dead_caron:
        return 0x2C7;
    case XK_dead_cedilla:
        return 0xB8;
    default:
        return 0;
    }
}

bool isPrintable(uint32_t sym)
{
    const char32_t ch = charOfSym(sym);
    return ch != 0;
}

int bitCount(uint32_t v)
{
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

// ---- X11Connection ----

X11Connection::~X11Connection()
{
    if (!m_display)
        return;
    XCloseDisplay(m_display);
    g_ourDisplays.erase(std::find(g_ourDisplays.begin(), g_ourDisplays.end(), m_display));
}

bool X11Connection::open(const std::string &displayName)
{
    m_display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!m_display)
        return false;
    m_alive = true;
    if (g_ourDisplays.empty()) {
        const XIOErrorHandler previous = XSetIOErrorHandler(ioErrorHandler);
        if (previous != ioErrorHandler)
            g_previousIOHandler = previous;
    }
    g_ourDisplays.push_back(m_display);
    XSetIOErrorExitHandler(m_display, &X11Connection::connectionLost, this);
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(m_display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor)) {
        const unsigned mask = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(m_display, XkbUseCoreKbd, mask, mask);
    } else {
        m_xkbEventBase = -1;
    }
    return true;
}

int X11Connection::socket() const
{
    return m_alive ? ConnectionNumber(m_display) : -1;
}

bool X11Connection::isKeymapChange(const void *event) const
{
    const auto *ev = static_cast<const XEvent *>(event);
    if (ev->type == MappingNotify)
        return true;
    if (m_xkbEventBase >= 0 && ev->type == m_xkbEventBase) {
        const auto *xkb = reinterpret_cast<const XkbAnyEvent *>(ev);
        return xkb->xkb_type == XkbNewKeyboardNotify || xkb->xkb_type == XkbMapNotify;
    }
    return false;
}

void X11Connection::beginTrap()
{
    if (m_alive)
        XSync(m_display, False); // earlier errors are not this request's
    g_trapDisplay = m_display;
    g_trapError = false;
    g_previousHandler = XSetErrorHandler(trapHandler);
}

bool X11Connection::endTrap()
{
    if (m_alive)
        XSync(m_display, False);
    XSetErrorHandler(g_previousHandler);
    g_trapDisplay = nullptr;
    return m_alive && !g_trapError;
}

void X11Connection::connectionLost(_XDisplay *, void *self)
{
    // Returning keeps the process alive; the connection is not used again.
    static_cast<X11Connection *>(self)->m_alive = false;
}

// ---- X11Keymap ----

bool X11Keymap::load(_XDisplay *display)
{
    m_keys = {};
    m_keycodeOfKey = {};
    altMask = superMask = numLockMask = scrollLockMask = level3Mask = 0;
    if (!display)
        return false;
    XkbDescPtr xkb =
        XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask, XkbUseCoreKbd);
    if (!xkb)
        return false;
    XkbGetNames(display, XkbKeyNamesMask, xkb);

    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        Key &key = m_keys[kc];
        const int levels = std::min<int>(kLevels, XkbKeyGroupWidth(xkb, kc, 0));
        if (XkbKeyNumGroups(xkb, kc) == 0)
            continue;
        for (int level = 0; level < levels; ++level)
            key.syms[level] = static_cast<uint32_t>(XkbKeySymEntry(xkb, kc, level, 0));
        if (xkb->names && xkb->names->keys)
            key.isLsgt = std::strncmp(xkb->names->keys[kc].name, "LSGT", XkbKeyNameLength) == 0;
    }

    // Modifier bits of Alt, Super and the lock keys, from the modifier map.
    if (XModifierKeymap *map = XGetModifierMapping(display)) {
        for (int mod = 0; mod < 8; ++mod) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode kc = map->modifiermap[mod * map->max_keypermod + i];
                if (kc == 0)
                    continue;
                const uint32_t bit = 1u << mod;
                for (uint32_t sym : {m_keys[kc].syms[0], m_keys[kc].syms[1]}) {
                    if ((sym == XK_Alt_L || sym == XK_Alt_R) && !altMask)
                        altMask = bit;
                    if ((sym == XK_Super_L || sym == XK_Super_R) && !superMask)
                        superMask = bit;
                    if (sym == XK_Num_Lock)
                        numLockMask = bit;
                    if (sym == XK_Scroll_Lock)
                        scrollLockMask = bit;
                    if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch)
                        level3Mask = level3Mask ? level3Mask : bit;
                }
            }
        }
        XFreeModifiermap(map);
    }
    if (!altMask)
        altMask = Mod1Mask;
    if (!superMask)
        superMask = Mod4Mask;

    // Shift state of each level, from the modifiers the key's type maps to it.
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        Key &key = m_keys[kc];
        key.shiftState.fill(-1);
        key.shiftState[0] = 0;
        if (XkbKeyNumGroups(xkb, kc) == 0)
            continue;
        const XkbKeyTypePtr type = XkbKeyKeyType(xkb, kc, 0);
        key.typeMask = type->mods.mask;
        key.levelMask.fill(~0u);
        key.levelMask[0] = 0;
        const int width = std::min<int>(key.serverLevel.size(), XkbKeyGroupWidth(xkb, kc, 0));
        for (int level = 0; level < width && XkbKeyHasActions(xkb, kc); ++level) {
            const XkbAction *action = XkbKeyActionEntry(xkb, kc, level, 0);
            const int kind = action ? action->type : XkbSA_NoAction;
            key.serverLevel[level] = kind == XkbSA_Terminate || kind == XkbSA_SwitchScreen ||
                                     kind == XkbSA_XFree86Private;
        }
        int best[kLevels] = {99, 99, 99, 99};
        for (int e = 0; e < type->map_count; ++e) {
            const XkbKTMapEntryRec &entry = type->map[e];
            if (entry.active && entry.level > 0 && entry.level < int(key.levelMask.size()))
                key.levelMask[entry.level] =
                    std::min<uint32_t>(key.levelMask[entry.level], entry.mods.mask);
            if (!entry.active || entry.level <= 0 || entry.level >= kLevels)
                continue;
            const uint32_t mods = entry.mods.mask;
            if (mods == ShiftMask)
                key.shiftLevel = entry.level;
            int32_t state = 0;
            uint32_t rest = mods;
            const auto take = [&](uint32_t bit, int32_t value) {
                if (bit && (rest & bit)) {
                    state |= value;
                    rest &= ~bit;
                }
            };
            take(ShiftMask, 1);
            take(ControlMask, 2);
            take(altMask, 4);
            take(level3Mask, 6); // AltGr, which Windows reports as CTRL + ALT
            if (rest != 0 || bitCount(mods) >= best[entry.level])
                continue;
            best[entry.level] = bitCount(mods);
            key.shiftState[entry.level] = state;
        }
    }

    // Virtual keys: fixed ones by keysym, punctuation by place, the rest from spares.
    size_t spare = 0;
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        Key &key = m_keys[kc];
        for (uint32_t sym : key.syms)
            if (sym >= XK_KP_0 && sym <= XK_KP_9)
                key.vk = static_cast<uint8_t>(kVkNumpad0 + (sym - XK_KP_0));
        if (!key.vk)
            key.vk = fixedKey(key.syms[0]);
        if (!key.vk && key.syms[1] >= XK_0 && key.syms[1] <= XK_9)
            key.vk = fixedKey(key.syms[1]); // digits on the shift level (AZERTY)
        if (!key.vk && xkb->names && xkb->names->keys)
            key.vk = keyOfPlace(xkb->names->keys[kc].name);
        if (!key.vk && isPrintable(key.syms[0]) && spare < std::size(kSpareKeys))
            key.vk = kSpareKeys[spare++];
        if (key.vk && !m_keycodeOfKey[key.vk])
            m_keycodeOfKey[key.vk] = static_cast<uint8_t>(kc);
    }
    XkbFreeKeyboard(xkb, 0, True);
    return true;
}

uint8_t X11Keymap::keycodeOfKey(int32_t vk) const
{
    return vk >= 0 && vk <= 0xFF ? m_keycodeOfKey[vk] : 0;
}

int32_t X11Keymap::keyOfChar(char32_t ch) const
{
    if (ch == 0)
        return -1;
    // The key a user would press: the lowest shift state, the extra LSGT key last.
    int32_t found = -1;
    int32_t bestRank = 1 << 30;
    for (int kc = 0; kc < 256; ++kc) {
        const Key &key = m_keys[kc];
        if (!key.vk || m_keycodeOfKey[key.vk] != kc)
            continue;
        for (int level = 0; level < kLevels; ++level) {
            if (key.shiftState[level] < 0 || !key.syms[level] || charOfSym(key.syms[level]) != ch)
                continue;
            if (key.syms[level] >= XK_dead_grave && key.syms[level] <= XK_dead_cedilla)
                continue; // a dead key types nothing by itself
            const int32_t rank = (key.isLsgt ? 1 << 20 : 0) + (key.shiftState[level] << 9) + kc;
            if (rank < bestRank) {
                bestRank = rank;
                found = key.vk | (key.shiftState[level] << 8);
            }
        }
    }
    return found;
}

bool X11Keymap::isReserved(uint8_t keycode, uint32_t mask) const
{
    const Key &key = m_keys[keycode];
    const uint32_t relevant = mask & key.typeMask;
    for (size_t level = 0; level < key.serverLevel.size(); ++level)
        if (key.levelMask[level] == relevant)
            return key.serverLevel[level];
    return key.serverLevel[0];
}

std::string X11Keymap::textOfKey(int32_t vk, bool shift) const
{
    const uint8_t kc = keycodeOfKey(vk & 0xFF);
    if (!kc)
        return {};
    const Key &key = m_keys[kc];
    const char32_t ch = charOfSym(key.syms[shift ? key.shiftLevel : 0]);
    return ch ? utf8::Encode(ch) : std::string();
}

} // namespace zarnic::x11
