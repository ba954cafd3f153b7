#pragma once

#include <cstdint>

class QWidget;

namespace zarnic {

namespace QRLHotKeyActionsSpr {
class THotKeyActionsObjSpr;
}

// What the check and start-up replacement dialogs need of the main window.
class ICheckDialogHost
{
public:
    virtual QRLHotKeyActionsSpr::THotKeyActionsObjSpr &HotKeyActions() = 0;
    virtual void FillActionList() = 0;
    virtual void SelectHotKeyAndActionList(int32_t AHotKeyIndex, int32_t AActionListIndex) = 0;
    // The window the dialogs centre on while it is shown.
    virtual QWidget *HostWindow() = 0;

protected:
    ~ICheckDialogHost() = default;
};

} // namespace zarnic
