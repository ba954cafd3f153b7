// Opens the font selection dialog. "--advanced" opens the side panel at once ("--proportional"
// also unticks Fixed Width), "--filter TEXT"
// starts with a name filter, "--rtl" lays it out right to left, "--lang N" takes the texts of
// language N, "--grab FILE" saves a picture of the dialog and closes it. The result and the
// time the font list took to load are printed on standard output.
#include "controls/QRLFontManager.h"
#include "controls/QRLFontSelectDialogSpr.h"
#include "lang/SprResGlobal.h"

#include <cstdio>

#include "DemoGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

using namespace zarnic;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("fontdialog_demo");
    if (const QString lang = DemoArgumentAfter("--lang"); !lang.isEmpty())
        SetLanguage(lang.toInt());
    QElapsedTimer timer;
    timer.start();
    TFontSelectDialogSpr dialog(true);
    std::printf("%d fonts loaded in %lld ms\n", dialog.FontManager().GetVisibleCount(),
                static_cast<long long>(timer.elapsed()));
    dialog.FontName = "DejaVu Sans";
    dialog.RightToLeft = QApplication::arguments().contains("--rtl");
    dialog.FilterText = DemoArgumentAfter("--filter").toStdString();
    const bool proportional = QApplication::arguments().contains("--proportional");
    const bool advanced = proportional || QApplication::arguments().contains("--advanced");
    QTimer::singleShot(0, [&dialog, &timer, advanced, proportional] {
        std::printf("window shown %lld ms after the start\n", static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
        if (advanced && dialog.Window())
            if (auto *button = dialog.Window()->findChild<QPushButton *>("bt_advanced"))
                button->click();
        if (proportional && dialog.Window())
            for (QCheckBox *check : dialog.Window()->findChildren<QCheckBox *>())
                if (check->text() == QString::fromStdString(dialog.StrFixedWidth))
                    check->setChecked(false);
    });
    GrabModalDialogWhenAsked(1000);
    const bool ok = dialog.Execute();
    std::printf("%s %s\n", ok ? "OK" : "Cancel", dialog.FontName.c_str());
    return 0;
}
