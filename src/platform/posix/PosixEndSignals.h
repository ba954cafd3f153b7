#pragma once

#include <functional>
#include <memory>
#include <thread>

class QSocketNotifier;

namespace zarnic {

// SIGTERM (a desktop's logout), SIGINT and SIGHUP end the program as a quit does: the handler
// only marks the end as requested, which stops a copy, a download or a list in its tracks, and
// wakes the event loop, which then calls OnEnd. A second signal ends the program at once, after
// OnEnd when that is under way, and removes the temporary files still being written; when OnEnd
// has not begun, it never runs, and OnCut runs instead on the second signal's own thread (it
// names what the end drops and must be safe there). A signal the program was started with
// ignored (nohup) stays ignored. Made and destroyed on the GUI thread, once.
class TPosixEndSignals final
{
public:
    explicit TPosixEndSignals(std::function<void()> OnEnd, std::function<void()> OnCut = {});
    ~TPosixEndSignals();
    TPosixEndSignals(const TPosixEndSignals &) = delete;
    TPosixEndSignals &operator=(const TPosixEndSignals &) = delete;

private:
    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_secondSignal;
    bool m_ended = false;
};

} // namespace zarnic
