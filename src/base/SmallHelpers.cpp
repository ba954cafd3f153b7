/*
 * POSIX and std::filesystem helpers for path checks, path text and reading a file descriptor; each
 * function stands alone and they share no state.
 */
#include "base/SmallHelpers.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

bool IsRegularFilePath(const std::string &Path)
{
    struct stat st
    {
    };
    // An empty path is refused before stat runs; stat follows links, so a link to a regular file
    // counts as one.
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithTrailingSlash(std::string_view Folder)
{
    std::string result(Folder);
    if (result.empty() || result.back() != '/')
        result += '/';
    return result;
}

std::string WithoutTrailingSlash(std::string_view Path)
{
    // The loop stops at size 1, so "///" gives "/" and the empty text stays empty.
    while (Path.size() > 1 && Path.back() == '/')
        Path.remove_suffix(1);
    return std::string(Path);
}

std::string ResolvedPathOrAsGiven(const std::string &Path)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing, which lets the given path be
    // returned.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(Path, error);
    return error ? Path : resolved.string();
}

int64_t ReadFully(int Fd, char *Into, size_t Count, int64_t Offset)
{
    size_t got = 0;
    while (got < Count) {
        // pread at Offset + got resumes where the last partial read ended and leaves the file
        // position where it was.
        const ssize_t n =
            Offset < 0 ? ::read(Fd, Into + got, Count - got)
                       : ::pread(Fd, Into + got, Count - got, static_cast<off_t>(Offset) +
                                                                  static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // A read of 0 bytes means end of file, so Count 100 with 40 bytes left returns 40.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

} // namespace zarnic
