/*
 * Tests the start-up display check and the guard that covers Qt's platform start.
 * ReadQtDisplayChoice turns the arguments and the environment into a choice. DisplayRefusal takes
 * that choice and three answerers: one says whether a platform plugin is installed, one gives an X
 * display's reply, one says whether a Wayland socket has a compositor. It returns one line of
 * refusal, or an empty string where Qt would start. TPlatformStartGuard is checked in death tests:
 * while it lives and before PlatformStarted is called, an abort, exit or fault becomes that line
 * with exit code 1.
 */
#include "app/DisplayCheck.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using TEnv = std::map<std::string, std::string>;
// The reply of an X display where a server answers; rows that expect Qt to start put it at their
// display.
const TXDisplayReply kAnswers{TXDisplayAnswer::answers};

// One case of the table: a faked command line, environment, X displays, installed plugins and
// Wayland sockets, with the part of the refusal the check must give.
struct DisplayRow
{
    // Also the generated test name, so each tag must be a unique valid identifier.
    const char *tag;
    std::vector<std::string> args; // after the program's own name
    TEnv env;
    std::map<std::string, TXDisplayReply> xDisplays; // a display not named here: nothing listens
    // A substring the refusal must contain, not the whole line, so rows can check just the part
    // they are about.
    std::string said;                                // empty: Qt starts
    // The plugins the fake reports as installed; a row narrows this to test a missing plugin.
    std::set<std::string> plugins = {"xcb", "offscreen", "wayland"};
    // Socket paths where a fake compositor listens; none by default, so Wayland rows fail unless
    // they name their socket.
    std::set<std::string> compositors = {};
};

class DisplayCheckRows : public ::testing::TestWithParam<DisplayRow>
{
protected:
    // Runs both halves of the check against the row's fakes and returns what DisplayRefusal says.
    static std::string refusal(const DisplayRow &row)
    {
        // Argument zero is the program's own name, so row.args holds only what follows it, as in a
        // real argv.
        std::vector<std::string> args{"zarnic"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const TQtDisplayChoice choice = ReadQtDisplayChoice(
            args, [&row](const std::string &name) -> std::optional<std::string> {
                const auto found = row.env.find(name);
                return found == row.env.end() ? std::nullopt : std::optional(found->second);
            });
        return DisplayRefusal(
            choice,
            {[&row](const std::string &platform, const std::string &) {
                 // Only the platform name decides; the second argument is ignored by this fake.
                 return row.plugins.count(platform) > 0;
             },
             [&row](const std::string &display) {
                 const auto found = row.xDisplays.find(display);
                 // A display missing from the row answers nothingListens, so a row names only the
                 // displays that exist.
                 return found == row.xDisplays.end()
                            ? TXDisplayReply{TXDisplayAnswer::nothingListens}
                            : found->second;
             },
             [&row](const std::string &socket) { return row.compositors.count(socket) > 0; }});
    }
};

// Every refusal must be a single line that starts with "Zarnic: ", ends its reason with the same
// clause and stays under 300 characters.
TEST_P(DisplayCheckRows, RefusesInOneLineWhereQtWouldAbortOrHang)
{
    const DisplayRow &row = GetParam();
    const std::string said = refusal(row);
    // An empty expectation means Qt would start, so there must be no refusal at all.
    if (row.said.empty()) {
        EXPECT_EQ(said, "");
        return;
    }
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    // rfind starting at position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(said.rfind("Zarnic: ", 0), 0u) << said;
    EXPECT_NE(said.find("; the program needs an X11 session to run."), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    // The huge display rows hold this limit: a name of 100000 characters has to be cut in the
    // line.
    EXPECT_LT(said.size(), 300u) << said;
}

// The length is far above the 300-character limit of a refusal, so the line can never quote the
// name whole.
const std::string kHugeDisplay(100000, '4');

// Some rows show the rules. "-display=:15" is no option, so an empty DISPLAY still refuses. The
// last -display wins. An empty -display, or one with no value, leaves DISPLAY in force. With
// "xcb;offscreen", a display where nothing listens falls back, but a silent one is refused. With
// "wayland;xcb", both reasons are joined by ", and". Each test takes its name from the row's tag.
INSTANTIATE_TEST_SUITE_P(
    Starts, DisplayCheckRows,
    ::testing::Values(
        DisplayRow{"liveDisplay", {}, {{"DISPLAY", ":15"}}, {{":15", kAnswers}}, ""},
        DisplayRow{"displayUnset", {}, {}, {}, "no X display is set (DISPLAY is unset)"},
        DisplayRow{
            "displayEmpty", {}, {{"DISPLAY", ""}}, {}, "no X display is set (DISPLAY is empty)"},
        DisplayRow{"dashDisplayWithEmptyDisplay",
                   {"-display", ":15"},
                   {{"DISPLAY", ""}},
                   {{":15", kAnswers}},
                   ""},
        DisplayRow{"doubleDashDisplay", {"--display", ":15"}, {}, {{":15", kAnswers}}, ""},
        DisplayRow{"displayEqualsIsNoQtOption",
                   {"-display=:15"},
                   {{"DISPLAY", ""}},
                   {{":15", kAnswers}},
                   "(DISPLAY is empty)"},
        DisplayRow{"dashDisplayNamesNothing",
                   {"-display", ":4999"},
                   {{"DISPLAY", ":15"}},
                   {{":15", kAnswers}},
                   "no X server listens at the X display :4999 (named by -display)"},
        DisplayRow{"lastDashDisplayCounts",
                   {"-display", ":4999", "-display", ":15"},
                   {},
                   {{":15", kAnswers}},
                   ""},
        DisplayRow{"emptyDashDisplayLeavesDisplay",
                   {"-display", ""},
                   {{"DISPLAY", ":15"}},
                   {{":15", kAnswers}},
                   ""},
        DisplayRow{
            "dashDisplayWithoutValue", {"-display"}, {{"DISPLAY", ":15"}}, {{":15", kAnswers}}, ""},
        // Qt reads "-name" with its value before "-display" could be read.
        DisplayRow{"nameSwallowsDashDisplay",
                   {"-name", "-display", ":4999"},
                   {{"DISPLAY", ":15"}},
                   {{":15", kAnswers}},
                   ""},
        DisplayRow{"silentDisplay",
                   {"-display", "127.0.0.1:100"},
                   {},
                   {{"127.0.0.1:100", {TXDisplayAnswer::silent}}},
                   "the X display 127.0.0.1:100 (named by -display) takes the connection and does "
                   "not answer"},
        DisplayRow{"silentDisplayHoldsItsFallback",
                   {},
                   {{"DISPLAY", ":7"}, {"QT_QPA_PLATFORM", "xcb;offscreen"}},
                   {{":7", {TXDisplayAnswer::silent}}},
                   "does not answer"},
        DisplayRow{"deadDisplayFallsBack",
                   {},
                   {{"DISPLAY", ":7"}, {"QT_QPA_PLATFORM", "xcb;offscreen"}},
                   {},
                   ""},
        DisplayRow{"refused",
                   {},
                   {{"DISPLAY", ":7"}},
                   {{":7", {TXDisplayAnswer::refused}}},
                   "the X display :7 refuses the program's connection"},
        DisplayRow{
            "noSuchScreen",
            {},
            {{"DISPLAY", ":460.99"}},
            {{":460.99", {TXDisplayAnswer::noSuchScreen, 1}}},
            "the X display :460.99 names screen 99, which does not exist on that display (it "
            "has 1 screen)"},
        DisplayRow{"badName",
                   {},
                   {{"DISPLAY", "foo"}},
                   {{"foo", {TXDisplayAnswer::badName}}},
                   "\"foo\" is no X display name"},
        DisplayRow{"hugeDisplayCut",
                   {},
                   {{"DISPLAY", kHugeDisplay}},
                   {{kHugeDisplay, {TXDisplayAnswer::badName}}},
                   "\"444444444444"},
        DisplayRow{"hugeDisplayNothingListens", {}, {{"DISPLAY", ":" + kHugeDisplay}}, {},
                   "no X server listens at the X display :444444444"},
        DisplayRow{"doubleDashPlatform", {"--platform", "offscreen"}, {}, {}, ""},
        DisplayRow{
            "platformEqualsIsNoQtOption", {"-platform=offscreen"}, {}, {}, "(DISPLAY is unset)"},
        DisplayRow{"platformOptionOverEnvironment",
                   {"-platform", "offscreen"},
                   {{"QT_QPA_PLATFORM", "xcb"}},
                   {},
                   ""},
        // While the platform is xcb, "-title" takes the next argument as its value.
        DisplayRow{"titleSwallowsPlatform",
                   {"-title", "-platform", "offscreen"},
                   {},
                   {},
                   "(DISPLAY is unset)"},
        DisplayRow{"platformInCapitals", {}, {{"QT_QPA_PLATFORM", "OFFSCREEN:size=10"}}, {}, ""},
        DisplayRow{"unknownPlatform",
                   {},
                   {{"QT_QPA_PLATFORM", "nosuch"}},
                   {},
                   "Qt has no platform plugin \"nosuch\""},
        DisplayRow{"waylandWithoutCompositor",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "/run/u"}},
                   {},
                   "no Wayland compositor listens at /run/u/wayland-0"},
        DisplayRow{"waylandWithoutRuntimeFolder",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland"}},
                   {},
                   "no Wayland compositor can be found (XDG_RUNTIME_DIR is unset)"},
        DisplayRow{"waylandWithoutPlugin",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}},
                   {},
                   "Qt has no platform plugin \"wayland\"",
                   {"xcb"},
                   {"/r/wayland-0"}},
        DisplayRow{"waylandCompositor",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "/w/s"}},
                   {},
                   "",
                   {"wayland"},
                   {"/w/s"}},
        DisplayRow{"waylandThenLiveX",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":15"}},
                   {{":15", kAnswers}},
                   ""},
        DisplayRow{"waylandThenNoX",
                   {},
                   {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"XDG_RUNTIME_DIR", "/r"}},
                   {},
                   "no Wayland compositor listens at /r/wayland-0, and no X display is set "
                   "(DISPLAY is unset)"},
        // A Wayland session without a platform chosen: Qt tries Wayland first, then X11.
        DisplayRow{"waylandSession",
                   {},
                   {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}},
                   {},
                   "",
                   {"wayland"},
                   {"/r/wayland-0"}},
        DisplayRow{"waylandSessionWithoutCompositor",
                   {},
                   {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", "/r"}},
                   {},
                   "no Wayland compositor listens at /r/wayland-0, and no X display is set"}),
    [](const ::testing::TestParamInfo<DisplayRow> &info) { return std::string(info.param.tag); });

// Looks at the plugins really installed; "OffScreen" shows that the match ignores case.
TEST(DisplayCheck, FindsTheInstalledPlatformPluginsByName)
{
    EXPECT_TRUE(QtPlatformPluginInstalled("offscreen", ""));
    EXPECT_TRUE(QtPlatformPluginInstalled("OffScreen", ""));
    EXPECT_FALSE(QtPlatformPluginInstalled("nosuch", ""));
}

// A display that went away after the check.
TDisplayAnswerers goneDisplay()
{
    // Every plugin is installed, no X display listens and no Wayland socket exists. A guard
    // checking again therefore finds :7 gone.
    return {[](const std::string &, const std::string &) { return true; },
            [](const std::string &) { return TXDisplayReply{TXDisplayAnswer::nothingListens}; },
            [](const std::string &) { return false; }};
}

TQtDisplayChoice onDisplay7()
{
    // The choice of a start with no arguments and only DISPLAY=:7 set.
    return ReadQtDisplayChoice({"zarnic"}, [](const std::string &name) {
        return name == "DISPLAY" ? std::optional<std::string>(":7") : std::nullopt;
    });
}

// After Qt's abort while the platform starts, the test expects the check's line and code 1 in
// place of Qt's message. After PlatformStarted, Qt's own message is expected.
TEST(PlatformStartGuardDeathTest, QtsAbortAtItsPlatformBecomesTheLineOfTheCheck)
{
    // The threadsafe style runs the child as a new process of the test binary, so a dying child
    // does not share the parent's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TPlatformStartGuard guard(onDisplay7(), goneDisplay(), {});
            qFatal("This application failed to start");
        },
        ::testing::ExitedWithCode(1),
        "Zarnic: no X server listens at the X display :7; the program needs an X11 session");
    // Once the platform started, an abort is Qt's own again.
    EXPECT_DEATH(
        {
            TPlatformStartGuard guard(onDisplay7(), goneDisplay(), {});
            guard.PlatformStarted();
            qFatal("an abort of its own");
        },
        "an abort of its own");
}

// Xlib's own exit at a connection that broke while Qt starts.
TEST(PlatformStartGuardDeathTest, AnExitWhileQtStartsAndTheDisplayIsGoneGivesTheLineOfTheCheck)
{
    // An exit with any code while the guard lives and the platform has not started must end with
    // code 1 and the check's line.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TPlatformStartGuard guard(onDisplay7(), goneDisplay(), {});
            std::exit(3);
        },
        ::testing::ExitedWithCode(1),
        "Zarnic: no X server listens at the X display :7; the program needs an X11 session");
}

TEST(PlatformStartGuardDeathTest, AnExitAtABrokenConnectionSaysSoAndGivesOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The third answerer says whether the connection broke. Even after the platform started, true
    // gives code 1 and a line saying so. False keeps the program's own code 3, and the empty
    // pattern accepts any output.
    for (const bool broken : {true, false}) {
        SCOPED_TRACE(broken);
        EXPECT_EXIT(
            {
                TPlatformStartGuard guard(onDisplay7(), goneDisplay(), [broken] { return broken; });
                guard.PlatformStarted();
                std::exit(3);
            },
            ::testing::ExitedWithCode(broken ? 1 : 3),
            broken ? "Zarnic: the connection to the X display :7 broke; the program ends." : "");
    }
}

// A fault while Qt starts, as Qt's reading of the replies of a connection that broke gives: where
// the display is then gone or silent, the line of the check and 1; where it still answers, or
// once the platform started, a fault as without the guard.
struct FaultRow
{
    // Also the generated test name.
    const char *tag;
    // What the fourth answerer reports about the display when the fault is handled.
    TXDisplayAnswer atFault;
    bool platformStarted;
    // The expected start of the output when the guard turns the fault into exit code 1.
    const char *said; // null: the fault ends the program
};

class PlatformStartGuardFaultDeathTest : public ::testing::TestWithParam<FaultRow>
{
};

TEST_P(PlatformStartGuardFaultDeathTest, AFaultWhereTheDisplayWentAwayGivesTheLineOfTheCheck)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FaultRow &row = GetParam();
    // Builds the guard, calls PlatformStarted if the row asks, then faults through a null pointer
    // while the guard is still alive.
    const auto faultWhileStarting = [&row] {
        TPlatformStartGuard guard(onDisplay7(), goneDisplay(), {},
                                  [&row] { return row.atFault; });
        if (row.platformStarted)
            guard.PlatformStarted();
        // The volatile pointer to volatile makes the store an access that must be performed, so
        // the write through null really happens and raises SIGSEGV.
        volatile int *volatile nowhere = nullptr;
        *nowhere = 1;
    };
    // With no expected line, the fault must go through as it would without the guard and kill the
    // child with SIGSEGV.
    if (row.said)
        EXPECT_EXIT(faultWhileStarting(), ::testing::ExitedWithCode(1), row.said);
    else
        EXPECT_EXIT(faultWhileStarting(), ::testing::KilledBySignal(SIGSEGV), "");
}

// Only a display that is gone or silent, before the platform started, turns the fault into the
// check's line. The "gone" row expects the whole line with its newline. A display that answers, or
// a guard whose platform started, lets SIGSEGV through.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlatformStartGuardFaultDeathTest,
    ::testing::Values(
        FaultRow{"gone", TXDisplayAnswer::nothingListens, false,
                 "Zarnic: no X server listens at the X display :7; the program needs an X11 "
                 "session to run.\n"},
        FaultRow{"silent", TXDisplayAnswer::silent, false,
                 "the X display :7 takes the connection and does not answer"},
        FaultRow{"answers", TXDisplayAnswer::answers, false, nullptr},
        FaultRow{"started", TXDisplayAnswer::nothingListens, true, nullptr}),
    [](const auto &info) { return std::string(info.param.tag); });

} // namespace
} // namespace zarnic
