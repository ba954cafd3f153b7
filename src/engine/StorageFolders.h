#pragma once

#include "base/QRLBasic.h"

#include <string>

namespace zarnic {

// The folder for the files the program keeps in its own folder (HotKey files, action lists,
// the replacement tables), with a trailing "/". Portable use keeps them in the program folder:
// when it is writable and already holds the settings file "start.zns". Otherwise they go to
// $XDG_DATA_HOME (default ~/.local/share) under "Morvane/Zarnic"; ForceFolder creates that
// folder when it is missing. Empty only when neither a data home nor a home folder is known.
std::string programDataFolder(bool ForceFolder);

// The same decision for given folders, without touching the disk except for the checks.
std::string programDataFolderFor(const std::string &ProgramDir, const std::string &XdgDataHome,
                                 const std::string &Home);

// Removes from Folder the hidden temporary files that a save leaves when the program is killed
// in its middle (".", the file's name cut to 64 bytes, ".", 12 hex digits, ".tmp"), of files
// with one of Extensions, or of any file when Extensions is empty. Gives how many went.
int32_t RemoveUnfinishedSaves(const std::string &Folder, const TStrArray &Extensions);

} // namespace zarnic
