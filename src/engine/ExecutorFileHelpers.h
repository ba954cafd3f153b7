#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

// File-system helpers of the executor and the folder copier: listing, copying, moving and
// comparing without ever following a symbolic link into another tree.
namespace zarnic::ExecutorFiles {

// Existence with symbolic links to files and folders followed (as the user sees them).
bool isFile(const std::string &Path);
bool isFolder(const std::string &Path);
bool existsAtAll(const std::string &Path); // also a dangling link
// Both names reach the same file or folder.
bool sameEntry(const std::string &A, const std::string &B);
// Inner equals Outer or lies somewhere below it (after resolving links of existing parts).
bool isSameOrInside(const std::string &Inner, const std::string &Outer);

std::string withTrailingSlash(const std::string &Folder);
std::string withoutTrailingSlash(const std::string &Path);
// The last name of a path ("/a/b/" gives "b").
std::string ownName(const std::string &Path);
// The folder part without a trailing "/", except for the root "/".
std::string folderOf(const std::string &Path);
// A name that stays inside the folder it is put in: not empty, no "/", not "." or "..".
bool isPlainName(const std::string &Name);
// A relative path of names of which none is empty after trimming, "." or "..".
bool isRelativePathInside(const std::string &Path);

// The entries directly in Folder, hidden ones (name starting with ".") only when asked; files
// sorted by name, folders sorted by name. Symbolic links count as what they point to.
TStrArray listFiles(const std::string &Folder, bool IncludeHidden);
TStrArray listFolders(const std::string &Folder, bool IncludeHidden);
// Every file below Folder, folder by folder, names ascending; links to folders are not
// entered. False when Folder is no folder.
bool listFilesRecursive(const std::string &Folder, bool IncludeHidden, TStrArray &Files);
bool listFoldersRecursive(const std::string &Folder, bool IncludeHidden, TStrArray &Folders);
// Entries at any depth (Recursive) or directly in Folder; a link to a folder counts as a file,
// since the copier never enters it.
int32_t countFolderEntries(const std::string &Folder, bool CountFiles, bool CountFolders,
                           bool IncludeHidden, bool Recursive);

// Flags: 1 overwrite an existing target, 2 create the target's folder, 4 keep the file date.
// The copy is written to a temporary file beside the target and renamed over it, so an old
// target stays whole until the new one is complete; a source that is the target itself is
// never touched (false). True when the target then exists with the source's size.
bool copyFileWithOptions(const std::string &Source, const std::string &Target, int32_t Flags);
// Renames, or copies and deletes across file systems; an existing target is replaced. False
// (nothing changed) for the same file.
bool moveFile(const std::string &Source, const std::string &Target);
// Renames without replacing anything that exists at Target.
bool renameNoReplace(const std::string &Source, const std::string &Target);
// Mode 0 every file of Source exists below Target, 1 with the same size, 2 the same content.
bool compareFolderTrees(const std::string &Source, const std::string &Target, int32_t Mode);
// Removes a file, a link, or a folder with everything in it (links inside are removed, never
// followed). True when nothing is left at Path.
bool removeEntry(const std::string &Path);

} // namespace zarnic::ExecutorFiles
