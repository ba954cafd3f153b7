#include "platform/posix/PosixShellOpen.h"

#include "platform/EventLoopWait.h"
#include "platform/posix/Spawn.h"

#include <cerrno>

#include <sys/wait.h>

namespace zarnic {

TPosixShellOpen::TPosixShellOpen() : TPosixShellOpen({{"gio", "open"}, {"xdg-open"}}) {}

TPosixShellOpen::TPosixShellOpen(std::vector<TStrArray> Openers, int32_t TimeoutMs)
    : m_openers(std::move(Openers)), m_timeoutMs(TimeoutMs)
{
}

bool TPosixShellOpen::OpenDocument(const std::string &Path)
{
    return !Path.empty() && open(Path);
}

bool TPosixShellOpen::OpenURL(const std::string &URL)
{
    return !URL.empty() && open(URL);
}

bool TPosixShellOpen::open(const std::string &target)
{
    for (const TStrArray &opener : m_openers) {
        TStrArray argv = opener;
        // A target that looks like an option must not be read as one.
        if (!target.empty() && target[0] == '-' && target.find("://") == std::string::npos)
            argv.push_back("./" + target);
        else
            argv.push_back(target);
        pid_t pid = -1;
        if (posix::spawnDetached(argv, pid) != 0)
            continue; // not installed: try the next opener
        int status = 0;
        bool exited = false;
        const bool finished = WaitKeepingEventsAlive(
            [&] {
                const pid_t r = waitpid(pid, &status, WNOHANG);
                exited = r == pid || (r < 0 && errno != EINTR);
                return exited;
            },
            m_timeoutMs);
        if (!finished) {
            posix::reapInBackground(pid);
            return true;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
        // gio fails without a session bus, where xdg-open may still find a program
    }
    return false;
}

} // namespace zarnic
