#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace zarnic::testing {

// Holds every read of chosen files (by the process's pread) until the test lets them go, so
// that a test can act while a reader thread is inside such a file. Files are told apart by
// device and inode; reads of other files pass at once.
class HeldReads final
{
public:
    // Reads of APath wait from now on.
    static void Hold(const std::string &APath);
    // Waits (without running the event loop) until a thread waits in a read of APath; that
    // thread's id, or -1 when none came within the time-out.
    static pid_t WaitUntilHeld(const std::string &APath);
    // Whether a thread still waits in a read of APath.
    static bool Holding(const std::string &APath);
    // Lets the waiting reads of APath and all later ones go.
    static void Release(const std::string &APath);
    static void ReleaseAll();
};

// Polls ADone until it holds, without running the event loop; false after the time-out.
bool WaitWithoutEvents(const std::function<bool()> &ADone);
// The thread still runs in this process.
bool ThreadAlive(pid_t ATid);
// The thread sleeps in a futex wait (a condition variable or a lock), as read from /proc.
bool ThreadWaitsOnFutex(pid_t ATid);

} // namespace zarnic::testing
