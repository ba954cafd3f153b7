// Opens the folder selection dialog. "--search" opens the file search form with every filter
// shown, "--start DIR" sets the start folder, "--grab FILE" saves a picture of the dialog and
// closes it. The result is printed on standard output.
#include "base/RegionalSettings.h"
#include "controls/QRLDirSelectDialogSpr.h"

#include <cstdio>

#include "DemoGrab.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

using namespace zarnic;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    app.setApplicationName("folderdialog_demo");
    const bool search = QApplication::arguments().contains("--search");
    TDirSelectDialogSpr dialog(search);
    const QString start = DemoArgumentAfter("--start");
    dialog.SetInitialDir((start.isEmpty() ? QDir::homePath() : start).toStdString());
    if (search) {
        dialog.FilterOptions = dsfoVisible;
        dialog.ShowFilterFileType = true;
        dialog.ShowOptionOnlyTextFiles = true;
        dialog.FilterExtensionGeneral = "txt,csv,log,ini,xml,json";
        dialog.FilterExtensionCurrent = "txt,csv";
        dialog.FilterFileType = "all";
        dialog.NumberOfFilters = 2;
    }
    GrabModalDialogWhenAsked(800);
    const bool ok = dialog.Execute();
    std::printf("%s %s\n", ok ? "OK" : "Cancel", dialog.SelectedDir().c_str());
    if (search)
        std::printf("extensions %s types %s subfolders %d\n", dialog.FilterExtensionCurrent.c_str(),
                    dialog.FilterFileType.c_str(), dialog.SearchSubDirs ? 1 : 0);
    return 0;
}
