#include "engine/ExecutorFileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic::ExecutorFiles {

namespace fs = std::filesystem;

namespace {

bool statOf(const std::string &path, struct stat &st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isHiddenName(const std::string &name)
{
    return !name.empty() && name[0] == '.';
}

std::string trimmed(const std::string &text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    return text.substr(begin, end - begin);
}

// Lists one folder; Want: 1 files (anything that is no folder), 2 folders.
TStrArray listEntries(const std::string &folder, bool includeHidden, int want)
{
    TStrArray result;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    const std::string base = withTrailingSlash(folder);
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!includeHidden && isHiddenName(name))
            continue;
        const std::string full = base + name;
        const bool folderEntry = isFolder(full);
        if ((want == 2) == folderEntry)
            result.push_back(full);
    }
    std::sort(result.begin(), result.end());
    return result;
}

bool walk(const std::string &folder, bool includeHidden, TStrArray *files, TStrArray *folders,
          int depth)
{
    if (depth > 256)
        return true; // deeper trees are not real folders of a user
    for (const std::string &file : listEntries(folder, includeHidden, 1))
        if (files && isFile(file))
            files->push_back(file);
    for (const std::string &sub : listEntries(folder, includeHidden, 2)) {
        struct stat lst
        {
        };
        if (::lstat(sub.c_str(), &lst) != 0 || S_ISLNK(lst.st_mode))
            continue; // a link leads into another tree
        if (folders)
            folders->push_back(sub);
        walk(sub, includeHidden, files, folders, depth + 1);
    }
    return true;
}

int openTempBeside(const std::string &target, std::string &tempName)
{
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        tempName = target + suffix;
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool isFile(const std::string &Path)
{
    struct stat st
    {
    };
    return statOf(Path, st) && !S_ISDIR(st.st_mode);
}

bool isFolder(const std::string &Path)
{
    struct stat st
    {
    };
    return statOf(Path, st) && S_ISDIR(st.st_mode);
}

bool existsAtAll(const std::string &Path)
{
    struct stat st
    {
    };
    return !Path.empty() && ::lstat(Path.c_str(), &st) == 0;
}

bool sameEntry(const std::string &A, const std::string &B)
{
    struct stat a
    {
    }, b{};
    return statOf(A, a) && statOf(B, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isSameOrInside(const std::string &Inner, const std::string &Outer)
{
    std::error_code ec;
    const fs::path outer = fs::weakly_canonical(fs::path(Outer), ec);
    if (ec)
        return false;
    const fs::path inner = fs::weakly_canonical(fs::path(Inner), ec);
    if (ec)
        return false;
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // trailing "/" of the outer path
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

std::string withTrailingSlash(const std::string &Folder)
{
    return !Folder.empty() && Folder.back() == '/' ? Folder : Folder + "/";
}

std::string withoutTrailingSlash(const std::string &Path)
{
    std::string result = Path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string ownName(const std::string &Path)
{
    const std::string path = withoutTrailingSlash(Path);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string &Path)
{
    const size_t slash = Path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : Path.substr(0, slash);
}

bool isPlainName(const std::string &Name)
{
    return !Name.empty() && Name.find('/') == std::string::npos && Name != "." && Name != "..";
}

bool isRelativePathInside(const std::string &Path)
{
    if (Path.empty() || Path[0] == '/')
        return false;
    TStrArray parts;
    Explode(parts, "/", Path);
    for (const std::string &part : parts) {
        const std::string name = trimmed(part);
        if (name.empty() || name == "." || name == "..")
            return false;
    }
    return true;
}

TStrArray listFiles(const std::string &Folder, bool IncludeHidden)
{
    return listEntries(Folder, IncludeHidden, 1);
}

TStrArray listFolders(const std::string &Folder, bool IncludeHidden)
{
    return listEntries(Folder, IncludeHidden, 2);
}

bool listFilesRecursive(const std::string &Folder, bool IncludeHidden, TStrArray &Files)
{
    if (!isFolder(Folder))
        return false;
    return walk(withoutTrailingSlash(Folder), IncludeHidden, &Files, nullptr, 0);
}

bool listFoldersRecursive(const std::string &Folder, bool IncludeHidden, TStrArray &Folders)
{
    if (!isFolder(Folder))
        return false;
    return walk(withoutTrailingSlash(Folder), IncludeHidden, nullptr, &Folders, 0);
}

int32_t countFolderEntries(const std::string &Folder, bool CountFiles, bool CountFolders,
                           bool IncludeHidden, bool Recursive)
{
    int32_t count = 0;
    std::error_code ec;
    fs::directory_iterator it(Folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IncludeHidden && isHiddenName(name))
            continue;
        const bool realFolder = it->is_directory(ec) && !it->is_symlink(ec);
        if (realFolder) {
            if (CountFolders)
                ++count;
            if (Recursive)
                count += countFolderEntries(it->path().string(), CountFiles, CountFolders,
                                            IncludeHidden, true);
        } else if (CountFiles) {
            ++count;
        }
    }
    return count;
}

bool copyFileWithOptions(const std::string &Source, const std::string &Target, int32_t Flags)
{
    struct stat src
    {
    };
    // Only regular files: a pipe or a device would block or never end.
    if (!statOf(Source, src) || !S_ISREG(src.st_mode) || Target.empty())
        return false;
    if (sameEntry(Source, Target))
        return false;
    if (existsAtAll(Target) && !(Flags & 1))
        return false;
    if (Flags & 2) {
        std::error_code ec;
        fs::create_directories(fs::path(Target).parent_path(), ec);
    }
    const int in = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string tempName;
    const int out = openTempBeside(Target, tempName);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!writeAll(out, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    ok = ok && ::fchmod(out, src.st_mode & 07777) == 0;
    if (ok && (Flags & 4)) {
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        ::futimens(out, times);
    }
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (!ok || std::rename(tempName.c_str(), Target.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return false;
    }
    struct stat dst
    {
    };
    return statOf(Target, dst) && dst.st_size == src.st_size;
}

bool moveFile(const std::string &Source, const std::string &Target)
{
    if (!existsAtAll(Source) || Target.empty() || sameEntry(Source, Target))
        return false;
    if (std::rename(Source.c_str(), Target.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!copyFileWithOptions(Source, Target, 1 | 4))
        return false;
    return ::unlink(Source.c_str()) == 0;
}

bool renameNoReplace(const std::string &Source, const std::string &Target)
{
    if (existsAtAll(Target))
        return false;
    if (::renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return std::rename(Source.c_str(), Target.c_str()) == 0;
}

bool compareFolderTrees(const std::string &Source, const std::string &Target, int32_t Mode)
{
    TStrArray files;
    if (!listFilesRecursive(Source, true, files))
        return false;
    const std::string source = withTrailingSlash(Source);
    const std::string target = withTrailingSlash(Target);
    for (const std::string &file : files) {
        const std::string other = target + file.substr(source.size());
        struct stat a
        {
        }, b{};
        if (!statOf(file, a) || !statOf(other, b) || S_ISDIR(b.st_mode))
            return false;
        if (Mode >= 1 && a.st_size != b.st_size)
            return false;
        if (Mode >= 2) {
            std::ifstream x(file, std::ios::binary), y(other, std::ios::binary);
            if (!x || !y || !StreamsEqual(x, y))
                return false;
        }
    }
    return true;
}

bool removeEntry(const std::string &Path)
{
    // Without the trailing "/" a link to a folder is removed itself, never what it points to.
    const std::string path = withoutTrailingSlash(Path);
    if (path.empty() || path == "/")
        return false;
    std::error_code ec;
    fs::remove_all(fs::path(path), ec);
    return !existsAtAll(path);
}

} // namespace zarnic::ExecutorFiles
