// Opens one dialog of the file list, to look at, screenshot and check its accessibility tree.
// "--dialog filter|columns|info" picks the dialog (filter is the default), "--lang N" applies
// language N, "--rtl" lays the dialog out right to left, "--page N" shows page N, and
// "--grab FILE" saves a picture of the dialog and quits.

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "filelist/FileListViewSpr.h"
#include "lang/SprResGlobal.h"
#include "platform/posix/PosixShellOpen.h"
#include "platform/qt/QtClipboard.h"

#include <QApplication>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace zarnic;

namespace {

// Wraps GlobalText as a plain function so that it can be handed to SetCategoryTextReader.
std::string readGlobalText(int32_t ANumber)
{
    return GlobalText(ANumber);
}

// The argument after AName, or ADefault when the flag is missing or is the last argument; for
// example, "--page" given last yields the default.
QString argumentAfter(const QStringList &AArgs, const QString &AName, const QString &ADefault)
{
    const auto at = AArgs.indexOf(AName);
    return at >= 0 && at + 1 < AArgs.size() ? AArgs[at + 1] : ADefault;
}

// Six sample entries with category and size. Some also get an audio or text record in the list's
// side tables, and the item is linked to that record by index.
void fill(TFileListView &AList)
{
    const struct
    {
        const char *path;
        int32_t category;
        int64_t size;
        double seconds;
        int32_t chars;
    } entries[] = {{"/home/user/notes.txt", kCategoryText, 2300, 0, 2210},
                   {"/home/user/todo.txt", kCategoryText, 410, 0, 398},
                   {"/home/user/photo.jpg", kCategoryImage, 2400000, 0, 0},
                   {"/home/user/music/song.mp3", kCategoryAudio, 5200000, 215.4, 0},
                   {"/home/user/report.pdf", kCategoryDocument, 880000, 0, 0},
                   {"/home/user/data.bin", kCategoryOther, 4096, 0, 0}};
    for (const auto &entry : entries) {
        TFileListViewItem item;
        item.FileName = entry.path;
        item.Name = item.FileName.substr(item.FileName.rfind('/') + 1);
        // The extension is upper-cased, so "photo.jpg" gives "JPG", the same form as the extension
        // lists given to the filter in main.
        item.FileExt = item.Name.substr(item.Name.rfind('.') + 1);
        for (char &c : item.FileExt)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        item.FileCategory = entry.category;
        item.FileSize = entry.size;
        if (entry.seconds > 0) {
            AList.AudioInfos.push_back({});
            AList.AudioInfos.back().Duration = entry.seconds;
            // The index of the record just pushed, so each item points at its own audio record.
            item.AudioInfoIndex = static_cast<int32_t>(AList.AudioInfos.size()) - 1;
        }
        if (entry.chars > 0) {
            AList.TextInfos.push_back({});
            AList.TextInfos.back().CharCount = entry.chars;
            // Line and word counts are derived roughly from the character count: 2210 characters
            // give 55 lines and 368 words.
            AList.TextInfos.back().LineCount = entry.chars / 40;
            AList.TextInfos.back().WordCount = entry.chars / 6;
            item.TextInfoIndex = static_cast<int32_t>(AList.TextInfos.size()) - 1;
        }
        AList.Items.push_back(item);
    }
    // Items were pushed directly into the vector, so the count is updated once after the loop.
    AList.UpdateItemCount();
}

// Makes the listed column kinds selectable in the columns dialog. Each kind keeps its caption,
// width and alignment and its current visibility, and the order array records the kinds in this
// sequence with whether each is shown now.
void makeColumnsSelectable(TFileListView &AList)
{
    const TFileListViewColumnType kinds[] = {flvColName,      flvColType,         flvColSize,
                                             flvColDate,      flvColPath,         flvColFolder,
                                             flvColNumbering, flvColAudioDuration};
    TFileListViewColumnVisInfoArray order;
    for (TFileListViewColumnType kind : kinds) {
        const int32_t index = AList.FindColumnInfo(kind, 0, false);
        const TFileListViewColumnInfo &info = AList.ColumnInfos()[index];
        const bool shown = AList.IsColumnTypeVisible(kind);
        AList.SetColumnInfo(index, info.Caption, info.Width, 0, info.Alignment, flvEditNone,
                            flvFormatDefault, {}, true, shown);
        order.push_back({index, shown});
    }
    AList.SetColumnVisInfos(true, false, order);
    AList.AllowColumnCustomization = true;
    AList.AutoSortColumn = flvColSize;
    AList.AutoSortOrder = soDescending;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    SetCategoryTextReader(readGlobalText);
    SetLanguage(argumentAfter(args, "--lang", "0").toInt());

    TQtClipboard clipboard;
    TPosixShellOpen shell;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new TFileListViewSpr(clipboard, shell, &window);
    list->SetLanguage();
    // The same text names the list for accessibility tools and titles the window below.
    list->setAccessibleName(QString::fromStdString(GlobalText(269)));
    if (args.contains("--rtl"))
        list->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(list);
    fill(*list);
    makeColumnsSelectable(*list);
    list->FileExtensionFilter().SetExtensionLists("TXT,MP3", "TXT,JPG,MP3,PDF,BIN", "");
    list->ShowFilterFileType = true;
    list->ShowFilterOptOnlyTextFiles = true;
    list->ShowFilterOptOnlyBinaryFiles = true;
    window.setWindowTitle(QString::fromStdString(GlobalText(269)));
    window.resize(820, 260);
    window.show();

    const QString dialog = argumentAfter(args, "--dialog", "filter");
    const int page = argumentAfter(args, "--page", "0").toInt();
    const QString grab = argumentAfter(args, "--grab", QString());
    // Runs 200 ms after start-up, when the window has been shown. The inner timer is set before
    // the dialog opens; it fires while the dialog is up and finds it as the active modal widget.
    QTimer::singleShot(200, &window, [&] {
        if (!grab.isEmpty() || page > 0)
            QTimer::singleShot(600, &window, [&] {
                QWidget *shown = QApplication::activeModalWidget();
                if (!shown)
                    return;
                // Only the first tab widget found in the dialog is switched to the requested page.
                if (auto *pages = shown->findChild<QTabWidget *>())
                    pages->setCurrentIndex(page);
                if (grab.isEmpty())
                    return;
                // Waits another 300 ms so the chosen page can paint. shown and grab are copied
                // into this lambda, while the outer lambdas capture main's locals by reference,
                // and those live until exec returns.
                QTimer::singleShot(300, shown, [shown, grab] {
                    shown->grab().save(grab);
                    // Closing the dialog lets the Show call below return, so the code goes on to
                    // the quit check.
                    shown->close();
                });
            });
        if (dialog == "columns")
            list->ShowColumnsDialog();
        else if (dialog == "info")
            list->ShowListInformation();
        else
            list->ShowFilterOptionsDialog();
        // Reached only after the dialog has closed. Without --grab the application keeps running
        // so the dialog can be looked at by hand.
        if (!grab.isEmpty())
            QApplication::quit();
    });
    return QApplication::exec();
}
