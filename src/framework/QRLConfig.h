#pragma once

#include "base/ProgramFolders.h"
#include "base/QRLBasic.h"
#include "docs/QRLDocINI.h"

#include <string>

namespace zarnic {

inline constexpr char kSettingsFileExtension[] = "zns";
inline constexpr char kLanguageFileName[] = "lang.cfg";

// Program names and file names name one entry of one folder: empty names, "." and "..",
// names holding "/" or a NUL are refused by every function below (false or empty text).

// $XDG_CONFIG_HOME (or ~/.config) + "/Morvane/" + AProgName + "/"; not created. An empty
// AProgName gives the maker's folder itself, a refused one the empty text.
std::string GetUserConfigDir(const std::string &AProgName);
// The folder of the running program with a trailing "/"; empty when it cannot be found.
std::string GetAppDir();
// Portable use: the program folder is writable and already holds the file.
bool IsPortableUse(const std::string &AFileName);

// Write AText as ASCII ("?" for any other character), replacing the file safely; true only
// when the write succeeded. The per-user folder is created when missing.
bool WriteConfigDirTextFile(const std::string &AProgName, const std::string &AFileName,
                            const std::string &AText);
bool WriteAppDirTextFile(const std::string &AFileName, const std::string &AText);
// The whole file in its detected code page; empty when missing or unreadable.
std::string ReadConfigDirTextFile(const std::string &AProgName, const std::string &AFileName);
std::string ReadAppDirTextFile(const std::string &AFileName);
// The text after the first "=" of the first line that starts with AKey + "=" exactly.
std::string ReadConfigDirKeyValue(const std::string &AProgName, const std::string &AFileName,
                                  const std::string &AKey);
std::string ReadAppDirKeyValue(const std::string &AFileName, const std::string &AKey);
std::string ReadKeyValueWithPreference(const std::string &AProgName, const std::string &AFileName,
                                       const std::string &AKey, bool APreferAppDir);
// Deletes the per-user folder with everything in it. True when it is gone (or was never
// there); false when anything remains or the name is refused.
bool DeleteUserConfigDir(const std::string &AProgName);

// Loads a settings or language file. One that is there but cannot be read is named once on
// standard error, listed below, and refused as a target of every later save.
bool LoadSettingsDocument(TDocINI &ADocument, const std::string &APath);
TStrArray UnreadConfigFiles();
bool IsUnreadConfigFile(const std::string &APath);

// The settings document.
class TConfigSaver final : public TDocINI
{
public:
    TConfigSaver() = default;

    // True only when the file was written (through a temporary file, flushed and renamed).
    bool SaveToConfigDir(const std::string &AProgName, const std::string &AFileName) const;
    bool SaveToAppDir(const std::string &AFileName) const;
    // False when the file is missing or cannot be read.
    bool LoadFromConfigDir(const std::string &AProgName, const std::string &AFileName);
    bool LoadFromAppDir(const std::string &AFileName);
    bool LoadWithPreference(const std::string &AProgName, const std::string &AFileName,
                            bool APreferAppDir);
};

} // namespace zarnic
