/*
 * Decides, before Qt's application object exists, whether any platform Qt would try can start, and
 * words the one line that says why not. ReadQtDisplayChoice reads the command line and environment
 * into a TQtDisplayChoice; DisplayRefusal walks its platforms through tryPlatform, asking only the
 * injected answerers; CheckStartDisplay runs both around PrepareBatchModePlatform with each X
 * display asked once. TPlatformStartGuard then hooks Qt's message handler, atexit and SIGSEGV
 * through the file-level globals g_guard, g_previousHandler and g_faultActionBefore, so a failed
 * start ends with a plain line and status 1 until PlatformStarted hands them back.
 */
#include "app/DisplayCheck.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/TextLines.h"
#include "framework/QORProgObj.h"

#include "platform/QtText.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QtGlobal>

#include <signal.h>
#include <unistd.h>

namespace zarnic {

namespace {

// Echoed names are cut so that the message stays one line.
constexpr size_t kShownNameChars = 60;
// Socket paths get a longer cut than names, since a Wayland socket path runs through the runtime
// directory.
constexpr size_t kShownPathChars = 120;

// Cuts the text to AMostChars on one line and wraps it in double quotes.
std::string quoted(const std::string &AText, size_t AMostChars = kShownNameChars)
{
    return "\"" + OnOneLine(AText, AMostChars) + "\"";
}

// Qt's own options before it picks its platform; the ones that take a value swallow the next
// argument whatever it is. Three X11 spellings count only while the platform starts with xcb.
std::vector<std::string> readPlatformOptions(const std::vector<std::string> &args,
                                             std::string &platformName, std::string &pluginPath)
{
    std::vector<std::string> rest;
    // Starts at 1 to skip the program's own name in args[0], which never lands in the result.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Plain arguments, including empty ones, pass through untouched for later readers.
        if (arg.empty() || arg[0] != '-') {
            rest.push_back(arg);
            continue;
        }
        // Worked out per option, so an earlier "-platform xcb" counts: for {prog, -platform, xcb,
        // -geometry, 10x10} platformName becomes "xcb" and "-geometry" swallows "10x10", leaving
        // rest empty.
        const bool xcbIsDefault = StartsWith(platformName, "xcb");
        // A double-dash spelling is cut to its single-dash form, so "--platform" and "-platform"
        // match alike.
        const std::string_view option =
            arg.size() > 1 && arg[1] == '-' ? std::string_view(arg).substr(1) : arg;
        const bool takesValue =
            option == "-platformtheme" || option == "-qwindowgeometry" ||
            option == "-qwindowtitle" || option == "-qwindowicon" ||
            (xcbIsDefault && (option == "-geometry" || option == "-title" || option == "-icon"));
        // A value option at the end of args steps i past the end and changes nothing.
        if (option == "-platformpluginpath") {
            if (++i < args.size())
                pluginPath = args[i];
        } else if (option == "-platform") {
            if (++i < args.size())
                platformName = args[i];
        } else if (takesValue) {
            ++i;
        } else {
            // Unknown options stay in rest so that readDisplayOption can still see "-display".
            rest.push_back(arg);
        }
    }
    return rest;
}

// The xcb platform's options, read from what Qt left: the last "-display" counts.
std::optional<std::string> readDisplayOption(const std::vector<std::string> &rest)
{
    std::optional<std::string> display;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string_view option =
            StartsWith(rest[i], "--") ? std::string_view(rest[i]).substr(1) : rest[i];
        // Stops at the last element: a trailing option has no value to take, so a bare final
        // "-display" is ignored.
        if (i + 1 >= rest.size())
            break;
        // A later "-display" overwrites an earlier one: {-display, :1, -display, :2} gives ":2".
        if (option == "-display")
            display = rest[++i];
        else if (option == "-name" || option == "-visual")
            ++i;
    }
    return display;
}

std::string waylandSocket(const TEnvironmentReader &env)
{
    // Any value, even empty, means Qt is handed a socket; "@" marks it for tryPlatform, which then
    // checks no path.
    if (env("WAYLAND_SOCKET"))
        return "@";
    const std::string name = env("WAYLAND_DISPLAY").value_or("wayland-0");
    // An absolute WAYLAND_DISPLAY is already the socket path and needs no runtime directory.
    if (StartsWith(name, "/"))
        return name;
    const std::optional<std::string> runtime = env("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR=/run/user/1000 and no WAYLAND_DISPLAY this gives
    // "/run/user/1000/wayland-0"; unset, it gives empty, which tryPlatform reports as such.
    return runtime ? *runtime + "/" + name : std::string();
}

std::string screenOf(const std::string &display)
{
    // The dot is looked for only after the last colon, so "host.example:0.1" gives "1" and ":0"
    // falls back to "0".
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? "0" : display.substr(dot + 1);
}

std::string xDisplayReason(const TQtDisplayChoice &choice, const TXDisplayReply &reply)
{
    const std::string display = "the X display " + OnOneLine(choice.XDisplay, kShownNameChars) +
                                (choice.XDisplayGiven ? " (named by -display)" : "");
    // An answering display gives an empty reason through the fall-through return, and tryPlatform
    // then goes on to the plugin check.
    switch (reply.Answer) {
    case TXDisplayAnswer::answers:
        break;
    case TXDisplayAnswer::nothingListens:
        return "no X server listens at " + display;
    case TXDisplayAnswer::refused:
        return display + " refuses the program's connection";
    case TXDisplayAnswer::silent:
        return display + " takes the connection and does not answer";
    case TXDisplayAnswer::noSuchScreen:
        return display + " names screen " + OnOneLine(screenOf(choice.XDisplay), 12) +
               ", which does not exist on that display (it has " + std::to_string(reply.Screens) +
               (reply.Screens == 1 ? " screen)" : " screens)");
    case TXDisplayAnswer::badName:
        return quoted(choice.XDisplay) + (choice.XDisplayGiven ? " (named by -display)" : "") +
               " is no X display name";
    }
    return {};
}

// starts ends the search with no refusal, fails records a reason and tries the next platform,
// holds records a reason and stops, since Qt would wait there for good.
enum class Outcome { starts, fails, holds };

// The live guard, reachable from handlers that take no context; set by the constructor and cleared
// by the destructor.
const TPlatformStartGuard *g_guard = nullptr;
// The handler abortAsALine replaced: non-fatal messages go on to it, and PlatformStarted puts it
// back.
QtMessageHandler g_previousHandler = nullptr;

void abortAsALine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // EndAtAbort never returns, so only non-fatal messages, or any message once no guard lives,
    // reach the lines below.
    if (type == QtFatalMsg && g_guard)
        g_guard->EndAtAbort();
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    else
        std::cerr << qFormatLogMessage(type, context, text).toStdString() << std::endl;
}

// The SIGSEGV action found when the guard installed its own; restored by the handler and by
// PlatformStarted.
struct sigaction g_faultActionBefore;

void endAtFaultAsALine(int)
{
    // EndAtFault ends the process when the display is gone or silent and otherwise returns here.
    if (g_guard)
        g_guard->EndAtFault();
    // Not the display's fault: met as it would be without the guard, once this handler returns.
    ::sigaction(SIGSEGV, &g_faultActionBefore, nullptr);
    ::raise(SIGSEGV);
}

// The line of the check for an X display that answers as given, with a new line.
std::string faultLine(TQtDisplayChoice choice, TXDisplayAnswer answer)
{
    // Only xcb, with answerers that find every plugin, give the stated X answer and find no
    // Wayland compositor, so the line speaks of the X display alone.
    choice.Platforms = {"xcb"};
    const std::string line = DisplayRefusal(
        choice, {[](const std::string &, const std::string &) { return true; },
                 [answer](const std::string &) { return TXDisplayReply{answer}; },
                 [](const std::string &) { return false; }});
    return line.empty() ? line : line + "\n";
}

// Main has not returned while a guard lives: the exit came from inside the run.
void endAtExitAsALine()
{
    // Registered with atexit once per process; once the guard is destroyed g_guard is null and
    // this does nothing.
    if (g_guard)
        g_guard->EndAtExit();
}

Outcome tryPlatform(const std::string &platform, const TQtDisplayChoice &choice,
                    const TDisplayAnswerers &answerers, std::string &reason)
{
    // On xcb the X display is asked before the plugin, so a silent display holds the search even
    // when the plugin is missing.
    if (platform == "xcb") {
        // Empty means neither a non-empty "-display" nor a non-empty DISPLAY; DisplaySet only
        // picks the wording.
        if (choice.XDisplay.empty()) {
            reason = choice.DisplaySet ? "no X display is set (DISPLAY is empty)"
                                       : "no X display is set (DISPLAY is unset)";
            return Outcome::fails;
        }
        const TXDisplayReply reply = answerers.XDisplay(choice.XDisplay);
        // Set even when the display answers, where it is empty and a later check may overwrite it.
        reason = xDisplayReason(choice, reply);
        if (reply.Answer == TXDisplayAnswer::silent)
            return Outcome::holds;
        if (reply.Answer != TXDisplayAnswer::answers)
            return Outcome::fails;
    }
    if (!answerers.PluginInstalled(platform, choice.PluginPath)) {
        reason = "Qt has no platform plugin " + quoted(platform);
        return Outcome::fails;
    }
    // Covers every platform whose name begins with "wayland"; a handed socket ("@") is taken as
    // present without asking.
    if (StartsWith(platform, "wayland") && choice.WaylandSocket != "@") {
        if (choice.WaylandSocket.empty()) {
            reason = "no Wayland compositor can be found (XDG_RUNTIME_DIR is unset)";
            return Outcome::fails;
        }
        if (!answerers.WaylandAnswers(choice.WaylandSocket)) {
            reason = "no Wayland compositor listens at " +
                     OnOneLine(choice.WaylandSocket, kShownPathChars);
            return Outcome::fails;
        }
    }
    return Outcome::starts;
}

} // namespace

TQtDisplayChoice ReadQtDisplayChoice(const std::vector<std::string> &AArgs,
                                     const TEnvironmentReader &AEnvironment)
{
    TQtDisplayChoice choice;
    // An empty QT_QPA_PLATFORM counts as unset and falls to the session default below.
    std::string platformName = AEnvironment("QT_QPA_PLATFORM").value_or("");
    // Without a choice, Qt tries Wayland first on a Wayland session, then X11.
    if (platformName.empty())
        platformName = AEnvironment("WAYLAND_DISPLAY") ||
                               AEnvironment("XDG_SESSION_TYPE").value_or("") == "wayland"
                           ? "wayland;xcb"
                           : "xcb";
    choice.PluginPath = AEnvironment("QT_QPA_PLATFORM_PLUGIN_PATH").value_or("");
    const std::vector<std::string> rest =
        readPlatformOptions(AArgs, platformName, choice.PluginPath);
    for (const std::string &entry :
         ExplodeByCharSetEx(platformName, false, false, true, CharSetOf(";"))) {
        // Each ';'-separated entry loses its options after ':' and is lower-cased, so "XCB:foo=1"
        // becomes "xcb"; entries that end up empty are dropped.
        const std::string name = AsciiLowerCase(entry.substr(0, entry.find(':')));
        if (!name.empty())
            choice.Platforms.push_back(name);
    }
    const std::optional<std::string> display = AEnvironment("DISPLAY");
    choice.DisplaySet = display.has_value();
    // An empty "-display" leaves the choice to DISPLAY, as Xlib does.
    const std::optional<std::string> given = readDisplayOption(rest);
    choice.XDisplayGiven = given && !given->empty();
    // A given display wins over DISPLAY; with neither, XDisplay stays empty and tryPlatform
    // reports the unset or empty DISPLAY.
    choice.XDisplay = choice.XDisplayGiven ? *given : display.value_or("");
    choice.WaylandSocket = waylandSocket(AEnvironment);
    return choice;
}

std::string DisplayRefusal(const TQtDisplayChoice &AChoice, const TDisplayAnswerers &AAnswerers)
{
    std::vector<std::string> reasons;
    for (const std::string &platform : AChoice.Platforms) {
        std::string reason;
        const Outcome outcome = tryPlatform(platform, AChoice, AAnswerers, reason);
        // The first platform that starts ends the check with no line, so later platforms are never
        // asked.
        if (outcome == Outcome::starts)
            return {};
        // Equal reasons are kept once: two Wayland platforms without XDG_RUNTIME_DIR give one
        // clause.
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
        if (outcome == Outcome::holds)
            break;
    }
    // Reached only when Platforms is empty, since every other path has pushed a reason.
    if (reasons.empty())
        reasons.emplace_back("no Qt platform is named");
    // For {wayland, xcb} with no compositor and DISPLAY unset: "Zarnic: no Wayland compositor
    // listens at …, and no X display is set (DISPLAY is unset); the program needs an X11 session
    // to run."
    std::string line = "Zarnic: " + reasons.front();
    for (size_t i = 1; i < reasons.size(); ++i)
        line += ", and " + reasons[i];
    return line + "; the program needs an X11 session to run.";
}

TStartDisplay CheckStartDisplay(int argc, char **argv, const TDisplayAnswerers &AAnswerers)
{
    const std::vector<std::string> args(argv, argv + argc);
    // Reads getenv at each call, so the second reading below sees what qputenv and
    // PrepareBatchModePlatform changed.
    const TEnvironmentReader environment = [](const std::string &Name) {
        const char *value = std::getenv(Name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const TQtDisplayChoice asStarted = ReadQtDisplayChoice(args, environment);
    // The named display becomes DISPLAY for the program's own X connections and the programs it
    // starts.
    if (asStarted.XDisplayGiven)
        qputenv("DISPLAY", QByteArray::fromStdString(asStarted.XDisplay));
    // Replies by display name, shared by PrepareBatchModePlatform's callback and DisplayRefusal,
    // so each display is asked once; the lambda holds references to locals and is used only within
    // this call.
    std::map<std::string, TXDisplayReply> replies;
    TDisplayAnswerers answerers = AAnswerers;
    answerers.XDisplay = [&replies, &AAnswerers](const std::string &Display) {
        auto found = replies.find(Display);
        if (found == replies.end())
            found = replies.emplace(Display, AAnswerers.XDisplay(Display)).first;
        return found->second;
    };
    PrepareBatchModePlatform(argc, argv, true, [&answerers, &asStarted] {
        return answerers.XDisplay(asStarted.XDisplay).Answer == TXDisplayAnswer::answers;
    });
    // Read again after PrepareBatchModePlatform, whose platform choice may differ from the
    // start's.
    TQtDisplayChoice choice = ReadQtDisplayChoice(args, environment);
    // The X display fields come from the first reading, so a refusal names the display the run was
    // started with.
    choice.XDisplay = asStarted.XDisplay;
    choice.XDisplayGiven = asStarted.XDisplayGiven;
    choice.DisplaySet = asStarted.DisplaySet;
    return {DisplayRefusal(choice, answerers), choice};
}

TPlatformStartGuard::TPlatformStartGuard(TQtDisplayChoice AChoice, TDisplayAnswerers AAnswerers,
                                         std::function<bool()> AConnectionBroken,
                                         TDisplayAskAtFault AAskAtFault)
    : m_choice(std::move(AChoice)), m_answerers(std::move(AAnswerers)),
      m_connectionBroken(std::move(AConnectionBroken)), m_askAtFault(std::move(AAskAtFault))
{
    // Only one guard at a time: a second would overwrite this global.
    g_guard = this;
    g_previousHandler = qInstallMessageHandler(abortAsALine);
    // The static keeps the atexit registration to one per process, however many guards are made.
    static const bool registered = std::atexit(endAtExitAsALine) == 0;
    (void)registered;
    const auto &platforms = m_choice.Platforms;
    // Fault handling needs a way to ask at the fault, a known X display and xcb among the
    // platforms; without them only abort and exit are guarded.
    if (!m_askAtFault || m_choice.XDisplay.empty() ||
        std::find(platforms.begin(), platforms.end(), "xcb") == platforms.end())
        return;
    // Built here because the signal handler cannot allocate strings.
    m_goneLine = faultLine(m_choice, TXDisplayAnswer::nothingListens);
    m_silentLine = faultLine(m_choice, TXDisplayAnswer::silent);
    struct sigaction action
    {
    };
    action.sa_handler = endAtFaultAsALine;
    sigemptyset(&action.sa_mask);
    // m_faultHandled is set only when the handler went in, which g_faultActionBefore then holds
    // the old action for.
    m_faultHandled = ::sigaction(SIGSEGV, &action, &g_faultActionBefore) == 0;
}

TPlatformStartGuard::~TPlatformStartGuard()
{
    // Hands back the handlers if the start never said so, before g_guard is cleared so the atexit
    // hook does nothing.
    PlatformStarted();
    g_guard = nullptr;
}

void TPlatformStartGuard::PlatformStarted()
{
    // Only the first call restores anything; later calls and the destructor's return here.
    if (!m_starting)
        return;
    m_starting = false;
    // The exchange makes the old SIGSEGV action restored at most once, and only when it was
    // replaced.
    if (std::exchange(m_faultHandled, false))
        ::sigaction(SIGSEGV, &g_faultActionBefore, nullptr);
    qInstallMessageHandler(g_previousHandler);
}

void TPlatformStartGuard::EndAtAbort() const
{
    // Asked again: what answered at the check may have gone since.
    std::string line = DisplayRefusal(m_choice, m_answerers);
    // The display checks pass now, yet Qt failed: the line lists the platforms joined by ';', such
    // as "wayland;xcb".
    if (line.empty()) {
        std::string platforms;
        for (const std::string &platform : m_choice.Platforms)
            platforms += (platforms.empty() ? "" : ";") + platform;
        line = "Zarnic: Qt could start none of its platforms (" +
               OnOneLine(platforms, kShownNameChars) +
               ") though they answer; the program needs an X11 session to run.";
    }
    std::cerr << line << std::endl;
    // _exit skips stdio flushing, so every stream is flushed first.
    std::fflush(nullptr);
    ::_exit(1);
}

void TPlatformStartGuard::EndAtExit() const
{
    // Xlib ends the process itself at a connection that broke while Qt still starts.
    if (m_starting) {
        const std::string line = DisplayRefusal(m_choice, m_answerers);
        if (!line.empty()) {
            std::cerr << line << std::endl;
            std::fflush(nullptr);
            ::_exit(1);
        }
    }
    // Without a broken connection the exit goes on as usual.
    if (!m_connectionBroken || !m_connectionBroken())
        return;
    std::cerr << DisplayBrokeLine(m_choice.XDisplay) << std::endl;
    std::fflush(nullptr);
    ::_exit(1);
}

void TPlatformStartGuard::EndAtFault() const
{
    // After the start, or without the guard's own handler, every fault is left to the previous
    // action.
    if (!m_starting || !m_faultHandled)
        return;
    // Asked through the callback because only async-signal-safe calls are allowed here.
    const TXDisplayAnswer answer = m_askAtFault();
    const std::string *line = answer == TXDisplayAnswer::nothingListens ? &m_goneLine
                              : answer == TXDisplayAnswer::silent       ? &m_silentLine
                                                                        : nullptr;
    if (!line || line->empty())
        return;
    // write, not streams, since only async-signal-safe calls are allowed; a short or failed write
    // is ignored.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line->data(), line->size());
    ::_exit(1);
}

std::string DisplayBrokeLine(const std::string &AXDisplay)
{
    return "Zarnic: the connection to the X display " + OnOneLine(AXDisplay, kShownNameChars) +
           " broke; the program ends.";
}

bool QtPlatformPluginInstalled(const std::string &APlatform, const std::string &APluginPath)
{
    const QString wanted = toQString(APlatform);
    // A plugin offers the platform when its IID starts with Qt's platform integration factory
    // interface and one of its keys equals the name, ignoring case.
    const auto offers = [&wanted](const QJsonObject &metaData) {
        if (!metaData.value("IID").toString().startsWith(
                "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))
            return false;
        const QJsonArray keys = metaData.value("MetaData").toObject().value("Keys").toArray();
        return std::any_of(keys.begin(), keys.end(), [&wanted](const QJsonValue &key) {
            return key.toString().compare(wanted, Qt::CaseInsensitive) == 0;
        });
    };
    // Plugins linked into the program are checked before any folder.
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        if (offers(plugin.metaData()))
            return true;
    // Folders in search order: the given plugin path, each QT_PLUGIN_PATH entry's "platforms",
    // Qt's own plugins folder, then the program's folder; the first match returns.
    QStringList folders;
    if (!APluginPath.empty())
        folders << toQString(APluginPath);
    for (const QString &path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
        folders << path + "/platforms";
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    folders << toQString(GetProgramDir()) + "platforms";
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files))
            if (offers(QPluginLoader(dir.filePath(file)).metaData()))
                return true;
    }
    return false;
}

} // namespace zarnic
