/*
 * Reads, copies, compares and walks files and folders through POSIX descriptors, and finds the
 * desktop and home folders. OpenFileContents refuses anything but a regular file on a stored file
 * system, and ReadFileContents builds on it to read a whole file within a byte bound. Copies are
 * written to a temporary file beside the target and moved into place only when complete and
 * verified. Every folder walk goes through DirReader and classify, so the listing, comparing,
 * statistics and counting functions share one rule for telling files from folders and never enter
 * a link to a folder.
 */
#include "base/QRLFileAndDirFuncs.h"

#include "base/DirReader.h"
#include "base/ProgramEnd.h"
#include "base/ProgramFolders.h"
#include "base/SmallHelpers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

#include <dirent.h>

namespace zarnic {

namespace {

// File systems whose files the kernel makes up as they are read.
bool pseudoFileSystem(int AFd, const struct stat &AStat)
{
    // Those file systems sit on no block device, so a file on one needs no further look.
    if (major(AStat.st_dev) != 0)
        return false;
    struct statfs fs{};
    // When the file system cannot be asked, the file is treated as pseudo and refused.
    if (::fstatfs(AFd, &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0ul:     // proc
    case 0x62656572ul: // sysfs
    case 0x64626720ul: // debugfs
    case 0x74726163ul: // tracefs
    case 0x73636673ul: // securityfs
    case 0x27e0ebul:   // cgroup
    case 0x63677270ul: // cgroup2
    case 0xcafe4a11ul: // bpf
    case 0x62656570ul: // configfs
    case 0xde5e81e4ul: // efivarfs
    case 0x6165676cul: // pstore
    case 0x1cd1ul:     // devpts
        return true;
    default:
        return false;
    }
}

} // namespace

int OpenFileContents(const std::string &FileName, int64_t *Size)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st{};
    // The checks use the opened descriptor, not the path, so they describe the file that is
    // actually read even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || pseudoFileSystem(fd, st)) {
        ::close(fd);
        // EINVAL is what ReadFileContents maps to NotAFile.
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK is the only flag set at the opening that F_SETFL changes, so no F_GETFL.
    ::fcntl(fd, F_SETFL, 0);
    if (Size != nullptr)
        *Size = static_cast<int64_t>(st.st_size);
    return fd;
}

TContentsRead ReadFileContents(const std::string &FileName, int64_t MaxBytes, std::string &Bytes)
{
    Bytes.clear();
    int64_t size = 0;
    const int fd = OpenFileContents(FileName, &size);
    if (fd < 0) {
        // Any other errno from the open or the checks counts as Unreadable.
        if (errno == ENOENT)
            return TContentsRead::Missing;
        // A socket refuses to be opened; anything else is there and may not be read.
        return errno == EINVAL || errno == ENXIO ? TContentsRead::NotAFile
                                                 : TContentsRead::Unreadable;
    }
    // Keeps the errno of the failing step across close, so a caller of an Unreadable result sees
    // why the read failed.
    const auto done = [fd](TContentsRead result) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return result;
    };
    // A file already past the bound is refused before any byte is read.
    if (size > MaxBytes)
        return done(TContentsRead::TooLarge);
    // The file may grow while it is read: one byte past the bound tells.
    Bytes.resize(static_cast<size_t>(size) + 1);
    int64_t got = 0;
    for (;;) {
        const int64_t n = ReadFully(fd, Bytes.data() + got, Bytes.size() - static_cast<size_t>(got));
        if (n < 0) {
            Bytes.clear();
            return done(TContentsRead::Unreadable);
        }
        got += n;
        // Example with MaxBytes 15 and a 10-byte file: the buffer holds 11; if the file grew, 11
        // bytes arrive, the buffer grows to min(22, 16) = 16, and a count reaching 16 gives
        // TooLarge.
        if (got > MaxBytes) {
            Bytes.clear();
            return done(TContentsRead::TooLarge);
        }
        // A read shorter than the space left is taken as the end of the file.
        if (got < static_cast<int64_t>(Bytes.size()))
            break;
        Bytes.resize(std::min<size_t>(Bytes.size() * 2, static_cast<size_t>(MaxBytes) + 1));
    }
    Bytes.resize(static_cast<size_t>(got));
    return done(TContentsRead::Read);
}

namespace {

// ---- Folder reading ----

enum class EntryKind { Skip, File, Folder, LinkedFolder };

struct Entry
{
    // Skip stays for anything classify cannot place or stat.
    EntryKind Kind = EntryKind::Skip;
    // Filled only when classify ran a stat; for a directory or regular entry read without NeedStat
    // it stays zeroed.
    struct stat St
    {
    };
};

int openFolder(const std::string &Path)
{
    // An empty path means the current folder, matching withDelimiter, which leaves an empty folder
    // empty.
    return ::open(Path.empty() ? "." : Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Never follows a link, so a walk cannot loop.
int openSubfolder(int ParentFd, const char *Name)
{
    return ::openat(ParentFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isHidden(const char *Name)
{
    // The names "." and ".." also count as hidden here.
    return Name[0] == '.';
}

// Links are followed to tell files from folders; a link to a folder stays apart since walks
// do not enter it. NeedStat asks for size and times also where the entry type tells the kind.
Entry classify(int DirFd, const dirent *E, bool NeedStat)
{
    Entry r;
    const unsigned char type = E->d_type;
    // The entry type from the directory read avoids a stat when it already tells file or folder.
    if (type == DT_DIR || type == DT_REG) {
        r.Kind = type == DT_DIR ? EntryKind::Folder : EntryKind::File;
        // The lstat does not follow, which matches the entry type already known for a non-link
        // entry.
        if (NeedStat && ::fstatat(DirFd, E->d_name, &r.St, AT_SYMLINK_NOFOLLOW) != 0)
            r.Kind = EntryKind::Skip;
        return r;
    }
    // Pipes, sockets and devices are skipped without a stat.
    if (type != DT_LNK && type != DT_UNKNOWN)
        return r;
    // lstat first, so a link can be seen as a link before it is followed.
    if (::fstatat(DirFd, E->d_name, &r.St, AT_SYMLINK_NOFOLLOW) != 0)
        return r;
    bool linked = false;
    if (S_ISLNK(r.St.st_mode)) {
        linked = true;
        // A dangling link fails here and stays Skip.
        if (::fstatat(DirFd, E->d_name, &r.St, 0) != 0)
            return r;
    }
    if (S_ISREG(r.St.st_mode))
        r.Kind = EntryKind::File;
    else if (S_ISDIR(r.St.st_mode))
        r.Kind = linked ? EntryKind::LinkedFolder : EntryKind::Folder;
    return r;
}

std::string withDelimiter(const std::string &Folder)
{
    // An empty folder stays empty so that joined names stay relative to the current folder.
    if (!Folder.empty() && Folder.back() != '/')
        return Folder + '/';
    return Folder;
}

bool isRegularFile(const std::string &Path, struct stat &St)
{
    // Follows links, so a link to a file counts as that file.
    return ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

bool isFolder(const std::string &Path)
{
    struct stat st
    {
    };
    // An empty path is never a folder.
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t fileSizeOrMinusOne(const std::string &Path)
{
    struct stat st
    {
    };
    // Everything that is not a regular file gives -1, so two missing paths report the same size.
    return isRegularFile(Path, st) ? static_cast<int64_t>(st.st_size) : -1;
}

// ---- Copying ----

std::string quoted(const char *Format, const std::string &Path)
{
    std::string out(Format);
    // Format must contain "%s"; only its first occurrence is replaced.
    out.replace(out.find("%s"), 2, Path);
    return out;
}

// Owns at most one descriptor, closes it on destruction and cannot be copied, so a descriptor is
// never closed twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int Fd = -1) : m_fd(Fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int Get() const { return m_fd; }
    void Set(int Fd)
    {
        // Closes any descriptor held before taking the new one.
        Reset();
        m_fd = Fd;
    }
    // The result of close, which may report a write that failed late.
    int Reset()
    {
        int rc = 0;
        if (m_fd >= 0)
            rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

// Writes through a link to the file it names, as a copy onto a link is meant for that file.
std::string resolvedTarget(const std::string &Target)
{
    struct stat lst
    {
    };
    if (::lstat(Target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
        return Target;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(Target, ec);
    // canonical resolves every link in the chain; when it fails, as for a dangling link, the link
    // path itself is written.
    return ec ? Target : real.string();
}

std::string folderPart(const std::string &Path)
{
    const size_t slash = Path.rfind('/');
    // The folder part keeps its slash: "a/b.txt" gives "a/", "b.txt" gives "", "/x" gives "/".
    return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

// A new file beside Target that no one else uses; -1 when none can be made.
int createTempBeside(const std::string &Target, mode_t Mode, std::string &TempPath)
{
    const size_t slash = Target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : Target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? Target : Target.substr(slash + 1);
    // One generator per thread, seeded once, so threads do not share generator state.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
        // The name is cut to 200 characters, so the temporary name has at most 200 + 2 + 16 + 4 =
        // 222 characters.
        TempPath = folder + "." + name.substr(0, 200) + "." + suffix + ".tmp";
        // O_EXCL and O_NOFOLLOW make the open fail on any existing file or link of that name
        // rather than reuse it.
        const int fd =
            ::open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, Mode);
        // Only a name collision leads to another attempt; any other error ends the search at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int Fd, const char *Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Data, Size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        Data += n;
        Size -= static_cast<size_t>(n);
    }
    return true;
}

// Moves the finished copy into place; without Overwrite a file that appeared meanwhile stays.
bool publish(const std::string &TempPath, const std::string &Target, bool Overwrite)
{
    // rename replaces an existing target in one step.
    if (Overwrite)
        return ::rename(TempPath.c_str(), Target.c_str()) == 0;
    // RENAME_NOREPLACE fails with EEXIST when a file took the target name in the meantime.
    if (::renameat2(AT_FDCWD, TempPath.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean the file system or kernel lacks this rename.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on an existing name too.
    if (::link(TempPath.c_str(), Target.c_str()) != 0)
        return false;
    ::unlink(TempPath.c_str());
    return true;
}

} // namespace

// ---- Copying ----

bool CopyFileWithOptions(const std::string &Source, const std::string &Target, bool RaiseErrors,
                         int32_t Flags)
{
    struct stat srcSt
    {
    };
    // Source must be a regular file, reached through links if need be.
    if (!isRegularFile(Source, srcSt))
        return false;
    const bool overwrite = (Flags & kCopyOverwrite) != 0;
    struct stat tgtLst
    {
    };
    // lstat, so an existing link at Target counts as an existing target.
    const bool targetExists = ::lstat(Target.c_str(), &tgtLst) == 0;
    // An existing target refused here gives false even with RaiseErrors; an existing folder passes
    // this test.
    if (!overwrite && targetExists && !S_ISDIR(tgtLst.st_mode))
        return false;
    if ((Flags & kCopyCreateFolder) != 0) {
        // A target without a folder part lies in the current folder, which exists.
        const std::string folder = folderPart(Target);
        if (!folder.empty() && !isFolder(folder)) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            if (ec || !isFolder(folder))
                return false;
        }
    }

    FileDescriptor src;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Retried briefly in case the open fails for a moment; O_NONBLOCK keeps the open from
        // waiting if the path became a pipe since the check.
        src.Set(::open(Source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (src.Get() >= 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Throws the exception passed in, or gives false when RaiseErrors is off.
    auto fail = [RaiseErrors](auto Error) {
        if (RaiseErrors)
            throw Error;
        return false;
    };
    // Checked again on the opened descriptor, since the path may have changed after the first
    // check.
    if (src.Get() < 0 || ::fstat(src.Get(), &srcSt) != 0 || !S_ISREG(srcSt.st_mode))
        return fail(EFOpenError(quoted("Unable to open file \"%s\"", Source)));

    const std::string target = resolvedTarget(Target);
    const std::string createError = quoted("Unable to create file \"%s\"", Target);
    struct stat tgtSt
    {
    };
    const bool targetIsFile = ::stat(target.c_str(), &tgtSt) == 0 && !S_ISDIR(tgtSt.st_mode);
    // Truncating the target would destroy the source itself.
    if (targetIsFile && tgtSt.st_dev == srcSt.st_dev && tgtSt.st_ino == srcSt.st_ino)
        return fail(EFCreateError(createError));
    // An existing target keeps its own permission bits, special bits included; a new target takes
    // the source's.
    const mode_t mode = (targetIsFile ? tgtSt.st_mode : srcSt.st_mode) & 07777;
    std::string tempPath;
    // The creation mode is reduced by the umask.
    FileDescriptor tmp(createTempBeside(target, mode & 0777, tempPath));
    if (tmp.Get() < 0)
        return fail(EFCreateError(createError));
    const TEndTemporaryFile held(tempPath);
    // Example: a target of mode 0666 under umask 022 gets a temp of 0644, and fchmod sets it back
    // to 0666. New targets keep the umask-reduced mode.
    if (targetIsFile)
        ::fchmod(tmp.Get(), mode);

    std::array<char, 4096> buffer;
    bool readOk = true;
    bool writeOk = true;
    off_t copied = 0;
    for (;;) {
        // A program told to end leaves no half copy behind.
        if (ProgramEndRequested()) {
            readOk = false;
            break;
        }
        const ssize_t got = ::read(src.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes read means end of file; a negative count other than EINTR is a read error.
        if (got <= 0) {
            readOk = got == 0;
            break;
        }
        if (!writeAll(tmp.Get(), buffer.data(), static_cast<size_t>(got))) {
            writeOk = false;
            break;
        }
        copied += got;
    }
    // A source that shrank or changed size while we read gives a piece, never a copy.
    struct stat after
    {
    };
    // Example: a source of 1000 bytes at the start that grows to 1200 during the read gives copied
    // 1200, so the copy is dropped and false is returned, never raised.
    if (readOk && (copied != srcSt.st_size || ::fstat(src.Get(), &after) != 0 ||
                   after.st_size != copied))
        readOk = false;
    if (writeOk && readOk && (Flags & kCopyKeepDate) != 0) {
        // UTIME_OMIT leaves the access time alone; only the modification time is taken from the
        // source.
        const struct timespec times[2] = {{0, UTIME_OMIT}, srcSt.st_mtim};
        ::futimens(tmp.Get(), times);
    }
    // Replacing a file: its old content must not be lost to a crash before the new one is on disk.
    if (writeOk && readOk && targetExists && ::fsync(tmp.Get()) != 0)
        writeOk = false;
    // A failing close can report a write that failed late, so its result counts.
    if (tmp.Reset() != 0)
        writeOk = false;
    src.Reset();
    // Read failures and an end request give false even with RaiseErrors; only write failures raise
    // here.
    if (!writeOk || !readOk) {
        ::unlink(tempPath.c_str());
        if (!writeOk)
            return fail(EWriteError(quoted("Unable to write to file \"%s\"", Target)));
        return false;
    }
    // The copy is published at the resolved path, so a link at Target keeps pointing at the new
    // content.
    if (!publish(tempPath, target, overwrite)) {
        ::unlink(tempPath.c_str());
        return fail(EFCreateError(createError));
    }
    struct stat done
    {
    };
    // Compares the target with Source's size as it is now.
    return isRegularFile(target, done) && fileSizeOrMinusOne(Source) == done.st_size;
}

// ---- Comparing ----

bool FilesHaveSameContent(const std::string &FileA, const std::string &FileB)
{
    // Differing sizes settle the answer without opening either file.
    if (fileSizeOrMinusOne(FileA) != fileSizeOrMinusOne(FileB))
        return false;
    std::ifstream a(FileA, std::ios::binary);
    if (!a)
        throw EFOpenError(quoted("Unable to open file \"%s\"", FileA));
    std::ifstream b(FileB, std::ios::binary);
    if (!b)
        throw EFOpenError(quoted("Unable to open file \"%s\"", FileB));
    return StreamsEqual(a, b);
}

bool CompareFolderTrees(const std::string &Source, const std::string &Target, int32_t Mode)
{
    const std::string source = withDelimiter(Source);
    const std::string target = withDelimiter(Target);
    // With DirAttr faDirectory alone, hidden folders (faDirectory plus faHidden) are never
    // entered. Files present only in Target are never looked at.
    for (const std::string &file : FindAllFilesToArray(source, "", true, faDirectory)) {
        // Every listed path begins with source, since the walk builds it from that same delimited
        // folder.
        const std::string other = target + file.substr(source.size());
        struct stat st
        {
        };
        if (!isRegularFile(other, st))
            return false;
        if (Mode == 1 && fileSizeOrMinusOne(file) != static_cast<int64_t>(st.st_size))
            return false;
        // May raise EFOpenError from FilesHaveSameContent.
        if (Mode == 2 && !FilesHaveSameContent(file, other))
            return false;
    }
    return true;
}

// ---- Listing ----

namespace {

bool maskMatches(const char *Name, const TStrArray &Masks)
{
    // An empty mask list matches every name.
    return Masks.empty() || IndexOfWildMatch(Name, false, true, Masks) >= 0;
}

void findAllFiles(int Fd, const std::string &Folder, const TStrArray &Masks, bool Recursive,
                  uint16_t DirAttr, TStrArray &Result)
{
    DirReader dir(Fd);
    // A folder DirReader cannot read adds nothing.
    if (!dir.Ok())
        return;
    while (const dirent *e = dir.Next()) {
        const Entry entry = classify(dir.Fd(), e, false);
        if (entry.Kind == EntryKind::File) {
            if (maskMatches(e->d_name, Masks))
                Result.push_back(Folder + e->d_name);
        } else if (entry.Kind == EntryKind::Folder && Recursive) {
            const uint16_t attr = faDirectory | (isHidden(e->d_name) ? faHidden : 0);
            // Every attribute of the subfolder must lie in DirAttr. Example with DirAttr 0x10: a
            // hidden folder has 0x12, 0x12 & ~0x10 = 0x02, so it is skipped; a plain folder has
            // 0x10 and is entered.
            if ((attr & ~DirAttr) == 0)
                findAllFiles(openSubfolder(dir.Fd(), e->d_name), Folder + e->d_name + '/', Masks,
                             Recursive, DirAttr, Result);
        }
    }
}

} // namespace

TStrArray FindAllFilesToArray(const std::string &Folder, const std::string &Mask, bool Recursive,
                              uint16_t DirAttr)
{
    TStrArray masks;
    // "*" and "*.*" mean no filter, the same as an empty Mask.
    if (!Mask.empty() && Mask != "*" && Mask != "*.*")
        ExplodeByChar(masks, ';', Mask);
    TStrArray result;
    findAllFiles(openFolder(Folder), withDelimiter(Folder), masks, Recursive, DirAttr, result);
    return result;
}

bool FolderHasSubfolders(const std::string &Folder)
{
    DirReader dir(openFolder(Folder));
    if (!dir.Ok())
        return false;
    // Stops at the first folder found.
    while (const dirent *e = dir.Next()) {
        if (isHidden(e->d_name))
            continue;
        const EntryKind kind = classify(dir.Fd(), e, false).Kind;
        if (kind == EntryKind::Folder || kind == EntryKind::LinkedFolder)
            return true;
    }
    return false;
}

TDirInfoRecArr ListSubfolderInfos(const std::string &Folder, const std::function<bool()> &Stop)
{
    TDirInfoRecArr result;
    if (!isFolder(Folder))
        return result;
    DirReader dir(openFolder(Folder));
    if (!dir.Ok())
        return result;
    const std::string folder = withDelimiter(Folder);
    while (const dirent *e = dir.Next()) {
        // Stop is asked before every entry read, files included.
        if (Stop && Stop())
            break;
        if (isHidden(e->d_name))
            continue;
        const EntryKind kind = classify(dir.Fd(), e, false).Kind;
        if (kind != EntryKind::Folder && kind != EntryKind::LinkedFolder)
            continue;
        TDirInfoRec rec;
        rec.Name = e->d_name;
        rec.Path = folder + e->d_name;
        // Each subfolder is opened and read again to fill HasSubfolders.
        rec.HasSubfolders = FolderHasSubfolders(rec.Path);
        result.push_back(std::move(rec));
    }
    return result;
}

// ---- Statistics and counts ----

namespace {

struct TreeStats
{
    int64_t Files = 0;
    int64_t Folders = 0;
    int64_t Size = 0;
    // Levels of folders below the walked folder: 0 when it has no counted subfolder.
    int32_t Depth = 0;
};

// Links to folders count as folders but are not entered.
void collectStats(int Fd, bool Recursive, bool IncludeHidden, TreeStats &Stats, TreeStats *Direct)
{
    DirReader dir(Fd);
    if (!dir.Ok())
        return;
    bool metFolder = false;
    int32_t deepest = 0;
    while (const dirent *e = dir.Next()) {
        if (!IncludeHidden && isHidden(e->d_name))
            continue;
        // NeedStat is true because file sizes are summed.
        const Entry entry = classify(dir.Fd(), e, true);
        if (entry.Kind == EntryKind::File) {
            ++Stats.Files;
            Stats.Size += entry.St.st_size;
            if (Direct != nullptr) {
                ++Direct->Files;
                Direct->Size += entry.St.st_size;
            }
        } else if (entry.Kind != EntryKind::Skip) {
            ++Stats.Folders;
            if (Direct != nullptr)
                ++Direct->Folders;
            metFolder = true;
            if (Recursive && entry.Kind == EntryKind::Folder) {
                TreeStats sub;
                // nullptr, so Direct sums only the entries of the top folder.
                collectStats(openSubfolder(dir.Fd(), e->d_name), true, IncludeHidden, sub, nullptr);
                Stats.Files += sub.Files;
                Stats.Folders += sub.Folders;
                Stats.Size += sub.Size;
                deepest = std::max(deepest, sub.Depth);
            }
        }
    }
    // Example: top holds folder a, which holds empty folder b; b gives 0, a gives 0 + 1 = 1, top
    // gives 1 + 1 = 2. Without Recursive the depth is 1 if any folder is met, else 0.
    Stats.Depth = deepest + (metFolder ? 1 : 0);
}

int64_t countEntries(int Fd, bool CountFiles, bool CountFolders, bool Recursive, bool IncludeHidden)
{
    DirReader dir(Fd);
    if (!dir.Ok())
        return 0;
    int64_t count = 0;
    while (const dirent *e = dir.Next()) {
        if (!IncludeHidden && isHidden(e->d_name))
            continue;
        // No stat is needed since only kinds are counted.
        const EntryKind kind = classify(dir.Fd(), e, false).Kind;
        if (kind == EntryKind::File) {
            count += CountFiles ? 1 : 0;
        } else if (kind != EntryKind::Skip) {
            count += CountFolders ? 1 : 0;
            if (Recursive && kind == EntryKind::Folder)
                count += countEntries(openSubfolder(dir.Fd(), e->d_name), CountFiles, CountFolders,
                                      true, IncludeHidden);
        }
    }
    return count;
}

} // namespace

bool GetFolderStatistics(const std::string &Folder, int64_t &FilesAll, int64_t &FilesDirect,
                         int64_t &FoldersAll, int64_t &FoldersDirect, int64_t &SizeAll,
                         int64_t &SizeDirect, int32_t &Depth, bool IncludeHidden)
{
    // Outputs are zeroed first, so a false result leaves them all 0.
    FilesAll = FilesDirect = FoldersAll = FoldersDirect = SizeAll = SizeDirect = 0;
    Depth = 0;
    if (!isFolder(Folder))
        return false;
    TreeStats all;
    TreeStats direct;
    // Always recursive; the same walk fills both the whole tree and the direct counts.
    collectStats(openFolder(Folder), true, IncludeHidden, all, &direct);
    FilesAll = all.Files;
    FoldersAll = all.Folders;
    SizeAll = all.Size;
    Depth = all.Depth;
    FilesDirect = direct.Files;
    FoldersDirect = direct.Folders;
    SizeDirect = direct.Size;
    return true;
}

bool CollectFolderStatistics(const std::string &Folder, int64_t &Files, int64_t &Folders,
                             int64_t &Size, int32_t &Depth, bool Recursive, bool IncludeHidden)
{
    Files = Folders = Size = 0;
    Depth = 0;
    if (!isFolder(Folder))
        return false;
    TreeStats stats;
    collectStats(openFolder(Folder), Recursive, IncludeHidden, stats, nullptr);
    Files = stats.Files;
    Folders = stats.Folders;
    Size = stats.Size;
    Depth = stats.Depth;
    return true;
}

int64_t CountFolderEntries(const std::string &Folder, bool CountFiles, bool CountFolders,
                           bool Recursive, bool IncludeHidden)
{
    // No folder test: a missing or unreadable folder gives 0.
    return countEntries(openFolder(Folder), CountFiles, CountFolders, Recursive, IncludeHidden);
}

bool FolderOperationUnsupported(const std::string &Folder, bool Flag)
{
    (void)Folder;
    (void)Flag;
    // Gives false for any arguments.
    return false;
}

// ---- Special folders ----

namespace {

// The desktop entry of the user's folder list ("$XDG_CONFIG_HOME/user-dirs.dirs"), where only
// "$HOME" may stand in the path.
std::string desktopFolder()
{
    const std::string home = UserHomeFolder();
    std::ifstream in(UserConfigHome() + "/user-dirs.dirs");
    std::string line;
    std::string result;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        // The line must start with the key and end with a quote; a line that is only the key and
        // its closing quote gives an empty value.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 ||
            line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Example: "$HOME/Desktop" becomes the home folder followed by "/Desktop".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // Only absolute values are taken, and a later matching line overrides an earlier one.
        if (!value.empty() && value[0] == '/')
            result = value;
    }
    // A missing or unusable entry falls back to "Desktop" in the home folder.
    if (result.empty() && !home.empty())
        result = home + "/Desktop";
    return result;
}

} // namespace

std::string GetSpecialFolderPath(int32_t Kind)
{
    std::string path;
    if (Kind == 0)
        path = desktopFolder();
    else if (Kind == 1)
        path = UserHomeFolder();
    // An empty path fails isFolder, so unknown kinds give an empty string.
    return isFolder(path) ? path : std::string();
}

} // namespace zarnic
