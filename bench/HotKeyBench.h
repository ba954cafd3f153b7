#pragma once
// Stand-ins for the system services that the benchmarks loading HotKey files share: every
// registration succeeds and no key has a character.

#include "platform/KeyboardLayout.h"
#include "platform/QRLHotKeyObjects.h"

#include <cstdint>
#include <string>

namespace zarnic::bench {

class AcceptingHotKeyObj final : public QRLHotKeyObjects::THotKeyObj
{
public:
    ~AcceptingHotKeyObj() override { RemoveAllHotKeys(); }
    bool isAvailable() const override { return true; }
    bool keyboardFocusIn(uint64_t) const override { return false; }

protected:
    bool registerSystemHotKey(int32_t, int32_t, int32_t) override { return true; }
    void unregisterSystemHotKey(int32_t, int32_t, int32_t) override {}
};

class NoCharsLayout final : public TKeyboardLayout
{
public:
    int32_t keyOfChar(char32_t) const override { return -1; }
    std::string textOfKey(int32_t, bool) const override { return {}; }
};

} // namespace zarnic::bench
