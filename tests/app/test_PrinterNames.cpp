/*
 * Tests TPrinterNames, which asks a printer source for its names and hands them to each
 * requester's callback, with a flag saying whether they are known. It keeps the answer so later
 * requests are answered at once. HeldPrinters holds its answer until release() is called, so each
 * test chooses whether the answer comes within the wait. AnswerTimerTicks watches the
 * application's events to prove that the 50 ms checking timer stops once a question is settled.
 */
#include "app/PrinterNames.h"
#include "platform/Printers.h"

#include "../common/HeldPrinters.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace zarnic {
namespace {

using testing::WaitUntil;

// Counts the ticks of every parentless 50 ms timer, the one that looks for the answer.
class AnswerTimerTicks final : public QObject
{
public:
    // Filters the events of every object in the application, so it also sees timers that belong to
    // no window.
    AnswerTimerTicks() { QCoreApplication::instance()->installEventFilter(this); }
    ~AnswerTimerTicks() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Timer)
            if (auto *timer = qobject_cast<QTimer *>(AWatched);
                timer && !timer->parent() && timer->interval() == 50)
                ++ticks;
        // Only counts, never swallows an event, so the timers run as they would without the
        // filter.
        return false;
    }

    // The ticks while the event loop runs for a while: a quiet program has none.
    int ticksMeanwhile()
    {
        // Resets the count and runs the event loop for about 400 ms; any tick counted then means a
        // timer is still running.
        ticks = 0;
        bool over = false;
        QTimer::singleShot(400, [&] { over = true; });
        EXPECT_TRUE(WaitUntil([&] { return over; }));
        return ticks;
    }

    int ticks = 0;
};

// Records the last answer a request got and how many answers came, so tests can check that an
// answer came once, or never.
struct Answers
{
    std::optional<bool> known;
    TStrArray names;
    int count = 0;
    TPrinterNames::TReady ready()
    {
        // Captures this, so the Answers must outlive every request that got this callback.
        return [this](const TStrArray &ANames, bool AKnown) {
            known = AKnown;
            names = ANames;
            ++count;
        };
    }
};

struct TimerRow
{
    const char *tag;
    bool answers; // within the wait
};

class PrinterNamesTimer : public ::testing::TestWithParam<TimerRow>
{
};

// Once the question is settled, by an answer or by the end of its wait, nothing ticks on.
TEST_P(PrinterNamesTimer, StopsWhenTheWaitIsOver)
{
    auto &printers = *new testing::HeldPrinters;
    if (GetParam().answers)
        printers.release();
    // A long wait where the printers answer, and a 300 ms wait where they stay held so the wait
    // runs out first.
    TPrinterNames names(&printers, GetParam().answers ? 30000 : 300);
    QObject window;
    Answers answers;
    names.Request(&window, answers.ready());
    ASSERT_TRUE(WaitUntil([&] { return answers.known.has_value(); }));
    // Known is true only when the names came back, and false when the wait ended first.
    EXPECT_EQ(*answers.known, GetParam().answers);
    AnswerTimerTicks ticks;
    EXPECT_EQ(ticks.ticksMeanwhile(), 0);

    // A late answer is kept for the next asker all the same.
    printers.release();
    // Each poll asks again, so that the late answer is read and kept. One read in all shows that
    // the asks in between did not query the printers again.
    TStrArray kept;
    ASSERT_TRUE(WaitUntil([&] {
        names.Request(&window, answers.ready());
        return names.Kept(kept);
    }));
    EXPECT_EQ(kept, TStrArray{"Office"});
    EXPECT_EQ(printers.reads, 1);
}

INSTANTIATE_TEST_SUITE_P(Settled, PrinterNamesTimer,
                         ::testing::Values(TimerRow{"byAnAnswer", true},
                                           TimerRow{"byTheEndOfTheWait", false}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST(PrinterNames, KeptNamesAnswerAtOnceWithoutAskingAgain)
{
    auto &printers = *new testing::HeldPrinters;
    printers.release();
    TPrinterNames names(&printers);
    QObject window;
    Answers first;
    names.Request(&window, first.ready());
    ASSERT_TRUE(WaitUntil([&] { return first.known.has_value(); }));
    Answers second;
    names.Request(&window, second.ready());
    // The second request is answered from the kept names inside Request itself, before any event
    // loop runs.
    EXPECT_EQ(second.known, std::optional<bool>(true)) << "answered before Request returned";
    EXPECT_EQ(second.names, TStrArray{"Office"});
    EXPECT_EQ(printers.reads, 1);
}

TEST(PrinterNames, AWindowGoneBeforeTheAnswerIsNotGivenIt)
{
    auto &printers = *new testing::HeldPrinters;
    TPrinterNames names(&printers);
    auto gone = std::make_unique<QObject>();
    QObject staying;
    Answers toGone, toStaying;
    names.Request(gone.get(), toGone.ready());
    names.Request(&staying, toStaying.ready());
    // The window is destroyed before the answer exists, so the request tied to it must be dropped
    // and only the staying window is answered.
    gone.reset();
    printers.release();
    ASSERT_TRUE(WaitUntil([&] { return toStaying.known.has_value(); }));
    EXPECT_EQ(toStaying.count, 1);
    EXPECT_EQ(toGone.count, 0);
}

} // namespace
} // namespace zarnic
