#pragma once

#include "base/QRLBasic.h"

#include <string>

#include <sys/types.h>

namespace zarnic::posix {

// Starts Argv through posix_spawnp in a session of its own, with an empty signal mask and
// default signal handlers. Returns 0 and the pid, or the error number.
int spawnDetached(const TStrArray &Argv, pid_t &Pid);
// Collects the child's exit status in the background, so that it never stays a zombie.
void reapInBackground(pid_t Pid);

} // namespace zarnic::posix
