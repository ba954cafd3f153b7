#include "engine/QRLHotKeyActions.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "engine/ExecutorFileHelpers.h"
#include "platform/Clipboard.h"

namespace zarnic::QRLHotKeyActions {

namespace {

namespace ef = ExecutorFiles;

const char *const kLineBreak = "\r\n";
const std::string kTargetDirFiles = "%TARGETDIR_FILES%";
const std::string kTargetDirDirs = "%TARGETDIR_DIRS%";

std::string lastOf(const TStrArray &list, size_t back)
{
    return list.size() > back ? list[list.size() - 1 - back] : std::string();
}

std::string folderOfEntry(const std::string &path)
{
    return path.empty() ? std::string() : ef::folderOf(path);
}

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
    const std::string upper = utf8::UpperCase(Param);
    return upper.find("%TARGETDIR%") != std::string::npos ||
           upper.find(kTargetDirFiles) != std::string::npos ||
           upper.find(kTargetDirDirs) != std::string::npos;
}

int32_t THotKeyActionsObj::ExpandPlaceholders(std::string &Param, const TActionRunState &State,
                                              bool ShowMessages) const
{
    struct Placeholder
    {
        const char *Name;
        int Kind; // 0 replaced by a value, 1 list placeholder (only tested)
    };
    static const Placeholder kPlaceholders[] = {{"%LASTFILE%", 0},       {"%FORELASTFILE%", 0},
                                                {"%DIROFLASTFILE%", 0},  {"%DIROFFORELASTFILE%", 0},
                                                {"%LASTDIR%", 0},        {"%FORELASTDIR%", 0},
                                                {"%TARGETDIR%", 0},      {"%TARGETDIR_FILES%", 1},
                                                {"%TARGETDIR_DIRS%", 1}, {"%CLIPBOARDTEXT%", 0}};
    int32_t empty = 0;
    for (const Placeholder &p : kPlaceholders) {
        const std::string name = p.Name;
        if (utf8::UpperCase(Param).find(name) == std::string::npos)
            continue;
        bool isEmpty;
        if (p.Kind == 1) {
            isEmpty = TargetDir.empty();
        } else {
            std::string value;
            bool canBeEmpty = true;
            if (name == "%LASTFILE%")
                value = lastOf(State.RunFiles, 0);
            else if (name == "%FORELASTFILE%")
                value = lastOf(State.RunFiles, 1);
            else if (name == "%DIROFLASTFILE%")
                value = folderOfEntry(lastOf(State.RunFiles, 0));
            else if (name == "%DIROFFORELASTFILE%")
                value = folderOfEntry(lastOf(State.RunFiles, 1));
            else if (name == "%LASTDIR%")
                value = lastOf(State.RunFolders, 0);
            else if (name == "%FORELASTDIR%")
                value = lastOf(State.RunFolders, 1);
            else if (name == "%TARGETDIR%")
                value = TargetDir;
            else {
                canBeEmpty = false;
                if (!State.ClipTexts.empty())
                    value = joinLines(State.ClipTexts);
                else if (m_services.Clipboard)
                    value = m_services.Clipboard->Text();
            }
            Param = ReplaceTextEx(Param, name, value, 3);
            isEmpty = canBeEmpty && value.empty();
        }
        if (!isEmpty)
            continue;
        if (ShowMessages && ShowErrorMessageEmptyPlaceholders)
            showErrorBox(Texts.StrError, Texts.StrPlaceholderEmpty + kLineBreak + kLineBreak +
                                             (p.Kind == 1 ? std::string("%TARGETDIR%") : name));
        ++empty;
    }
    return empty;
}

bool THotKeyActionsObj::ExpandSourceItems(int32_t ActionType, const std::string &SourcePart,
                                          int32_t Mode, bool CheckExistence, TStrArray &Items) const
{
    TStrArray entries;
    if (SourcePart.find('|') != std::string::npos)
        Explode(entries, "|", SourcePart);
    else
        entries.push_back(SourcePart);
    TStrArray sources;
    for (const std::string &raw : entries) {
        const std::string entry = TrimControlAndSpace(raw);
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
        Pairs.push_back({address, WithTrailingSlash(TargetFolder) + name});
    }
    return true;
}

} // namespace zarnic::QRLHotKeyActions
