/*
 * Asks a person for a file name to save to and for leave to overwrite or delete a file, and
 * reports when that fails. ExecuteSaveDialog builds a title and a '|'-separated filter from the
 * extensions, turns the filter into Qt name filters, and runs TSaveFileDialog, which refuses names
 * in missing folders and switches the default suffix with the chosen filter; the overwrite
 * question comes afterwards through ConfirmOverwriteFile. Two process-wide hooks held in atomics
 * are shared by all of these: the word combiner for composed type names and the person-present
 * check consulted before any window is shown, with stderr output or a negative answer when nobody
 * can be asked.
 */
#include "framework/SaveDialog.h"

#include "base/QRLBasic.h"
#include "base/QRLFileExtensions.h"
#include "framework/QRLRunTimeDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// Atomic so a hook can be installed or cleared while another thread reads it; nullptr selects the
// default behaviour.
std::atomic<TWordCombiner> g_wordCombiner{nullptr};
std::atomic<TPersonPresentCheck> g_personPresent{nullptr};

std::string combineWords(const std::string &ANoun, const std::string &AQualifier, int32_t ALanguage)
{
    // The hook is loaded once into a local, so a reset between the test and the call cannot lead
    // to a null pointer being called.
    if (const TWordCombiner combiner = g_wordCombiner.load())
        return combiner(ANoun, AQualifier, ALanguage);
    return AQualifier + " " + ANoun;
}


// A dangling symbolic link counts as existing: writing there would still replace something.
bool pathExists(const std::string &AFileName)
{
    // The error_code overload does not throw; a failed status reads as no file, so a path that
    // cannot be examined counts as missing.
    std::error_code error;
    return fs::exists(fs::symlink_status(AFileName, error));
}

std::string fileMessage(int32_t AFirstLine, const std::string &AFileName, int32_t ALastLine)
{
    // The file name stands alone between two blank lines, with the first global text above it and
    // the last below.
    return GlobalText(AFirstLine) + "\n\n" + AFileName + "\n\n" + GlobalText(ALastLine);
}

void showError(QWidget *AParent, const std::string &ACaption, const std::string &AText)
{
    // Without a person the error still reaches stderr as "caption: text", instead of a window
    // nobody would close.
    if (!PersonPresent()) {
        std::cerr << ACaption << ": " << AText << std::endl;
        return;
    }
    QMessageBox box(QMessageBox::Critical, toQString(ACaption), toQString(AText), QMessageBox::Ok,
                    AParent);
    // Plain text, so a file name containing < or & is shown as typed rather than read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

struct NameFilter
{
    QString text;          // as Qt shows and parses it: "Name (*.a *.b)"
    QString defaultSuffix; // the extension of its first pattern
};

// "Name (*.a)|*.a|Other (*.b;*.c)|*.b;*.c" as Qt name filters. A description that already
// ends in its patterns in brackets is not given them twice.
std::vector<NameFilter> nameFilters(const std::string &AFilter)
{
    TStrArray parts;
    ExplodeByChar(parts, '|', AFilter);
    std::vector<NameFilter> filters;
    // Parts are taken in pairs, description then patterns; a trailing unpaired part is dropped, so
    // "A|*.a|B" gives one filter.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string name = parts[i];
        const std::string &patterns = parts[i + 1];
        const std::string shown = " (" + patterns + ")";
        // Example: description "Text (*.txt)" with patterns "*.txt" ends in " (*.txt)", so it is
        // cut to "Text" and the patterns are added back in Qt's space-separated form.
        if (name.size() >= shown.size() &&
            name.compare(name.size() - shown.size(), shown.size(), shown) == 0)
            name.erase(name.size() - shown.size());
        // Suffix from the first pattern: "*.htm;*.html" gives "htm"; a pattern not starting with
        // "*.", or with a wildcard after it ("*.*", "*.a?"), gives none, so no extension is added.
        const std::string first = patterns.substr(0, patterns.find(';'));
        std::string suffix = first.rfind("*.", 0) == 0 ? first.substr(2) : std::string();
        if (suffix.find_first_of("*?") != std::string::npos)
            suffix.clear();
        filters.push_back(
            {toQString(name + " (" + ReplaceAll(patterns, ";", " ") + ")"), toQString(suffix)});
    }
    return filters;
}

// Qt's dialog leaves two of its labels without their combo box, so a screen reader would
// announce those by their entry alone; the file lists have no label at all.
void nameControls(QFileDialog &ADialog)
{
    // Object names of widgets inside Qt's non-native dialog; a name not found is skipped, and a
    // label that already has a buddy is left as it is.
    const std::pair<const char *, const char *> buddies[] = {{"lookInLabel", "lookInCombo"},
                                                             {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto &[labelName, controlName] : buddies) {
        auto *label = ADialog.findChild<QLabel *>(QLatin1String(labelName));
        auto *control = ADialog.findChild<QWidget *>(QLatin1String(controlName));
        if (label && control && !label->buddy())
            label->setBuddy(control);
    }
    // Both views are looked up; each one is named only when it has no accessible name yet.
    for (const char *list : {"listView", "treeView"})
        if (QWidget *view = ADialog.findChild<QWidget *>(QLatin1String(list)))
            if (view->accessibleName().isEmpty())
                view->setAccessibleName(QStringLiteral("Files"));
}

// Qt's own dialog everywhere, so the folder check and the keyboard work alike on every
// desktop; the overwrite question is ours. A name inside a folder that does not exist is
// refused, as a dialog whose path must exist does, instead of letting the caller fail or create
// the folder.
class TSaveFileDialog final : public QFileDialog
{
public:
    TSaveFileDialog(const std::string &ATitle, std::vector<NameFilter> AFilters,
                    const std::string &AInitialFolder, const std::string &AFileName)
        : QFileDialog(nullptr, toQString(ATitle)), m_filters(std::move(AFilters))
    {
        // DontConfirmOverwrite turns off Qt's own question, because ExecuteSaveDialog asks after
        // the dialog has closed.
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setViewMode(QFileDialog::Detail);
        setSizeGripEnabled(true);
        if (!AInitialFolder.empty())
            setDirectory(toQString(AInitialFolder));
        QStringList texts;
        for (const NameFilter &filter : m_filters)
            texts << filter.text;
        setNameFilters(texts);
        // With no filters at all no default suffix is set, and a typed name keeps whatever
        // extension it has.
        if (!m_filters.empty())
            setDefaultSuffix(m_filters.front().defaultSuffix);
        // filterSelected reports the full shown filter text, which useFilter maps back to its
        // suffix.
        connect(this, &QFileDialog::filterSelected, this, &TSaveFileDialog::useFilter);
        selectFile(toQString(AFileName));
        nameControls(*this);
    }

    // Returning without calling the base class keeps the dialog open with the typed name, so the
    // person can correct the folder.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // Example: "/missing/a.txt" whose folder is absent is refused, showing "/missing" in
            // native separators; a chosen folder is left to Qt's own handling.
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                showError(this, GlobalText(kTxtError),
                          GlobalText(kTxtDirectoryNotFound) + "\n\n" +
                              fromQString(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    // A name typed without an extension gets the one of the filter in use.
    void useFilter(const QString &AText)
    {
        // Compared with the full text as shown; should two filters share a text, the last one
        // wins.
        for (const NameFilter &filter : m_filters)
            if (filter.text == AText)
                setDefaultSuffix(filter.defaultSuffix);
    }

    // Kept for the dialog's lifetime so useFilter can map a chosen filter back to its suffix.
    std::vector<NameFilter> m_filters;
};

} // namespace

void SetWordCombiner(TWordCombiner Combiner)
{
    g_wordCombiner.store(Combiner);
}

void SetPersonPresentCheck(TPersonPresentCheck Check)
{
    g_personPresent.store(Check);
}

bool PersonPresent()
{
    const TPersonPresentCheck check = g_personPresent.load();
    // An installed check replaces InteractiveDialogsPossible entirely; the two are not combined.
    return check ? check() : InteractiveDialogsPossible();
}

std::string GetFileTypeDisplayName(const std::string &Extension, bool Plural, int32_t Language)
{
    struct KindWords
    {
        int32_t kind;
        int32_t plural;
        int32_t singular;
    };
    // Maps kinds from FileTypeOfExtension to text ids; a kind not listed keeps the generic File or
    // Files word.
    static constexpr KindWords kWords[] = {
        {0, kTxtTextFiles, kTxtTextFile}, {1, kTxtImages, kTxtImage},
        {4, kTxtDocuments, kTxtDocument}, {5, kTxtSpreadsheets, kTxtSpreadsheet},
        {6, kTxtWebPages, kTxtWebPage},   {7, kTxtFonts, kTxtFont},
    };
    const int32_t kind = FileTypeOfExtension(Extension);
    std::string word = GlobalText(Plural ? kTxtFiles : kTxtFile);
    for (const KindWords &words : kWords)
        if (words.kind == kind)
            word = GlobalText(Plural ? words.plural : words.singular);
    // A text file is named by its word alone ("Text File", never "TXT Text File").
    if (kind == 0)
        return word;
    // Example: "csv" with a kind not in the table gives the qualifier "CSV" and the File noun,
    // joined in the language's order by combineWords.
    return combineWords(word, AsciiUpperCase(Extension), Language);
}

std::string GetSaveDialogTitle(const std::string &Extension, int32_t Language)
{
    // Several extensions have no single type name, so the title is the plain Save As text.
    if (Extension.find(',') != std::string::npos)
        return GlobalText(kTxtSaveAs);
    return GlobalText(kTxtSaveAs) + " " + GetFileTypeDisplayName(Extension, false, Language);
}

std::string GetSaveDialogFilter(const std::string &Extensions, int32_t Language)
{
    TStrArray parts;
    ExplodeByChar(parts, ',', Extensions);
    std::string filter;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            filter += '|';
        // Each extension becomes its own entry, with the plural type name and its pattern, in the
        // order given.
        filter += FileDialogFilterEntry(GetFileTypeDisplayName(parts[i], true, Language), parts[i]);
    }
    return filter;
}

std::string ExecuteSaveDialog(const std::string &DefaultFileName, const std::string &Extension,
                              const std::string &InitialFolder, bool ConfirmOverwrite,
                              const std::string &Title, const std::string &FilterDescription,
                              int32_t Language)
{
    // Returns the none value before any widget is built when nobody can answer.
    if (!PersonPresent())
        return kNulText;
    const std::string title =
        Title.empty() ? GetSaveDialogTitle(Extension, Language) + "..." : Title;
    // A caller's description is paired with the single extension, lower-cased: "Backup" with "BAK"
    // gives "Backup (*.bak)|*.bak".
    const std::string filter = FilterDescription.empty()
                                   ? GetSaveDialogFilter(Extension, Language)
                                   : FilterDescription + " (*." + AsciiLowerCase(Extension) +
                                         ")|*." + AsciiLowerCase(Extension);
    TSaveFileDialog dialog(title, nameFilters(filter), InitialFolder, DefaultFileName);
    std::string result = kNulText;
    // A rejected dialog, an empty selection and an empty name all leave the none value.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() &&
        !dialog.selectedFiles().first().isEmpty())
        result = fromQString(dialog.selectedFiles().first());
    // The overwrite question comes only after the dialog has closed, because the dialog's own
    // question is turned off.
    if (result != kNulText && ConfirmOverwrite && !ConfirmOverwriteFile(result))
        result = kNulText;
    return result;
}

bool ConfirmOverwriteFile(const std::string &FileName)
{
    // A missing file needs no question, even when no person is present.
    if (!pathExists(FileName))
        return true;
    // With nobody to ask, an existing file is kept.
    if (!PersonPresent())
        return false;
    // True only for an explicit mrYes; any other answer counts as No.
    return QuestionDialogLCL(GlobalText(kTxtConfirmation),
                             fileMessage(kTxtThisFileAlreadyExists, FileName, kTxtShouldTheFileBe),
                             GlobalText(kTxtYes), GlobalText(kTxtNo), kNulText, mrNo) == mrYes;
}

int32_t AskOverwriteRemember(const std::string &FileName, const std::string &CaptionAddition)
{
    if (!pathExists(FileName))
        return mrYes;
    if (!PersonPresent())
        return mrNo;
    // Example: the addition "Export" gives the confirmation caption followed by " - Export"; an
    // empty addition leaves the plain caption.
    std::string caption = GlobalText(kTxtConfirmation);
    if (!CaptionAddition.empty())
        caption += " - " + CaptionAddition;
    // The dialog's answer is returned unchanged, so the caller can tell whether the remember box
    // was ticked.
    return QuestionDialog(caption,
                          fileMessage(kTxtThisFileAlreadyExists, FileName, kTxtShouldTheFileBe),
                          GlobalText(kTxtYes), GlobalText(kTxtNo), kNulText,
                          GlobalText(kTxtRememberDecisionForFurther), false, mrNo);
}

bool DeleteFileReporting(const std::string &FileName)
{
    // The error_code overloads keep a failing status or removal from throwing; the result is
    // judged only by whether the path still exists.
    std::error_code error;
    // A folder of that name is no file to delete: it stays and is reported.
    if (!fs::is_directory(fs::symlink_status(FileName, error)))
        fs::remove(FileName, error);
    // The file is looked at a second time after 100 ms, without a second delete, so it counts as
    // deleted when it disappears during that wait.
    if (pathExists(FileName)) // another program may still be letting go of it
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!pathExists(FileName))
        return true;
    // Reported without a parent window; without a person the text goes to stderr instead.
    showError(nullptr, GlobalText(kTxtError),
              fileMessage(kTxtThisFileCouldNotBeDeleted, FileName, kTxtPossiblyTheFileIs));
    return false;
}

} // namespace zarnic
