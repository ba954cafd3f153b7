#include "engine/PrintJobs.h"

#include "platform/EventLoopWait.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include <QTimer>

namespace zarnic::QRLHotKeyActions {

namespace {
const char *const kPrintSystemDidNotAnswer = "The print system did not answer.";
constexpr int kCheckIntervalMs = 250;
using Clock = std::chrono::steady_clock;
} // namespace

// Shared with the print's thread, which may outlive everything else when the print system
// never answers.
struct TPrintJobs::Job
{
    std::mutex mutex;
    bool done = false;
    TPrintAnswer answer;

    bool take(TPrintAnswer &result)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (done)
            result = answer;
        return done;
    }
};

struct TPrintJobs::Pending
{
    std::shared_ptr<Job> job;
    Clock::time_point giveUpAt;
    TLateFailure lateFailure;
};

TPrintJobs::TPrintJobs() = default;
TPrintJobs::~TPrintJobs() = default;

bool TPrintJobs::Start(TPrint Print, int32_t WaitMs, int32_t GiveUpMs, TLateFailure LateFailure,
                       TPrintAnswer &Answer)
{
    auto job = std::make_shared<Job>();
    std::thread([job, print = std::move(Print)] {
        TPrintAnswer answer;
        try {
            answer = print();
        } catch (const std::exception &error) {
            answer = {false, error.what()};
        }
        const std::lock_guard<std::mutex> lock(job->mutex);
        job->answer = std::move(answer);
        job->done = true;
    }).detach();

    const Clock::time_point giveUpAt = Clock::now() + std::chrono::milliseconds(GiveUpMs);
    if (WaitKeepingEventsAlive([&] { return job->take(Answer); }, std::min(WaitMs, GiveUpMs)))
        return true;
    if (WaitMs >= GiveUpMs) {
        Answer = {false, kPrintSystemDidNotAnswer};
        return true;
    }
    m_pending.push_back({std::move(job), giveUpAt, std::move(LateFailure)});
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
        TPrintAnswer answer;
        const bool answered = it->job->take(answer);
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
