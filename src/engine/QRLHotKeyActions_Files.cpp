#include "engine/QRLHotKeyActions.h"

#include "engine/KeyCombinationTexts.h"

namespace zarnic::QRLHotKeyActions {

std::string THotKeyActionsObj::GetHotKeyFileName(const std::string &Folder, int32_t Index) const
{
    if (!IsValidHotKeyIndex(Index))
        return {};
    const THotKeyRec &hotKey = HotKeys[Index];
    std::string name = DefaultFileName;
    if (HotKeyStorageType == 2)
        name = GetHotKeyToken(m_layout, hotKey.VKMod, hotKey.VKKey) + "." + FileExtensionHotKeys();
    else if (HotKeyStorageType == 3)
        name = ReplaceInvalidFileNameChars(hotKey.Name, "", false) + "." + FileExtensionHotKeys();
    if (Folder.empty())
        return name;
    return (Folder.back() == '/' ? Folder : Folder + "/") + name;
}

bool THotKeyActionsObj::SaveHotKey(int32_t Index)
{
    if (!IsValidHotKeyIndex(Index))
        return false;
    std::string fileName = HotKeys[Index].FileName;
    if (fileName.empty()) {
        const std::string &folder = HotKeys[Index].StorageFolder;
        fileName =
            GetHotKeyFileName(folder.empty() ? HotKeyStorageLocations().front() : folder, Index);
    }
    return SaveHotKeyFile(fileName);
}

// The HotKey file writer is not here yet: nothing is written, and the failure says so.
bool THotKeyActionsObj::SaveHotKeyFile(const std::string &FileName)
{
    (void)FileName;
    return false;
}

} // namespace zarnic::QRLHotKeyActions
