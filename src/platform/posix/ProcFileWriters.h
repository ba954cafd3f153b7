#pragma once

#include "platform/FileWriters.h"

namespace zarnic {

// Through procfs: the descriptors of every process the caller may look at, told apart by the
// name procfs gives them. A writer that opened the file through another hard link or mount is
// not seen.
std::vector<TFileWriter> ProcFileWriters(const std::string &FileName);

} // namespace zarnic
