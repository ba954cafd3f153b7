#include "platform/posix/PosixEndSignals.h"

#include "base/ProgramEnd.h"

#include <cerrno>
#include <utility>

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace zarnic {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_wakeFds[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    RequestProgramEnd();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wakeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

TPosixEndSignals::TPosixEndSignals(std::function<void()> OnEnd) : m_onEnd(std::move(OnEnd))
{
    if (::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_wakeFds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(g_wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        if (std::exchange(m_ended, true))
            return;
        if (m_onEnd)
            m_onEnd();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

TPosixEndSignals::~TPosixEndSignals()
{
    if (!m_notifier)
        return;
    // A signal from here on ends the program as it would without us.
    for (const int sig : kSignals)
        ::signal(sig, SIG_DFL);
    m_notifier.reset();
    ::close(g_wakeFds[0]);
    ::close(g_wakeFds[1]);
    g_wakeFds[0] = g_wakeFds[1] = -1;
}

} // namespace zarnic
