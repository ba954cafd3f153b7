#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarnic {

// One open file-manager window: the id the file manager gives it and the addresses it shows
// (one per tab, the file manager's order).
struct TFileManagerWindow
{
    std::string WindowID;
    TStrArray Locations;
};
using TFileManagerWindowArr = std::vector<TFileManagerWindow>;

// The windows of the running file manager.
class TFileManagerFolders
{
public:
    virtual ~TFileManagerFolders() = default;
    // The open windows in the file manager's order; empty when no file manager answers.
    virtual TFileManagerWindowArr OpenWindows() = 0;
    // Id of the window that has the keyboard focus, as text in the file manager's form
    // (decimal X window id); "" when unknown.
    virtual std::string ForegroundWindowID() = 0;
};

// The folders of all open windows, in the file manager's order; addresses that are no local
// folder are left out.
void GetExplorerFolders(TFileManagerFolders &Source, TStrArray &Folders);
// The folder of the focused file-manager window; "" when the focus is elsewhere.
void GetForegroundExplorerFolder(TFileManagerFolders &Source, std::string &Folder);
// Turns a "file:" address into a local path in place (escapes decoded as UTF-8 bytes); true
// when the result names an existing folder. Other addresses stay unchanged and give false.
bool FileUrlToPath(std::string &URL);

} // namespace zarnic
