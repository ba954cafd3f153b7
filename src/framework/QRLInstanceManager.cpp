/*
 * Keeps one running instance per application key and carries a later start's arguments to the
 * first. CheckOtherInstance asks the channel for the lock: the holder listens, while a later start
 * sends a notification and its arguments through handOver, retrying while the holder says it is
 * ending. In the first instance, ReceiveMessage runs on the channel's thread, confirms each
 * message and queues argument lists under m_queueMutex, then posts DeliverQueued to the GUI
 * thread, which takes them oldest first and raises OnNewInstanceParams. Once the queue is closed,
 * or an end was requested, senders are answered kInstanceAnswerEnding.
 */
#include "framework/QRLInstanceManager.h"

#include "base/ProgramEnd.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

#include <QObject>
#include <QWidget>

namespace zarnic {

namespace {

// Programs of this framework with different keys never see each other; the suffix keeps our
// names apart from anything else in the folder.
constexpr char kNameSuffix[] = "K7Q2X9M4R8T1V6W3Z5B";

// An instance that said it is ending lets go of the lock as its process ends.
constexpr auto kTakeOverPatience = std::chrono::seconds(5);
// Pause between lock attempts while the holder is ending; with the five-second patience that gives
// about 100 rounds when each send returns quickly.
constexpr auto kTakeOverRetry = std::chrono::milliseconds(50);

bool isBatchSwitch(const std::string &item)
{
    // Exact matches only: "-batch=1" or "-CL" do not count as batch switches.
    return item == "-cl" || item == "-batch";
}

bool hasBatchSwitch(const TStrArray &items)
{
    for (const std::string &item : items)
        if (isBatchSwitch(item))
            return true;
    return false;
}

size_t bytesOf(const TStrArray &items)
{
    // Plain sum of the item lengths with no separators; takeFront subtracts the same figure, so
    // the counter returns to zero when the queue is empty.
    size_t bytes = 0;
    for (const std::string &item : items)
        bytes += item.size();
    return bytes;
}

} // namespace

std::string InstanceKeyOf(const std::string &ApplicationName)
{
    std::string key;
    // Any other byte is dropped, non-ASCII ones included: "My-App 2" gives "MYAPP2", so names
    // differing only in case or punctuation share one instance.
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
    // The lock and the socket differ only in the letter after the key ("M" or "F") and in the
    // extension.
    return "MVN" + InstanceKeyOf(ApplicationName) + "M" + kNameSuffix + ".lock";
}

std::string InstanceSocketName(const std::string &ApplicationName)
{
    return "MVN" + InstanceKeyOf(ApplicationName) + "F" + kNameSuffix + ".sock";
}

TStrArray ProcessArguments()
{
    // An unreadable file gives an empty string and so no arguments.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TStrArray items;
    size_t start = 0;
    // Items are NUL-separated; a trailing NUL ends the last item without adding an empty one.
    // Example: "prog\0a\0\0b\0" gives prog, a, "", b, and after dropping the program name a, "",
    // b.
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
    // show() also covers a window that was hidden rather than minimized; the result is whether it
    // ended up visible.
    Window->show();
    Window->raise();
    Window->activateWindow();
    return Window->isVisible();
}

TInstanceManager::TInstanceManager(const std::string &ApplicationName, QWidget *Window,
                                   std::unique_ptr<TInstanceChannel> AChannel)
    : MutexName("MVN" + InstanceKeyOf(ApplicationName) + "M" + kNameSuffix),
      MappingName("MVN" + InstanceKeyOf(ApplicationName) + "F" + kNameSuffix), OwnWindow(Window),
      Params(ProcessArguments()), m_guiContext(std::make_unique<QObject>()),
      m_channel(std::move(AChannel))
{
    // Checked before OnMessage is set, since that handler and every channel call assume a channel.
    if (!m_channel)
        throw std::invalid_argument("TInstanceManager needs a channel");
    // The handler captures this: the channel must stop calling it before the manager goes, as the
    // destructor makes sure.
    m_channel->OnMessage = [this](const TInstanceMessage &AMessage,
                                  const TInstanceChannel::TInstanceConfirm &AConfirm) {
        ReceiveMessage(AMessage, AConfirm);
    };
}

TInstanceManager::~TInstanceManager()
{
    // Its thread calls into the queue below.
    m_channel.reset();
    // Confirmed arguments that never reached OnNewInstanceParams are named on standard error.
    DropQueuedAtEnd();
}

bool TInstanceManager::isBatchStart() const
{
    return hasBatchSwitch(Params);
}

bool TInstanceManager::CheckOtherInstance()
{
    const auto giveUp = std::chrono::steady_clock::now() + kTakeOverPatience;
    for (;;) {
        // Each round tries the lock again, so a later start becomes the first as soon as an ending
        // holder lets go.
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
        // Asked in each round that finds the lock held; a non-zero status returns at once, and
        // nothing is sent.
        ParamsStatus = CheckParams ? CheckParams(Params, isBatchStart()) : 0;
        if (ParamsStatus != 0) {
            ParamsConfirmed = false;
            return true;
        }
        // A false from handOver means the hand-over is finished, successful or not; past the
        // deadline an ending holder still counts as another instance.
        if (!handOver() || std::chrono::steady_clock::now() >= giveUp)
            return true;
        std::this_thread::sleep_for(kTakeOverRetry);
    }
}

bool TInstanceManager::handOver()
{
    m_handOverError.clear();
    FirstShowsNoWindow = false;
    ParamsConfirmed = false;
    // By default a batch start sends no notification, so the first instance does not raise its
    // window for it.
    if (NotifyFirstInstance && !(SkipNotifyInBatch && isBatchStart())) {
        TInstanceMessage notify;
        notify.Message = kInstanceNotifyMessage;
        int32_t answer = 0;
        // A send that was delivered but failed otherwise leaves the arguments to be tried below.
        if (m_channel->Send(notify, answer)) {
            if (answer == kInstanceAnswerEnding) {
                m_handOverError = "the running instance is ending";
                return true;
            }
            FirstShowsNoWindow = answer == kInstanceAnswerNoWindow;
        } else if (m_channel->LastSendUndelivered())
            return true;
    }
    // Nothing to hand over counts as confirmed.
    if (!SendParams || Params.empty()) {
        ParamsConfirmed = true;
        return false;
    }
    int32_t answer = -1;
    const bool answered = sendParams(answer);
    // The first instance went away without taking them, as one that ends does: the lock is
    // tried again, and this start may become the first.
    if (!answered && m_channel->LastSendUndelivered())
        return true;
    // Only answer 1 confirms; a refusal or any other value leaves ParamsConfirmed false.
    ParamsConfirmed = answered && answer == 1;
    if (answered && answer == kInstanceAnswerRefused)
        m_handOverError = "the running instance has too many handed-over arguments waiting";
    if (answered && answer == kInstanceAnswerEnding) {
        m_handOverError = "the running instance is ending";
        return true;
    }
    return false;
}

bool TInstanceManager::SendParamsToFirstInstance()
{
    // No arguments: no message at all, and success.
    if (Params.empty())
        return true;
    int32_t answer = 0;
    return sendParams(answer) && answer == 1;
}

bool TInstanceManager::sendParams(int32_t &AAnswer)
{
    TInstanceMessage message;
    message.Message = kInstanceCopyDataMessage;
    message.Tag = kInstanceParamsTag;
    message.Items = Params;
    return m_channel->Send(message, AAnswer);
}

std::string TInstanceManager::HandOverError() const
{
    // The own reason from handOver wins over the channel's last error.
    return m_handOverError.empty() ? m_channel->LastError() : m_handOverError;
}

int32_t TInstanceManager::HandleMessage(const TInstanceMessage &AMessage)
{
    // Every copy-data message is confirmed with 1, also one with another tag; only the params tag
    // raises the event.
    if (AMessage.Message == kInstanceCopyDataMessage) {
        if (AMessage.Tag == kInstanceParamsTag)
            FireNewInstanceParams(AMessage.Items, hasBatchSwitch(AMessage.Items));
        return 1;
    }
    if (AMessage.Message == kInstanceNotifyMessage)
        FireNewInstanceNotification();
    return 0;
}

void TInstanceManager::ReceiveMessage(const TInstanceMessage &AMessage,
                                      const TInstanceChannel::TInstanceConfirm &AConfirm)
{
    // The foreign tag and the unknown message are answered before the lock is taken, as they touch
    // no queue.
    const bool params = AMessage.Message == kInstanceCopyDataMessage;
    if (params && AMessage.Tag != kInstanceParamsTag) {
        AConfirm(1);
        return;
    }
    if (!params && AMessage.Message != kInstanceNotifyMessage) {
        AConfirm(0);
        return;
    }
    // Held through the answer, so that the queue never closes between a confirmation and the
    // queueing of what was confirmed.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // A later start then waits for the end and becomes the program itself.
    if (m_closed || ProgramEndRequested()) {
        AConfirm(kInstanceAnswerEnding);
        return;
    }
    if (!params) {
        // A batch run takes no notification: the later start is told there is no window, and
        // nothing is posted.
        if (ShowsNoWindow)
            AConfirm(kInstanceAnswerNoWindow);
        else if (AConfirm(0))
            post([this] { FireNewInstanceNotification(); });
        return;
    }
    const size_t bytes = bytesOf(AMessage.Items);
    // Both limits hold: with MaxQueuedNames 10 and 8 names queued, a list of 3 is refused whatever
    // its size.
    if (m_queuedNames + AMessage.Items.size() > MaxQueuedNames ||
        m_queuedBytes + bytes > MaxQueuedBytes) {
        AConfirm(kInstanceAnswerRefused);
        return;
    }
    // Confirm first: when the answer cannot be sent, the list is not queued and never runs.
    if (!AConfirm(1))
        return;
    m_queue.push_back(AMessage.Items);
    m_queuedNames += AMessage.Items.size();
    m_queuedBytes += bytes;
    // One delivery is posted per list, but each delivery empties as much of the queue as it can.
    post([this] { DeliverQueued(); });
}

void TInstanceManager::post(std::function<void()> AWork)
{
    // A queued call on m_guiContext runs on the thread that object belongs to, the thread that
    // made the manager.
    QMetaObject::invokeMethod(m_guiContext.get(), std::move(AWork), Qt::QueuedConnection);
}

bool TInstanceManager::takeFront(TStrArray &AParams, bool ACloseWhenEmpty)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_queue.empty()) {
        // Once closed, the queue stays closed; ACloseWhenEmpty only ever sets it.
        m_closed = m_closed || ACloseWhenEmpty;
        return false;
    }
    AParams = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedNames -= AParams.size();
    m_queuedBytes -= bytesOf(AParams);
    // Called before the lock is released, so the list is never lost between queue and caller.
    if (ParamsTaken)
        ParamsTaken(AParams);
    return true;
}

void TInstanceManager::DeliverQueued()
{
    // A list run from here lets events in; a delivery then must not start another beside it.
    if (m_delivering)
        return;
    m_delivering = true;
    TStrArray params;
    // An end asked for while a list ran (a signal cuts it short) takes nothing more.
    while (!ProgramEndRequested() && !(ParamsWait && ParamsWait()) && takeFront(params, false))
        FireNewInstanceParams(params, hasBatchSwitch(params));
    m_delivering = false;
    // Lists still queued after an end request are reported, and the queue closes.
    if (ProgramEndRequested())
        DropQueuedAtEnd();
}

void TInstanceManager::DeliverQueuedAndClose()
{
    TStrArray params;
    // ParamsWait is not asked here; the loop runs until a take finds the queue empty, which closes
    // it in the same locked step.
    while (!ProgramEndRequested() && takeFront(params, true))
        FireNewInstanceParams(params, hasBatchSwitch(params));
    if (ProgramEndRequested())
        DropQueuedAtEnd();
}

std::vector<TStrArray> TInstanceManager::TakeQueuedAtEnd()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Closed before emptying, so a message arriving later is answered ending rather than queued.
    m_closed = true;
    std::vector<TStrArray> dropped(std::make_move_iterator(m_queue.begin()),
                                   std::make_move_iterator(m_queue.end()));
    m_queue.clear();
    m_queuedNames = 0;
    m_queuedBytes = 0;
    return dropped;
}

void TInstanceManager::DropQueuedAtEnd()
{
    TellHandedOverNotRun(TakeQueuedAtEnd());
}

void TellHandedOverNotRun(const std::vector<TStrArray> &ADropped)
{
    // Also true for no lists at all, so an empty queue prints nothing.
    if (std::all_of(ADropped.begin(), ADropped.end(),
                    [](const TStrArray &params) { return params.empty(); }))
        return;
    std::cerr << "The program ends: what later starts handed over does not run:" << std::endl;
    for (const TStrArray &params : ADropped)
        for (const std::string &item : params)
            std::cerr << "  " << item << std::endl;
}

bool TInstanceManager::HasQueued()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Read under the lock, as the channel's thread may be queueing.
    return !m_queue.empty();
}

void TInstanceManager::FireNewInstanceParams(const TStrArray &Params, bool BatchProcess)
{
    // Without a handler the event is dropped.
    if (OnNewInstanceParams)
        OnNewInstanceParams(Params, BatchProcess);
}

void TInstanceManager::FireNewInstanceNotification()
{
    if (OnNewInstanceNotification)
        OnNewInstanceNotification();
}

} // namespace zarnic
