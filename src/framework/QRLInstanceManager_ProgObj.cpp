#include "framework/QORProgObj.h"
#include "framework/QRLInstanceManager.h"
#include "framework/QRLRunTimeDialogs.h"

#include <filesystem>
#include <iostream>
#include <utility>

namespace zarnic {

namespace {

// Whether a later start's argument names a file or folder: it is there, or it is no switch and
// no key/value pair and looks like a name (a folder part or an extension).
bool isFileArgument(const std::string &AParam)
{
    std::error_code error;
    if (std::filesystem::exists(AParam, error))
        return true;
    return AParam[0] != '-' && AParam.find('=') == std::string::npos &&
           (AParam.find('/') != std::string::npos || !ExtractFileExtNoDot(AParam).empty());
}

// The first instance has a working folder of its own: names relative to ours mean nothing there.
TStrArray withAbsoluteFileNames(TStrArray AParams)
{
    for (std::string &param : AParams) {
        std::error_code error;
        if (!param.empty() && param[0] != '/' && isFileArgument(param))
            if (const auto path = std::filesystem::absolute(param, error); !error)
                param = path.string();
    }
    return AParams;
}

// Whether any argument names a file, that is something the first instance could act on.
bool namesAFile(const TStrArray &AParams)
{
    for (const std::string &param : AParams) {
        std::error_code error;
        if (std::filesystem::is_regular_file(param, error))
            return true;
    }
    return false;
}

// A batch run shows no window and cannot become the program a person asked for.
void tellNoWindow(TQORProgObj &AProg)
{
    const std::string text = AProg.ProgName() +
                             " is running action lists in batch mode and shows no window until "
                             "they are done. Start it again then.";
    std::cerr << AProg.ProgName() << ": " << text << std::endl;
    if (InteractiveDialogsPossible())
        ShowMessageBox(text, AProg.ProgName());
}

// A later start ends at once; what became of its arguments is all it can still tell.
void reportHandOver(TQORProgObj &AProg, TInstanceManager &AManager)
{
    if (AManager.ParamsStatus != 0) {
        std::cerr << AProg.ProgName() << ": nothing was handed over to the running instance"
                  << std::endl;
        AProg.BatchExitCode = AManager.ParamsStatus;
        return;
    }
    if (AManager.ParamsConfirmed && AManager.FirstShowsNoWindow &&
        !namesAFile(AManager.Params)) {
        tellNoWindow(AProg);
        AProg.BatchExitCode = 1;
        return;
    }
    if (AManager.Params.empty() && AManager.ParamsConfirmed)
        return;
    if (AManager.ParamsConfirmed) {
        if (AProg.BatchMode)
            std::cerr << AProg.ProgName() << ": handed over to the running instance" << std::endl;
        return;
    }
    std::cerr << AProg.ProgName() << ": the running instance did not confirm the arguments ("
              << AManager.HandOverError() << "); nothing was done" << std::endl;
    AProg.BatchExitCode = 1;
}

} // namespace

void ConnectInstanceManager(TQORProgObj &AProgObj, std::unique_ptr<TInstanceManager> &AManager,
                            TInstanceChannelMaker AMakeChannel)
{
    AProgObj.Services.CheckOtherInstance = [&AManager, AMakeChannel](TQORProgObj &AProg) {
        std::unique_ptr<TInstanceChannel> channel =
            AMakeChannel ? AMakeChannel(AProg.ProgID) : nullptr;
        if (!channel)
            return false;
        AManager =
            std::make_unique<TInstanceManager>(AProg.ProgID, AProg.MainForm(), std::move(channel));
        AManager->Params = withAbsoluteFileNames(AProg.CommandLine());
        AManager->SendParams = true;
        AManager->BringFirstToFront = false;
        AManager->NotifyFirstInstance = true;
        AManager->SkipNotifyInBatch = true;
        AManager->CheckParams = AProg.CheckHandOverParams;
        AManager->ShowsNoWindow = AProg.BatchMode;
        AManager->ParamsWait = [&AProg] {
            return AProg.NewInstanceParamsWait && AProg.NewInstanceParamsWait();
        };
        AManager->ParamsTaken = [&AProg](const TStrArray &AParams) {
            if (AProg.NewInstanceParamsTaken)
                AProg.NewInstanceParamsTaken(AParams);
        };
        if (AManager->CheckOtherInstance()) {
            reportHandOver(AProg, *AManager);
            return true;
        }
        AManager->OnNewInstanceNotification = [&AProg] { AProg.InstanceNotificationReceived(); };
        AManager->OnNewInstanceParams = [&AProg](const TStrArray &AParams, bool ABatchProcess) {
            AProg.InstanceParamsReceived(AParams, ABatchProcess);
        };
        return false;
    };
}

} // namespace zarnic
