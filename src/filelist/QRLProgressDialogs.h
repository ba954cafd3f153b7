#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

class QCheckBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace zarnic {

// A non-modal progress window for long work on the GUI thread. The work sets the values and
// calls RefreshGUI; a refresh runs at most once per RefreshGUIInterval and lets pending events
// through, which is when the window repaints and a Cancel click arrives. The window appears
// only ShowDelay milliseconds after Show, so that short work does not flash it.
class TBaseProgressDialogObj : public QObject
{
    Q_OBJECT
public:
    TBaseProgressDialogObj(QObject *AOwner, int32_t AFileCount);
    ~TBaseProgressDialogObj() override;

    void Show();
    void RefreshGUI();

    const std::string &CurrentFile() const { return m_currentFile; }
    void SetCurrentFile(const std::string &AValue);
    const std::string &TargetFile() const { return m_targetFile; }
    void SetTargetFile(const std::string &AValue);
    const std::string &CurrentFolder() const { return m_currentFolder; }
    void SetCurrentFolder(const std::string &AValue);
    int64_t SearchedFiles() const { return m_searchedFiles; }
    void SetSearchedFiles(int64_t AValue);
    int64_t SearchedFolders() const { return m_searchedFolders; }
    void SetSearchedFolders(int64_t AValue);
    int32_t FileCount() const { return m_fileCount; }
    int64_t CurrentFileNumber() const { return m_currentFileNumber; }
    bool Canceled() const { return m_canceled; }
    void CancelClick() { m_canceled = true; }

    // The window, once built; for hosts and tests.
    QDialog *Form() const { return m_form; }
    // The shown value of a row, for tests; empty for a row that is not shown.
    std::string RowValue(int32_t ARow) const;
    int32_t ProgressPosition() const;

    bool ShowLabelStatus = false;
    bool ShowLabelCurrentFile = false;
    bool ShowLabelTargetFile = false;
    bool ShowLabelCurrentFolder = false;
    bool ShowLabelSearchedFiles = false;
    bool ShowLabelSearchedFolders = false;
    bool AutoRefreshGUIOnValueChange = true;
    int32_t RefreshGUIInterval = 200;
    int32_t ShowDelay = 400;
    // Milliseconds of a wrapping 32-bit counter; tests replace it.
    std::function<uint32_t()> TickCount;

    std::string StrCaption = "Caption";
    std::string StrCancel = "Cancel";
    std::string StrStatus = "Status:";
    std::string StrCurrentFile = "Current File:";
    std::string StrSourceFile = "Source File:";
    std::string StrTargetFile = "Target File:";
    std::string StrCurrentFolder = "Current Folder:";
    std::string StrSearchedFiles = "Searched Files:";
    std::string StrSearchedFolders = "Searched Folders:";
    // Texts of the question area; "<X>", "<Y>", "<E>", "<C>", "<C1>", "<C2>" and "<F>" are left
    // for the asking operation to fill.
    std::string StrYes = "Yes";
    std::string StrYesToAll = "Yes to all";
    std::string StrNo = "No";
    std::string StrNoToAll = "No to all";
    std::string StrRememberDecisionForFurtherConflicts = "Remember decision for further conflicts";
    std::string StrCanOverwriteFileDialogTitle = "File already exists";
    std::string StrCanOverwriteFileQuestionTitle = "Do you want to overwrite this file?";
    std::string StrCanOverwriteFileQuestionDesc =
        "A file with the name \"<X>\" already exists in the folder \"<Y>\". If you want to "
        "replace this file with the changed file and thereby override it, please click on "
        "\"Yes\". Please note that overwritten files can not be restored.";
    std::string StrCanStoreLosslessDialogTitle =
        "Encoding does not support all required characters";
    std::string StrCanStoreLosslessQuestionTitle =
        "Do you nevertheless want to save in this encoding?";
    std::string StrCanStoreLosslessQuestionDescSingle;
    std::string StrCanStoreLosslessQuestionDescList;
    std::string StrCanStoreLosslessQuestionDescAndOthers;

    // Row numbers for RowValue, in the window's order.
    enum Row : int32_t { RowStatus, RowCurrentFile, RowTargetFile, RowSearchedFiles,
                         RowCurrentFolder, RowSearchedFolders, RowCount };

private:
    void build();
    void buildQuestionArea(QVBoxLayout *AClient);
    void autoRefresh();

    int32_t m_fileCount;
    std::string m_currentFile;
    std::string m_targetFile;
    std::string m_currentFolder;
    int64_t m_searchedFiles = 0;
    int64_t m_searchedFolders = 0;
    int64_t m_currentFileNumber = 0;
    bool m_canceled = false;
    uint32_t m_lastRefresh = 0;
    bool m_showRequested = false;
    uint32_t m_showRequestedAt = 0;
    QDialog *m_form = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_values[RowCount] = {};
    // The question area and its answer buttons, built hidden.
    QLabel *m_questionTitle = nullptr;
    QLabel *m_questionText = nullptr;
    QLabel *m_questionNote = nullptr;
    QCheckBox *m_questionCheck = nullptr;
    QPushButton *m_answers[4] = {};
};

// The window of the file list's folder search: found count, last found, searched files,
// current folder and searched folders, no progress bar.
class TFileSearchProgressObj : public TBaseProgressDialogObj
{
    Q_OBJECT
public:
    explicit TFileSearchProgressObj(QObject *AOwner);
};

} // namespace zarnic
