/*
 * Starts the program named by Argv[0] without waiting for it, then leaves its reaping to a
 * background helper; returns an error text, or empty on success.
 */
#include "platform/posix/PosixProcessLauncher.h"

#include "platform/posix/Spawn.h"

#include <cstring>

namespace zarnic {

std::string TPosixProcessLauncher::StartProcess(const TStrArray &Argv)
{
    if (Argv.empty() || Argv[0].empty())
        return "no program given";
    pid_t pid = -1;
    const int rc = posix::spawnDetached(Argv, pid);
    if (rc != 0)
        return Argv[0] + ": " + std::strerror(rc);
    posix::reapInBackground(pid);
    return {};
}

} // namespace zarnic
