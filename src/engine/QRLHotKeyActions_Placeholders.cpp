/*
 * Expands the %NAME% placeholders of action parameters, and turns source and download parameters
 * into item lists and address/target pairs. Placeholder values come from closures handed to
 * ReplacePlaceholdersInTurn, which reports for each step whether its name was found. The same
 * call, with valueless steps and a discarded result, also answers whether a parameter needs a
 * target folder. ExpandSourceItems and ParseDownloadParam report the first bad entry through
 * ShowActionError and return false, and anything they already appended stays in the output array.
 */
#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "engine/ExecutorFileHelpers.h"
#include "platform/Clipboard.h"

namespace zarnic::QRLHotKeyActions {

namespace {

namespace ef = ExecutorFiles;

const char *const kLineBreak = "\r\n";
const std::string kTargetDirFiles = "%TARGETDIR_FILES%";
const std::string kTargetDirDirs = "%TARGETDIR_DIRS%";

// Returns the entry back places from the end, or an empty string when the list is too short: for
// {"a","b","c"} back 1 gives list[3-1-1] = "b", and for a one-entry list back 1 gives "".
std::string lastOf(const TStrArray &list, size_t back)
{
    return list.size() > back ? list[list.size() - 1 - back] : std::string();
}

// An empty path yields an empty folder instead of going through folderOf.
std::string folderOfEntry(const std::string &path)
{
    return path.empty() ? std::string() : ef::folderOf(path);
}

// Separators go only between entries, so {"x","y"} becomes "x\r\ny" with no trailing break, and an
// empty list gives an empty string.
std::string joinLines(const TStrArray &texts)
{
    std::string result;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            result += kLineBreak;
        result += texts[i];
    }
    return result;
}

} // namespace

bool ActionParamNeedsTargetDir(const std::string &Param)
{
    // The steps have no value function: only their Found flags are read, and the expanded text
    // left in unused is thrown away.
    std::vector<TPlaceholderStep> steps = {
        {"%TARGETDIR%", {}}, {kTargetDirFiles, {}}, {kTargetDirDirs, {}}};
    std::string unused;
    ReplacePlaceholdersInTurn(Param, steps, unused);
    return steps[0].Found || steps[1].Found || steps[2].Found;
}

int32_t THotKeyActionsObj::ExpandPlaceholders(std::string &Param, const TActionRunState &State,
                                              bool ShowMessages) const
{
    std::string expanded;
    bool changed = false;
    // The expansion goes into a separate string, so Param stays untouched when nothing was
    // replaced. The return value is the number of found placeholders that expanded to nothing.
    const int32_t empty = expandPlaceholders(Param, State, ShowMessages, expanded, changed);
    if (changed)
        Param = std::move(expanded);
    return empty;
}

int32_t THotKeyActionsObj::expandPlaceholders(std::string_view param, const TActionRunState &state,
                                              bool showMessages, std::string &expanded,
                                              bool &changed) const
{
    // A Replaced placeholder counts as empty when its value is empty. A ListOnly one has no text
    // value here and counts as empty when TargetDir is empty. A NeverEmpty one is never counted.
    enum Kind { Replaced, ListOnly, NeverEmpty };
    struct Placeholder
    {
        const char *Name;
        Kind Type;
        std::function<std::string()> Value;
    };
    const Placeholder placeholders[] = {
        {"%LASTFILE%", Replaced, [&] { return lastOf(state.RunFiles, 0); }},
        {"%FORELASTFILE%", Replaced, [&] { return lastOf(state.RunFiles, 1); }},
        {"%DIROFLASTFILE%", Replaced, [&] { return folderOfEntry(lastOf(state.RunFiles, 0)); }},
        {"%DIROFFORELASTFILE%", Replaced, [&] { return folderOfEntry(lastOf(state.RunFiles, 1)); }},
        {"%LASTDIR%", Replaced, [&] { return lastOf(state.RunFolders, 0); }},
        {"%FORELASTDIR%", Replaced, [&] { return lastOf(state.RunFolders, 1); }},
        {"%TARGETDIR%", Replaced, [&] { return TargetDir; }},
        {"%TARGETDIR_FILES%", ListOnly, {}},
        {"%TARGETDIR_DIRS%", ListOnly, {}},
        {"%CLIPBOARDTEXT%", NeverEmpty, [&] {
             if (!state.ClipTexts.empty())
                 return joinLines(state.ClipTexts);
             // Texts captured for the run take precedence over the live clipboard; with no
             // clipboard service the value is empty, which NeverEmpty still does not count.
             return m_services.Clipboard ? m_services.Clipboard->Text() : std::string();
         }}};
    constexpr size_t count = sizeof placeholders / sizeof placeholders[0];
    // The text can be huge: every name is looked for and replaced in the one pass.
    std::vector<TPlaceholderStep> steps;
    // Set by the closures below when a value is produced; the slot of a closure that never runs
    // stays false.
    bool valueEmpty[count] = {};
    for (size_t i = 0; i < count; ++i) {
        const Placeholder &p = placeholders[i];
        // ListOnly names are still registered so that their Found flag gets set, but they carry no
        // value function.
        if (p.Type == ListOnly) {
            steps.push_back({p.Name, {}});
            continue;
        }
        // The closure holds references to the placeholder and to its valueEmpty slot; both live on
        // this frame, so the steps must not outlive this call.
        steps.push_back({p.Name, [&p, &empty = valueEmpty[i]] {
                             std::string value = p.Value();
                             empty = value.empty();
                             return value;
                         }});
    }
    changed = ReplacePlaceholdersInTurn(param, steps, expanded);
    int32_t empty = 0;
    for (size_t i = 0; i < count; ++i) {
        const Placeholder &p = placeholders[i];
        // steps[i] lines up with placeholders[i] because exactly one step was pushed per
        // placeholder, in the same order.
        if (!steps[i].Found)
            continue;
        // Example: "%LASTFILE% in %TARGETDIR_FILES%" with no run files and no TargetDir counts 2,
        // one for each found placeholder.
        const bool isEmpty =
            p.Type == ListOnly ? TargetDir.empty() : p.Type == Replaced && valueEmpty[i];
        if (!isEmpty)
            continue;
        // For list-only placeholders the message names %TARGETDIR%, since the missing folder is
        // what left them empty.
        if (showMessages && ShowErrorMessageEmptyPlaceholders)
            showErrorBox(Texts.StrError,
                         Texts.StrPlaceholderEmpty + kLineBreak + kLineBreak +
                             (p.Type == ListOnly ? std::string("%TARGETDIR%") : p.Name));
        ++empty;
    }
    return empty;
}

bool THotKeyActionsObj::ExpandSourceItems(int32_t ActionType, const std::string &SourcePart,
                                          int32_t Mode, bool CheckExistence, TStrArray &Items) const
{
    TStrArray entries;
    // Without a '|' the whole part is one entry and Explode is skipped.
    if (SourcePart.find('|') != std::string::npos)
        Explode(entries, "|", SourcePart);
    else
        entries.push_back(SourcePart);
    TStrArray sources;
    for (const std::string &raw : entries) {
        const std::string entry = TrimControlAndSpace(raw);
        // These two names stand for the listing of TargetDir and go straight into Items; every
        // other entry is kept as a source for the Mode handling below.
        if (entry == kTargetDirFiles || entry == kTargetDirDirs) {
            if (!ef::isFolder(TargetDir)) {
                ShowActionError(ActionType, SourcePart, aeFolderNotFound, TargetDir);
                return false;
            }
            const TStrArray found =
                entry == kTargetDirFiles ? ef::listFiles(TargetDir) : ef::listFolders(TargetDir);
            Items.insert(Items.end(), found.begin(), found.end());
        } else {
            sources.push_back(entry);
        }
    }
    TStrArray folders;
    // Mode 0 passes sources on as given. Mode 2 passes non-folders on and expands folders to their
    // files. Any other Mode treats every non-empty source as a folder, expands it to its
    // subfolders and files, and fails on one that is not a folder.
    if (Mode == 0) {
        Items.insert(Items.end(), sources.begin(), sources.end());
    } else {
        for (const std::string &source : sources) {
            if (Mode == 2 && !ef::isFolder(source))
                Items.push_back(source);
            else if (!source.empty())
                folders.push_back(source);
        }
        for (const std::string &folder : folders) {
            if (!ef::isFolder(folder)) {
                ShowActionError(ActionType, SourcePart, aeFolderNotFound, folder);
                return false;
            }
            // Printing takes the files of a folder; its subfolders are nothing to print.
            if (Mode != 2) {
                const TStrArray sub = ef::listFolders(folder);
                Items.insert(Items.end(), sub.begin(), sub.end());
            }
            const TStrArray files = ef::listFiles(folder);
            Items.insert(Items.end(), files.begin(), files.end());
        }
    }
    // The check covers everything in Items, including the TargetDir listings and any entries the
    // caller put there before this call.
    if (CheckExistence) {
        for (const std::string &item : Items) {
            if (item.empty() || !ef::existsAtAll(item) ||
                (!ef::isFile(item) && !ef::isFolder(item))) {
                ShowActionError(ActionType, SourcePart, aeFileOrFolderNotFound, item);
                return false;
            }
        }
    }
    return true;
}

bool THotKeyActionsObj::ParseDownloadParam(int32_t ActionType, const std::string &DownloadPart,
                                           const std::string &TargetFolder,
                                           TOldNewStrArray &Pairs) const
{
    TStrArray entries;
    // Each '|'-separated entry is an address, optionally followed by " => " and a file name; the 4
    // characters skipped below are that separator.
    Explode(entries, "|", DownloadPart);
    for (const std::string &entry : entries) {
        std::string address, name;
        const size_t arrow = entry.find(" => ");
        if (arrow != std::string::npos) {
            address = TrimControlAndSpace(entry.substr(0, arrow));
            name = TrimControlAndSpace(entry.substr(arrow + 4));
        } else {
            address = TrimControlAndSpace(entry);
        }
        if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
            ShowActionError(ActionType, DownloadPart, aeNoHttpAddress, address);
            return false;
        }
        if (name.empty()) {
            const size_t slash = address.find_last_of("/\\");
            name = address.substr(slash + 1);
        }
        // If a later entry fails, the function returns false with the pairs of earlier entries
        // already appended.
        Pairs.push_back({address, WithTrailingSlash(TargetFolder) + name});
    }
    return true;
}

} // namespace zarnic::QRLHotKeyActions
