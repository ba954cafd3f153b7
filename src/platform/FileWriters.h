#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zarnic {

// A process that holds a file open for writing.
struct TFileWriter
{
    int64_t Pid = 0;
    std::string Name; // the program's name as the system gives it
    bool operator==(const TFileWriter &) const = default;
};

// The processes holding the file open for writing, among those whose open files may be looked
// at. May run off the GUI thread.
using TFileWritersLook = std::function<std::vector<TFileWriter>(const std::string &FileName)>;

} // namespace zarnic
