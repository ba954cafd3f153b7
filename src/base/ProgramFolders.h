#pragma once

#include <string>
#include <string_view>

namespace zarnic {

// The maker's folder inside the per-user config and data folders.
inline constexpr char kMakerFolderName[] = "Morvane";
// The settings file whose presence in a writable program folder makes the use portable.
inline constexpr char kStartSettingsFileName[] = "start.zns";

// $HOME, else the user's entry in the password database; empty when neither is known.
std::string UserHomeFolder();

// An XDG base folder: Value when it is an absolute path (the XDG rules ignore a relative one),
// else FallbackUnderHome inside Home; empty when that is needed and Home is empty.
std::string XdgBaseFolderFor(const std::string &Value, const std::string &Home,
                             std::string_view FallbackUnderHome);
// $XDG_CONFIG_HOME, else ~/.config; empty when no home folder is known.
std::string UserConfigHome();
// $XDG_DATA_HOME, else ~/.local/share; empty when no home folder is known.
std::string UserDataHome();

// Portable use: ProgramDir is writable and already holds the regular file FileName.
bool IsPortableFolder(const std::string &ProgramDir, const std::string &FileName);

} // namespace zarnic
