#include "docs/FileSaver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

namespace {

std::string errorText(const char *what, const std::string &path, int err)
{
    return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

// The file a save really replaces: a symbolic link stays a link to the new content.
std::string resolveTarget(const std::string &fileName)
{
    struct stat st
    {
    };
    if (lstat(fileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return fileName;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(fileName, ec);
    return ec ? fileName : real.string();
}

std::string randomSuffix()
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    uint64_t v = rng();
    std::string s(12, '0');
    for (char &c : s) {
        c = kHex[v & 0xF];
        v >>= 4;
    }
    return s;
}

// A hidden sibling of the target whose name stays well below the file-name limit.
int createTempFile(const std::string &target, std::string &tempPath, std::string &error)
{
    const std::filesystem::path p(target);
    std::string dir = p.parent_path().string();
    const std::string base = p.filename().string().substr(0, 64);
    if (!dir.empty())
        dir += '/';
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir + "." + base + "." + randomSuffix() + ".tmp";
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = errorText("cannot create", tempPath, errno);
            return -1;
        }
    }
    error = errorText("cannot create", tempPath, EEXIST);
    return -1;
}

bool writeAll(int fd, std::string_view bytes, int &err)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void syncFolder(const std::string &target)
{
    std::string dir = std::filesystem::path(target).parent_path().string();
    if (dir.empty())
        dir = ".";
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A file with more than one name is written over in place, so that every name shows the new
// bytes; they are safe in the temporary file first. False when that failed.
bool writeInPlace(const std::string &target, std::string_view bytes, int &err)
{
    const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = writeAll(fd, bytes, err);
    if (ok && fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    return ok;
}

} // namespace

SaveResult ReplaceFileContents(const std::string &FileName, std::string_view Bytes)
{
    SaveResult result;
    if (FileName.empty()) {
        result.Error = "no file name";
        return result;
    }
    const std::string target = resolveTarget(FileName);
    std::string tempPath;
    const int fd = createTempFile(target, tempPath, result.Error);
    if (fd < 0)
        return result;

    struct stat old
    {
    };
    if (stat(target.c_str(), &old) != 0)
        old.st_mode = 0;
    if (S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);

    int err = 0;
    const char *step = "cannot write";
    const std::string *stepPath = &tempPath;
    bool ok = writeAll(fd, Bytes, err);
    if (ok && fsync(fd) != 0) {
        err = errno;
        step = "cannot flush";
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        err = errno;
        step = "cannot close";
        ok = false;
    }
    const bool linked = S_ISREG(old.st_mode) && old.st_nlink > 1;
    int inPlaceErr = 0;
    if (ok && linked && writeInPlace(target, Bytes, inPlaceErr)) {
        unlink(tempPath.c_str());
        result.Ok = true;
        return result;
    }
    // A file cut short in place is made whole from the copy, its other names left behind.
    if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
        err = errno;
        step = "cannot replace";
        stepPath = &target;
        ok = false;
    }
    if (!ok) {
        unlink(tempPath.c_str());
        result.Error = errorText(step, *stepPath, err);
        return result;
    }
    syncFolder(target);
    if (linked) {
        result.Error = errorText("cannot write in place", target, inPlaceErr);
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace zarnic
