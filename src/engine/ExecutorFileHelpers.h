#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

// File-system helpers of the executor and the folder copier: tests, listing, moving and
// removing without ever following a symbolic link into another tree.
namespace zarnic::ExecutorFiles {

// Existence with symbolic links to files and folders followed (as the user sees them).
bool isFile(const std::string &Path);
bool isFolder(const std::string &Path);
bool existsAtAll(const std::string &Path); // also a dangling link
// Both names reach the same file or folder.
bool sameEntry(const std::string &A, const std::string &B);
// Inner equals Outer or lies somewhere below it (after resolving links of existing parts).
bool isSameOrInside(const std::string &Inner, const std::string &Outer);

// The path an action acts on: absolute, with ".", ".." and repeated "/" taken out by the
// names, then the folders above the last name replaced by their real path where they exist.
// The last name stays as it is, so a link is acted on as the link. The root gives "/".
std::string resolvedPath(const std::string &Path);
// A symbolic link, whatever it points to (or not).
bool isLink(const std::string &Path);
// A new link at Target with the text of the link Source.
bool copyLink(const std::string &Source, const std::string &Target);

// The last name of a path ("/a/b/" gives "b").
std::string ownName(const std::string &Path);
// The folder part without a trailing "/", except for the root "/".
std::string folderOf(const std::string &Path);
// A name that stays inside the folder it is put in: not empty, no "/", not "." or "..".
bool isPlainName(const std::string &Name);
// A relative path of names of which none is empty after trimming, "." or "..".
bool isRelativePathInside(const std::string &Path);

// The entries directly in Folder without hidden ones, through the file finder: files sorted
// by name, folders as the file system lists them.
TStrArray listFiles(const std::string &Folder);
TStrArray listFolders(const std::string &Folder);
// Entries of any kind left at any depth below Folder, hidden ones and links to folders
// included (the copier never enters such a link, so it must keep its folder).
int64_t countLeftEntries(const std::string &Folder);

// Renames, or copies and deletes across file systems; an existing target is replaced. False
// (nothing changed) for the same file. A link is moved as the link.
bool moveFile(const std::string &Source, const std::string &Target);
// Renames without replacing anything that exists at Target.
bool renameNoReplace(const std::string &Source, const std::string &Target);
// Removes a file, a link, or a folder with everything in it (links inside are removed, never
// followed). True when nothing is left at Path.
bool removeEntry(const std::string &Path);

} // namespace zarnic::ExecutorFiles
