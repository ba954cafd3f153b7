#include "app/PrinterNames.h"

#include "base/BoundedCall.h"
#include "platform/Printers.h"

namespace zarnic {

namespace {
constexpr int kCheckIntervalMs = 50;
} // namespace

TPrinterNames::TPrinterNames(TPrinters *Printers, int32_t WaitMs)
    : m_printers(Printers), m_waitMs(WaitMs)
{
    if (!m_printers)
        m_names.emplace();
    m_timer.setInterval(kCheckIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { settle(); });
}

TPrinterNames::~TPrinterNames() = default;

bool TPrinterNames::Kept(TStrArray &Names) const
{
    if (m_names)
        Names = *m_names;
    return m_names.has_value();
}

void TPrinterNames::ask()
{
    if (m_call)
        return;
    m_call = std::make_unique<TBoundedCall<TAnswer>>([printers = m_printers] {
        TAnswer answer;
        answer.first = printers->ReadPrinterNames(answer.second);
        return answer;
    });
    m_waitEnds = Clock::now() + std::chrono::milliseconds(m_waitMs);
    m_timer.start();
}

void TPrinterNames::settle()
{
    if (!m_call)
        return m_timer.stop();
    const bool answered = m_call->Done();
    if (answered) {
        const TAnswer answer = m_call->Answer();
        if (answer.first)
            m_names = answer.second;
        m_call.reset();
        m_timer.stop();
    } else if (Clock::now() < m_waitEnds) {
        return;
    } else {
        // Past the wait nobody listens: a late answer is looked for at the next request.
        m_timer.stop();
    }
    // A late answer is still kept for the next asker.
    const auto waiting = std::move(m_waiting);
    m_waiting.clear();
    const TStrArray names = m_names.value_or(TStrArray{});
    for (const auto &[context, ready] : waiting)
        if (context)
            ready(names, m_names.has_value());
}

void TPrinterNames::Request(QObject *Context, TReady Ready)
{
    if (m_names)
        return Ready(*m_names, true);
    ask();
    m_waiting.emplace_back(Context, std::move(Ready));
    // A question that is past its wait answers the newcomers at once.
    settle();
}

} // namespace zarnic
