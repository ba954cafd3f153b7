#include "platform/x11/X11KeyboardLayout.h"

#include "platform/x11/X11Support.h"

#include <X11/Xlib.h>

namespace zarnic {

struct TX11KeyboardLayout::Impl
{
    x11::X11Connection connection;
    x11::X11Keymap keymap;

    // Takes in the notes that arrived without blocking; reloads after a keymap change.
    void refresh()
    {
        Display *display = connection.display();
        if (!display)
            return;
        bool changed = false;
        while (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify)
                XRefreshKeyboardMapping(&event.xmapping);
            changed = changed || connection.isKeymapChange(&event);
        }
        if (changed)
            keymap.load(connection.display());
    }
};

TX11KeyboardLayout::TX11KeyboardLayout(const std::string &DisplayName)
    : m_impl(std::make_unique<Impl>())
{
    if (m_impl->connection.open(DisplayName))
        m_impl->keymap.load(m_impl->connection.display());
}

TX11KeyboardLayout::~TX11KeyboardLayout() = default;

bool TX11KeyboardLayout::isAvailable() const
{
    return m_impl->connection.display() != nullptr;
}

int32_t TX11KeyboardLayout::keyOfChar(char32_t Ch) const
{
    m_impl->refresh();
    return m_impl->keymap.keyOfChar(Ch);
}

std::string TX11KeyboardLayout::textOfKey(int32_t VK, bool Shift) const
{
    m_impl->refresh();
    return m_impl->keymap.textOfKey(VK, Shift);
}

} // namespace zarnic
