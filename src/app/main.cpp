#include "app/DisplayCheck.h"
#include "app/ListsInHand.h"
#include "app/ProgramSettings.h"
#include "app/ProgramTexts.h"
#include "app/u_prog.h"
#include "base/FileCategories.h"
#include "base/ProgramEnd.h"
#include "base/QRLFileFinderObjects.h"
#include "base/RegionalSettings.h"
#include "controls/QRLSysIcons.h"
#include "docs/QRLTextFiles.h"
#include "engine/QRLHotKeyActions.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "framework/ApplicationIcon.h"
#include "framework/QORProgObj.h"
#include "framework/QRLInstanceManager.h"
#include "lang/SprResGlobal.h"
#include "platform/cups/CupsPrinters.h"
#include "platform/curl/CurlDownloader.h"
#include "platform/dbus/DBusFileManagerFolders.h"
#include "platform/dbus/DBusItemProperties.h"
#include "platform/posix/LocalSocketProbe.h"
#include "platform/posix/PosixEndSignals.h"
#include "platform/posix/PosixInstanceChannel.h"
#include "platform/posix/PosixProcessLauncher.h"
#include "platform/posix/PosixShellOpen.h"
#include "platform/posix/ProcFileWriters.h"
#include "platform/posix/XdgSystemIntegration.h"
#include "platform/qt/QtClipboard.h"
#include "platform/x11/X11ConnectionWatch.h"
#include "platform/x11/X11DisplayProbe.h"
#include "platform/x11/X11HotKeyObj.h"
#include "platform/x11/X11KeyboardInput.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11WindowActivation.h"
#include "settingsui/SettingsContainer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include <QApplication>
#include <QScopeGuard>

#include <unistd.h>

namespace {
// A display that has not answered in this time counts as none for a batch run.
constexpr int32_t kDisplayAnswerMs = 5000;
// Long enough for a server going down to close its socket; a live one answers at once.
constexpr int32_t kFaultAnswerMs = 2000;
// Far longer than the end Qt makes at a broken X connection takes, saves and all.
constexpr std::chrono::seconds kStuckAfterDisplayLost{10};

// Qt and Xlib end the program with exit() when the X connection breaks, never coming back to
// main: the end is told and saved there as at a signal. Null whenever main is not inside the
// program's run.
zarnic::Tprog *g_runningProg = nullptr;

void endAtExit()
{
    if (!g_runningProg)
        return;
    zarnic::RequestProgramEnd();
    zarnic::RemoveEndTemporaryFiles();
    g_runningProg->DropHandedOverListsAtEnd();
    if (g_runningProg->SP->Started()) {
        g_runningProg->SP->Settings().SaveOnExit();
        g_runningProg->SaveHeldChangesAtEnd();
    }
    // The objects of main were never taken down and a download's thread may still run: the
    // static ones are not taken down under them either. Qt's status for this end is 1.
    std::fflush(nullptr);
    ::_exit(1);
}

// An end heard before the program runs says so in its status: 128 + the signal, as a shell
// reports a program the signal ended and as a second signal ends it; 1 for the end of the X
// connection, Qt's status for it.
int endedStartStatus()
{
    const int signal = zarnic::TPosixEndSignals::Heard();
    return signal > 0 ? 128 + signal : EXIT_FAILURE;
}

// The first of the program's own instructions, as soon as its libraries are loaded and before
// any of them or our static objects are set up: an end that comes from here on waits to be
// heard in main.
void holdBackEndSignals()
{
    zarnic::TPosixEndSignals::HoldBack();
}
[[gnu::used, gnu::section(".preinit_array")]] void (*const g_holdBackAtLoad)() = holdBackEndSignals;

struct RunningProg
{
    explicit RunningProg(zarnic::Tprog &AProg)
    {
        g_runningProg = &AProg;
        std::atexit(endAtExit);
    }
    ~RunningProg() { g_runningProg = nullptr; }
};
} // namespace

int main(int argc, char **argv)
{
    using namespace zarnic;
    // Held back since the program was loaded (here too, should that not have run) until the
    // start's own list files are held: an end then names them whenever it comes.
    TPosixEndSignals::HoldBack();
    KeepBrokenPipesFromEnding();
    TListsInHand startLists;
    for (int i = 1; i < argc; ++i) {
        // "dir.znal/" names the folder dir.znal, which is then named as no list file.
        std::string given = argv[i];
        while (given.size() > 1 && given.back() == '/')
            given.pop_back();
        if (HasFileExt(given, kActionListFileExtension))
            startLists.HoldFile(given, false);
    }
    TPosixEndSignals endSignals([&startLists] { TellListsInHandNotRun(startLists); });
    const auto endedBeforeTheProgram = [&startLists] {
        TellListsInHandNotRun(startLists);
        return endedStartStatus();
    };
    if (ProgramEndRequested())
        return endedBeforeTheProgram();
    // Installed before anything can switch the language or search for files.
    LanguageChangeCallback = AppendProgramTexts;
    SetCategoryTextReader(GlobalText);
    InstallDisplayNameFunctions();
    SetItemPropertiesShower([](const std::string &Path) { return DBusShowItemProperties(Path); });
    SetDefaultBinaryFileTest(
        [](const std::string &FileName) { return IsBinaryFile(FileName, 10000, 100000); });

    const TDisplayAnswerers displayAnswerers{
        QtPlatformPluginInstalled,
        [](const std::string &Display) {
            return x11::DisplayReply(Display, kDisplayAnswerMs, ProgramEndRequested);
        },
        LocalSocketAccepts};
    const TStartDisplay display = CheckStartDisplay(argc, argv, displayAnswerers);
    // An end stops the asking: what the display would have answered is not known.
    if (ProgramEndRequested())
        return endedBeforeTheProgram();
    if (!display.Refusal.empty()) {
        std::cerr << display.Refusal << std::endl;
        return EXIT_FAILURE;
    }
    const x11::TX11DisplayKnock displayKnock(display.Choice.XDisplay);
    TPlatformStartGuard platformStart(display.Choice, displayAnswerers,
                                      x11::ApplicationConnectionBroken,
                                      [&displayKnock] { return displayKnock.Ask(kFaultAnswerMs); });
    QApplication app(argc, argv);
    platformStart.PlatformStarted();
    // Qt or Xlib may end the start with exit() at an X connection that broke.
    const TListsNamedAtExit namedAtExit(startLists);
    if (ProgramEndRequested())
        return endedBeforeTheProgram();
    // A copy on the GUI thread stops at once when the display goes, as at a signal; Qt then ends
    // the program. A GUI thread waiting for good in a call (on a desktop bus that went with the
    // server) is ended by the watch, which names what the end drops.
    const std::string displayBroke = DisplayBrokeLine(display.Choice.XDisplay) + "\n";
    const x11::TX11ConnectionWatch displayWatch(
        [] { RequestProgramEnd(); }, kStuckAfterDisplayLost,
        [&displayBroke] { TPosixEndSignals::CutFromOutside(displayBroke, EXIT_FAILURE); });
    // After QApplication, which sets the C library's locale from the environment.
    LoadRegionalSettingsFromLocale();
    // The tray icon, the chooser and the icon image copy it when they are made.
    QApplication::setWindowIcon(LoadApplicationIcon());
    QRLHotKeyObjects::TX11HotKeyObj hotKeys;
    TX11KeyboardLayout layout;
    TPosixProcessLauncher launcher;
    TPosixShellOpen shell;
    TQtClipboard clipboard;
    TCurlDownloader downloader;
    // A print or a printer question the print system never answered leaves its thread inside
    // libcups, and that thread calls the service when it comes out, even after main returned.
    static TCupsPrinters &printers = *new TCupsPrinters;
    TX11KeyboardInput keyboard;
    TX11WindowActivation windows;
    std::vector<std::pair<int32_t, std::string>> icons;
    for (const int32_t size : ApplicationIconSizes())
        icons.emplace_back(size, ApplicationIconPNG(size));
    TXdgSystemIntegration integration(kApplicationIconName, std::move(icons));
    QRLHotKeyActions::TActionServices services;
    services.Launcher = &launcher;
    services.Shell = &shell;
    services.Clipboard = &clipboard;
    services.Downloader = &downloader;
    services.Printers = &printers;
    services.Keyboard = &keyboard;
    services.FileWriters = ProcFileWriters;
    services.OpenForWriting = FileOpenForWriting;
    // Target folders of type "one" HotKeys come from the open file-manager windows.
    TDBusFileManagerFolders fileManagerFolders({}, 500,
                                               [&windows] { return windows.FocusedWindowID(); });
    Tprog prog(hotKeys, layout, services);
    prog.UseStartLists(startLists);
    prog.HotKeyActions().SetFileManagerFolders(&fileManagerFolders);
    prog.HotKeyActions().SetWindowActivation(&windows);
    prog.SP->SystemIntegration = &integration;
    prog.SP->Settings().ShellOpen = &shell;
    prog.RegisterSettingsSchema = [](Tprog &P) { ProgramSettings::RegisterSettings(*P.SP); };
    prog.MakeInstanceChannel = [](const std::string &ApplicationName) {
        return std::make_unique<TPosixInstanceChannel>(InstanceLockName(ApplicationName),
                                                       InstanceSocketName(ApplicationName));
    };
    // The desktop's end of the session ends the program as a quit does; until the start has
    // loaded the settings there is nothing of them to save.
    const RunningProg running(prog);
    const auto saveAsAtAQuit = [&prog] {
        if (prog.SP->Started())
            prog.SP->Settings().SaveOnExit();
    };
    // Nobody is asked at a logout: what still cannot be saved, and the lists confirmed to later
    // starts that will not run, are named on stderr. Every loop ends, a box of the start, a wait
    // of a list or a batch run as well as the main loop, and none runs any more.
    endSignals.Attach(
        [&saveAsAtAQuit, &prog] {
            prog.DropHandedOverListsAtEnd();
            saveAsAtAQuit();
            if (prog.SP->Started())
                prog.SaveHeldChangesAtEnd();
            QCoreApplication::exit(0);
        },
        [&prog] { prog.DropHandedOverListsAtEnd(); });
    const auto detachEnd = qScopeGuard([&endSignals] { endSignals.Detach(); });
    // The start was ended before the program runs: what it was given and did not run is named.
    const auto endedDuringTheStart = [&saveAsAtAQuit, &prog] {
        saveAsAtAQuit();
        prog.DropHandedOverListsAtEnd();
        return endedStartStatus();
    };
    prog.FormCreate();
    if (ProgramEndRequested())
        return endedDuringTheStart();
    if (prog.SP->InstanceWillBeClosed || prog.SP->BatchMode)
        return prog.SP->BatchExitCode;
    if (prog.SP->ShowMainForm)
        prog.show();
    prog.CreateCheckDialogs(&printers);
    prog.RunStartupChecks();
    prog.BeginRunningLists();
    // A quit asked for while the start still ran ended only the loops of the start.
    if (ProgramEndRequested())
        return endedDuringTheStart();
    const int status = app.exec();
    // An end after the start that dropped its own lists ended what the program was started for.
    return startLists.DroppedOwnLists() ? endedStartStatus() : status;
}
