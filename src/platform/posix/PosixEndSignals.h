#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zarnic {

// SIGTERM (a desktop's logout), SIGINT and SIGHUP end the program as a quit does: the handler
// only marks the end as requested, which stops a copy, a download or a list in its tracks, and
// wakes the event loop, which then calls OnEnd. A second signal of the same kind ends the
// program at once. Made and destroyed on the GUI thread, once.
class TPosixEndSignals final
{
public:
    explicit TPosixEndSignals(std::function<void()> OnEnd);
    ~TPosixEndSignals();
    TPosixEndSignals(const TPosixEndSignals &) = delete;
    TPosixEndSignals &operator=(const TPosixEndSignals &) = delete;

private:
    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_ended = false;
};

} // namespace zarnic
