#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

#include <QDialog>
#include <QPointer>
#include <QSize>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace zarnic {

class TCheckBoxML;
class TDirTreeView;
class TOptionsPanel;
class TRawPanel;

enum TDirSelectDialogFilterOptions { dsfoNone, dsfoCollapsible, dsfoVisible };

// The values the dialog hands back; a Cancel restores them as they were before Execute.
struct TDirSelectDialogValues
{
    bool AddOnlyTextFiles = false;
    bool AddOnlyBinaryFiles = false;
    bool MultiSelect = false;
    char MultiSelectSeparator = '|';
    bool FilterNameIsRegEx = false;
    bool FilterNameMatchCase = true;
    bool FilterNameMatchAll = false;
    std::string FilterNameStr;
    std::string FilterExtensionCurrent;
    std::string FilterExtensionGeneral;
    std::string FilterFileType = "all";
    int32_t NumberOfFilters = 0;
    bool AddHiddenFiles = false;
    bool SearchSubDirs = true;
    bool ShowOptionOnlyTextFiles = false;
    bool ShowOptionOnlyBinaryFiles = false;
    bool ShowFilterFileType = false;

protected:
    std::string m_selectedDir;
    TStrArray m_selectedDirs;
};

// Client size of a window kept inside a screen: 1.4 inch of the screen's height and width
// stay free.
QSize FitWindowToScreen(QSize AClientSize, QSize AScreenSize, int32_t APixelsPerInch);

// A modal window for choosing a folder; in file search mode it also offers the options and the
// name, extension and file-type filters for adding the files of a folder to a list. The window
// is built anew for every Execute.
class TDirSelectDialog : public TDirSelectDialogValues
{
public:
    explicit TDirSelectDialog(bool AFileSearchDialog);
    virtual ~TDirSelectDialog();
    TDirSelectDialog(const TDirSelectDialog &) = delete;
    TDirSelectDialog &operator=(const TDirSelectDialog &) = delete;

    // True when closed with OK; the folder is then in SelectedDir and SelectedDirs, as typed,
    // also when it does not exist yet.
    bool Execute();

    bool FileSearchDialog() const { return m_fileSearchDialog; }
    std::string InitialDir() const { return m_selectedDir; }
    void SetInitialDir(const std::string &AValue) { m_selectedDir = AValue; }
    std::string SelectedDir() const { return m_selectedDir; }
    void SetSelectedDir(const std::string &AValue) { m_selectedDir = AValue; }
    const TStrArray &SelectedDirs() const { return m_selectedDirs; }

    // Right to left mirrors the layout: the filters go to the left, the buttons swap sides.
    Qt::LayoutDirection BiDiMode = Qt::LeftToRight;
    TDirSelectDialogFilterOptions FilterOptions;

    std::string StrCaption;
    std::string StrOk = "OK";
    std::string StrCancel = "Cancel";
    std::string StrSearchSubDirs = "Search Subfolders";
    std::string StrExtension = "Extension";
    std::string StrFileType = "File Type";
    std::string StrNameFilterDesc;
    std::string StrExtensionFilterDesc;
    std::string StrIncludeHiddenFilesAndFolders = "Include Hidden Files and Folders";
    std::string StrInterpretAsRegex = "Interpret as Regular Expression";
    std::string StrName = "Name";
    std::string StrOptionen = "Options";
    std::string StrFilter = "Filter";
    std::string StrFormat = "Format";
    std::string StrMatchCase = "Match Case";
    std::string StrMatchAll = "Match All";
    std::string StrMatchAllDesc = "Total File Name must match the Search Term";
    std::string StrOnlyTextFiles = "Only Text Files";
    std::string StrOnlyBinaryFiles = "Only Binary Files";
    std::string StrDocuments = "Documents";
    std::string StrFonts = "Fonts";
    std::string StrImages = "Images";
    std::string StrVideos = "Videos";
    std::string StrTextFiles = "Text Files";
    std::string StrAudioFiles = "Audio Files";
    std::string StrArchives = "Archives";
    std::string StrOthers = "Others";
    std::string StrExecutables = "Executables";
    std::string StrSpreadsheets = "Spreadsheets";
    std::string StrSourceCodes = "Source Codes";
    std::string StrWebsites = "Websites";
    std::string StrPlaylists = "Playlists";
    std::string StrActivateAll = "Activate All";
    std::string StrDeactivateAll = "Deactivate All";
    // Names for screen readers.
    std::string StrFolder = "Folder";
    std::string StrFolders = "Folders";
    // No longer shown: OK takes folders that do not exist yet. Kept for the callers that set it.
    std::string StrDirectoryNotFound = "Directory not found.";

    // The open window, for callers that drive it; null while none is open.
    QDialog *Window() const { return m_form; }

private:
    void buildWindow();
    void buildTopAndTree();
    void buildFilterPanel();
    void buildButtons();
    void applyVisibility();
    QLabel *addHeader(const std::string &ACaption, bool AFirst);
    QCheckBox *addCheck(QWidget *AParent, const std::string &ACaption, bool AChecked,
                        const std::string &AHint);
    void formShow();
    void controlChanged(QObject *ASender);
    void pathEditChanged();
    void navigateTree(const std::string &AText);
    void treeSelectionChanged();
    void filterButtonClick();

    bool m_fileSearchDialog;
    QPointer<QDialog> m_form;
    TRawPanel *m_panelButtons = nullptr;
    TRawPanel *m_panelTop = nullptr;
    TRawPanel *m_panelCenter = nullptr;
    TRawPanel *m_panelFilter = nullptr;
    TRawPanel *m_panelTree = nullptr;
    QLineEdit *m_edPath = nullptr;
    QLineEdit *m_edName = nullptr;
    QLineEdit *m_edExtension = nullptr;
    TOptionsPanel *m_opExtensions = nullptr;
    TOptionsPanel *m_opFileTypes = nullptr;
    QCheckBox *m_cbSearchSubDirsTop = nullptr;
    QCheckBox *m_cbSearchSubDirs = nullptr;
    QCheckBox *m_cbMatchCase = nullptr;
    QCheckBox *m_cbRegex = nullptr;
    QCheckBox *m_cbMatchAll = nullptr;
    QCheckBox *m_cbHidden = nullptr;
    QCheckBox *m_cbOnlyText = nullptr;
    QCheckBox *m_cbOnlyBinary = nullptr;
    QPushButton *m_btOk = nullptr;
    QPushButton *m_btCancel = nullptr;
    QPushButton *m_btFilter = nullptr;
    TDirTreeView *m_tree = nullptr;
    bool m_quietPath = false;
    bool m_quietTree = false;
};

} // namespace zarnic
