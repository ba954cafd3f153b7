// The files the program keeps for itself between runs, the held changes and the combination
// holders: written whole, read only as far as they can be what it wrote, and named when passed
// over. A sync tool, a restore, a full disk or a crash may have left them cut, odd or old.
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/SmallHelpers.h"
#include "docs/FileSaver.h"
#include "docs/QRLDocINI.h"
#include "engine/HotKeyFileSections.h"
#include "engine/KeptText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <system_error>
#include <unordered_map>

namespace zarnic::QRLHotKeyActions {

namespace {

namespace fs = std::filesystem;

std::string parentOf(const std::string &file)
{
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// A path as it stands, "." and ".." and doubled slashes taken out, never a link resolved: what
// a relative holder is written against and read back from.
fs::path plainAbsolute(const std::string &path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(WithoutTrailingSlash(path), error);
    return (error ? fs::path(path) : absolute).lexically_normal();
}

} // namespace

// ---- Held changes ----

SaveResult THotKeyActionsObj::writeKeptChange(const std::string &path, const std::string &text)
{
    const std::string sealed = SealKeptText(text);
    // Never kept beyond what a start reads back.
    if (static_cast<int64_t>(sealed.size()) > kKeptFileMaxBytes) {
        SaveResult result;
        result.Error = "\"" + path + "\": it would be larger than " +
                       std::to_string(kKeptFileMaxBytes >> 20) + " MB";
        return result;
    }
    return ReplaceFileContents(path, sealed);
}

void THotKeyActionsObj::tellKeptFile(const std::string &path, const std::string &reason)
{
    const std::string line = reason.empty() ? path : path + ": " + reason;
    m_unreadFilesToTell.push_back(line);
    std::cerr << "Not loaded, the file cannot be read: " << line << std::endl;
}

// Long enough to be seen at many starts; the box says so.
constexpr auto kMovedAwayKeptFor = std::chrono::hours(24 * 30);

namespace {

// A name beside path no file has yet; "" when none is found.
std::string freeAsideName(const std::string &path)
{
    for (int n = 0; n < 100; ++n) {
        const std::string name = path + (n == 0 ? "" : "." + std::to_string(n)) + ".aside";
        std::error_code error;
        if (!fs::exists(fs::symlink_status(name, error)))
            return name;
    }
    return {};
}

// The folder's kept copies in name order, and the copies moved aside there.
struct TKeptListing
{
    std::vector<std::string> Copies;
    std::vector<fs::directory_entry> Aside;
    std::error_code Error;
};

TKeptListing listKeptCopies(const std::string &folder)
{
    TKeptListing listing;
    fs::directory_iterator it(folder, listing.Error);
    for (const fs::directory_iterator end; !listing.Error && it != end;
         it.increment(listing.Error)) {
        if (it->path().extension() == ".txt")
            listing.Copies.push_back(it->path().string());
        else if (it->path().extension() == ".aside")
            listing.Aside.push_back(*it);
    }
    std::sort(listing.Copies.begin(), listing.Copies.end());
    return listing;
}

void removeOldAsideCopies(const std::vector<fs::directory_entry> &aside)
{
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry &copy : aside) {
        std::error_code old;
        if (!copy.is_regular_file(old) || old)
            continue;
        const auto time = copy.last_write_time(old);
        if (!old && now - time > kMovedAwayKeptFor)
            fs::remove(copy.path(), old);
    }
}

} // namespace

// Removed at a start once kMovedAwayKeptFor has passed; "" when it stays where it is.
std::string THotKeyActionsObj::moveUnreadableKeptCopyAway(const std::string &path)
{
    const std::string movedTo = freeAsideName(path);
    std::error_code error;
    if (movedTo.empty() || (fs::rename(path, movedTo, error), error))
        return {};
    // Its time counts from now, not from when it was written; where it cannot be set, an old
    // time would have it removed at once: it stays where it is.
    fs::last_write_time(movedTo, fs::file_time_type::clock::now(), error);
    if (error && (fs::rename(movedTo, path, error), !error))
        return {};
    return movedTo;
}

std::string THotKeyActionsObj::setKeptTextAside(const std::string &path, const std::string &text)
{
    const std::string aside = freeAsideName(path);
    if (aside.empty())
        return {};
    // Sealed as a kept copy is: renamed back to ".txt" it is taken up again.
    if (const SaveResult written = writeKeptChange(aside, text); !written.Ok) {
        std::cerr << "A kept change could not be set aside: " << written.Error << std::endl;
        return {};
    }
    return aside;
}

// Onto a HotKey file directly in one of today's storage folders (a new one too), nothing else:
// a kept copy from another machine or an older setup may name any file.
bool THotKeyActionsObj::mayTakeUpOnto(const std::string &fileName) const
{
    std::set<std::string> storageFolders;
    for (const std::string &location : HotKeyStorageLocations())
        storageFolders.insert(ResolvedPathOrAsGiven(WithoutTrailingSlash(location)));
    const std::string name = fs::path(fileName).filename().string();
    if (name.empty() || name == "." || name == ".." ||
        !HasFileExt(name, FileExtensionHotKeys()))
        return false;
    if (!storageFolders.count(ResolvedPathOrAsGiven(parentOf(fileName))))
        return false;
    std::error_code error;
    const fs::file_status status = fs::status(fileName, error);
    return !fs::exists(status) || fs::is_regular_file(status);
}

std::string THotKeyActionsObj::readKeptCopy(const std::string &path, std::string &text)
{
    std::string bytes;
    if (ReadFileContents(path, kKeptFileMaxBytes, bytes) != TContentsRead::Read ||
        !UnsealKeptText(bytes, text))
        return {};
    return KeptChangeFileOf(text);
}

void THotKeyActionsObj::forEachKeptChange(
    const std::function<void(const std::string &path, const std::string &text,
                             const std::string &keptFor)> &takeUp)
{
    const TKeptListing listing = listKeptCopies(HeldChangesFolder);
    removeOldAsideCopies(listing.Aside);
    if (listing.Error) {
        if (listing.Error != std::errc::no_such_file_or_directory) {
            keepWaiting({}, {HeldChangesFolder,
                             ReplaceAll(Texts.StrReasonKeptUnreadable, "<X>",
                                        listing.Error.message()),
                             "",
                             {},
                             {}});
            // What it holds unread is never written over: nothing is kept there in this run.
            HeldChangesFolder.clear();
        }
        return;
    }
    std::string bytes, text;
    for (const std::string &path : listing.Copies)
        if (const std::string keptFor = readKeptCopyOrTell(path, bytes, text); !keptFor.empty())
            takeUp(path, text, keptFor);
}

std::string THotKeyActionsObj::readKeptCopyOrTell(const std::string &path, std::string &bytes,
                                                  std::string &text)
{
    switch (ReadFileContents(path, kKeptFileMaxBytes, bytes)) {
    case TContentsRead::Missing:
        return {};
    case TContentsRead::NotAFile:
        tellKeptFile(path, Texts.StrReasonNotAFile);
        return {};
    case TContentsRead::Unreadable:
        // Left as it is, and never written over in this run.
        keepWaiting(path, {path,
                           ReplaceAll(Texts.StrReasonKeptUnreadable, "<X>",
                                      std::generic_category().message(errno)),
                           "",
                           {},
                           {}});
        return {};
    case TContentsRead::TooLarge:
        tellKeptFile(path, movedAwayReason(path, Texts.StrReasonTooLarge));
        return {};
    case TContentsRead::Read:
        break;
    }
    const std::string fileName = UnsealKeptText(bytes, text) ? KeptChangeFileOf(text) : "";
    if (fileName.empty())
        tellKeptFile(path, movedAwayReason(path, Texts.StrReasonNotWhole) + lostKeptChange(bytes));
    bytes.clear();
    return fileName;
}

std::string THotKeyActionsObj::movedAwayReason(const std::string &path, const std::string &reason)
{
    const std::string movedTo = moveUnreadableKeptCopyAway(path);
    return movedTo.empty() ? reason : reason + " " + ReplaceAll(Texts.StrKeptAside, "<X>", movedTo);
}

// What a kept copy that is not whole still tells: the file its change was for and the HotKeys
// it changed or deleted, so that the person knows what to make again. "" where it tells nothing.
std::string THotKeyActionsObj::lostKeptChange(std::string_view bytes) const
{
    const size_t held = bytes.find("[held]\r\n");
    if (held == std::string_view::npos)
        return {};
    const std::string text(bytes.substr(held));
    const std::string fileName = KeptChangeFileOf(text);
    if (fileName.empty())
        return {};
    TKeptChange lost;
    readKeptChange(text, lost);
    lost.Deleted.clear();
    // A deleted HotKey's line ends in its name, after five numbers.
    for (const std::string &line : lost.DeletedLines) {
        size_t at = 0;
        int commas = 0;
        while (commas < 5 && (at = line.find(',', at)) != std::string::npos) {
            ++at;
            ++commas;
        }
        if (commas == 5)
            lost.Deleted.push_back(TKnownHotKey{.Name = line.substr(at)});
    }
    return " " + ReplaceAll(Texts.StrKeptChangeLost, "<X>", fileName) + keptChangeNames(lost);
}

// ---- Combination holders ----

// "combination<TAB>folder<TAB>name": the folder relative to the holders' own, so that a copy
// on another machine or under another home still finds the files of a storage folder beside
// it. A folder that cannot be said so stays absolute, as earlier runs wrote every holder:
// "combination<TAB>/folder/name".
std::string THotKeyActionsObj::combinationHoldersText() const
{
    const fs::path own = plainAbsolute(parentOf(CombinationHoldersFile));
    std::unordered_map<std::string, std::string> folders; // a file's folder, as written
    std::string text;
    for (const THotKeyRec &hotKey : HotKeys) {
        const std::string &file = hotKey.FileName;
        if (file.empty() || file.find('\n') != std::string::npos)
            continue;
        const std::string folder = parentOf(file);
        auto written = folders.find(folder);
        if (written == folders.end()) {
            const std::string relative = plainAbsolute(folder).lexically_relative(own).string();
            written = folders
                          .emplace(folder, relative.empty() || relative.front() == '/' ||
                                                   relative.find_first_of("\t\n") !=
                                                       std::string::npos
                                               ? std::string()
                                               : relative)
                          .first;
        }
        text += std::to_string(combinationOf(hotKey.VKMod, hotKey.VKKey)) + "\t";
        if (written->second.empty())
            text += file + "\n";
        else
            text += written->second + "\t" + file.substr(file.rfind('/') + 1) + "\n";
    }
    return text;
}

void THotKeyActionsObj::readCombinationHolders(
    const TStrArray &files, const std::function<void(int64_t, const std::string &)> &keep)
{
    std::string bytes;
    switch (ReadFileContents(CombinationHoldersFile, kKeptFileMaxBytes, bytes)) {
    case TContentsRead::Missing:
        return;
    case TContentsRead::NotAFile:
        m_holdersNamed = true;
        return tellKeptFile(CombinationHoldersFile, Texts.StrReasonNotAFile);
    case TContentsRead::Unreadable:
        return tellKeptFile(CombinationHoldersFile, {});
    case TContentsRead::TooLarge:
        return tellKeptFile(CombinationHoldersFile, Texts.StrReasonTooLarge);
    case TContentsRead::Read:
        break;
    }
    // Today's files by their storage folder, links resolved once a folder, and by name. A storage
    // folder left without files is still one.
    using TByName = std::unordered_map<std::string, const std::string *>;
    std::map<std::string, TByName> byFolder;
    for (const std::string &location : HotKeyStorageLocations())
        byFolder[ResolvedPathOrAsGiven(WithoutTrailingSlash(location))];
    for (const std::string &file : files)
        byFolder[ResolvedPathOrAsGiven(parentOf(file))].emplace(file.substr(file.rfind('/') + 1),
                                                                &file);
    const fs::path own = plainAbsolute(parentOf(CombinationHoldersFile));
    std::unordered_map<std::string, const TByName *> folders; // as written
    std::set<std::string> elsewhere, unreachable;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        THolderLine holder;
        if (!ParseHolderLine(line, holder))
            continue;
        // The written folder, "r" before one relative to the holders' own, "p" before a path.
        const std::string folder = (holder.Relative ? "r" : "p") + holder.Folder;
        const std::string_view name = holder.Name;
        auto known = folders.find(folder);
        if (known == folders.end()) {
            const std::string path = folder.front() == 'p'
                                         ? folder.substr(1)
                                         : (own / folder.substr(1)).lexically_normal().string();
            const std::string canonical = ResolvedPathOrAsGiven(path);
            const auto found = byFolder.find(canonical);
            known = folders.emplace(folder, found == byFolder.end() ? nullptr : &found->second)
                        .first;
            std::error_code error;
            if (found == byFolder.end())
                (fs::is_directory(canonical, error) ? elsewhere : unreachable).insert(path);
        }
        if (!known->second)
            continue;
        // A file gone since gave up its combinations with it.
        if (const auto file = known->second->find(std::string(name)); file != known->second->end())
            keep(holder.Combination, *file->second);
    }
    const auto named = [](const std::set<std::string> &folders) {
        std::string list;
        size_t shown = 0;
        for (const std::string &folder : folders)
            if (++shown <= 3)
                list += (list.empty() ? "\"" : ", \"") + folder + "\"";
        return shown > 3 ? list + ", ..." : list;
    };
    if (!unreachable.empty())
        tellKeptFile(CombinationHoldersFile,
                     ReplaceAll(Texts.StrHoldersUnreachable, "<X>", named(unreachable)));
    if (!elsewhere.empty())
        tellKeptFile(CombinationHoldersFile,
                     ReplaceAll(Texts.StrHoldersElsewhere, "<X>", named(elsewhere)));
}

} // namespace zarnic::QRLHotKeyActions
