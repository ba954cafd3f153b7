#pragma once
// Pieces shared by the file list benchmarks.

#include "platform/Clipboard.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace zarnic {

class NoClipboard final : public TClipboard
{
public:
    void SetText(const std::string &) override {}
    std::string Text() const override { return {}; }
    void CopyFilesToClipboard(const TStrArray &, int32_t) override {}
    bool isAvailable() const override { return false; }
};

// The longest gap between two runs of a 1 ms timer on the GUI thread, from Start on: how long
// the window could not answer.
class TGuiStallMeter
{
public:
    TGuiStallMeter()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { note(); });
    }
    void Start()
    {
        m_tick.start();
        m_clock.start();
        m_last = 0;
    }
    // Leaves the time up to now out, as if the timer had just run.
    void Skip() { m_last = m_clock.elapsed(); }
    // Also counts the gap up to now; LongestAt is when the longest gap ended (ms after Start).
    qint64 Longest()
    {
        note();
        return m_longest;
    }
    qint64 LongestAt() const { return m_longestAt; }
    // When the timer last ran (ms after Start).
    qint64 LastRunAt() const { return m_last; }
    qint64 Elapsed() const { return m_clock.elapsed(); }

private:
    void note()
    {
        const qint64 now = m_clock.elapsed();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestAt = now;
        }
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;
};

} // namespace zarnic
