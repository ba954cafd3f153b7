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

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

// Empty when a save may go to the name: nothing there yet, a regular file or a link to one. A
// link is written through on purpose (a dotfile manager's), but what it leads to is no file we
// may put one in the place of.
std::string notReplaceable(const std::string &fileName)
{
    struct stat st
    {
    };
    if (lstat(fileName.c_str(), &st) != 0)
        return {};
    const bool link = S_ISLNK(st.st_mode);
    if (link && stat(fileName.c_str(), &st) != 0)
        return "cannot replace \"" + fileName + "\": it is a symbolic link that leads to nothing";
    if (S_ISREG(st.st_mode))
        return {};
    return "cannot replace \"" + fileName + "\": it is " + (link ? "a symbolic link to " : "") +
           kindOf(st.st_mode);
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

// The bytes from the file's start.
bool writeAll(int fd, std::string_view bytes, int &err)
{
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    return true;
}

bool readWhole(int fd, std::string &bytes, int &err)
{
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// The room the new bytes need beyond the old ones, taken before anything is written, so a full
// disk stops the write while the file is whole. A file system that cannot take room ahead
// leaves it to the write, whose failure puts the old bytes back.
bool takeRoom(int fd, size_t had, size_t wanted, int &err)
{
    if (wanted <= had)
        return true;
    int rc;
    do
        rc = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(wanted));
    while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return true;
    err = errno;
    return false;
}

// The bytes from the file's start, the file cut to their length, flushed.
bool writeOver(int fd, std::string_view bytes, int &err)
{
    if (!writeAll(fd, bytes, err))
        return false;
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

} // namespace

FileLook LookAtFile(const std::string &FileName)
{
    struct stat st
    {
    };
    if (stat(FileName.c_str(), &st) != 0)
        return {};
    constexpr int64_t kNs = 1000000000;
    return FileLook{true,
                    static_cast<uint64_t>(st.st_dev),
                    static_cast<uint64_t>(st.st_ino),
                    static_cast<uint64_t>(st.st_size),
                    static_cast<uint32_t>(st.st_mode),
                    st.st_mtim.tv_sec * kNs + st.st_mtim.tv_nsec,
                    st.st_ctim.tv_sec * kNs + st.st_ctim.tv_nsec};
}

bool FileLook::IsFile() const
{
    return Exists && S_ISREG(Mode);
}

InPlaceWrite WriteInPlace(const std::string &FileName, std::string_view Bytes, int &Err)
{
    const int fd = open(FileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Err = errno;
        return InPlaceWrite::Kept;
    }
    std::string old;
    InPlaceWrite result = InPlaceWrite::Kept;
    if (readWhole(fd, old, Err) && takeRoom(fd, old.size(), Bytes.size(), Err)) {
        int lost = 0;
        if (writeOver(fd, Bytes, Err))
            result = InPlaceWrite::Written;
        else if (!writeOver(fd, old, lost))
            result = InPlaceWrite::Cut;
    }
    close(fd);
    return result;
}

SaveResult ReplaceFileContents(const std::string &FileName, std::string_view Bytes,
                               const ReplaceCheck *Check)
{
    SaveResult result;
    if (FileName.empty()) {
        result.Error = "no file name";
        return result;
    }
    result.Error = notReplaceable(FileName);
    if (!result.Error.empty())
        return result;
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
    // The copy took its time: what someone else wrote meanwhile would be lost under it.
    if (ok && Check) {
        if (Check->BeforeLook)
            Check->BeforeLook();
        if (!(LookAtFile(target) == Check->Unchanged)) {
            unlink(tempPath.c_str());
            result.Changed = true;
            result.Error = "not replaced \"" + target + "\": it changed while it was saved";
            return result;
        }
    }
    const bool linked = S_ISREG(old.st_mode) && old.st_nlink > 1;
    int inPlaceErr = 0;
    InPlaceWrite inPlace = InPlaceWrite::Kept;
    if (ok && linked) {
        inPlace = WriteInPlace(target, Bytes, inPlaceErr);
        if (inPlace == InPlaceWrite::Written) {
            unlink(tempPath.c_str());
            result.Ok = result.Saved = true;
            return result;
        }
    }
    // A file that could not be written in place is made whole from the copy under its own
    // name, its other names left behind.
    if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
        err = errno;
        step = "cannot replace";
        stepPath = &target;
        ok = false;
    }
    if (inPlace == InPlaceWrite::Cut)
        result.Others = OtherNames::Cut;
    if (!ok) {
        unlink(tempPath.c_str());
        result.Error = errorText(step, *stepPath, err);
        return result;
    }
    syncFolder(target);
    result.Saved = true;
    if (linked) {
        if (inPlace == InPlaceWrite::Kept)
            result.Others = OtherNames::Old;
        result.Error = errorText("cannot write in place", target, inPlaceErr);
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace zarnic
