#include "framework/QRLInstanceManager.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include <QWidget>

namespace zarnic {

namespace {

// Programs of this framework with different keys never see each other; the suffix keeps our
// names apart from anything else in the folder.
constexpr char kNameSuffix[] = "K7Q2X9M4R8T1V6W3Z5B";

bool isBatchSwitch(const std::string &item)
{
    return item == "-cl" || item == "-batch";
}

} // namespace

std::string InstanceKeyOf(const std::string &ApplicationName)
{
    std::string key;
    for (char c : ApplicationName) {
        if (c >= 'a' && c <= 'z')
            key += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

std::string InstanceLockName(const std::string &ApplicationName)
{
    return "MVN" + InstanceKeyOf(ApplicationName) + "M" + kNameSuffix + ".lock";
}

std::string InstanceSocketName(const std::string &ApplicationName)
{
    return "MVN" + InstanceKeyOf(ApplicationName) + "F" + kNameSuffix + ".sock";
}

TStrArray ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TStrArray items;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        const size_t stop = end == std::string::npos ? all.size() : end;
        items.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    if (!items.empty())
        items.erase(items.begin());
    return items;
}

bool BringWindowToFront(QWidget *Window)
{
    if (Window == nullptr)
        return false;
    if (Window->isMinimized())
        Window->showNormal();
    Window->show();
    Window->raise();
    Window->activateWindow();
    return Window->isVisible();
}

TInstanceManager::TInstanceManager(const std::string &ApplicationName, QWidget *Window,
                                   std::unique_ptr<TInstanceChannel> AChannel)
    : MutexName("MVN" + InstanceKeyOf(ApplicationName) + "M" + kNameSuffix),
      MappingName("MVN" + InstanceKeyOf(ApplicationName) + "F" + kNameSuffix), OwnWindow(Window),
      Params(ProcessArguments()), m_channel(std::move(AChannel))
{
    if (!m_channel)
        throw std::invalid_argument("TInstanceManager needs a channel");
    m_channel->OnMessage = [this](const TInstanceMessage &AMessage) { HandleMessage(AMessage); };
}

TInstanceManager::~TInstanceManager()
{
    m_channel->OnMessage = nullptr;
}

bool TInstanceManager::isBatchStart() const
{
    for (const std::string &item : Params)
        if (isBatchSwitch(item))
            return true;
    return false;
}

bool TInstanceManager::CheckOtherInstance()
{
    switch (m_channel->AcquireLock()) {
    case TInstanceChannel::TLockResult::Acquired:
        if (!m_channel->Listen())
            std::cerr << "Warning: later starts cannot reach this instance ("
                      << m_channel->LastError() << ")" << std::endl;
        return false;
    case TInstanceChannel::TLockResult::Failed:
        // Not knowing is no reason to refuse the user his program.
        std::cerr << "Warning: cannot check for another running instance ("
                  << m_channel->LastError() << "); starting anyway" << std::endl;
        return false;
    case TInstanceChannel::TLockResult::HeldByOther:
        break;
    }
    if (NotifyFirstInstance && !(SkipNotifyInBatch && isBatchStart())) {
        TInstanceMessage notify;
        notify.Message = kInstanceNotifyMessage;
        int32_t answer = 0;
        m_channel->Send(notify, answer);
    }
    ParamsConfirmed = !SendParams || SendParamsToFirstInstance();
    return true;
}

bool TInstanceManager::SendParamsToFirstInstance()
{
    if (Params.empty())
        return true;
    TInstanceMessage message;
    message.Message = kInstanceCopyDataMessage;
    message.Tag = kInstanceParamsTag;
    message.Items = Params;
    int32_t answer = 0;
    return m_channel->Send(message, answer) && answer == 1;
}

int32_t TInstanceManager::HandleMessage(const TInstanceMessage &AMessage)
{
    if (AMessage.Message == kInstanceCopyDataMessage) {
        if (AMessage.Tag == kInstanceParamsTag) {
            bool batch = false;
            for (const std::string &item : AMessage.Items)
                batch = batch || isBatchSwitch(item);
            FireNewInstanceParams(AMessage.Items, batch);
        }
        return 1;
    }
    if (AMessage.Message == kInstanceNotifyMessage)
        FireNewInstanceNotification();
    return 0;
}

void TInstanceManager::FireNewInstanceParams(const TStrArray &Params, bool BatchProcess)
{
    if (OnNewInstanceParams)
        OnNewInstanceParams(Params, BatchProcess);
}

void TInstanceManager::FireNewInstanceNotification()
{
    if (OnNewInstanceNotification)
        OnNewInstanceNotification();
}

} // namespace zarnic
