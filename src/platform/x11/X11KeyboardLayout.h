#pragma once

#include "platform/KeyboardLayout.h"

#include <memory>
#include <string>

namespace zarnic {

// The keyboard layout of the X server (XKB, first group). Follows layout switches: every
// query first takes in the server's keyboard-map change notes.
class TX11KeyboardLayout final : public TKeyboardLayout
{
public:
    // An empty display name means $DISPLAY. Without a display no character has a key.
    explicit TX11KeyboardLayout(const std::string &DisplayName = {});
    ~TX11KeyboardLayout() override;

    bool isAvailable() const;
    int32_t keyOfChar(char32_t Ch) const override;
    std::string textOfKey(int32_t VK, bool Shift) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zarnic
