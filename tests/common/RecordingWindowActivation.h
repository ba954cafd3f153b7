#pragma once

#include "platform/WindowActivation.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QWidget>

namespace zarnic::testing {

// Stand-in for the window system: records "activate:<title>@<time>" and "watch:<title>",
// and keeps the last watch's callback so a test can play another program closing the window.
class RecordingWindowActivation final : public TWindowActivation
{
public:
    bool ActivateWindow(QWidget &Window, uint32_t Time) override
    {
        trace += "activate:" + Window.windowTitle().toStdString() + "@" + std::to_string(Time) +
                 " ";
        if (onActivate)
            onActivate(Window);
        return true;
    }
    std::string FocusedWindowID() override { return focused; }
    std::shared_ptr<void> WatchWindowDestroyed(QWidget &Window,
                                               std::function<void()> OnDestroyed) override
    {
        trace += "watch:" + Window.windowTitle().toStdString() + " ";
        destroyed = std::move(OnDestroyed);
        return std::make_shared<int>(0);
    }

    std::string trace;
    std::string focused;
    // Runs inside the activation, while the window is shown.
    std::function<void(QWidget &Window)> onActivate;
    std::function<void()> destroyed;
};

} // namespace zarnic::testing
