#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace zarnic::testing {

// A file as a person's HotKeys are: written long ago, nobody is writing it any more. A file
// written a moment ago may still be someone's, and a save waits for it.
inline void WrittenLongAgo(const std::string &APath)
{
    std::filesystem::last_write_time(APath, std::filesystem::file_time_type::clock::now() -
                                                std::chrono::hours(1));
}

} // namespace zarnic::testing
