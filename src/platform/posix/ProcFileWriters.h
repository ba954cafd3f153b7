#pragma once

#include "platform/FileWriters.h"

namespace zarnic {

// Through procfs: the descriptors of every process the caller may look at, told apart by the
// name procfs gives them. A writer that opened the file through another hard link or mount is
// not seen.
std::vector<TFileWriter> ProcFileWriters(const std::string &FileName);

// Through a read lease taken and given up at once: granted only while no process holds the
// file open for writing, through any name. Unknown where the system grants none (a file of
// another user without CAP_LEASE, a file system without leases).
TOpenForWriting FileOpenForWriting(const std::string &FileName);

} // namespace zarnic
