#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "base/FileCategories.h"
#include "base/QRLFileFinderObjects.h"
#include "docs/QRLTextFiles.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/QRLInstanceManager.h"
#include "lang/SprResGlobal.h"
#include "platform/x11/X11HotKeyObj.h"
#include "platform/x11/X11KeyboardLayout.h"

#include <QApplication>

namespace {

std::string globalText(int32_t TextNo)
{
    return TextNo >= 0 && static_cast<size_t>(TextNo) < zarnic::GlobalTexts.size()
               ? zarnic::GlobalTexts[static_cast<size_t>(TextNo)]
               : std::string();
}

} // namespace

int main(int argc, char **argv)
{
    using namespace zarnic;
    LanguageChangeCallback = AppendProgramTexts;
    SetCategoryTextReader(globalText);
    SetDefaultBinaryFileTest(
        [](const std::string &FileName) { return IsBinaryFile(FileName, 10000, 100000); });

    QApplication app(argc, argv);
    SetLanguage(0);
    QRLHotKeyObjects::TX11HotKeyObj hotKeys;
    TX11KeyboardLayout layout;
    Tprog prog(hotKeys, layout);
    TInstanceManager instance("ZN", &prog);
    instance.SendParams = true;
    instance.BringFirstToFront = false;
    instance.NotifyFirstInstance = true;
    instance.SkipNotifyInBatch = true;
    if (instance.CheckOtherInstance())
        return 0;
    instance.OnNewInstanceNotification = [&prog] { BringWindowToFront(&prog); };
    auto &engine = prog.HotKeyActions();
    engine.AutoSaveAfterUpdate = true;
    engine.DefaultFileName = "hotkeys.znhk";
    prog.SetLanguage(GlobalLanguage);
    engine.LoadFromStorageLocations();
    prog.FillHotKeyList();
    prog.RefreshView();
    prog.show();
    return app.exec();
}
