#pragma once

#include "base/QRLBasic.h"
#include "platform/InstanceChannel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

class QWidget;

namespace zarnic {

class TQORProgObj;

using TInstanceNotificationProc = std::function<void()>;
using TInstanceParamsProc = std::function<void(const TStrArray &Params, bool BatchProcess)>;

// Keeps the program to one running instance per user and lets a later start hand its command
// line to the first. The first start holds the lock and listens; a later one finds the lock
// held, sends its notification and arguments, and ends.
class TInstanceManager final
{
public:
    // AChannel is the lock and message channel, made by the caller for the names
    // InstanceLockName and InstanceSocketName give; it must not be null.
    TInstanceManager(const std::string &ApplicationName, QWidget *Window,
                     std::unique_ptr<TInstanceChannel> AChannel);
    TInstanceManager(const TInstanceManager &) = delete;
    TInstanceManager &operator=(const TInstanceManager &) = delete;
    ~TInstanceManager();

    // True when another instance runs (its arguments were then handed over). A lock that
    // cannot be made at all says nothing about other instances: a warning, and false.
    bool CheckOtherInstance();
    // True without sending when there are no arguments; else whether the first instance
    // confirmed them.
    bool SendParamsToFirstInstance();
    // The first instance's answer to a message (what the replaced window procedure did).
    int32_t HandleMessage(const TInstanceMessage &AMessage);
    void FireNewInstanceParams(const TStrArray &Params, bool BatchProcess);
    void FireNewInstanceNotification();

    TInstanceChannel &Channel() { return *m_channel; }

    bool SkipNotifyInBatch = true;
    bool NotifyFirstInstance = false;
    std::string MutexName;   // names the lock file
    std::string MappingName; // names the socket
    QPointer<QWidget> OwnWindow;
    TInstanceNotificationProc OnNewInstanceNotification;
    TInstanceParamsProc OnNewInstanceParams;
    // A later start cannot raise another process's window on X11; the first instance raises
    // its own on the notification instead, so this only takes the value given.
    bool BringFirstToFront = true;
    bool SendParams = true;
    // The arguments of this start (after the program name); the process's own unless set.
    TStrArray Params;
    // After CheckOtherInstance found another instance: whether it confirmed our arguments.
    bool ParamsConfirmed = false;

private:
    bool isBatchStart() const;

    std::unique_ptr<TInstanceChannel> m_channel;
};

// The application key: ASCII letters and digits of the name, upper-cased.
std::string InstanceKeyOf(const std::string &ApplicationName);
// The names of the single instance's lock file and socket for an application.
std::string InstanceLockName(const std::string &ApplicationName);
std::string InstanceSocketName(const std::string &ApplicationName);
// Makes the single-instance channel of an application; null leaves the start unchecked.
using TInstanceChannelMaker =
    std::function<std::unique_ptr<TInstanceChannel>(const std::string &ApplicationName)>;
// The process's own arguments after the program name, byte for byte.
TStrArray ProcessArguments();
// Restores the window, raises it and asks for the focus; false for no window.
bool BringWindowToFront(QWidget *Window);

// Plugs the single instance into the component's start sequence: when the start asks, a manager
// is made in AManager for the component's ProgID and main form, with the component's switches,
// and in the first instance its two callbacks reach the component. AManager must be destroyed
// before the component.
void ConnectInstanceManager(TQORProgObj &AProgObj, std::unique_ptr<TInstanceManager> &AManager,
                            TInstanceChannelMaker AMakeChannel);

} // namespace zarnic
