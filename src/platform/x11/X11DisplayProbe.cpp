#include "platform/x11/X11DisplayProbe.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <X11/Xlib.h>

namespace zarnic::x11 {

namespace {

struct Probe
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool opened = false;
};

} // namespace

bool DisplayAnswers(const std::string &DisplayName, int32_t TimeoutMs)
{
    auto probe = std::make_shared<Probe>();
    // Xlib has no time limit for the server's first answer: the thread that waits for it is
    // left behind when the server never gives one.
    std::thread([probe, DisplayName] {
        Display *display = XOpenDisplay(DisplayName.empty() ? nullptr : DisplayName.c_str());
        if (display)
            XCloseDisplay(display);
        const std::lock_guard<std::mutex> lock(probe->mutex);
        probe->done = true;
        probe->opened = display != nullptr;
        probe->answered.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(probe->mutex);
    probe->answered.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                             [&] { return probe->done; });
    return probe->done && probe->opened;
}

} // namespace zarnic::x11
