/*
 * Turns stat, lstat, rename and std::filesystem calls into yes/no tests and actions on paths. The
 * filesystem calls here take an error_code instead of throwing and report failure as false or an
 * empty result. Tests that follow links use stat, tests that must see the link itself use lstat.
 * resolvedPath makes real only the folders above the last name, so the actions built on it hit a
 * link as the link. moveFile, renameNoReplace and removeEntry are built from existsAtAll,
 * sameEntry, isLink, copyLink and resolvedPath.
 */
#include "engine/ExecutorFileHelpers.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFinderObjects.h"
#include "base/SmallHelpers.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnic::ExecutorFiles {

namespace fs = std::filesystem;

namespace {

bool statOf(const std::string &path, struct stat &st)
{
    // An empty path is refused before stat is called.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool isFile(const std::string &Path)
{
    struct stat st
    {
    };
    // Anything that is not a folder counts as a file, devices and pipes included.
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
    // lstat does not follow the last link, so a dangling link still exists here.
    return !Path.empty() && ::lstat(Path.c_str(), &st) == 0;
}

bool sameEntry(const std::string &A, const std::string &B)
{
    struct stat a
    {
    }, b{};
    // Equal device and inode numbers; stat follows links, so a link and its target compare as the
    // same entry.
    return statOf(A, a) && statOf(B, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isSameOrInside(const std::string &Inner, const std::string &Outer)
{
    std::error_code ec;
    // Links in the existing leading part are resolved and the rest is normalized; any error gives
    // false.
    const fs::path outer = fs::weakly_canonical(fs::path(Outer), ec);
    if (ec)
        return false;
    const fs::path inner = fs::weakly_canonical(fs::path(Inner), ec);
    if (ec)
        return false;
    auto o = outer.begin(), i = inner.begin();
    // Compared name by name, so "/a/bc" is not inside "/a/b" even though it starts with that
    // string; an inner path shorter than the outer one is false.
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // trailing "/" of the outer path
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

std::string resolvedPath(const std::string &Path)
{
    if (Path.empty())
        return Path;
    std::string absolute = Path;
    if (Path[0] != '/') {
        std::error_code ec;
        absolute = fs::absolute(Path, ec).string();
    }
    TStrArray parts, names;
    Explode(parts, "/", absolute);
    // Taken apart by names: "/a/b/../c" leaves a and c, and a ".." at the root is dropped.
    for (const std::string &part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!names.empty())
                names.pop_back();
            continue;
        }
        names.push_back(part);
    }
    if (names.empty())
        return "/";
    std::string parent = "/";
    // "/x/./y//z" gives the parent "/x/y/" and the last name "z".
    for (size_t i = 0; i + 1 < names.size(); ++i)
        parent += names[i] + "/";
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::path(parent), ec);
    // When the parent cannot be made real, the lexical parent is kept.
    if (!ec)
        parent = WithTrailingSlash(real.string());
    return parent + names.back();
}

bool isLink(const std::string &Path)
{
    struct stat st
    {
    };
    // The trailing "/" is dropped because it would make lstat follow a link to a folder.
    return !Path.empty() && ::lstat(WithoutTrailingSlash(Path).c_str(), &st) == 0 &&
           S_ISLNK(st.st_mode);
}

bool copyLink(const std::string &Source, const std::string &Target)
{
    std::error_code ec;
    // The stored link text is copied unchanged, so a relative link is relative to its new place.
    const fs::path text = fs::read_symlink(WithoutTrailingSlash(Source), ec);
    if (ec)
        return false;
    fs::create_symlink(text, Target, ec);
    return !ec;
}

std::string ownName(const std::string &Path)
{
    const std::string path = WithoutTrailingSlash(Path);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string &Path)
{
    const size_t slash = Path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    // "/a" gives "/", "a" gives an empty string, "/a/b/" gives "/a/b".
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
        // Parts are trimmed first, so " .. " is refused too; "a//b" fails on its empty part.
        const std::string name = TrimControlAndSpace(part);
        if (name.empty() || name == "." || name == "..")
            return false;
    }
    return true;
}

TStrArray listFiles(const std::string &Folder)
{
    TFileFinderObj finder(Folder, false);
    finder.SetSortByName(true);
    if (!finder.Find())
        return {};
    return finder.FoundFiles;
}

TStrArray listFolders(const std::string &Folder)
{
    TFileFinderObj finder(Folder, false);
    finder.AddFiles = false;
    finder.AddFolders = true;
    if (!finder.Find())
        return {};
    return finder.FoundFolders;
}

int64_t countLeftEntries(const std::string &Folder)
{
    int64_t count = 0;
    std::error_code ec;
    fs::directory_iterator it(WithoutTrailingSlash(Folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A link is counted as one entry and never entered; a real folder adds only what lies in
        // it, so a tree of empty folders counts 0.
        const bool realFolder = !it->is_symlink(ec) && it->is_directory(ec);
        count += realFolder ? countLeftEntries(it->path().string()) : 1;
    }
    return count;
}

bool moveFile(const std::string &Source, const std::string &Target)
{
    // A move onto itself is refused, since a copy-and-delete onto the same entry would lose the
    // file.
    if (!existsAtAll(Source) || Target.empty() || sameEntry(Source, Target))
        return false;
    if (std::rename(Source.c_str(), Target.c_str()) == 0)
        return true;
    // Only a move across file systems (EXDEV) falls back to copying; if the source cannot be
    // deleted afterwards, the copy stays and the result is false.
    if (errno != EXDEV)
        return false;
    if (isLink(Source))
        return copyLink(Source, Target) && ::unlink(Source.c_str()) == 0;
    if (!CopyFileWithOptions(Source, Target, false, kCopyOverwrite | kCopyKeepDate))
        return false;
    return ::unlink(Source.c_str()) == 0;
}

bool renameNoReplace(const std::string &Source, const std::string &Target)
{
    // Checked first because the fallback below replaces an existing target.
    if (existsAtAll(Target))
        return false;
    if (::renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means RENAME_NOREPLACE is not supported here; any other error is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return std::rename(Source.c_str(), Target.c_str()) == 0;
}

bool removeEntry(const std::string &Path)
{
    // Without the trailing "/" a link to a folder is removed itself, never what it points to.
    const std::string path = WithoutTrailingSlash(Path);
    // The root is refused after resolving, so "/tmp/.." is refused as well.
    if (path.empty() || resolvedPath(path) == "/")
        return false;
    std::error_code ec;
    fs::remove_all(fs::path(path), ec);
    // Judged by what is left and not by the error code, so a path that was already absent gives
    // true.
    return !existsAtAll(path);
}

} // namespace zarnic::ExecutorFiles
