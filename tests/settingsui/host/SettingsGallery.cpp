// The option panels of the settings containers in a window of their own, for tests and
// pictures. Prints the panel's values once it is built (and once more when it closes).
//
//   --language N      texts and placeholders of language N
//   --profile P       storage profile P (0..12)
//   --rtl             right-to-left reading
//   --ini FILE        loads section "save" of FILE with defaults before showing
//   --grab FILE       saves a picture of the window to FILE and ends
//   --quit            ends at once after printing
//   --actionlists DIR the action-list windows with their lists in DIR/actionlists
//   --open WHAT       with --actionlists: opens memo, listitem, newaction, editor, editor-new
//                     or editor-text at once

#include "ActionListGallery.h"
#include "base/RegionalSettings.h"
#include "docs/QRLDocINI.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/QRLSaveSettingsContainer.h"
#include "settingsui/SettingsContainer.h"

#include <iostream>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace zarnic;

namespace {

void printValues(const TSaveSettingsContainer &APanel)
{
    std::cout << "folder=" << APanel.ValFolder() << "\n"
              << "name=" << APanel.ValName() << "\n"
              << "format=" << APanel.ValFormat() << "\n"
              << "overwrite=" << APanel.OptOverwriteFile() << "\n"
              << "keepdate=" << APanel.OptKeepDateOfOriginalFile() << "\n"
              << "openfile=" << APanel.OptOpenFileAfterCreating() << std::endl;
}

QString argValue(const QStringList &AArgs, const QString &AName)
{
    const int at = AArgs.indexOf(AName);
    return at >= 0 && at + 1 < AArgs.size() ? AArgs[at + 1] : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoadRegionalSettingsFromLocale();
    const QStringList args = QApplication::arguments();
    InstallDisplayNameFunctions();
    const int32_t language = argValue(args, "--language").toInt();
    SetLanguage(language);
    if (args.contains("--rtl"))
        QApplication::setLayoutDirection(Qt::RightToLeft);
    if (const QString folder = argValue(args, "--actionlists"); !folder.isEmpty())
        return RunActionListGallery(fromQString(folder), language,
                                    fromQString(argValue(args, "--open")), argValue(args, "--grab"));

    QDialog window;
    window.setWindowTitle(toQString(GlobalText(kTxtSaveAsNewFile)));
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new TSaveSettingsContainerSpr(&window);
    panel->CaptionFormatSpr = capFormatAndFileExt;
    panel->SetStorageProfile(
        static_cast<TSaveSettingsContainerStorageProfile>(argValue(args, "--profile").toInt()));
    panel->SetLanguage(language);
    if (const QString ini = argValue(args, "--ini"); !ini.isEmpty()) {
        TDocINI document;
        if (!document.LoadFromFile(fromQString(ini)))
            std::cerr << "cannot read " << fromQString(ini) << std::endl;
        panel->LoadSettings(document, "save", true);
    }
    layout->addWidget(panel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.resize(420, 300);
    printValues(*panel);
    if (args.contains("--quit"))
        return 0;
    window.show();
    if (const QString grab = argValue(args, "--grab"); !grab.isEmpty()) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(grab);
            window.accept();
        });
    }
    window.exec();
    printValues(*panel);
    return 0;
}
