#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

class QSocketNotifier;

namespace zarnic {

// SIGTERM (a desktop's logout), SIGINT and SIGHUP end the program as a quit does: the handler
// only marks the end as requested, which stops a copy, a download or a list in its tracks, and
// wakes the event loop, which then calls OnEnd. A second signal ends the program at once, after
// OnEnd when that is under way, and removes the temporary files still being written; when OnEnd
// has not begun, it never runs, and OnCut runs instead on the second signal's own thread (it
// names what the end drops and must be safe there). A signal the program was started with
// ignored (nohup) stays ignored. Made and destroyed on the main thread, once.
class TPosixEndSignals final
{
public:
    // Heard from here on, before any event loop exists: an end is only marked as requested
    // until Attach, and a second one runs OnCut and ends the program.
    explicit TPosixEndSignals(std::function<void()> OnCut);
    TPosixEndSignals(std::function<void()> OnEnd, std::function<void()> OnCut);
    ~TPosixEndSignals();
    TPosixEndSignals(const TPosixEndSignals &) = delete;
    TPosixEndSignals &operator=(const TPosixEndSignals &) = delete;

    // Once the application object exists: OnEnd runs on its thread at the first signal, at once
    // when one came before, and OnCut takes the place of the one given before.
    void Attach(std::function<void()> OnEnd, std::function<void()> OnCut);
    // Before what Attach was given goes away: OnEnd no longer runs, and OnCut is again the one
    // given at the start.
    void Detach();
    // Holds the signals back in the calling thread until the next TPosixEndSignals is made: what
    // comes meanwhile is heard then, not met by the signal's default action. Once until then;
    // safe before static objects are made.
    static void HoldBack();
    // From any thread, when the program cannot come to its end by itself (its own thread waits
    // for good where no end is heard): ends it as a second signal does, with Line (whole lines)
    // on standard error first and Status. Safe before and without a TPosixEndSignals.
    [[noreturn]] static void CutFromOutside(const std::string &Line, int Status);
    // The last signal that asked for the end; 0 when none came.
    static int Heard();

private:
    std::function<void()> m_onEnd;
    std::function<void()> m_cutAtStart;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_secondSignal;
    bool m_made = false;
    bool m_ended = false;
};

// A write to a pipe or socket whose reader went (an X server going down under the program) fails
// with EPIPE, for its caller to hear, instead of ending the program without a word. The programs
// it starts get the signal's default back when they are executed.
void KeepBrokenPipesFromEnding();

} // namespace zarnic
