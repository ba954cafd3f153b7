#include "framework/QORProgObj.h"
#include "framework/QRLInstanceManager.h"

namespace zarnic {

void ConnectInstanceManager(TQORProgObj &AProgObj, std::unique_ptr<TInstanceManager> &AManager)
{
    AProgObj.Services.CheckOtherInstance = [&AManager](TQORProgObj &AProg) {
        AManager = std::make_unique<TInstanceManager>(AProg.ProgID, AProg.MainForm());
        AManager->Params = AProg.CommandLine();
        AManager->SendParams = true;
        AManager->BringFirstToFront = false;
        AManager->NotifyFirstInstance = true;
        AManager->SkipNotifyInBatch = true;
        if (AManager->CheckOtherInstance())
            return true;
        AManager->OnNewInstanceNotification = [&AProg] { AProg.InstanceNotificationReceived(); };
        AManager->OnNewInstanceParams = [&AProg](const TStrArray &AParams, bool ABatchProcess) {
            AProg.InstanceParamsReceived(AParams, ABatchProcess);
        };
        return false;
    };
}

} // namespace zarnic
