#pragma once

#include "base/QRLBasic.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QTimer>

namespace zarnic {

class TPrinters;
template <typename T>
class TBoundedCall;

// The names of the installed printers for the windows, asked from the print system off the GUI
// thread and kept once it has answered. A print system that does not answer within the wait
// holds up no window: the names are then unknown. GUI thread only.
class TPrinterNames final
{
public:
    using TReady = std::function<void(const TStrArray &Names, bool Known)>;
    static constexpr int32_t kWaitMs = 3000;

    // Printers may be null: then no printer is installed.
    explicit TPrinterNames(TPrinters *Printers, int32_t WaitMs = kWaitMs);
    ~TPrinterNames();
    TPrinterNames(const TPrinterNames &) = delete;
    TPrinterNames &operator=(const TPrinterNames &) = delete;

    // Ready gets the names, at once when they are kept, else from the event loop when the print
    // system answers or the wait is over (Known false). Nothing comes once Context is gone.
    void Request(QObject *Context, TReady Ready);
    // The names kept from an answer; false when none has come.
    bool Kept(TStrArray &Names) const;

private:
    using TAnswer = std::pair<bool, TStrArray>;
    using Clock = std::chrono::steady_clock;
    void ask();
    void settle();

    TPrinters *m_printers;
    int32_t m_waitMs;
    std::optional<TStrArray> m_names;
    // At most one question is out at a time; one that never comes back is not asked again.
    std::unique_ptr<TBoundedCall<TAnswer>> m_call;
    Clock::time_point m_waitEnds;
    std::vector<std::pair<QPointer<QObject>, TReady>> m_waiting;
    QTimer m_timer;
};

} // namespace zarnic
