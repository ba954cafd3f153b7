#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

#include <Qt>

class QDialog;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zarnic {

class TCheckBoxML;
class TOptionsPanel;
class TRadioButtonML;
class TRawPanel;

// Edits the file filter of a file list: name filter, extensions, file types, search options,
// where the filter applies and what happens to entries that no longer match. The caller fills
// the properties, runs Execute and reads them back on mrOk; the form is built on the first
// Execute and kept for later ones.
class TFileFilterOptionsDialog final
{
public:
    TFileFilterOptionsDialog();
    ~TFileFilterOptionsDialog();
    TFileFilterOptionsDialog(const TFileFilterOptionsDialog &) = delete;
    TFileFilterOptionsDialog &operator=(const TFileFilterOptionsDialog &) = delete;

    // mrOk (1) or mrCancel (2).
    int32_t Execute();
    void FormShow();
    // Copies the controls back into the properties, whichever button closed the form.
    void FormClose();

    // The form once built; for hosts and tests.
    QDialog *Form() const { return m_form; }

    std::string FilterNameStr;
    bool FilterNameIsRegEx = false;
    bool FilterNameMatchCase = true;
    bool FilterNameMatchAll = false;
    std::string FilterExtensionGeneral;
    std::string FilterExtensionCurrent;
    std::string FilterFileType = "all";
    bool SearchSubDirs = true;
    bool ApplyFilterForSingleFiles = false;
    bool AddHiddenFiles = false;
    bool AddOnlyTextFiles = false;
    bool AddOnlyBinaryFiles = false;
    bool ShowOptionOnlyTextFiles = false;
    bool ShowOptionOnlyBinaryFiles = false;
    bool ShowFilterFileType = false;
    TAlwaysNeverAskOption UpdateFileListAfterFilterChange = anaOptAsk;
    Qt::LayoutDirection BidiMode = Qt::LeftToRight;

    std::string StrCaption;
    std::string StrOk = "OK";
    std::string StrCancel = "Cancel";
    std::string StrName = "Name";
    std::string StrNameFilterDesc;
    std::string StrMatchCase = "Match Case";
    std::string StrInterpretAsRegex = "Interpret as Regular Expression";
    std::string StrMatchAll = "Match All";
    std::string StrMatchAllDesc = "Total File Name must match the Search Term";
    std::string StrExtension = "Extension";
    std::string StrExtensionFilterDesc;
    std::string StrFormat = "Format";
    std::string StrFileType = "File Type";
    std::string StrOptionen = "Options";
    std::string StrSearchSubDirs = "Search Subfolders";
    std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
    std::string StrOnlyTextFiles = "Only Text Files";
    std::string StrOnlyBinaryFiles = "Only Binary Files";
    std::string StrSettings = "Settings";
    std::string StrApplicationApply = "Application";
    std::string StrApplyFilterOnlyForFolderSearch;
    std::string StrApplyFilterAlsoForSingleFiles;
    std::string StrUpdateN = "Update";
    std::string StrUpdateFileListAfterFilterChange = "Update File List after Filter Change";
    std::string StrAlways = "Always";
    std::string StrAsk = "Ask";
    std::string StrNever = "Never";
    std::string StrActivateAll = "Activate All";
    std::string StrDeactivateAll = "Deactivate All";
    std::string StrDocuments = "Documents";
    std::string StrFonts = "Fonts";
    std::string StrImages = "Images";
    std::string StrVideos = "Videos";
    std::string StrTextFiles = "Text Files";
    std::string StrAudioFiles = "Audio Files";
    std::string StrArchives = "Archives";
    std::string StrOthers = "Others";

private:
    void build();
    void buildFilterPage();
    void buildSettingsPage();
    void buildButtons();
    void limitToScreen();
    void okClick();

    QDialog *m_form = nullptr;
    QTabWidget *m_pages = nullptr;
    TRawPanel *m_bottomPanel = nullptr;
    TRawPanel *m_updatePanel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_extensionEdit = nullptr;
    TOptionsPanel *m_extensionChoice = nullptr;
    TOptionsPanel *m_fileTypeChoice = nullptr;
    TCheckBoxML *m_matchCase = nullptr;
    TCheckBoxML *m_isRegex = nullptr;
    TCheckBoxML *m_matchAll = nullptr;
    TCheckBoxML *m_searchSubDirs = nullptr;
    TCheckBoxML *m_hiddenFiles = nullptr;
    TCheckBoxML *m_onlyText = nullptr;
    TCheckBoxML *m_onlyBinary = nullptr;
    TRadioButtonML *m_onlyFolderSearch = nullptr;
    TRadioButtonML *m_alsoSingleFiles = nullptr;
    TRadioButtonML *m_always = nullptr;
    TRadioButtonML *m_never = nullptr;
    TRadioButtonML *m_ask = nullptr;
};

// The reason a name filter's terms cannot be used as regular expressions: the first term that
// does not compile and the engine's error text; empty when every term compiles.
std::string FileNameFilterRegexError(const std::string &AFilterText, bool AMatchCase);

} // namespace zarnic
