#pragma once

#include "base/QRLBasic.h"

#include <string>

namespace zarnic {

// Starts programs without waiting for them and never through a shell.
class TProcessLauncher
{
public:
    virtual ~TProcessLauncher() = default;

    // Starts Argv[0] (looked up in PATH when it holds no "/") with the rest of Argv as its
    // arguments. Returns "" when the process started, else why it could not (also for an empty
    // Argv).
    virtual std::string StartProcess(const TStrArray &Argv) = 0;
};

} // namespace zarnic
