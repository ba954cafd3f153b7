#pragma once

#include "platform/ProcessLauncher.h"

namespace zarnic {

// posix_spawnp with an argument vector; the started program runs on its own.
class TPosixProcessLauncher final : public TProcessLauncher
{
public:
    std::string StartProcess(const TStrArray &Argv) override;
};

} // namespace zarnic
