/*
 * Builds paths for settings and text files in the per-user folder and the program folder, reads
 * and writes those files, deletes the per-user folder, and keeps a process-wide list of files that
 * exist but could not be read. Public calls form their path with configFilePath or appFilePath,
 * which return empty text for a refused name. Every lower step treats an empty path as failure, so
 * a bad name yields false or empty text before the disk is touched. Reads that hit a non-regular
 * entry or an exception add the path to g_unreadFiles under g_unreadLock, and every write and save
 * checks that list first. The Preference variants try one folder and fall back to the other.
 */
#include "framework/QRLConfig.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "docs/QRLTextFiles.h"
#include "docs/TextLineReader.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// One entry of one folder, never a way out of it.
bool isSingleName(const std::string &AName)
{
    // Both '/' and the NUL byte are searched for: the two-character std::string keeps the NUL that
    // a plain C string literal would end at. For example "app.ini" passes, while "a/b", ".." and
    // "" do not.
    return !AName.empty() && AName != "." && AName != ".." &&
           AName.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Shared by every thread that loads, saves or asks about files; each access takes g_unreadLock.
std::mutex g_unreadLock;
TStrArray g_unreadFiles;

// A file that is there but could not be used is named once; it is never written over after.
void reportUnread(const std::string &APath)
{
    const std::lock_guard<std::mutex> lock(g_unreadLock);
    // The linear search keeps the list free of duplicates, so the message appears once per path
    // however often the file fails.
    if (std::find(g_unreadFiles.begin(), g_unreadFiles.end(), APath) != g_unreadFiles.end())
        return;
    g_unreadFiles.push_back(APath);
    std::cerr << "Not loaded, the file cannot be read: " << APath << std::endl;
}

} // namespace

bool IsUnreadConfigFile(const std::string &APath)
{
    const std::lock_guard<std::mutex> lock(g_unreadLock);
    return std::find(g_unreadFiles.begin(), g_unreadFiles.end(), APath) != g_unreadFiles.end();
}

namespace {

// False for a path with nothing there; a folder or anything else in its place is reported.
bool isReadableCandidate(const std::string &APath)
{
    if (APath.empty())
        return false;
    std::error_code error;
    const fs::file_status status = fs::status(APath, error);
    // A failed status call leaves the status as not found, so such errors count as a missing file
    // and are not reported.
    if (!fs::exists(status))
        return false;
    if (fs::is_regular_file(status))
        return true;
    reportUnread(APath);
    return false;
}

std::string configFilePath(const std::string &AProgName, const std::string &AFileName)
{
    if (!isSingleName(AProgName) || !isSingleName(AFileName))
        return {};
    const std::string dir = GetUserConfigDir(AProgName);
    return dir.empty() ? std::string() : dir + AFileName;
}

std::string appFilePath(const std::string &AFileName)
{
    if (!isSingleName(AFileName))
        return {};
    const std::string dir = GetAppDir();
    return dir.empty() ? std::string() : dir + AFileName;
}

bool writeAsciiFile(const std::string &APath, const std::string &AText)
{
    // Empty means the name was refused upstream; a listed path is one whose earlier load failed.
    if (APath.empty() || IsUnreadConfigFile(APath))
        return false;
    try {
        // Success also needs a regular file at the path afterwards, not just a true result from
        // the writer; any exception counts as failure.
        return WriteTextFile(AText, APath, 0, false, false, "?") && IsRegularFilePath(APath);
    } catch (const std::exception &) {
        return false;
    }
}

std::string readFile(const std::string &APath)
{
    if (!isReadableCandidate(APath))
        return {};
    try {
        return LoadTextFile(APath);
    } catch (const std::exception &) {
        // A file that exists but throws while loading is recorded here, which blocks later writes
        // and saves to that path.
        reportUnread(APath);
        return {};
    }
}

std::string keyValueOf(const std::string &AText, const std::string &AKey)
{
    if (AKey.empty())
        return {};
    // The match uses the whole prefix with "=", so key "lang" matches "lang=de" and gives "de",
    // but does not match "language=x". A missing key and an empty value both return empty text.
    const std::string prefix = AKey + "=";
    TTextLineReader lines(AText);
    for (std::string_view line; lines.Next(line);)
        if (line.starts_with(prefix))
            return std::string(line.substr(prefix.size()));
    return {};
}

bool saveFrom(const TDocINI &ADocument, const std::string &APath)
{
    if (APath.empty() || IsUnreadConfigFile(APath))
        return false;
    try {
        return ADocument.SaveToFile(APath) && IsRegularFilePath(APath);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool LoadSettingsDocument(TDocINI &ADocument, const std::string &APath)
{
    // A missing file gives false without being listed; only a non-regular entry or an exception is
    // recorded. A false result from LoadFromFile itself is not recorded.
    if (!isReadableCandidate(APath))
        return false;
    try {
        return ADocument.LoadFromFile(APath);
    } catch (const std::exception &) {
        reportUnread(APath);
        return false;
    }
}

TStrArray UnreadConfigFiles()
{
    const std::lock_guard<std::mutex> lock(g_unreadLock);
    return g_unreadFiles;
}

std::string GetUserConfigDir(const std::string &AProgName)
{
    // An empty name is allowed here and gives the shared folder with no program subfolder.
    // DeleteUserConfigDir needs a nonempty name, so it never removes that shared folder.
    if (!AProgName.empty() && !isSingleName(AProgName))
        return {};
    const std::string base = UserConfigHome();
    if (base.empty())
        return {};
    std::string dir = WithTrailingSlash(base) + kMakerFolderName + "/";
    if (!AProgName.empty())
        dir += AProgName + "/";
    return dir;
}

std::string GetAppDir()
{
    return GetProgramDir();
}

bool IsPortableUse(const std::string &AFileName)
{
    return isSingleName(AFileName) && IsPortableFolder(GetAppDir(), AFileName);
}

bool WriteConfigDirTextFile(const std::string &AProgName, const std::string &AFileName,
                            const std::string &AText)
{
    const std::string path = configFilePath(AProgName, AFileName);
    if (path.empty())
        return false;
    std::error_code error;
    // Errors from creating the folder are ignored; if the folder is still missing, the write below
    // fails and reports false.
    fs::create_directories(GetUserConfigDir(AProgName), error);
    return writeAsciiFile(path, AText);
}

bool WriteAppDirTextFile(const std::string &AFileName, const std::string &AText)
{
    return writeAsciiFile(appFilePath(AFileName), AText);
}

std::string ReadConfigDirTextFile(const std::string &AProgName, const std::string &AFileName)
{
    return readFile(configFilePath(AProgName, AFileName));
}

std::string ReadAppDirTextFile(const std::string &AFileName)
{
    return readFile(appFilePath(AFileName));
}

std::string ReadConfigDirKeyValue(const std::string &AProgName, const std::string &AFileName,
                                  const std::string &AKey)
{
    return keyValueOf(ReadConfigDirTextFile(AProgName, AFileName), AKey);
}

std::string ReadAppDirKeyValue(const std::string &AFileName, const std::string &AKey)
{
    return keyValueOf(ReadAppDirTextFile(AFileName), AKey);
}

std::string ReadKeyValueWithPreference(const std::string &AProgName, const std::string &AFileName,
                                       const std::string &AKey, bool APreferAppDir)
{
    // The program name is checked before either lookup, so a refused name does not fall through to
    // the program folder.
    if (!isSingleName(AProgName))
        return {};
    std::string value = APreferAppDir ? ReadAppDirKeyValue(AFileName, AKey)
                                      : ReadConfigDirKeyValue(AProgName, AFileName, AKey);
    // Empty counts as not found, so for example "key=" in the preferred file still lets the other
    // file's value win.
    if (value.empty())
        value = APreferAppDir ? ReadConfigDirKeyValue(AProgName, AFileName, AKey)
                              : ReadAppDirKeyValue(AFileName, AKey);
    return value;
}

bool DeleteUserConfigDir(const std::string &AProgName)
{
    if (!isSingleName(AProgName))
        return false;
    const std::string dir = GetUserConfigDir(AProgName);
    if (dir.empty())
        return false;
    std::error_code error;
    // The trailing "/" is cut off so that symlink_status looks at the entry itself; with the
    // slash, a link would be followed to its target.
    const fs::file_status status = fs::symlink_status(dir.substr(0, dir.size() - 1), error);
    if (!fs::exists(status))
        return true;
    // A link in place of the folder is removed itself; what it points to is not ours.
    fs::remove_all(dir.substr(0, dir.size() - 1), error);
    // The result is checked on disk again because the error from remove_all is ignored.
    return !fs::exists(fs::symlink_status(dir.substr(0, dir.size() - 1), error));
}

bool TConfigSaver::SaveToConfigDir(const std::string &AProgName, const std::string &AFileName) const
{
    return saveFrom(*this, configFilePath(AProgName, AFileName));
}

bool TConfigSaver::SaveToAppDir(const std::string &AFileName) const
{
    return saveFrom(*this, appFilePath(AFileName));
}

bool TConfigSaver::LoadFromConfigDir(const std::string &AProgName, const std::string &AFileName)
{
    return LoadSettingsDocument(*this, configFilePath(AProgName, AFileName));
}

bool TConfigSaver::LoadFromAppDir(const std::string &AFileName)
{
    return LoadSettingsDocument(*this, appFilePath(AFileName));
}

bool TConfigSaver::LoadWithPreference(const std::string &AProgName, const std::string &AFileName,
                                      bool APreferAppDir)
{
    if (!isSingleName(AProgName))
        return false;
    // Short-circuit: the second folder is read only when loading from the first returns false.
    if (APreferAppDir)
        return LoadFromAppDir(AFileName) || LoadFromConfigDir(AProgName, AFileName);
    return LoadFromConfigDir(AProgName, AFileName) || LoadFromAppDir(AFileName);
}

} // namespace zarnic
