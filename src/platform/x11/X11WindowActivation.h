#pragma once

#include "platform/WindowActivation.h"

namespace zarnic {

// Window activation through the X server of Qt's own connection; outside X11 it falls back to
// Qt's activation and watches nothing.
class TX11WindowActivation final : public TWindowActivation
{
public:
    bool ActivateWindow(QWidget &Window, uint32_t Time) override;
    std::string FocusedWindowID() override;
    std::shared_ptr<void> WatchWindowDestroyed(QWidget &Window,
                                               std::function<void()> OnDestroyed) override;
};

} // namespace zarnic
