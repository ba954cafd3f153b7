#pragma once

#include "base/QRLBasic.h"
#include "platform/ShellOpen.h"

#include <vector>

namespace zarnic {

// Opens through the opener programs in turn ("gio open", then "xdg-open") until one succeeds,
// with the path or address as its one argument, never through a shell. The opener's exit
// status tells success; an opener still busy after a few seconds counts as success.
class TPosixShellOpen final : public TShellOpen
{
public:
    TPosixShellOpen();
    // Each opener is a program with its leading arguments; the target is appended.
    explicit TPosixShellOpen(std::vector<TStrArray> Openers, int32_t TimeoutMs = 5000);

    bool OpenDocument(const std::string &Path) override;
    bool OpenURL(const std::string &URL) override;

private:
    bool open(const std::string &target);

    std::vector<TStrArray> m_openers;
    int32_t m_timeoutMs;
};

} // namespace zarnic
