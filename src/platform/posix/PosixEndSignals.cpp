#include "platform/posix/PosixEndSignals.h"

#include "base/ProgramEnd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>

#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

namespace zarnic {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long a second signal waits for the save of the first one's end.
constexpr auto kSaveWait = std::chrono::milliseconds(1500);

// endCut: a second signal came before the end's work began, which then never begins.
enum EndStage : int { endNotBegun, endSaving, endSaved, endCut };

int g_wakeFds[2] = {-1, -1};
sem_t g_second;
std::atomic<int> g_signals{0};
std::atomic<int> g_lastSignal{0};
std::atomic<int> g_endStage{endNotBegun};
std::atomic<bool> g_stopping{false};
bool g_installed[std::size(kSignals)] = {};
// Replaced by Attach while the second signal's thread may be reading it.
std::mutex g_cutMutex;
std::function<void()> g_onCut;
bool g_heldBack = false;
sigset_t g_maskBefore;

void onSignal(int sig)
{
    const int saved = errno;
    RequestProgramEnd();
    g_lastSignal.store(sig);
    if (g_signals.fetch_add(1) == 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_wakeFds[1], &byte, 1);
    } else {
        ::sem_post(&g_second);
    }
    errno = saved;
}

// Held by the one that ends the program from outside its loop, a second signal or a cut: the
// other then waits, never ending the program while the first one still names what it drops.
std::mutex g_endingMutex;

// Only a save under way is waited for: a batch run, or a program busy where no event comes
// through, would make none.
void cutOrWaitForTheSave()
{
    RemoveEndTemporaryFiles();
    int stage = endNotBegun;
    if (g_endStage.compare_exchange_strong(stage, endCut)) {
        const std::lock_guard<std::mutex> lock(g_cutMutex);
        if (g_onCut)
            g_onCut();
    } else {
        const auto giveUp = std::chrono::steady_clock::now() + kSaveWait;
        while (g_endStage == endSaving && std::chrono::steady_clock::now() < giveUp)
            ::usleep(10000);
    }
    RemoveEndTemporaryFiles();
}

// The program may be stuck where no event comes through: this thread ends it.
void endAtSecondSignal()
{
    while (::sem_wait(&g_second) != 0 && errno == EINTR) {
    }
    if (g_stopping)
        return;
    const std::lock_guard<std::mutex> ending(g_endingMutex);
    cutOrWaitForTheSave();
    const int sig = g_lastSignal;
    ::signal(sig, SIG_DFL);
    ::kill(::getpid(), sig);
    ::_exit(128 + sig);
}

void onBrokenPipe(int) {}

} // namespace

void KeepBrokenPipesFromEnding()
{
    // A handler, not SIG_IGN, which the programs started would inherit.
    struct sigaction action
    {
    };
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before
    {
    };
    if (::sigaction(SIGPIPE, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
        ::sigaction(SIGPIPE, &action, nullptr);
}

TPosixEndSignals::TPosixEndSignals(std::function<void()> OnCut)
{
    const auto letThrough = [] {
        if (std::exchange(g_heldBack, false))
            ::pthread_sigmask(SIG_SETMASK, &g_maskBefore, nullptr);
    };
    if (::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0 || ::sem_init(&g_second, 0, 0) != 0) {
        letThrough();
        return;
    }
    m_made = true;
    m_cutAtStart = OnCut;
    g_onCut = std::move(OnCut);
    m_secondSignal = std::thread(endAtSecondSignal);
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction before
        {
        };
        if (::sigaction(kSignals[i], nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
    letThrough();
}

TPosixEndSignals::TPosixEndSignals(std::function<void()> OnEnd, std::function<void()> OnCut)
    : TPosixEndSignals(std::function<void()>())
{
    Attach(std::move(OnEnd), std::move(OnCut));
}

void TPosixEndSignals::Attach(std::function<void()> OnEnd, std::function<void()> OnCut)
{
    if (!m_made || m_notifier)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_cutMutex);
        g_onCut = std::move(OnCut);
    }
    m_onEnd = std::move(OnEnd);
    // A signal that came before left its byte in the pipe: the notifier fires at once.
    m_notifier = std::make_unique<QSocketNotifier>(g_wakeFds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(g_wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        if (std::exchange(m_ended, true))
            return;
        int stage = endNotBegun;
        if (!g_endStage.compare_exchange_strong(stage, endSaving))
            return;
        if (m_onEnd)
            m_onEnd();
        g_endStage = endSaved;
    });
}

void TPosixEndSignals::Detach()
{
    {
        const std::lock_guard<std::mutex> lock(g_cutMutex);
        g_onCut = m_cutAtStart;
    }
    m_notifier.reset();
    m_onEnd = nullptr;
}

void TPosixEndSignals::HoldBack()
{
    if (g_heldBack)
        return;
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : kSignals)
        sigaddset(&held, sig);
    g_heldBack = ::pthread_sigmask(SIG_BLOCK, &held, &g_maskBefore) == 0;
}

void TPosixEndSignals::CutFromOutside(const std::string &Line, int Status)
{
    RequestProgramEnd();
    const std::lock_guard<std::mutex> ending(g_endingMutex);
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, Line.data(), Line.size());
    cutOrWaitForTheSave();
    ::_exit(Status);
}

int TPosixEndSignals::Heard()
{
    return g_lastSignal;
}

TPosixEndSignals::~TPosixEndSignals()
{
    if (!m_made)
        return;
    // A signal from here on ends the program as it would without us.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (std::exchange(g_installed[i], false))
            ::signal(kSignals[i], SIG_DFL);
    g_stopping = true;
    ::sem_post(&g_second);
    m_secondSignal.join();
    {
        const std::lock_guard<std::mutex> lock(g_cutMutex);
        g_onCut = nullptr;
    }
    ::sem_destroy(&g_second);
    m_notifier.reset();
    ::close(g_wakeFds[0]);
    ::close(g_wakeFds[1]);
    g_wakeFds[0] = g_wakeFds[1] = -1;
}

} // namespace zarnic
