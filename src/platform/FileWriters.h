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

enum class TOpenForWriting {
    No,
    Yes,
    Unknown, // the system cannot tell cheaply: the walk of TFileWritersLook can
};

// Whether any process holds the file open for writing, told at a cost that does not grow with
// the processes running. May run off the GUI thread.
using TOpenForWritingLook = std::function<TOpenForWriting(const std::string &FileName)>;

} // namespace zarnic
