// A minimal program on the component: one settings tab with a check box, an edit and a radio
// group. It prints what it read and whether its window shows, and closes itself.
//
// Environment: HOST_GEOMETRY "left,top,width,height" moves and resizes the window before it
// closes. HOST_SETTINGS_WINDOW=<page id> opens the settings window at that page instead (every
// built-in page and all languages offered); it stays open until the person closes it, or
// with HOST_SCREENSHOT=<file.png> it is pictured into that file and the host ends.

#include "base/RegionalSettings.h"
#include "framework/QORProgObj.h"
#include "framework/QRLSettingsObject.h"
#include "platform/EventLoopWait.h"

#include <iostream>
#include <stdexcept>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

using namespace zarnic;

namespace {

constexpr int32_t kFlagID = 1;
constexpr int32_t kNameID = 2;
constexpr int32_t kModeID = 3;

void printValues(const TQORProgObj &AProg)
{
    std::cout << "flag=" << AProg.SettingsGetBool(kFlagID, false) << "\n"
              << "name=" << AProg.SettingsGetString(kNameID, "?") << "\n"
              << "mode=" << AProg.SettingsGetInt(kModeID, -1) << "\n"
              << "modetext=" << AProg.SettingsGetString(kModeID, "?") << std::endl;
}

void printGeometry(const QWidget &AWindow)
{
    std::cout << "geometry=" << AWindow.x() << "," << AWindow.y() << "," << AWindow.width() << ","
              << AWindow.height() << std::endl;
}

} // namespace

int main(int argc, char **argv)
{
    PrepareBatchModePlatform(argc, argv, true);
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    QMainWindow window;
    window.resize(420, 300);

    TQORProgObj prog(&window);
    prog.SetProgName("ZarnicHost");
    prog.ProgID = "ZH";
    prog.SetProgFileExtSettings("zns");
    prog.EnableParameterHide = true;
    prog.EnableBatchProcessor = true;
    prog.SetSettingsAutoSaveOnExit(true);
    prog.EnableAutoMaximizeIfProgIsTooBigForScreen = false;
    prog.TrayMinimizeToTrayIcon = true;

    // Captions from the library's texts ("General", "Enabled", "Name", the two auto starts).
    const int32_t tab = prog.SettingsAddTab(15, "host");
    prog.SettingsAddCheckBox(tab, 381, false, "flag", false, kFlagID);
    prog.SettingsAddEdit(tab, 249, false, "name", "abc", kNameID);
    const int32_t group = prog.SettingsAddRadioGroup(tab, "mode", 1, kModeID);
    prog.Settings().AddRadioItem(tab, group, 1, "one", 801, false, 0, 0, 4);
    prog.Settings().AddRadioItem(tab, group, 2, "two", 802, false, 0, 0, 5);

    const bool settingsWindow = qEnvironmentVariableIsSet("HOST_SETTINGS_WINDOW");
    if (settingsWindow) {
        TLanguageSet all;
        for (int32_t i = 0; i < kLanguageCount; ++i)
            all.Include(static_cast<TLanguages>(i));
        prog.SetLanguages(all);
        prog.SetSettingsTabCodePage(true);
        prog.SettingsTabContextMenu = true;
        prog.SettingsTabAutoStart = true;
        prog.SettingsAddCheckBox(kSOTabSave, 773, false, "extra", false, 6);
    }

    prog.OnOpenFiles = [](const TStrArray &AFiles, const TStrArray &AFolders) {
        for (const std::string &file : AFiles)
            std::cout << "open-file=" << file << "\n";
        for (const std::string &folder : AFolders)
            std::cout << "open-folder=" << folder << "\n";
    };
    prog.OnBatchProcess = [&prog](const TStrArray &AFiles, const TStrArray &AFolders,
                                  const TStrArray &AParameters, const TKeyValueArrayObj &AValues) {
        printValues(prog);
        for (const std::string &file : AFiles)
            std::cout << "batch-file=" << file << "\n";
        for (const std::string &folder : AFolders)
            std::cout << "batch-folder=" << folder << "\n";
        for (const std::string &parameter : AParameters) {
            if (parameter == "fail")
                throw std::runtime_error("the batch was told to fail");
            std::cout << "batch-param=" << parameter << "\n";
        }
        std::cout << "batch-action=" << AValues.GetValue("action", "") << std::endl;
    };

    if (!prog.Start()) {
        std::cout << "started=0" << std::endl;
        return prog.BatchExitCode;
    }
    printValues(prog);
    if (prog.ShowMainForm)
        window.show();

    // Once the window is on the screen (a busy machine may take seconds), so that the server's
    // notes of the first placement are in.
    constexpr int32_t kPatienceMs = 30000;
    if (settingsWindow) {
        prog.Settings().ShowSettingsWindow(qEnvironmentVariableIntValue("HOST_SETTINGS_WINDOW"));
        QWidget *settings = prog.Settings().SettingsWindow();
        std::cout << "settings-window=" << (settings != nullptr) << std::endl;
        const QString picture = qEnvironmentVariable("HOST_SCREENSHOT");
        if (!picture.isEmpty() && settings) {
            WaitKeepingEventsAlive(
                [&] { return settings->windowHandle() && settings->windowHandle()->isExposed(); },
                kPatienceMs);
            std::cout << "screenshot=" << settings->grab().save(picture) << std::endl;
            return 0;
        }
        if (settings)
            QObject::connect(settings, &QObject::destroyed, &app, &QApplication::quit);
        return app.exec();
    }
    QTimer::singleShot(0, &app, [&] {
        if (window.isVisible())
            WaitKeepingEventsAlive(
                [&] { return window.windowHandle() && window.windowHandle()->isExposed(); },
                kPatienceMs);
        const QStringList parts = qEnvironmentVariable("HOST_GEOMETRY").split(',');
        if (parts.size() == 4) {
            const QRect wanted(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(),
                               parts[3].toInt());
            window.move(wanted.topLeft());
            window.resize(wanted.size());
            WaitKeepingEventsAlive(
                [&] { return window.pos() == wanted.topLeft() && window.size() == wanted.size(); },
                kPatienceMs);
        }
        std::cout << "visible=" << window.isVisible() << std::endl;
        printGeometry(window);
        window.close();
        app.quit();
    });
    return app.exec();
}
