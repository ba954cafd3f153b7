/*
 * Implements desktop integration through freedesktop conventions: it writes and reads .desktop
 * entries, shared-mime-info packages and mimeapps.list in the folders named by the XDG environment
 * variables. Anonymous helpers build entry text, locate files across the user folder and the
 * system data and config dirs, and edit mimeapps.list as a list of lines. The class methods
 * combine them: writes go through writeFile, which creates missing folders, and installIcons or
 * removeIconsWhenUnused keeps the user's hicolor icons in step with the entries that name
 * m_iconName. Registering or removing a file type may finish by running the desktop's cache tools.
 */
#include "platform/posix/XdgSystemIntegration.h"

#include "base/ProgramFolders.h"
#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocDOM.h"
#include "platform/posix/DesktopEntry.h"
#include "platform/posix/Spawn.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// Prefix of every MIME type this code registers; UnregisterFileAssociation also uses its length,
// sizeof minus the terminating NUL, which is 14.
constexpr char kMimePrefix[] = "application/x-";
// Group headings in mimeapps.list, matched against whole lines.
constexpr char kDefaultGroup[] = "[Default Applications]";
constexpr char kAddedGroup[] = "[Added Associations]";

// An unset variable reads as an empty string.
std::string env(const char *AName)
{
    const char *value = std::getenv(AName);
    return value ? value : "";
}

// Splits a colon-separated list of folders, using ADefault when the variable is unset or empty;
// relative entries are dropped, so a variable holding only relative ones yields an empty list
// rather than the default.
TStrArray folderList(const char *AVariable, const std::string &ADefault)
{
    TStrArray folders;
    std::string value = env(AVariable);
    if (value.empty())
        value = ADefault;
    TStrArray parts;
    ExplodeByChar(parts, ':', value);
    for (const std::string &part : parts)
        if (!part.empty() && part[0] == '/')
            folders.push_back(part);
    return folders;
}

TStrArray configDirs() { return folderList("XDG_CONFIG_DIRS", "/etc/xdg"); }
TStrArray dataDirs() { return folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }

// A name usable as a single path component: no separators, no "." or "..", and no embedded NUL,
// which a std::string can carry but a path cannot.
bool usableName(const std::string &AName)
{
    return !AName.empty() && AName != "." && AName != ".." &&
           AName.find('/') == std::string::npos && AName.find('\0') == std::string::npos;
}

// symlink_status does not follow links, so a dangling symlink counts as existing; an error reads
// as absent.
bool pathExists(const std::string &APath)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(APath, error));
}

// Succeeds when nothing is left at the path, so removing a file that is already missing counts as
// success.
bool removeFile(const std::string &APath)
{
    std::error_code error;
    fs::remove(APath, error);
    return !pathExists(APath);
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string &APath)
{
    std::ifstream file(APath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates missing parent folders first, ignoring errors there; the result is that of
// ReplaceFileContents alone.
bool writeFile(const std::string &APath, const std::string &ABytes)
{
    std::error_code error;
    fs::create_directories(fs::path(APath).parent_path(), error);
    return static_cast<bool>(ReplaceFileContents(APath, ABytes));
}

// Joins from index AFrom with single spaces, so parameters compare equal once reduced to their
// words.
std::string joinArguments(const TStrArray &AArguments, size_t AFrom)
{
    std::string text;
    for (size_t i = AFrom; i < AArguments.size(); ++i)
        text += (text.empty() ? "" : " ") + AArguments[i];
    return text;
}

// Splits at spaces and drops empty pieces, so "  -a   -b " gives ["-a", "-b"]; no quoting is
// honoured.
TStrArray wordsOf(const std::string &AText)
{
    TStrArray parts, words;
    ExplodeByChar(parts, ' ', AText);
    for (const std::string &part : parts)
        if (!part.empty())
            words.push_back(part);
    return words;
}

// The program quoted by the desktop-entry rules, then each blank-separated parameter.
std::string execLine(const std::string &AProgram, const std::string &AParameters)
{
    std::string exec = xdg::QuoteExecArgument(AProgram);
    for (const std::string &word : wordsOf(AParameters))
        exec += " " + xdg::QuoteExecArgument(word);
    return exec;
}

// The keys of one desktop entry; an empty string leaves its key out of the text.
struct EntryText
{
    std::string type = "Application";
    std::string name;
    std::string comment;
    std::string exec; // already quoted, not yet escaped
    std::string url;
    std::string workingFolder;
    std::string icon;
    // Written as given, so callers end each type with a semicolon.
    std::string mimeTypes;
    bool noDisplay = false;
    bool autostart = false;
};

// Type and Name are written on every entry, the other keys only when set; text values pass through
// EscapeValue, MimeType does not.
std::string entryText(const EntryText &AEntry)
{
    std::string text = "[Desktop Entry]\nType=" + AEntry.type + "\n";
    text += "Name=" + xdg::EscapeValue(AEntry.name) + "\n";
    if (!AEntry.comment.empty())
        text += "Comment=" + xdg::EscapeValue(AEntry.comment) + "\n";
    if (!AEntry.exec.empty())
        text += "Exec=" + xdg::EscapeValue(AEntry.exec) + "\n";
    if (!AEntry.url.empty())
        text += "URL=" + xdg::EscapeValue(AEntry.url) + "\n";
    if (!AEntry.workingFolder.empty())
        text += "Path=" + xdg::EscapeValue(AEntry.workingFolder) + "\n";
    if (!AEntry.icon.empty())
        text += "Icon=" + xdg::EscapeValue(AEntry.icon) + "\n";
    if (!AEntry.mimeTypes.empty())
        text += "MimeType=" + AEntry.mimeTypes + "\n";
    if (AEntry.noDisplay)
        text += "NoDisplay=true\n";
    if (AEntry.autostart)
        text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

// The desktop starts nothing from a hidden or switched-off entry.
bool switchedOff(const std::map<std::string, std::string> &AKeys)
{
    // True only for an exact match of the value, so a missing key does not switch an entry off.
    const auto is = [&AKeys](const char *AKey, const char *AValue) {
        const auto it = AKeys.find(AKey);
        return it != AKeys.end() && it->second == AValue;
    };
    return is("Hidden", "true") || is("X-GNOME-Autostart-enabled", "false");
}

std::string fileURL(const std::string &APath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : APath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The folder for AKind, or empty where this kind has none; an empty result makes ShortcutPath
// fail.
std::string shortcutFolder(TShortcutLocation AKind, const std::string &AFolder)
{
    switch (AKind) {
    case slDesktop: return GetSpecialFolderPath(0);
    case slStartup: return UserConfigHome() + "/autostart";
    // Only the first of XDG_CONFIG_DIRS is used, and there is no folder when that list is empty.
    case slCommonStartup: return configDirs().empty() ? "" : configDirs().front() + "/autostart";
    case slSendTo: return UserDataHome() + "/applications";
    case slFolder: return AFolder;
    default: return ""; // a desktop shared by all users does not exist here
    }
}

// ---- file types ----

// An extension that can stand in a glob, an XML attribute and a file name unchanged.
bool usableExtension(const std::string &AExtension)
{
    // Exactly one leading dot and at least one more character; a second dot, a blank, quotes, glob
    // and markup characters are refused, so ".txt" passes and ".tar.gz" does not.
    if (AExtension.size() < 2 || AExtension[0] != '.')
        return false;
    for (const unsigned char c : AExtension.substr(1))
        if (c < 0x20 || c == 0x7F || std::string("/\\*?[]\"'<>& .").find(static_cast<char>(c)) !=
                                         std::string::npos)
            return false;
    return true;
}

// The ProgID in the form MIME types and desktop file ids allow.
std::string typeID(const std::string &ATypeName)
{
    std::string id;
    // Blanks are removed first; ASCII letters and digits are lowered, '-', '_' and '.' kept, and
    // anything else, each byte of a multibyte character included, becomes '-', so "My Doc+Type"
    // gives "mydoc-type".
    for (const unsigned char c : ReplaceAll(ATypeName, " ", "")) {
        const char lower = static_cast<char>(std::tolower(c));
        id += (std::isalnum(lower) && c < 0x80) || c == '-' || c == '_' || c == '.' ? lower : '-';
    }
    return id;
}

// Where RegisterFileAssociation writes the package for an id; UnregisterFileAssociation compares
// against this path to recognise its own packages.
std::string packageFile(const std::string &AID)
{
    return UserDataHome() + "/mime/packages/" + AID + ".xml";
}

std::string applicationsFile(const std::string &ADesktopID)
{
    return UserDataHome() + "/applications/" + ADesktopID;
}

// The value of AName="..." at or after AFrom, or empty when the key or its closing quote is
// missing; the search is not limited to one element.
std::string attribute(const std::string &AText, size_t AFrom, const std::string &AName)
{
    const std::string key = AName + "=\"";
    const size_t start = AText.find(key, AFrom);
    if (start == std::string::npos)
        return "";
    const size_t end = AText.find('"', start + key.size());
    return end == std::string::npos ? "" : AText.substr(start + key.size(), end - start - key.size());
}

// The MIME type a shared-mime-info package gives to "*" + AExtension; empty when none.
std::string packageTypeOf(const std::string &APackage, const std::string &AExtension)
{
    const std::string text = readFile(APackage);
    size_t block = 0;
    while ((block = text.find("<mime-type", block)) != std::string::npos) {
        const size_t end = text.find("</mime-type>", block);
        // Without a closing tag, npos takes the rest of the text as the block.
        const std::string body = text.substr(block, end == std::string::npos ? end : end - block);
        const std::string type = attribute(body, 0, "type");
        size_t glob = 0;
        while ((glob = body.find("<glob", glob)) != std::string::npos) {
            // The pattern is lowered before the comparison with "*" + AExtension.
            if (utf8::LowerCase(attribute(body, glob, "pattern")) == "*" + AExtension)
                return type;
            // Moves past this tag so the next search finds the following glob.
            ++glob;
        }
        // Continues after this block, or stops when it had no closing tag.
        block = end == std::string::npos ? text.size() : end;
    }
    return "";
}

// Paths in AFolder whose name ends in ASuffix and is longer than it, in directory order; a folder
// that cannot be read, or an error midway, ends the list early.
TStrArray filesIn(const std::string &AFolder, const std::string &ASuffix)
{
    TStrArray files;
    std::error_code error;
    for (fs::directory_iterator it(AFolder, error), end; !error && it != end; it.increment(error))
        if (it->path().string().size() > ASuffix.size() &&
            it->path().string().compare(it->path().string().size() - ASuffix.size(),
                                        ASuffix.size(), ASuffix) == 0)
            files.push_back(it->path().string());
    return files;
}

// Looks first in the user's own packages, then in the globs2 files of the user data folder and
// each system data folder; the first match wins.
std::string mimeTypeOf(const std::string &AExtension)
{
    for (const std::string &package : filesIn(UserDataHome() + "/mime/packages", ".xml"))
        if (std::string type = packageTypeOf(package, AExtension); !type.empty())
            return type;
    TStrArray folders{UserDataHome()};
    for (const std::string &folder : dataDirs())
        folders.push_back(folder);
    for (const std::string &folder : folders) {
        std::ifstream globs(folder + "/mime/globs2");
        std::string line;
        while (std::getline(globs, line)) {
            TStrArray fields;
            ExplodeByChar(fields, ':', line);
            // globs2 lines read weight:type:glob, so a line such as 50:text/plain:*.txt gives
            // text/plain for ".txt"; lines with fewer than three fields are skipped.
            if (fields.size() >= 3 && utf8::LowerCase(fields[2]) == "*" + AExtension)
                return fields[1];
        }
    }
    return "";
}

// ---- mimeapps.list ----

using Lines = std::vector<std::string>;

// One entry per line without the newline; a trailing newline adds no empty line.
Lines splitLines(const std::string &AText)
{
    Lines lines;
    std::istringstream stream(AText);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The desktop ids listed for AKey in group AGroup.
TStrArray listedIDs(const Lines &ALines, const std::string &AGroup, const std::string &AKey)
{
    // Returns the first line for AKey in the first matching group; entries are trimmed and empty
    // ones dropped, so "a.desktop; ;b.desktop" gives [a.desktop, b.desktop].
    bool inGroup = false;
    for (const std::string &line : ALines) {
        if (!line.empty() && line[0] == '[')
            inGroup = line == AGroup;
        else if (inGroup && line.rfind(AKey + "=", 0) == 0) {
            TStrArray ids, parts;
            ExplodeByChar(parts, ';', line.substr(AKey.size() + 1));
            for (const std::string &part : parts)
                if (!TrimControlAndSpace(part).empty())
                    ids.push_back(TrimControlAndSpace(part));
            return ids;
        }
    }
    return {};
}

// Puts AID first in the list of AKey (AAdd) or takes it out; a list left empty goes, and so
// does a group left empty.
void editList(Lines &ALines, const std::string &AGroup, const std::string &AKey,
              const std::string &AID, bool AAdd)
{
    // The new value comes from the first listing only; AID is taken out before being put first, so
    // it appears once. With old.desktop listed, adding new.desktop gives
    // "new.desktop;old.desktop;".
    TStrArray ids = listedIDs(ALines, AGroup, AKey);
    std::erase(ids, AID);
    if (AAdd)
        ids.insert(ids.begin(), AID);
    std::string value;
    for (const std::string &id : ids)
        value += id + ";";
    Lines edited;
    bool inGroup = false, groupSeen = false, done = false;
    for (const std::string &line : ALines) {
        if (!line.empty() && line[0] == '[') {
            // Leaving the group without having met the key adds it as the group's last line.
            if (inGroup && !done && !value.empty())
                edited.push_back(AKey + "=" + value), done = true;
            inGroup = line == AGroup;
            groupSeen = groupSeen || inGroup;
        } else if (inGroup && line.rfind(AKey + "=", 0) == 0) {
            // The first key line is replaced and later duplicates in the group are dropped; with
            // an empty value the key line simply goes.
            if (!value.empty() && !done)
                edited.push_back(AKey + "=" + value);
            done = true;
            continue;
        }
        edited.push_back(line);
    }
    // Not written yet: a missing group is appended with the key, and when the group is the last
    // one the key goes at the end.
    if (!done && !value.empty()) {
        if (!groupSeen)
            edited.push_back(AGroup);
        else if (!inGroup) {
            // The group exists earlier in the file: add the key right after its heading.
            for (size_t i = 0; i < edited.size(); ++i)
                if (edited[i] == AGroup) {
                    edited.insert(edited.begin() + static_cast<long>(i) + 1, AKey + "=" + value);
                    ALines = edited;
                    return;
                }
        }
        edited.push_back(AKey + "=" + value);
    }
    // Groups without keys are dropped.
    Lines kept;
    // A heading followed only by blank lines up to the next heading or the end is dropped; the
    // blank lines themselves stay.
    for (size_t i = 0; i < edited.size(); ++i) {
        const bool heading = !edited[i].empty() && edited[i][0] == '[';
        size_t next = i + 1;
        while (heading && next < edited.size() && TrimControlAndSpace(edited[next]).empty())
            ++next;
        if (heading && (next == edited.size() || edited[next][0] == '['))
            continue;
        kept.push_back(edited[i]);
    }
    ALines = kept;
}

std::string mimeappsFile() { return UserConfigHome() + "/mimeapps.list"; }

// Edits both the default and the added groups and writes only on a change; a file left blank is
// deleted. Returns true when nothing changed.
bool setDefaultApplication(const std::string &AType, const std::string &ADesktopID, bool ASet)
{
    const std::string file = mimeappsFile();
    Lines lines = splitLines(readFile(file));
    const Lines before = lines;
    editList(lines, kDefaultGroup, AType, ADesktopID, ASet);
    editList(lines, kAddedGroup, AType, ADesktopID, ASet);
    if (lines == before)
        return true;
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    if (TrimControlAndSpace(text).empty())
        return removeFile(file);
    return writeFile(file, text);
}

// The user's data folder is searched before the system ones, so a user's entry hides a system
// entry of the same id.
std::string findDesktopFile(const std::string &ADesktopID)
{
    TStrArray folders{UserDataHome()};
    for (const std::string &folder : dataDirs())
        folders.push_back(folder);
    for (const std::string &folder : folders)
        if (pathExists(folder + "/applications/" + ADesktopID))
            return folder + "/applications/" + ADesktopID;
    return "";
}

// The default application's desktop file for AType, by the lists in their XDG order.
std::string defaultDesktopFile(const std::string &AType)
{
    // The order runs user config, system config dirs, then the applications folders of user and
    // system data; an id whose name is unusable or whose desktop file is missing is skipped.
    TStrArray lists{mimeappsFile()};
    for (const std::string &folder : configDirs())
        lists.push_back(folder + "/mimeapps.list");
    lists.push_back(UserDataHome() + "/applications/mimeapps.list");
    for (const std::string &folder : dataDirs())
        lists.push_back(folder + "/applications/mimeapps.list");
    for (const std::string &list : lists)
        for (const std::string &id : listedIDs(splitLines(readFile(list)), kDefaultGroup, AType))
            if (usableName(id))
                if (std::string file = findDesktopFile(id); !file.empty())
                    return file;
    return "";
}

// Runs a cache tool of the desktop and waits for it; a tool that is not installed is fine.
void runTool(const TStrArray &AArgv)
{
    // A spawn failure, such as a tool that is not on PATH, returns quietly.
    pid_t pid = 0;
    if (posix::spawnDetached(AArgv, pid) != 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // Polls every 10 ms; a tool still running after 30 seconds is left to a background reaper so
    // it does not stay a zombie. An error from waitpid also ends the wait.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            posix::reapInBackground(pid);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Rebuilds the user's MIME database and desktop-file cache so that new or removed types take
// effect.
void notifyDesktop()
{
    runTool({"update-mime-database", UserDataHome() + "/mime"});
    runTool({"update-desktop-database", UserDataHome() + "/applications"});
}

} // namespace

// Keeps the icon name and bytes for installIcons and removeIconsWhenUnused.
TXdgSystemIntegration::TXdgSystemIntegration(std::string AIconName,
                                             std::vector<std::pair<int32_t, std::string>> AIcons)
    : m_iconName(std::move(AIconName)), m_icons(std::move(AIcons))
{
}

bool TXdgSystemIntegration::SetAutostartEntry(const std::string &AName,
                                              const std::string &AProgramPath,
                                              const std::string &AParameters, bool AAllUsers,
                                              bool ADelete)
{
    // Validation comes before the path lookup, so a bad name is refused even for deletion.
    if (!usableName(AName) || AProgramPath.empty())
        return false;
    const std::string file = AutostartEntryPath(AName, AAllUsers);
    // Without a folder for such entries there is none to remove, and none can be made.
    if (file.empty())
        return ADelete;
    if (ADelete)
        return removeFile(file);
    EntryText entry;
    entry.name = AName;
    // The program and each parameter word are quoted separately, so a parameter cannot hold a
    // blank inside one argument.
    entry.exec = execLine(AProgramPath, AParameters);
    // Uses m_iconName; an empty name leaves out the Icon key.
    entry.icon = iconLine("");
    entry.autostart = true;
    if (!writeFile(file, entryText(entry)))
        return false;
    installIcons();
    // Reads the entry back and checks that the program and the normalised parameters survive
    // quoting and parsing; any difference returns false though the file stays written.
    std::string parameters;
    return ReadAutostartEntry(AName, AProgramPath, AAllUsers, parameters) &&
           parameters == joinArguments(wordsOf(AParameters), 0);
}

bool TXdgSystemIntegration::ReadAutostartEntry(const std::string &AName,
                                               const std::string &AProgramPath, bool AAllUsers,
                                               std::string &AParameters)
{
    // Cleared first, so a failure leaves it empty.
    AParameters.clear();
    const std::string file = AutostartEntryPath(AName, AAllUsers);
    if (file.empty() || AProgramPath.empty())
        return false;
    auto keys = xdg::ReadDesktopEntryGroup(file);
    if (switchedOff(keys))
        return false;
    TStrArray arguments;
    // The first Exec word must equal AProgramPath exactly; a missing Exec key reads as empty.
    if (!xdg::SplitExec(keys["Exec"], arguments) || arguments.empty() ||
        arguments[0] != AProgramPath)
        return false;
    AParameters = joinArguments(arguments, 1);
    return true;
}

std::string TXdgSystemIntegration::AutostartEntryPath(const std::string &AName, bool AAllUsers)
{
    // All users map to the system autostart folder, otherwise the user's.
    return ShortcutPath(AName, AAllUsers ? slCommonStartup : slStartup, "");
}

std::string TXdgSystemIntegration::ShortcutPath(const std::string &AName, TShortcutLocation AKind,
                                                const std::string &AFolder)
{
    const std::string folder = shortcutFolder(AKind, AFolder);
    // An empty path means no folder for the kind or an unusable name; callers take it as failure.
    if (folder.empty() || !usableName(AName))
        return "";
    return WithTrailingSlash(folder) + AName + ".desktop";
}

bool TXdgSystemIntegration::CreateShortcut(const std::string &ATarget,
                                           const std::string &AArguments,
                                           const std::string &AName, TShortcutLocation AKind,
                                           const std::string &AFolder,
                                           const std::string &ADescription)
{
    std::error_code error;
    // status follows symlinks, so a link to a missing target is refused; an error reads as a
    // missing target.
    const fs::file_status target = fs::status(ATarget, error);
    const std::string file = ShortcutPath(AName, AKind, AFolder);
    if (!fs::exists(target) || file.empty())
        return false;
    // The autostart and Send To folders are made when missing; a given or desktop folder must
    // exist.
    if ((AKind == slDesktop || AKind == slFolder) &&
        !fs::is_directory(fs::path(file).parent_path()))
        return false;
    EntryText entry;
    entry.name = AName;
    entry.comment = ADescription;
    entry.icon = iconLine("");
    // A folder becomes a Link entry opened by URL; a file becomes an Application run from its own
    // folder.
    if (fs::is_directory(target)) {
        entry.type = "Link";
        entry.url = fileURL(ATarget);
    } else {
        entry.exec = execLine(ATarget, AArguments);
        entry.workingFolder = fs::path(ATarget).parent_path().string();
    }
    if (AKind == slSendTo && entry.type == "Application") {
        // Offered by the file manager for every file and folder, which it hands over.
        entry.exec += " %F";
        // %F in Exec receives the chosen files; the two types cover every file and folder, and
        // NoDisplay keeps the entry out of menus.
        entry.mimeTypes = "application/octet-stream;inode/directory;";
        entry.noDisplay = true;
    }
    // Startup kinds also get X-GNOME-Autostart-enabled.
    entry.autostart = AKind == slStartup || AKind == slCommonStartup;
    if (!writeFile(file, entryText(entry)))
        return false;
    // Desktops start only entries on the desktop that may be executed.
    if (AKind == slDesktop || AKind == slFolder)
        fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, error);
    // The result does not depend on whether the execute bits could be added.
    installIcons();
    return true;
}

bool TXdgSystemIntegration::ShortcutExists(const std::string &AName, TShortcutLocation AKind,
                                           const std::string &AFolder)
{
    const std::string file = ShortcutPath(AName, AKind, AFolder);
    if (file.empty() || !pathExists(file))
        return false;
    // For startup kinds a switched-off entry counts as missing.
    return (AKind != slStartup && AKind != slCommonStartup) ||
           !switchedOff(xdg::ReadDesktopEntryGroup(file));
}

bool TXdgSystemIntegration::RemoveShortcut(const std::string &AName, TShortcutLocation AKind,
                                           const std::string &AFolder)
{
    const std::string file = ShortcutPath(AName, AKind, AFolder);
    // No path: true when the name is usable, since the kind has no folder and nothing exists to
    // remove; false for an unusable name.
    if (file.empty())
        return usableName(AName);
    const bool removed = removeFile(file);
    // Runs whether or not the removal succeeded.
    removeIconsWhenUnused();
    return removed;
}

bool TXdgSystemIntegration::RegisterFileAssociation(const std::string &AExtension,
                                                    const std::string &ATypeName,
                                                    const std::string &AProgramPath,
                                                    const std::string &ACommandArgument,
                                                    const std::string &AIconSpec, bool ANotify)
{
    const std::string id = typeID(ATypeName);
    if (!usableExtension(AExtension) || id.empty() || AProgramPath.empty())
        return false;
    // For ATypeName "My Doc" the type is application/x-mydoc and the files are mydoc.xml and
    // mydoc.desktop.
    const std::string type = kMimePrefix + id;
    const std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + type + "\">\n"
        "    <comment>" + EscapeXmlText(ATypeName, false) + "</comment>\n"
        "    <glob pattern=\"*" + AExtension + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    EntryText entry;
    entry.name = ATypeName;
    // "%1" becomes the %f field code for one file; any other argument is passed as a literal word.
    entry.exec = xdg::QuoteExecArgument(AProgramPath) + " " +
                 (ACommandArgument == "%1" ? std::string("%f")
                                           : xdg::QuoteExecArgument(ACommandArgument));
    entry.icon = iconLine(AIconSpec);
    entry.mimeTypes = type + ";";
    entry.noDisplay = true;
    // The writes run in order and stop at the first failure, leaving earlier files in place.
    const bool ok = writeFile(packageFile(id), package) &&
                    writeFile(applicationsFile(id + ".desktop"), entryText(entry)) &&
                    setDefaultApplication(type, id + ".desktop", true);
    // Own icons are needed only when the entry names m_iconName; this runs even after a failed
    // write.
    if (AIconSpec.empty())
        installIcons();
    // The cache tools run only after full success.
    if (ok && ANotify)
        notifyDesktop();
    return ok;
}

bool TXdgSystemIntegration::UnregisterFileAssociation(const std::string &AExtension, bool ANotify)
{
    if (!usableExtension(AExtension))
        return false;
    // Ours: a package named after the type it declares for the extension.
    std::string id;
    // Only a package whose file name matches the id of its type counts, so packages from other
    // sources are left alone; with several, the last match in directory order wins.
    for (const std::string &package : filesIn(UserDataHome() + "/mime/packages", ".xml")) {
        const std::string type = packageTypeOf(package, AExtension);
        if (type.rfind(kMimePrefix, 0) == 0 &&
            packageFile(type.substr(sizeof(kMimePrefix) - 1)) == package)
            id = type.substr(sizeof(kMimePrefix) - 1);
    }
    if (id.empty())
        return false;
    // Removes the default first, then the desktop entry, then the package, stopping at the first
    // failure.
    const bool ok = setDefaultApplication(kMimePrefix + id, id + ".desktop", false) &&
                    removeFile(applicationsFile(id + ".desktop")) && removeFile(packageFile(id));
    removeIconsWhenUnused();
    if (ok && ANotify)
        notifyDesktop();
    return ok;
}

std::string TXdgSystemIntegration::GetAssociatedProgram(const std::string &AExtension)
{
    // kNulText marks an unusable extension or no known default; an empty string marks an entry
    // whose Exec cannot be split.
    if (!usableExtension(AExtension))
        return kNulText;
    const std::string type = mimeTypeOf(AExtension);
    const std::string file = type.empty() ? "" : defaultDesktopFile(type);
    if (file.empty())
        return kNulText;
    TStrArray arguments;
    if (!xdg::SplitExec(xdg::ReadDesktopEntryGroup(file)["Exec"], arguments) || arguments.empty())
        return "";
    // The first Exec word as written, which may be a bare name looked up on PATH.
    return arguments[0];
}

bool TXdgSystemIntegration::IsUserAdmin()
{
    // Only a real user id of root counts; group membership or capabilities are not considered.
    return getuid() == 0;
}

std::string TXdgSystemIntegration::iconLine(const std::string &AIconSpec)
{
    // A given spec wins over the class's own icon name.
    return AIconSpec.empty() ? m_iconName : AIconSpec;
}

void TXdgSystemIntegration::installIcons()
{
    // Each size goes to hicolor/NxN/apps; a file is rewritten only when its bytes differ, and
    // write failures are ignored.
    for (const auto &[size, png] : m_icons) {
        const std::string file = UserDataHome() + "/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/" + m_iconName + ".png";
        if (readFile(file) != png)
            writeFile(file, png);
    }
}

// The icon stays while any entry of the user's folders shows it.
void TXdgSystemIntegration::removeIconsWhenUnused()
{
    // With no own icon name there is nothing of ours to remove.
    if (m_iconName.empty())
        return;
    // Searched: user applications, user autostart and the desktop; entries in the system autostart
    // folder or in a given folder do not keep the icon.
    TStrArray folders{UserDataHome() + "/applications", UserConfigHome() + "/autostart"};
    if (const std::string desktop = GetSpecialFolderPath(0); !desktop.empty())
        folders.push_back(desktop);
    for (const std::string &folder : folders)
        for (const std::string &entry : filesIn(folder, ".desktop"))
            if (xdg::ReadDesktopEntryGroup(entry)["Icon"] == m_iconName)
                return;
    for (const auto &[size, png] : m_icons) {
        const std::string file = UserDataHome() + "/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/" + m_iconName + ".png";
        // Only files still holding these exact bytes are removed, so a replaced icon stays.
        if (readFile(file) == png)
            removeFile(file);
    }
}

} // namespace zarnic
