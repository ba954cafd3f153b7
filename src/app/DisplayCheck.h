#pragma once

#include "platform/DisplayAnswer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarnic {

// The value of an environment variable; none when it is unset.
using TEnvironmentReader = std::function<std::optional<std::string>(const std::string &Name)>;

// What Qt's application object will try to start on, read from the command line and the
// environment as Qt reads them.
struct TQtDisplayChoice
{
    // The platforms in the order Qt tries them, lower-case, without their options.
    std::vector<std::string> Platforms;
    // The X display the xcb platform connects to, and whether "-display" named it.
    std::string XDisplay;
    bool XDisplayGiven = false;
    bool DisplaySet = false; // DISPLAY is set, empty or not
    // The Unix socket of the Wayland compositor ("@" for a socket Qt is handed); empty when
    // XDG_RUNTIME_DIR, which a name needs, is unset.
    std::string WaylandSocket;
    // Where the platform plugins are searched first ("-platformpluginpath" or the environment).
    std::string PluginPath;
};

TQtDisplayChoice ReadQtDisplayChoice(const std::vector<std::string> &AArgs,
                                     const TEnvironmentReader &AEnvironment);

// The machine's answers, asked only as far as the decision needs them.
struct TDisplayAnswerers
{
    std::function<bool(const std::string &Platform, const std::string &PluginPath)> PluginInstalled;
    std::function<TXDisplayReply(const std::string &Display)> XDisplay;
    std::function<bool(const std::string &Socket)> WaylandAnswers;
};

// The one line that says why Qt can start on none of its platforms (where Qt itself would abort
// and advise reinstalling the program), or empty when one of them starts. An X display that
// takes the connection and never answers holds Qt for good, whatever platform would follow.
std::string DisplayRefusal(const TQtDisplayChoice &AChoice, const TDisplayAnswerers &AAnswerers);

struct TStartDisplay
{
    std::string Refusal; // empty: the start goes on
    TQtDisplayChoice Choice;
};

// The start's check, before the application object exists: a display named by "-display" is
// made the one of the program's own X connections and of the programs it starts as well
// (DISPLAY), a batch run picks its platform (PrepareBatchModePlatform), and then the line of
// DisplayRefusal, each X display asked once. A batch run that let its display go names the one
// it was started with.
TStartDisplay CheckStartDisplay(int argc, char **argv, const TDisplayAnswerers &AAnswerers);

// How the X display answers when asked from a signal handler: it must call only
// async-signal-safe functions.
using TDisplayAskAtFault = std::function<TXDisplayAnswer()>;

// The display may go between the check and Qt's start, or while the program runs. While the
// guard lives, Qt's abort at a platform it cannot start (until PlatformStarted), a fault while
// Qt starts on an X display that AAskAtFault then finds gone or silent (Qt reads the replies of a
// connection that broke as if they came), and its exit at an X connection that broke
// (ConnectionBroken says so) end the program with a plain line and status 1, not with a core or
// in a teardown under running threads. Any other fault is met as without the guard. One guard
// at a time.
class TPlatformStartGuard final
{
public:
    TPlatformStartGuard(TQtDisplayChoice AChoice, TDisplayAnswerers AAnswerers,
                        std::function<bool()> AConnectionBroken,
                        TDisplayAskAtFault AAskAtFault = {});
    ~TPlatformStartGuard();
    TPlatformStartGuard(const TPlatformStartGuard &) = delete;
    TPlatformStartGuard &operator=(const TPlatformStartGuard &) = delete;

    // The application object is made: a later abort is Qt's own again.
    void PlatformStarted();

    [[noreturn]] void EndAtAbort() const;
    void EndAtExit() const;
    // From the fault's signal handler: returns when the fault is not the display's.
    void EndAtFault() const;

private:
    TQtDisplayChoice m_choice;
    TDisplayAnswerers m_answerers;
    std::function<bool()> m_connectionBroken;
    TDisplayAskAtFault m_askAtFault;
    // Made beforehand: a signal handler cannot build them.
    std::string m_goneLine;
    std::string m_silentLine;
    bool m_faultHandled = false;
    volatile bool m_starting = true;
};

// The line that says the program's X connection broke.
std::string DisplayBrokeLine(const std::string &AXDisplay);

// Whether a Qt platform plugin of that name is installed, searched where Qt searches.
bool QtPlatformPluginInstalled(const std::string &APlatform, const std::string &APluginPath);

} // namespace zarnic
