#include "platform/x11/X11KeyboardInput.h"

#include "platform/x11/X11Support.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zarnic {

namespace {
constexpr uint32_t kKeyUp = 2;
}

struct TX11KeyboardInput::Impl
{
    x11::X11Connection connection;
    bool hasXTest = false;
};

TX11KeyboardInput::TX11KeyboardInput(const std::string &DisplayName)
    : m_impl(std::make_unique<Impl>())
{
    if (!m_impl->connection.open(DisplayName))
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    m_impl->hasXTest =
        XTestQueryExtension(m_impl->connection.display(), &eventBase, &errorBase, &major, &minor);
}

TX11KeyboardInput::~TX11KeyboardInput() = default;

bool TX11KeyboardInput::isAvailable() const
{
    return m_impl->hasXTest && m_impl->connection.display();
}

void TX11KeyboardInput::SendKeyInput(uint32_t Flags, uint16_t Key)
{
    Display *display = m_impl->connection.display();
    if (!display || !m_impl->hasXTest)
        return;
    // The map is read for every key: the user may switch layouts between two presses.
    x11::X11Keymap keymap;
    if (!keymap.load(display))
        return;
    const uint8_t keycode = keymap.keycodeOfKey(Key);
    if (!keycode)
        return;
    m_impl->connection.checked(
        [&] { XTestFakeKeyEvent(display, keycode, (Flags & kKeyUp) ? False : True, CurrentTime); });
}

} // namespace zarnic
