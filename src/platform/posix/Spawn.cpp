/*
 * Starts programs through posix_spawnp in a new session with reset signal state, and reaps
 * children on a detached thread so that none stays a zombie.
 */
#include "platform/posix/Spawn.h"

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace zarnic::posix {

int spawnDetached(const TStrArray &Argv, pid_t &Pid)
{
    // Pid stays -1 on every failure, including the empty-argument check.
    Pid = -1;
    if (Argv.empty() || Argv[0].empty())
        return ENOENT;
    // The pointers borrow Argv's buffers, which outlive the call; posix_spawnp takes non-const
    // char pointers in a null-terminated array.
    std::vector<char *> argv;
    argv.reserve(Argv.size() + 1);
    for (const std::string &arg : Argv)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);
    const int rc = posix_spawnp(&Pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        Pid = -1;
    return rc;
}

void reapInBackground(pid_t Pid)
{
    if (Pid <= 0)
        return;
    // Retries waitpid only when a signal interrupts it.
    std::thread([Pid] {
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace zarnic::posix
