#pragma once

#include "platform/FileManagerFolders.h"

namespace zarnic::testing {

// Open file-manager windows as the test sets them.
class StandInFileManager final : public TFileManagerFolders
{
public:
    TFileManagerWindowArr OpenWindows() override { return windows; }
    std::string ForegroundWindowID() override { return foreground; }

    // One window per folder, ids "1", "2", ...
    void showFolders(const TStrArray &folders)
    {
        windows.clear();
        for (const std::string &folder : folders)
            windows.push_back({std::to_string(windows.size() + 1), {"file://" + folder}});
    }

    TFileManagerWindowArr windows;
    std::string foreground;
};

} // namespace zarnic::testing
