/*
 * Keeps the clipboard after the program that set it ends. The constructor opens the display named
 * by the environment and claims CLIPBOARD_MANAGER with a 1x1 window. It starts the worker thread
 * only when that claim held; after that, only the thread uses the connection and the copies, while
 * the test reads ok() and saves(). A SAVE_TARGETS request makes the thread pull every target
 * through fetch, take CLIPBOARD and serve later requests from the copies. The destructor joins the
 * thread before it closes the display.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

// X11 headers define macros such as None: include this header last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zarnic::testing {

// The smallest clipboard manager of the freedesktop protocol: it owns CLIPBOARD_MANAGER; asked
// for SAVE_TARGETS by a program about to end, it copies every target of the clipboard from
// that program, takes the clipboard over and serves the copies. Its own connection and thread.
class X11ClipboardManager
{
public:
    X11ClipboardManager() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_manager = atom("CLIPBOARD_MANAGER");
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_saveTargets = atom("SAVE_TARGETS");
        m_property = atom("ZN_MANAGER_COPY");
        XSetSelectionOwner(m_display, m_manager, m_window, CurrentTime);
        // XSetSelectionOwner reports no failure, so the owner is read back; if another client
        // still owns it, ok() stays false and no thread starts.
        m_ok = XGetSelectionOwner(m_display, m_manager) == m_window;
        XFlush(m_display);
        if (m_ok)
            m_thread = std::thread([this] { loop(); });
    }
    ~X11ClipboardManager()
    {
        // The loop looks at m_stop at least every 50 ms, so the join is quick unless a save is
        // fetching (up to 5 s per target). The display is closed only after the join, since the
        // thread uses it.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    X11ClipboardManager(const X11ClipboardManager &) = delete;
    X11ClipboardManager &operator=(const X11ClipboardManager &) = delete;

    bool ok() const { return m_ok; }
    // How many times a program handed the clipboard over.
    int saves() const { return m_saves; }

private:
    struct Copy
    {
        Atom type = 0;
        int format = 8;
        unsigned long items = 0;
        std::vector<unsigned char> bytes;
    };

    Atom atom(const char *name) { return XInternAtom(m_display, name, False); }

    bool waitReadable(int ms)
    {
        pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
        return ::poll(&descriptor, 1, ms) > 0;
    }

    void loop()
    {
        // Handles every queued event, then waits up to 50 ms for data, so a stop is seen even when
        // no event comes.
        while (!m_stop) {
            while (!m_stop && XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == SelectionRequest)
                    answer(event.xselectionrequest);
            }
            waitReadable(50);
        }
    }

    // The requested conversion into our property, once the owner has answered it.
    bool fetch(Atom target, Copy &into)
    {
        XConvertSelection(m_display, m_clipboard, target, m_property, m_window, CurrentTime);
        XFlush(m_display);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        XEvent event;
        // Takes only the SelectionNotify for our window, so requests arriving meanwhile stay
        // queued for loop(); no answer within 5 s counts as failure.
        while (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            waitReadable(50);
        }
        // Property 0 in the notify means the owner refused this target.
        if (event.xselection.property == 0)
            return false;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        // Reads up to 1 << 20 units and deletes the property, so the next fetch starts from an
        // empty property.
        if (XGetWindowProperty(m_display, m_window, m_property, 0, 1 << 20, True, AnyPropertyType,
                               &into.type, &format, &items, &after, &data) != Success)
            return false;
        into.format = format;
        into.items = items;
        // Xlib returns format-32 items as longs, so 3 atoms on a 64-bit host take 24 bytes; format
        // 8 takes one byte per item.
        const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        into.bytes.assign(data, data + items * unit);
        XFree(data);
        return true;
    }

    void save()
    {
        Copy list;
        // Unless TARGETS comes back as 32-bit atoms, nothing is copied and the clipboard is not
        // taken.
        if (!fetch(m_targets, list) || list.format != 32)
            return;
        const auto *targets = reinterpret_cast<const Atom *>(list.bytes.data());
        for (unsigned long i = 0; i < list.items; ++i) {
            Copy copy;
            // TARGETS and SAVE_TARGETS are answered here, so they are not copied; a target that
            // fails to convert is left out, and copies from an earlier save stay unless
            // overwritten.
            if (targets[i] != m_targets && targets[i] != m_saveTargets && fetch(targets[i], copy))
                m_copies[targets[i]] = copy;
        }
        // CLIPBOARD is taken only once the copies are in, so any request that now reaches us finds
        // the data.
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        ++m_saves;
    }

    void answer(const XSelectionRequestEvent &request)
    {
        // A requestor that names no property gets the data in a property named like the target.
        Atom property = request.property ? request.property : request.target;
        if (request.selection == m_manager && request.target == m_saveTargets) {
            // The reply below goes out only when save returns, so the program that asked hears
            // back after every copy is taken.
            save();
        } else if (request.selection == m_clipboard && request.target == m_targets) {
            std::vector<Atom> targets{m_targets};
            for (const auto &[target, copy] : m_copies)
                targets.push_back(target);
            XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(targets.data()),
                            static_cast<int>(targets.size()));
        } else if (const auto found = m_copies.find(request.target);
                   request.selection == m_clipboard && found != m_copies.end()) {
            const Copy &copy = found->second;
            XChangeProperty(m_display, request.requestor, property, copy.type, copy.format,
                            PropModeReplace, copy.bytes.data(), static_cast<int>(copy.items));
        } else {
            // Property 0 in the reply refuses the conversion.
            property = 0;
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
        XFlush(m_display);
    }

    Display *m_display = nullptr;
    Window m_window = 0;
    Atom m_manager = 0, m_clipboard = 0, m_targets = 0, m_saveTargets = 0, m_property = 0;
    bool m_ok = false;
    // These two are shared with the test's thread; after construction, the other members are used
    // only by the worker.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_saves{0};
    std::map<Atom, Copy> m_copies;
    std::thread m_thread;
};

} // namespace zarnic::testing
