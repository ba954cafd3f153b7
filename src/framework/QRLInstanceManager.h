#pragma once

#include "base/QRLBasic.h"
#include "platform/InstanceChannel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QPointer>

class QObject;
class QWidget;

namespace zarnic {

class TQORProgObj;

// Answers of a first instance beyond the window messages' own (1 for arguments taken, 0 for a
// notification).
// Arguments: the queue of handed-over arguments is full; nothing was taken.
inline constexpr int32_t kInstanceAnswerRefused = 0;
// Either message: this instance is ending and takes nothing more; the later start waits for the
// lock and starts as the first.
inline constexpr int32_t kInstanceAnswerEnding = 2;
// Notification: this instance shows no window (a batch run).
inline constexpr int32_t kInstanceAnswerNoWindow = 3;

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

    // True when another instance runs (its arguments were then handed over, unless
    // CheckParams refused them). A lock that cannot be made at all says nothing about other
    // instances: a warning, and false.
    bool CheckOtherInstance();
    // True without sending when there are no arguments; else whether the first instance
    // confirmed them.
    bool SendParamsToFirstInstance();
    // The first instance's answer to a message when it is handled at once on the GUI thread.
    int32_t HandleMessage(const TInstanceMessage &AMessage);
    // The first instance's answer to a message from the channel's thread: arguments go to a
    // bounded queue that the GUI thread empties; a full queue refuses them.
    void ReceiveMessage(const TInstanceMessage &AMessage,
                        const TInstanceChannel::TInstanceConfirm &AConfirm);
    // GUI thread: raises OnNewInstanceParams for the queued arguments, oldest first, until the
    // queue is empty or ParamsWait holds them back.
    void DeliverQueued();
    // GUI thread: delivers every queued argument list, also those that come meanwhile, then
    // takes no more; later starts are told to take over. For an instance about to end.
    void DeliverQueuedAndClose();
    // Once the program was told to end, the queue takes no more and what it holds does not
    // run: the arguments confirmed to later starts are named on standard error instead.
    void DropQueuedAtEnd();
    // The same without naming them: the caller names them with what it holds itself.
    std::vector<TStrArray> TakeQueuedAtEnd();
    // Whether handed-over arguments wait in the queue.
    bool HasQueued();
    void FireNewInstanceParams(const TStrArray &Params, bool BatchProcess);
    void FireNewInstanceNotification();

    TInstanceChannel &Channel() { return *m_channel; }
    // Why the last hand-over failed, for the later start's message.
    std::string HandOverError() const;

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
    // Later start: asked once another instance was found, before anything is sent; 0 lets the
    // arguments go, anything else is this start's exit status (the reason went to standard
    // error) and nothing is handed over.
    std::function<int32_t(const TStrArray &AParams, bool ABatchProcess)> CheckParams;
    // After CheckOtherInstance found another instance: whether it confirmed our arguments, the
    // status CheckParams gave, and whether the first instance said it shows no window.
    bool ParamsConfirmed = false;
    int32_t ParamsStatus = 0;
    bool FirstShowsNoWindow = false;
    // First instance: while this answers true, handed-over arguments wait in the queue.
    std::function<bool()> ParamsWait;
    // First instance: called with the queue's lock held as arguments leave it for delivery, so
    // that no moment exists where they are neither queued nor where this puts them.
    std::function<void(const TStrArray &AParams)> ParamsTaken;
    // First instance: answer notifications with kInstanceAnswerNoWindow. Set before
    // CheckOtherInstance.
    std::atomic<bool> ShowsNoWindow{false};
    // First instance: what the queue of handed-over arguments holds at most.
    size_t MaxQueuedNames = kInstanceFrameMaxItems;
    size_t MaxQueuedBytes = kInstanceFrameMaxBody;

private:
    bool isBatchStart() const;
    // One round of a later start: true when the first instance said it is ending.
    bool handOver();
    bool sendParams(int32_t &AAnswer);
    void post(std::function<void()> AWork);
    // The oldest queued arguments; false when there are none (the queue then closes when asked).
    bool takeFront(TStrArray &AParams, bool ACloseWhenEmpty);

    // Lives on the GUI thread: what the channel's thread hands over is run there.
    std::unique_ptr<QObject> m_guiContext;
    std::mutex m_queueMutex;
    std::deque<TStrArray> m_queue;
    size_t m_queuedNames = 0;
    size_t m_queuedBytes = 0;
    bool m_closed = false;
    bool m_delivering = false;
    std::string m_handOverError;
    std::unique_ptr<TInstanceChannel> m_channel;
};

// Names on standard error the arguments confirmed to later starts that do not run because the
// program ends; nothing when there are none.
void TellHandedOverNotRun(const std::vector<TStrArray> &ADropped);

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
