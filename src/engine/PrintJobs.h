#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace zarnic::QRLHotKeyActions {

inline constexpr const char *kPrintSystemDidNotAnswer = "The print system did not answer.";

// What the print system said to one print: Reason says why it failed ("" when not known).
struct TPrintAnswer
{
    bool Ok = false;
    std::string Reason;
};

// Prints handed to the print system on threads of their own, so that a print system that does
// not answer holds up neither the event loop nor the rest of the list. GUI thread only.
class TPrintJobs final
{
public:
    using TPrint = std::function<TPrintAnswer()>;
    // Runs on the GUI thread for a print that failed after the run stopped waiting for it.
    using TLateFailure = std::function<void(const std::string &Reason)>;

    TPrintJobs();
    ~TPrintJobs();
    TPrintJobs(const TPrintJobs &) = delete;
    TPrintJobs &operator=(const TPrintJobs &) = delete;

    // Starts Print and waits for its answer at most WaitMs, with the event loop running. True
    // with the answer; a print without an answer after GiveUpMs has failed. False when the
    // print goes on on its own: its failure, or no answer within GiveUpMs of its start, then
    // comes to LateFailure.
    bool Start(TPrint Print, int32_t WaitMs, int32_t GiveUpMs, TLateFailure LateFailure,
               TPrintAnswer &Answer);

private:
    struct Pending;
    void checkPending();

    std::vector<Pending> m_pending;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace zarnic::QRLHotKeyActions
