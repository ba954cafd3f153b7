#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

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

// A file last written long ago: nobody is writing it now.
inline void settle(const std::filesystem::path &path)
{
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// An empty folder of this test alone, named after the process and the running test.
inline std::filesystem::path freshTestFolder(const std::string &prefix)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a step under a file-size limit, which stands in for a full disk: a write of more than a
// few bytes fails as it would there.
inline void withFullDisk(const std::function<void()> &step)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 40;
    ::setrlimit(RLIMIT_FSIZE, &small);
    step();
    ::setrlimit(RLIMIT_FSIZE, &old);
}

// The end of every box that tells of a change waiting for its file.
inline const std::string kKeptUntilSaved =
    "\r\n\r\nThese changes are kept and saved as soon as the file can be written.";

} // namespace zarnic::testing
