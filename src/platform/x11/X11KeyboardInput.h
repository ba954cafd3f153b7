#pragma once

#include "platform/KeyboardInput.h"

#include <memory>
#include <string>

namespace zarnic {

// XTest key events on the X server's current keyboard map.
class TX11KeyboardInput final : public TKeyboardInput
{
public:
    // An empty display name means $DISPLAY.
    explicit TX11KeyboardInput(const std::string &DisplayName = {});
    ~TX11KeyboardInput() override;

    void SendKeyInput(uint32_t Flags, uint16_t Key) override;
    bool isAvailable() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarnic
