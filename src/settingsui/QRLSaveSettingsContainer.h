#pragma once

#include "controls/ControlEvents.h"
#include "framework/QRLSettingsContainers.h"
#include "settingsui/QRLFileNameCreator.h"

#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace zarnic {

class TCheckBoxML;
class TDocINI;
class TRadioButtonML;
class TRawPanel;

// Odd values are for files made from an existing file, even ones for new files.
enum TSaveSettingsContainerStorageProfile : int32_t {
    spCustom,
    spImgDefFromFile,
    spImgDefNew,
    spImgAllFromFile,
    spImgAllNew,
    spTextDefFromFile,
    spTextDefNew,
    spTextAndImgDefFromFile,
    spTextAndImgDefNew,
    spTextImgSpreadsheetDefFromFile,
    spTextImgSpreadsheetDefNew,
    spTextDocImgSpreadsheetDefFromFile,
    spTextDocImgSpreadsheetDefNew
};

// The panel where the user chooses the output folder, name and format of the files a program
// writes, with five options. It offers, stores and translates placeholder texts; expanding
// them (and creating folders) is the business of the program that writes the files.
class TSaveSettingsContainer : public QWidget, public ISaveSettingsContainer
{
    Q_OBJECT
public:
    explicit TSaveSettingsContainer(QWidget *AParent = nullptr);
    ~TSaveSettingsContainer() override;

    const std::string &ValFolder() const { return m_valFolder; }
    void SetValFolder(const std::string &AValue) override;
    const std::string &ValName() const { return m_valName; }
    void SetValName(const std::string &AValue) override;
    const std::string &ValFormat() const { return m_valFormat; }
    void SetValFormat(const std::string &AValue) override;

    bool OptOverwriteFile() const { return m_optOverwriteFile; }
    void SetOptOverwriteFile(bool AValue);
    bool OptDeleteOriginalFile() const { return m_optDeleteOriginalFile; }
    void SetOptDeleteOriginalFile(bool AValue) override;
    bool OptOpenFileAfterCreating() const { return m_optOpenFileAfterCreating; }
    void SetOptOpenFileAfterCreating(bool AValue) override;
    bool OptSaveOnlyInCaseOfChange() const { return m_optSaveOnlyInCaseOfChange; }
    void SetOptSaveOnlyInCaseOfChange(bool AValue);
    bool OptKeepDateOfOriginalFile() const { return m_optKeepDateOfOriginalFile; }
    void SetOptKeepDateOfOriginalFile(bool AValue) override;

    bool DefaultOptOverwriteFile = false;
    bool DefaultOptDeleteOriginalFile = false;
    bool DefaultOptOpenFileAfterCreating = false;
    bool DefaultOptSaveOnlyInCaseOfChange = false;
    bool DefaultOptKeepDateOfOriginalFile = false;

    bool ShowOverwriteFile() const { return m_showOverwriteFile; }
    void SetShowOverwriteFile(bool AValue);
    bool ShowDeleteOriginalFile() const { return m_showDeleteOriginalFile; }
    void SetShowDeleteOriginalFile(bool AValue);
    bool ShowOpenFileAfterCreating() const { return m_showOpenFileAfterCreating; }
    void SetShowOpenFileAfterCreating(bool AValue);
    bool ShowSaveOnlyInCaseOfChange() const { return m_showSaveOnlyInCaseOfChange; }
    void SetShowSaveOnlyInCaseOfChange(bool AValue);
    bool ShowKeepDateOfOriginalFile() const { return m_showKeepDateOfOriginalFile; }
    void SetShowKeepDateOfOriginalFile(bool AValue);
    // Typed text (True) or the list only (False) in the format box.
    bool AllowCustomFormat() const { return m_allowCustomFormat; }
    void SetAllowCustomFormat(bool AValue);
    TSaveSettingsContainerStorageProfile StorageProfile() const { return m_storageProfile; }
    void SetStorageProfile(TSaveSettingsContainerStorageProfile AValue);

    const std::string &CaptionFolder() const { return m_captionFolder; }
    void SetCaptionFolder(const std::string &AValue);
    const std::string &CaptionName() const { return m_captionName; }
    void SetCaptionName(const std::string &AValue);
    const std::string &CaptionFormat() const { return m_captionFormat; }
    void SetCaptionFormat(const std::string &AValue);

    int32_t VerticalControlDistanceLarge = 8;
    int32_t VerticalControlDistanceSmall = 3;

    TNotifyEvent OnChange;

    // Carried for the owner; the container does nothing with them.
    bool OptKeepSubDirs = false;
    std::string FileInfoBaseDir;
    int32_t FileInfoFileNumber = 1;
    int32_t FileInfoFileCount = 1;
    bool CreateFolderIfNotExists = true;
    bool RemoveDisallowedChars = true;
    std::string RemovedDisallowedCharReplacement = "_";
    bool ShowOldFileNamePlaceholders = true;
    void SetOptKeepSubDirs(bool AValue) override { OptKeepSubDirs = AValue; }

    // Folder, name and format from a path; False (nothing changed) when it has no extension.
    bool SetFromFileName(const std::string &FileName) override;
    // Shown options take their defaults; hidden ones keep their values.
    void ResetOptions();
    void LoadSettings(const TDocINI &INI, const std::string &Section, bool UseDefaults);
    void SaveSettings(TDocINI &INI, const std::string &Section, bool OnlyChanges) const;

    // The container without language texts keeps its captions; the language subclass puts
    // the texts of a language on it.
    void SetLanguage(int32_t ALanguage) override;
    void ResetToDefaults() override;
    void SaveSettings(TConfigSaver &ADocument, const std::string &ASection,
                      bool AOnlyNonDefault) override;
    void LoadSettings(TConfigSaver &ADocument, const std::string &ASection,
                      bool ALoadDefaultIfNoKey) override;

    TFileNameCreatorObj &FileNameCreator() { return m_fileNameCreator; }

    // The controls, for the language subclass and tests.
    TRadioButtonML *OverwriteFileButton() const { return m_rbOverwrite; }
    TRadioButtonML *SaveAsNewFileButton() const { return m_rbSaveAsNew; }
    QComboBox *FolderCombo() const { return m_cbFolder; }
    QComboBox *NameCombo() const { return m_cbName; }
    QComboBox *FormatCombo() const { return m_cbFormat; }
    QLabel *FolderLabel() const { return m_lblFolder; }
    QLabel *NameLabel() const { return m_lblName; }
    QLabel *FormatLabel() const { return m_lblFormat; }
    QPushButton *FolderButton() const { return m_btnFolder; }
    TCheckBoxML *SaveOnlyInCaseOfChangeBox() const { return m_chkSaveOnlyChange; }
    TCheckBoxML *KeepDateBox() const { return m_chkKeepDate; }
    TCheckBoxML *DeleteOriginalFileBox() const { return m_chkDeleteOriginal; }
    TCheckBoxML *OpenFileAfterCreatingBox() const { return m_chkOpenFile; }
    // The indent of the three rows, in pixels.
    int32_t RowIndent() const { return m_rowIndent; }

    void UpdateHorizontalLayout();
    void UpdateVerticalSpacing();

protected:
    void BuildControls();
    // The "..." button of the folder row; nothing here.
    virtual void FolderButtonClick() {}
    void changeEvent(QEvent *AEvent) override;

private:
    TRawPanel *buildRow(const std::string &ACaption, QLabel *&ALabel, QComboBox *&ACombo,
                        bool AWithButton);
    void nameCombo(QComboBox *ACombo, const std::string &ACaption);
    void setComboText(QComboBox *ACombo, const std::string &AText);
    void fillList(QComboBox *ACombo, const char *const *AItems, size_t ACount);
    void comboChanged(QComboBox *ACombo);
    void optionChanged();
    void setRowMargins(TRawPanel *ARow, int32_t ATop, int32_t ABottom);

    std::string m_valFolder = "<keep>";
    std::string m_valName = "%name%-1";
    std::string m_valFormat = "<keep>";
    bool m_optOverwriteFile = false;
    bool m_optDeleteOriginalFile = false;
    bool m_optOpenFileAfterCreating = false;
    bool m_optSaveOnlyInCaseOfChange = false;
    bool m_optKeepDateOfOriginalFile = false;
    bool m_showOverwriteFile = true;
    bool m_showDeleteOriginalFile = true;
    bool m_showOpenFileAfterCreating = true;
    bool m_showSaveOnlyInCaseOfChange = true;
    bool m_showKeepDateOfOriginalFile = true;
    bool m_allowCustomFormat = true;
    TSaveSettingsContainerStorageProfile m_storageProfile = spCustom;
    std::string m_captionFolder = "Folder:";
    std::string m_captionName = "Name:";
    std::string m_captionFormat = "Format:";
    int32_t m_rowIndent = 0;
    // Set while the container writes its controls, so that their change reports are ignored.
    bool m_writing = false;
    TFileNameCreatorObj m_fileNameCreator;

    TRadioButtonML *m_rbOverwrite = nullptr;
    TRadioButtonML *m_rbSaveAsNew = nullptr;
    TRawPanel *m_rowFolder = nullptr;
    TRawPanel *m_rowName = nullptr;
    TRawPanel *m_rowFormat = nullptr;
    QLabel *m_lblFolder = nullptr;
    QLabel *m_lblName = nullptr;
    QLabel *m_lblFormat = nullptr;
    QComboBox *m_cbFolder = nullptr;
    QComboBox *m_cbName = nullptr;
    QComboBox *m_cbFormat = nullptr;
    QPushButton *m_btnFolder = nullptr;
    TCheckBoxML *m_chkSaveOnlyChange = nullptr;
    TCheckBoxML *m_chkKeepDate = nullptr;
    TCheckBoxML *m_chkDeleteOriginal = nullptr;
    TCheckBoxML *m_chkOpenFile = nullptr;
};

enum TCaptionFormatSpr : int32_t { capFormat, capFileExtension, capFormatAndFileExt };

// The panel with the texts of the current language, placeholder presets translated between
// languages and a folder dialog behind the "..." button.
class TSaveSettingsContainerSpr final : public TSaveSettingsContainer
{
    Q_OBJECT
public:
    explicit TSaveSettingsContainerSpr(QWidget *AParent = nullptr);

    void SetLanguage(int32_t LanguageNumber) override;
    void ResetToDefaults() override;
    static std::string TranslatePlaceholders(const std::string &Text, int32_t LanguageNumber);
    void TranslateComboPlaceholders(QComboBox *Combo, int32_t LanguageNumber);

    // Takes effect at the next SetLanguage.
    TCaptionFormatSpr CaptionFormatSpr = capFormat;
    int32_t LanguageNumber() const { return m_languageNumber; }

protected:
    void FolderButtonClick() override;

private:
    int32_t m_languageNumber = 0;
};

} // namespace zarnic
