// Shows a file list with a few entries, to look at and screenshot by hand.
// "--lang N" applies language N (0 English, 1 German, ...); "--add PATH" adds a file or folder
// instead of the sample entries and prints every row's cell texts; "--grab FILE" saves a
// picture of the window and quits; "--popup" shows the standard popup menu (context-menu key),
// a status column and multiple selection. "--search FOLDER" searches a folder once the window
// is up, with the progress window ("--text-only" adds text files only), and prints how many
// entries were found and whether the window appeared.

#include "base/FileCategories.h"
#include "filelist/FileListViewSpr.h"
#include "filelist/QRLProgressDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/posix/PosixShellOpen.h"
#include "platform/qt/QtClipboard.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace zarnic;

namespace {

std::string readGlobalText(int32_t ANumber)
{
    return GlobalText(ANumber);
}

int32_t argumentAfter(const QStringList &AArgs, const QString &AName, int32_t ADefault)
{
    const auto at = AArgs.indexOf(AName);
    return at >= 0 && at + 1 < AArgs.size() ? AArgs[at + 1].toInt() : ADefault;
}

void fill(TFileListView &AList)
{
    for (const char *path : {"/home/user/notes.txt", "/home/user/photo.jpg",
                             "/home/user/music/song.mp3", "/home/user/report.pdf"}) {
        TFileListViewItem item;
        item.FileName = path;
        item.Name = item.FileName.substr(item.FileName.rfind('/') + 1);
        AList.Items.push_back(item);
    }
    AList.UpdateItemCount();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    SetCategoryTextReader(readGlobalText);
    SetLanguage(argumentAfter(args, "--lang", 0));

    TQtClipboard clipboard;
    TPosixShellOpen shell;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new TFileListViewSpr(clipboard, shell, &window);
    list->SetLanguage();
    list->setAccessibleName(QString::fromStdString(GlobalText(269)));
    layout->addWidget(list);
    const auto add = args.indexOf("--add");
    if (add >= 0 && add + 1 < args.size()) {
        list->SetVisibleColumnTypes({flvColName, flvColType, flvColSize, flvColDate, flvColFolder,
                                     flvColNumbering, flvColPathLength});
        list->AddPath(args[add + 1].toStdString(), true);
        for (int32_t row = 0; row < list->model()->rowCount(); ++row) {
            TFileListViewRowTexts texts;
            list->FillListItem(row, texts);
            std::string line = texts.Caption;
            for (const std::string &text : texts.SubItems)
                line += " | " + text;
            std::printf("%s\n", line.c_str());
        }
        std::printf("skipped %d, duplicates %d\n", list->CountSkipped, list->CountDuplicates);
        std::fflush(stdout);
    } else if (!args.contains("--search")) {
        fill(*list);
    }
    if (args.contains("--popup")) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->AllowColumnCustomization = true;
        list->SetVisibleColumnTypes({flvColName, flvColPath, flvColStatus});
        for (int32_t i = 0; i < list->ItemCount(); ++i)
            list->Items[i].Status = i % 2 == 0 ? 1 : 3;
        list->SetShowStandardPopUpMenu(true);
    }
    window.setWindowTitle(QString::fromStdString(GlobalText(269)));
    window.resize(820, 260);
    window.show();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));

    const auto search = args.indexOf("--search");
    if (search >= 0 && search + 1 < args.size()) {
        const std::string folder = args[search + 1].toStdString();
        list->SetVisibleColumnTypes({flvColName, flvColType, flvColSize, flvColDate, flvColFolder});
        // Reading every file's first bytes makes a long search of a big tree.
        list->AddOnlyTextFiles = args.contains("--text-only");
        QTimer::singleShot(200, list, [list, folder] {
            bool shown = false;
            list->OnCanAdd = [list, &shown](QObject *, const std::string &, int32_t, bool, bool &) {
                shown = shown || (list->SearchProgress && list->SearchProgress->Form() &&
                                  list->SearchProgress->Form()->isVisible());
            };
            list->SearchFolder(folder);
            list->OnCanAdd = nullptr;
            std::printf("found %d entries, rows %d, progress window shown %s, list enabled %s\n",
                        list->ItemCount(), list->model()->rowCount(), shown ? "yes" : "no",
                        list->isEnabled() ? "yes" : "no");
            std::fflush(stdout);
        });
    }
    const auto grab = args.indexOf("--grab");
    if (grab >= 0 && grab + 1 < args.size()) {
        const QString file = args[grab + 1];
        QTimer::singleShot(300, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
