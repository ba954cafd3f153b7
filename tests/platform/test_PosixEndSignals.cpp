#include "platform/posix/PosixEndSignals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <QCoreApplication>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

// Each case runs in a process of its own: the signals end it.
struct SignalsRun
{
    std::string said; // what the end's steps wrote, in order
    int endedBy = 0;  // the signal that ended the process, 0 when it ended by itself
    int status = -1;  // its exit status when no signal ended it
};

int g_said = -1;

void say(const char *AWhat)
{
    [[maybe_unused]] const ssize_t n =
        ::write(g_said, AWhat, std::char_traits<char>::length(AWhat));
}

SignalsRun runWithEndSignals(
    const std::function<void()> &AOnEnd, const std::function<void()> &ABody,
    const std::function<void()> &AOnCut = [] { say("cut;"); })
{
    int said[2];
    if (::pipe(said) != 0)
        return {"no pipe", 0};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(said[0]);
        g_said = said[1];
        TPosixEndSignals ends(AOnEnd, AOnCut);
        ABody();
        say("ended by itself;");
        ::_exit(0);
    }
    ::close(said[1]);
    SignalsRun run;
    char buffer[256];
    for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, static_cast<size_t>(n));
    ::close(said[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.endedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void sleepMs(int AMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
}

// The event loop runs, as in the running program: the end's save begins and a second signal
// comes while it is under way. The second signal waits for it, then ends the program.
TEST(PosixEndSignals, ASecondSignalWaitsForTheSaveUnderWay)
{
    const SignalsRun run = runWithEndSignals(
        [] {
            say("saving;");
            ::raise(SIGINT);
            sleepMs(300);
            say("saved;");
        },
        [] {
            ::raise(SIGTERM);
            for (int i = 0; i < 500; ++i) {
                QCoreApplication::processEvents();
                sleepMs(10);
            }
        });
    EXPECT_EQ(run.said, "saving;saved;");
    EXPECT_EQ(run.endedBy, SIGINT);
}

// No event comes through, as in a batch run's copy: nothing saves, and the second signal ends the
// program at once, naming what it drops; the end's save never begins after it.
TEST(PosixEndSignals, ASecondSignalBeforeTheSaveBeganEndsAtOnce)
{
    const SignalsRun run = runWithEndSignals([] { say("saving;"); },
                                             [] {
                                                 ::raise(SIGTERM);
                                                 ::raise(SIGHUP);
                                                 // Far longer than the end takes.
                                                 sleepMs(1000);
                                                 say("still running;");
                                                 for (int i = 0; i < 100; ++i) {
                                                     QCoreApplication::processEvents();
                                                     sleepMs(10);
                                                 }
                                             });
    EXPECT_EQ(run.said, "cut;");
    EXPECT_EQ(run.endedBy, SIGHUP);
}

// The program's thread waits for good where no end is heard; another thread ends it, its line
// first, then what the end drops, with its own status.
TEST(PosixEndSignals, AnEndFromOutsideNamesWhatItDropsAndEndsWithItsStatus)
{
    const SignalsRun run = runWithEndSignals(
        [] { say("saving;"); },
        [] {
            ::dup2(g_said, STDERR_FILENO);
            std::thread([] { TPosixEndSignals::CutFromOutside("gone\n", 3); }).detach();
            // Stuck: the cut ends the process long before.
            sleepMs(60000);
        });
    EXPECT_EQ(run.said, "gone\ncut;");
    EXPECT_EQ(run.endedBy, 0);
    EXPECT_EQ(run.status, 3);
}

// A second signal that comes while the end from outside still names what it drops waits for it.
TEST(PosixEndSignals, ASecondSignalDuringAnEndFromOutsideLetsItFinish)
{
    const SignalsRun run =
        runWithEndSignals([] { say("saving;"); },
                          [] {
                              std::thread([] { TPosixEndSignals::CutFromOutside("", 3); }).detach();
                              sleepMs(60000);
                          },
                          [] {
                              say("cut;");
                              ::raise(SIGTERM);
                              ::raise(SIGTERM);
                              sleepMs(300);
                              say("named;");
                          });
    EXPECT_EQ(run.said, "cut;named;");
    EXPECT_EQ(run.status, 3);
}

// A write to a socket whose reader went fails and the program goes on; a program it starts still
// ends at its own broken pipe, as without us.
TEST(PosixEndSignals, ABrokenPipeIsAnErrorHereAndTheSignalsDefaultInProgramsStarted)
{
    const SignalsRun run =
        runWithEndSignals([] {},
                          [] {
                              KeepBrokenPipesFromEnding();
                              int fds[2];
                              if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
                                  return;
                              ::close(fds[1]);
                              if (::write(fds[0], "x", 1) < 0 && errno == EPIPE)
                                  say("EPIPE;");
                              const int started = std::system("kill -PIPE $$; exit 0");
                              if (WIFSIGNALED(started) && WTERMSIG(started) == SIGPIPE)
                                  say("started ended;");
                          });
    EXPECT_EQ(run.said, "EPIPE;started ended;ended by itself;");
    EXPECT_EQ(run.endedBy, 0);
}

} // namespace
} // namespace zarnic
