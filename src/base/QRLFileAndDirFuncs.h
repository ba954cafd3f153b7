#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarnic {

// Raised by the file functions only where a caller asks for errors.
class EFileFuncError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class EFOpenError : public EFileFuncError
{
public:
    using EFileFuncError::EFileFuncError;
};
class EFCreateError : public EFileFuncError
{
public:
    using EFileFuncError::EFileFuncError;
};
class EWriteError : public EFileFuncError
{
public:
    using EFileFuncError::EFileFuncError;
};

// Flags of CopyFileWithOptions; the program's callers pass all three.
inline constexpr int32_t kCopyOverwrite = 1;
inline constexpr int32_t kCopyCreateFolder = 2;
inline constexpr int32_t kCopyKeepDate = 4;

// Attribute bits of FindAllFilesToArray. On this platform a folder has faDirectory, and
// faHidden when its name starts with ".".
inline constexpr uint16_t faReadOnly = 0x01;
inline constexpr uint16_t faHidden = 0x02;
inline constexpr uint16_t faSysFile = 0x04;
inline constexpr uint16_t faDirectory = 0x10;

struct TDirInfoRec
{
    std::string Name;
    std::string Path;
    bool HasSubfolders = false;
};
using TDirInfoRecArr = std::vector<TDirInfoRec>;

// Opens a file whose contents may be read: a regular file on a file system that stores files.
// Pipes, devices, sockets and the kernel's pseudo files (/proc, /sys and their kin, whose
// contents can block, never end or change with each read) give -1 with errno set, and opening
// never waits for a writer. The caller closes the descriptor. Size, when given, receives the
// file's size.
int OpenFileContents(const std::string &FileName, int64_t *Size = nullptr);

// What ReadFileContents found.
enum class TContentsRead {
    Read,
    Missing,    // nothing there
    NotAFile,   // a folder, pipe, device, socket or pseudo file: not opened for reading
    TooLarge,   // more than MaxBytes: nothing is kept of it
    Unreadable, // there, but it could not be opened or read (errno says why)
};

// The whole of a file opened as OpenFileContents does, so that it never waits for a writer and
// never reads what has no end, up to MaxBytes. Bytes holds the file only with Read.
TContentsRead ReadFileContents(const std::string &FileName, int64_t MaxBytes, std::string &Bytes);

// Folder walks never enter a symbolic link to a folder, and pass over entries that are neither
// files nor folders once links are followed (dangling links, pipes, sockets, devices).

// True when Target exists afterwards with Source's size. The copy is written to a temporary
// file beside Target and renamed over it only when complete, so a failed copy leaves no torn
// target. Copying a file onto itself (by another path or through a link) fails. With
// RaiseErrors the open, create and write failures raise EFOpenError, EFCreateError and
// EWriteError instead of giving false.
bool CopyFileWithOptions(const std::string &Source, const std::string &Target, bool RaiseErrors,
                         int32_t Flags);
// Mode 0: every file of Source exists at the same place in Target; 1 also with the same size;
// 2 also with the same content; other modes as 0. Hidden folders of Source are not entered.
bool CompareFolderTrees(const std::string &Source, const std::string &Target, int32_t Mode);
// Raises EFOpenError when a file that passed the size test cannot be opened (two missing
// files have the same size, -1).
bool FilesHaveSameContent(const std::string &FileA, const std::string &FileB);
// Mask: patterns with "*" and "?" separated by ";" (empty: every file). Recursive enters
// the subfolders whose attributes all lie in DirAttr.
TStrArray FindAllFilesToArray(const std::string &Folder, const std::string &Mask, bool Recursive,
                              uint16_t DirAttr);
// Only folders that are not hidden count; a link to a folder counts.
bool FolderHasSubfolders(const std::string &Folder);
// Stop, when given, is asked before each subfolder; once it says true the listing ends early
// with what it has.
TDirInfoRecArr ListSubfolderInfos(const std::string &Folder,
                                  const std::function<bool()> &Stop = {});
// False, with every out value 0, when Folder is no folder. A folder that cannot be read
// counts as empty.
bool GetFolderStatistics(const std::string &Folder, int64_t &FilesAll, int64_t &FilesDirect,
                         int64_t &FoldersAll, int64_t &FoldersDirect, int64_t &SizeAll,
                         int64_t &SizeDirect, int32_t &Depth, bool IncludeHidden);
bool CollectFolderStatistics(const std::string &Folder, int64_t &Files, int64_t &Folders,
                             int64_t &Size, int32_t &Depth, bool Recursive, bool IncludeHidden);
int64_t CountFolderEntries(const std::string &Folder, bool CountFiles, bool CountFolders,
                           bool Recursive, bool IncludeHidden);
bool FolderOperationUnsupported(const std::string &Folder, bool Flag);
// Kind 0 the desktop folder, 1 the home folder; empty for other kinds and for a folder
// that does not exist.
std::string GetSpecialFolderPath(int32_t Kind);

} // namespace zarnic
