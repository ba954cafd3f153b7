#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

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

    // Row numbers for RowValue, in the window's order.
    enum Row : int32_t { RowStatus, RowCurrentFile, RowTargetFile, RowSearchedFiles,
                         RowCurrentFolder, RowSearchedFolders, RowCount };

private:
    void build();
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
