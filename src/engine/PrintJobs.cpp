/*
 * Runs each print through a TBoundedCall and waits for its answer for a short time with the event
 * loop running. A print still running after that goes into a pending list, which a timer polls
 * every 250 ms. A pending print leaves the list once it answers or its give-up time passes, and a
 * failure or a missing answer is then reported through its late-failure callback. The timer is
 * made for the first pending print and stopped whenever the list empties.
 */
#include "engine/PrintJobs.h"

#include "base/BoundedCall.h"
#include "platform/EventLoopWait.h"

#include <algorithm>
#include <chrono>

#include <QTimer>

namespace zarnic::QRLHotKeyActions {

namespace {
constexpr int kCheckIntervalMs = 250;
using Clock = std::chrono::steady_clock;
} // namespace

struct TPrintJobs::Pending
{
    TBoundedCall<TPrintAnswer> call;
    Clock::time_point giveUpAt;
    TLateFailure lateFailure;
};

TPrintJobs::TPrintJobs() = default;
TPrintJobs::~TPrintJobs() = default;

bool TPrintJobs::Start(TPrint Print, int32_t WaitMs, int32_t GiveUpMs, TLateFailure LateFailure,
                       TPrintAnswer &Answer)
{
    const TBoundedCall<TPrintAnswer> call(std::move(Print), {false, {}});
    const Clock::time_point giveUpAt = Clock::now() + std::chrono::milliseconds(GiveUpMs);
    if (WaitKeepingEventsAlive([&] { return call.Done(); }, std::min(WaitMs, GiveUpMs))) {
        Answer = call.Answer();
        return true;
    }
    // When WaitMs reaches GiveUpMs, the whole give-up time has already passed, so the print counts
    // as failed here and is not kept.
    if (WaitMs >= GiveUpMs) {
        Answer = {false, kPrintSystemDidNotAnswer};
        return true;
    }
    // giveUpAt is counted from the start, not from now: a WaitMs of 1000 with a GiveUpMs of 5000
    // leaves about 4000 ms in the list.
    m_pending.push_back({call, giveUpAt, std::move(LateFailure)});
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(),
                         [this] { checkPending(); });
    }
    m_timer->start(kCheckIntervalMs);
    return false;
}

void TPrintJobs::checkPending()
{
    // A failure box shown below lets the event loop in again: take the finished ones out first.
    std::vector<std::pair<TLateFailure, std::string>> failures;
    const Clock::time_point now = Clock::now();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const bool answered = it->call.Done();
        TPrintAnswer answer = it->call.Answer();
        if (!answered && now < it->giveUpAt) {
            ++it;
            continue;
        }
        if (!answered)
            answer = {false, kPrintSystemDidNotAnswer};
        if (!answer.Ok)
            failures.emplace_back(std::move(it->lateFailure), answer.Reason);
        it = m_pending.erase(it);
    }
    if (m_pending.empty())
        m_timer->stop();
    for (const auto &[report, reason] : failures)
        if (report)
            report(reason);
}

} // namespace zarnic::QRLHotKeyActions
