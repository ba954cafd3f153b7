/*
 * Gives the action editor dialog its file and folder pickers, and lets it take files dropped from
 * the desktop into its parameter fields. Each picker button carries a Tag naming the field it
 * fills. pickerField reads that Tag, the file or folder dialog starts from a folder taken from
 * that field, and fillField writes the choice back. Drops arrive through dropEvent or through
 * eventFilter on the fields themselves. dropFilesOnControl then puts the names into the field
 * under the pointer, or else into the field the action type prefers, and the other-file-or-folder
 * choice is selected where it applies.
 */
#include "app/u_modaldialogs.h"

#include "base/QRLBasic.h"
#include "base/QRLFileFilterObjects.h"
#include "base/QRLFileFinderObjects.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/QRLDirSelectDialogSpr.h"
#include "controls/RawPanel.h"
#include "engine/QRLHotKeyActions.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <filesystem>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace zarnic {

using enum QRLHotKeyActions::THotKeyActionType;

namespace {

// Falls back to the process's current folder when the field gave no folder or one that does not
// exist at the time of the check.
std::string existingOrCurrent(const std::string &folder)
{
    return !folder.empty() && IsExistingDirectory(folder) ? folder
                                                          : fromQString(QDir::currentPath());
}

// Scans from the end and skips blank or all-space lines, so trailing empty lines in a list do not
// hide its last name. The returned line keeps its own spaces. An empty or blank memo gives an
// empty string.
std::string lastLine(const QPlainTextEdit *memo)
{
    const QStringList lines = memo->toPlainText().split('\n');
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->trimmed().isEmpty())
            return fromQString(*it);
    return std::string();
}

// A newline goes in only between entries. For text "a" and names {b, c} the result is "a\nb\nc".
// Text that already ends in a newline gets no blank line.
void appendLines(QPlainTextEdit *memo, const TStrArray &names)
{
    QString text = memo->toPlainText();
    for (const std::string &name : names) {
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        text += toQString(name);
    }
    // Written back in one call rather than once per name.
    memo->setPlainText(text);
}

} // namespace

// Only files of this machine can be put into a field; other addresses are ignored.
TStrArray ActionEditorDroppedFiles(const QMimeData *Data)
{
    TStrArray names;
    // No data, or data without URLs, gives an empty list, which the drag and drop handlers read as
    // "not a file drop".
    if (Data == nullptr || !Data->hasUrls())
        return names;
    for (const QUrl &url : Data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            names.push_back(fromQString(url.toLocalFile()));
    return names;
}

std::string ActionEditorFolderPart(const std::string &Path)
{
    // "/a/b.txt" gives "/a". "/b.txt" gives "/" because a slash at position 0 keeps the root.
    // "b.txt" has no slash and gives an empty string.
    const size_t slash = Path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return Path.substr(0, slash == 0 ? 1 : slash);
}

// Chooses where dropped names land when the pointer is over none of the enabled fields.
int32_t ActionEditorDropField(int32_t ActionType)
{
    // Types whose other field is the list take all names there.
    if (ActionEditorOtherField(ActionType) == fdFiles)
        return fdFiles;
    switch (ActionType) {
    case atRenameFileOrDir:
    case atCreateDir:
    case atCreateTextFile:
    case atOpenURL:
    case atRunProgram:
        return fdParam1;
    case atDownloadURL:
        return fdParam2;
    case atClipboardText:
    case atInsertText:
        return fdMemo;
    // fdNone makes fillField ignore the drop, so only the other-choice switch can react for these
    // types.
    default:
        return fdNone;
    }
}

void TActionEditorDialog::connectPickers()
{
    // Each lambda captures its button, so the handlers learn which picker was pressed. pickerField
    // maps that button to a field by its Tag.
    for (TPaddingButton *button : {bt_fileselect1, bt_fileselect2, bt_addfiles1, bt_addfiles2})
        connect(button, &QPushButton::clicked, this,
                [this, button] { SelectFileButtonProc(button); });
    for (TPaddingButton *button : {bt_dirselect1, bt_dirselect2, bt_addfolders1, bt_addfolders2,
                                   bt_searchfolders1, bt_searchfolders2})
        connect(button, &QPushButton::clicked, this,
                [this, button] { SelectDirButtonProc(button); });
    // Typing into the field of a choice picks that choice; filling by the layout does not.
    connect(ed_param1, &QLineEdit::textEdited, this, [this] { checkOtherChoice(fdParam1); });
    connect(ed_param2, &QLineEdit::textEdited, this, [this] { checkOtherChoice(fdParam2); });
    connect(m_files, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_layingOut)
            checkOtherChoice(fdFiles);
    });
    connect(m_param, &QPlainTextEdit::textChanged, this, [this] {
        // Typing into the memo selects the this-text choice only while the text panel is shown.
        if (!m_layingOut && !pa_texts->isHidden())
            rb_thistext->setChecked(true);
    });
    // The fields would take a dropped address as text; the dialog decides instead.
    for (QWidget *field : {static_cast<QWidget *>(ed_param1), static_cast<QWidget *>(ed_param2),
                           m_param->viewport(), m_files->viewport()})
        field->installEventFilter(this);
}

// Any sender that is not one of the ten picker buttons, null included, gives fdNone.
int32_t TActionEditorDialog::pickerField(QObject *sender) const
{
    for (TPaddingButton *button :
         {bt_fileselect1, bt_fileselect2, bt_dirselect1, bt_dirselect2, bt_addfiles1,
          bt_addfiles2, bt_addfolders1, bt_addfolders2, bt_searchfolders1, bt_searchfolders2})
        if (sender == button)
            return button->property("Tag").toInt();
    return fdNone;
}

// Line edits hold one path, so the first name alone replaces their text. The memos take all names,
// and are cleared first unless append is set. An empty list, or any other field including fdNone,
// changes nothing.
void TActionEditorDialog::fillField(int32_t field, const TStrArray &names, bool append)
{
    if (names.empty())
        return;
    if (field == fdParam1 || field == fdParam2) {
        (field == fdParam1 ? ed_param1 : ed_param2)->setText(toQString(names.front()));
    } else if (field == fdFiles || field == fdMemo) {
        QPlainTextEdit *memo = field == fdFiles ? m_files : m_param;
        if (!append)
            memo->clear();
        appendLines(memo, names);
    }
}

void TActionEditorDialog::checkOtherChoice(int32_t field)
{
    // fdNone never matches here, so an unknown field leaves the radio buttons alone.
    if (field != fdNone && field == ActionEditorOtherField(ActionType()))
        rb_otherfileordir->setChecked(true);
}

void TActionEditorDialog::SelectFileButtonProc(QObject *Sender)
{
    const int32_t field = pickerField(Sender);
    // A Tag outside fdParam1 through fdFiles ends the click without opening a dialog.
    if (field < fdParam1 || field > fdFiles)
        return;
    // The dialog opens in the folder of the current entry: the last line of the list, or the text
    // of the chosen line edit.
    const std::string start = ActionEditorFolderPart(
        field == fdFiles ? lastLine(m_files)
                   : fromQString((field == fdParam1 ? ed_param1 : ed_param2)->text()));
    const std::string initial = existingOrCurrent(start);
    TStrArray chosen;
    // openFileDialog, when set, replaces the Qt dialog. It gets the start folder and whether
    // several files may be chosen, which is true only for the list.
    if (openFileDialog) {
        chosen = openFileDialog(initial, field == fdFiles);
    } else {
        const QString title = toQString(GlobalText(kTxtSelectFile));
        const QString filter = toQString(GlobalText(kTxtAllFiles) + " (*)");
        if (field == fdFiles) {
            for (const QString &name :
                 QFileDialog::getOpenFileNames(this, title, toQString(initial), filter))
                chosen.push_back(fromQString(name));
        } else {
            const QString name =
                QFileDialog::getOpenFileName(this, title, toQString(initial), filter);
            if (!name.isEmpty())
                chosen.push_back(fromQString(name));
        }
    }
    // A cancelled dialog leaves both the field and the choice untouched.
    if (chosen.empty())
        return;
    fillField(field, chosen, true);
    checkOtherChoice(field);
}

void TActionEditorDialog::SelectDirButtonProc(QObject *Sender)
{
    const int32_t field = pickerField(Sender);
    if (field < fdParam1 || field > fdFiles)
        return;
    std::string start;
    if (field == fdFiles) {
        start = lastLine(m_files);
        // A last entry with an extension is taken as a file and reduced to its folder. One without
        // an extension is used as the folder itself.
        if (!ExtractFileExtNoDot(start).empty())
            start = ActionEditorFolderPart(start);
    } else {
        start = fromQString((field == fdParam1 ? ed_param1 : ed_param2)->text());
    }
    // Only the two search buttons open the folder dialog with its search options.
    const bool search = Sender == bt_searchfolders1 || Sender == bt_searchfolders2;
    TDirSelectDialogSpr dialog(search);
    dialog.SetInitialDir(existingOrCurrent(start));
    // execFolderDialog, when set, runs the dialog in place of Execute. The result counts only if
    // the dialog was confirmed and a folder was chosen.
    const bool confirmed = execFolderDialog ? execFolderDialog(dialog) : dialog.Execute();
    const std::string folder = dialog.SelectedDir();
    if (!confirmed || folder.empty())
        return;
    // Without search, or with a search button on a line edit, the folder itself is inserted. Only
    // a search into the list expands to the files found.
    if (field != fdFiles || !search) {
        fillField(field, {folder}, true);
    } else {
        if (!IsExistingDirectory(folder))
            return;
        // The finder collects files only, from the folder and, if the dialog asked for it, its
        // subfolders, filtered by the dialog's extension and name settings. No result leaves the
        // list as it was.
        TFileFinderObj finder(folder, dialog.SearchSubDirs);
        finder.AddFiles = true;
        finder.AddFolders = false;
        finder.AddHiddenFiles = dialog.AddHiddenFiles;
        finder.StoreRecords = false;
        finder.ExtensionFilter = std::make_unique<TFileExtensionFilterObj>(
            dialog.FilterExtensionCurrent, std::string(), std::string());
        finder.NameFilter = std::make_unique<TFileNameFilterObj>(
            dialog.FilterNameStr, dialog.FilterNameIsRegEx, dialog.FilterNameMatchCase, false);
        if (!finder.Find() || finder.FoundFiles.empty())
            return;
        fillField(fdFiles, finder.FoundFiles, true);
    }
    checkOtherChoice(field);
}

void TActionEditorDialog::FormDropFiles(QObject *, const TStrArray &FileNames)
{
    // The widget under the pointer counts only if it lies inside this dialog. Otherwise the names
    // go to the type's default field.
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    dropFilesOnControl(under != nullptr && isAncestorOf(under) ? under : nullptr, FileNames);
}

void TActionEditorDialog::dropFilesOnControl(QWidget *Control, const TStrArray &FileNames)
{
    if (FileNames.empty())
        return;
    // A memo's text area is the control the pointer is over.
    if (Control != nullptr && (Control == m_param->viewport() || Control == m_files->viewport()))
        Control = Control->parentWidget();
    const int32_t type = ActionType();
    // A disabled field is passed over, and the names go to the type's default field instead.
    if (Control != nullptr && Control->isEnabled() && (Control == ed_param1 || Control == ed_param2))
        static_cast<QLineEdit *>(Control)->setText(toQString(FileNames.front()));
    else if (Control != nullptr && Control->isEnabled() && (Control == m_param || Control == m_files))
        appendLines(static_cast<QPlainTextEdit *>(Control), FileNames);
    else
        fillField(ActionEditorDropField(type), FileNames, true);
    // The other choice follows a drop for every type whose other field takes paths.
    switch (type) {
    case atOpenFileOrDir:
    case atRenameFileOrDir:
    case atDeleteFileOrDir:
    case atPrint:
    case atOpenDirContent:
    case atDeleteDirContent:
    case atCreateDir:
    case atCreateTextFile:
    case atClipboardCopyFileOrDir:
    case atClipboardMoveFileOrDir:
    case atClipboardCopyDirContent:
    case atClipboardMoveDirContent:
    case atDownloadURL:
        rb_otherfileordir->setChecked(true);
        break;
    default:
        break;
    }
}

void TActionEditorDialog::dragEnterEvent(QDragEnterEvent *Event)
{
    // Accepting only local file drops keeps the pointer showing "no drop" for plain text or web
    // addresses.
    if (!ActionEditorDroppedFiles(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void TActionEditorDialog::dropEvent(QDropEvent *Event)
{
    const TStrArray names = ActionEditorDroppedFiles(Event->mimeData());
    if (names.empty())
        return;
    Event->acceptProposedAction();
    // childAt gives the deepest child, so a drop on a memo arrives as its viewport, which
    // dropFilesOnControl maps back to the memo.
    dropFilesOnControl(childAt(Event->position().toPoint()), names);
}

bool TActionEditorDialog::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    // Enter, move and drop events all derive from QDropEvent, so the cast below holds for the
    // three kinds let through.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QDialog::eventFilter(Watched, Event);
    auto *drop = static_cast<QDropEvent *>(Event);
    const TStrArray names = ActionEditorDroppedFiles(drop->mimeData());
    if (names.empty())
        return QDialog::eventFilter(Watched, Event);
    // Returning true for enter and move as well as drop keeps the field's own text drop from
    // running. Only the drop itself fills a field.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        dropFilesOnControl(qobject_cast<QWidget *>(Watched), names);
    return true;
}

} // namespace zarnic
