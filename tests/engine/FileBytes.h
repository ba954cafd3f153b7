#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zarnic::testing {

// A file's bytes as they are, and written as they are given.
inline std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace zarnic::testing
