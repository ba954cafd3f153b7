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
//   --container       the options page with a setting of every type instead (with --ini the
//                     whole file is loaded; the values print as the INI text they save to)
//   --settings-window the options page as a page of the settings window
//   --relabel N       with --container or --open page: switches the shown page to language N

#include "ActionListGallery.h"
#include "base/RegionalSettings.h"
#include "docs/QRLDocINI.h"
#include "framework/QRLSettingsObject.h"
#include "framework/QRLSettingsObject_Window.h"
#include "host/GalleryPage.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "settingsui/QRLSaveSettingsContainer.h"
#include "settingsui/SettingsContainer.h"
#include "settingsui/SettingsContainerSpr.h"

#include <iostream>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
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

void printContainer(TSettingsContainer &APage)
{
    TDocINI saved;
    APage.SaveToINI(saved, true);
    std::cout << saved.GetText() << std::flush;
}

// Text numbers for some tabs, settings, list columns and order entries, so that the page
// shows the texts of the chosen language and follows a switch.
void giveTextNumbers(TSettingsContainer &APage, const gallery::GalleryIndexes &AIndexes)
{
    APage.Tabs[static_cast<size_t>(AIndexes.filters)]->CaptionTextNumber = kTxtFilter;
    APage.Tabs[static_cast<size_t>(AIndexes.edits)]->CaptionTextNumber = kTxtEdit;
    APage.Tabs[static_cast<size_t>(AIndexes.formats)]->CaptionTextNumber = kTxtFormat;
    APage.Setting(AIndexes.checkBox).CaptionTextNumber = kTxtMatchCase;
    APage.Setting(AIndexes.radioGroup).CaptionTextNumber = kTxtType;
    APage.Setting(AIndexes.number).CaptionTextNumber = kTxtPercentage;
    const int32_t columns[] = {kTxtSearch, kTxtReplace, kTxtMatchCase};
    const TIntArray &members = APage.Setting(AIndexes.listView).Members;
    for (size_t j = 0; j < members.size() && j < 3; ++j) {
        TSettingsContainerControl &column = APage.Setting(members[j]);
        column.CaptionTextNumber = columns[j];
        APage.ColumnDefs[static_cast<size_t>(column.Extra)].CaptionTextNumber = columns[j];
    }
    const int32_t entries[] = {kTxtName, kTxtSize, kTxtDate};
    const TIntArray &order = APage.Setting(AIndexes.order).Members;
    for (size_t j = 0; j < order.size() && j < 3; ++j)
        APage.Setting(order[j]).CaptionTextNumber = entries[j];
}

int showContainer(const QStringList &AArgs)
{
    auto *page = new TSettingsContainerSpr(GalleryClipboard());
    page->setObjectName("SettingsContainer");
    const gallery::GalleryIndexes indexes = gallery::BuildGalleryPage(*page);
    giveTextNumbers(*page, indexes);
    page->OnCustomTabValueChange = [](QObject *, int32_t AID, const std::string &AText,
                                      int32_t AInt, double) {
        std::cout << "change " << AID << " '" << AText << "' " << AInt << std::endl;
    };
    if (const QString ini = argValue(AArgs, "--ini"); !ini.isEmpty()) {
        TDocINI document;
        if (!document.LoadFromFile(fromQString(ini)))
            std::cerr << "cannot read " << fromQString(ini) << std::endl;
        page->LoadFromINI(document, true, false);
    }
    QWidget *window = nullptr;
    std::unique_ptr<TSettingsObj> settings;
    std::unique_ptr<QDialog> dialog;
    if (AArgs.contains("--settings-window")) {
        // The settings object builds the page's controls as it does for every registered
        // option container; its window then shows the page beside its own pages.
        settings = std::make_unique<TSettingsObj>();
        settings->AddContainer(page, kSOContainerSettings, "", "", 0, "");
        settings->CreateContainerControls();
        settings->ShowSettingsWindow(kSOTabLanguage);
        auto *settingsWindow = static_cast<TSOWindow *>(settings->SettingsWindow());
        settingsWindow->pc->insertTab(0, page, "Options");
        settingsWindow->pc->setCurrentIndex(0);
        settingsWindow->resize(620, 700);
        window = settingsWindow;
    } else {
        page->CreateControls();
        dialog = std::make_unique<QDialog>();
        dialog->setWindowTitle("Options");
        auto *layout = new QVBoxLayout(dialog.get());
        layout->addWidget(page);
        dialog->resize(560, 1000);
        window = dialog.get();
    }
    page->SetLanguage(GlobalLanguage);
    printContainer(*page);
    if (AArgs.contains("--quit"))
        return 0;
    window->show();
    // The shown page switches to another language before its picture is taken.
    const QString relabel = argValue(AArgs, "--relabel");
    if (!relabel.isEmpty())
        QTimer::singleShot(300, window, [page, relabel] {
            SetLanguage(relabel.toInt());
            page->SetLanguage(relabel.toInt());
        });
    if (const QString grab = argValue(AArgs, "--grab"); !grab.isEmpty()) {
        QTimer::singleShot(relabel.isEmpty() ? 500 : 800, window, [window, grab, page] {
            window->grab().save(grab);
            // The whole page as well, also the part below the visible area.
            QString whole = grab;
            page->ScrollBox->widget()->grab().save(whole.replace(".png", "-page.png"));
            QApplication::quit();
        });
    }
    QPointer<TSettingsContainer> alive(page);
    QApplication::exec();
    if (alive)
        printContainer(*page);
    return 0;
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
                                    fromQString(argValue(args, "--open")), argValue(args, "--grab"),
                                    args.contains("--relabel") ? argValue(args, "--relabel").toInt()
                                                               : -1);
    if (args.contains("--container") || args.contains("--settings-window"))
        return showContainer(args);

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
