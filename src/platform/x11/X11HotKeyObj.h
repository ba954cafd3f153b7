#pragma once

#include "platform/QRLHotKeyObjects.h"

#include <memory>
#include <string>

namespace zarnic::QRLHotKeyObjects {

// System HotKeys as passive key grabs on the X root window, one grab for every state of the
// CapsLock, NumLock and ScrollLock keys. Presses arrive through the Qt event loop. Without an
// X display (or on Wayland without XWayland) every registration gives -1.
class TX11HotKeyObj final : public THotKeyObj
{
public:
    // An empty display name means $DISPLAY; it is opened for the first HotKey.
    explicit TX11HotKeyObj(const std::string &DisplayName = {});
    ~TX11HotKeyObj() override;

    bool isAvailable() const override;
    void takePendingPresses() override;

protected:
    bool registerSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key) override;
    void unregisterSystemHotKey(int32_t ID, int32_t Modifiers, int32_t Key) override;
    bool keyboardFocusIn(uint64_t Window) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarnic::QRLHotKeyObjects
