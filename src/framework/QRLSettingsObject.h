#pragma once

#include "base/QRLBasic.h"
#include "lang/SprConsts.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace zarnic {

class TConfigSaver;
class TShellOpen;
class TSystemIntegration;

// Form styles of the program's windows (WindowFormStyle).
inline constexpr int32_t fsNormal = 0;
inline constexpr int32_t fsSystemStayOnTop = 2;

// Tab numbers of the built-in pages; entries registered on kSOTabSave are stored in "settings".
inline constexpr int32_t kSOTabCodePage = 7000;
inline constexpr int32_t kSOTabLanguage = 7001;
inline constexpr int32_t kSOTabSave = 7002;
inline constexpr int32_t kSOTabSystemIntegration = 7003;

// Kinds of registered setting controls.
inline constexpr int32_t kSOKindHeading = 0;
inline constexpr int32_t kSOKindLabel = 1;
inline constexpr int32_t kSOKindCheckBox = 4;
inline constexpr int32_t kSOKindRadioButton = 5;
inline constexpr int32_t kSOKindEditNoLabel = 6;
inline constexpr int32_t kSOKindEdit = 7;
inline constexpr int32_t kSOKindEditLabelRight = 8;
inline constexpr int32_t kSOKindButton = 13;
inline constexpr int32_t kSOKindRadioGroup = 14;
inline constexpr int32_t kSOKindRadioItem = 15;

// Kinds of registered containers.
inline constexpr int32_t kSOContainerSettings = 0;
inline constexpr int32_t kSOContainerFileListView = 1;
inline constexpr int32_t kSOContainerSaveSettings = 2;
inline constexpr int32_t kSOContainerCheckBox = 3;
inline constexpr int32_t kSOContainerRadioButton = 4;
inline constexpr int32_t kSOContainerComboBox = 5;
inline constexpr int32_t kSOContainerTextComboBox = 6;
inline constexpr int32_t kSOContainerSplitterRatio = 7;
inline constexpr int32_t kSOContainerCollapsiblePanel = 8;
inline constexpr int32_t kSOContainerCollapsibleSplitterRatio = 9;
inline constexpr int32_t kSOContainerCollapsibleSplitterOpen = 10;
inline constexpr int32_t kSOContainerReadingDirection = 11;
inline constexpr int32_t kSOContainerListView = 12;

class ESettingsObjError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TSOTabRec
{
    int32_t CaptionTextID = 0;
    int32_t CaptionTextID2 = 0;
    bool Divider = false;
    std::string Section;
};

struct TSOControlRec
{
    int32_t Tab = 0;
    int32_t Value = 0;
    std::string IniValueText;
    int32_t Group = -1;
    bool HasValue = false;
    int32_t CaptionTextID = 0;
    bool Reserved = false;
    int32_t Kind = 0;
    int32_t ReservedInt = -1;
    void *ReservedPtr = nullptr;
    int32_t Indent = 0;
    int32_t Width = 0;
    std::string IniKey;
    int32_t CurrentInt = 0;
    int32_t DefaultInt = 0;
    std::string CurrentText;
    std::string DefaultText;
    bool SameRow = false;
    QPointer<QWidget> WindowControl;
    QPointer<QWidget> CaptionLabel;
    TIntArray Items;
    TStrArray Strings;
    bool Used = false;
};

struct TSOContainerRec
{
    QPointer<QObject> Control;
    std::string Section;
    std::string Key;
    int32_t DefaultInt = 0;
    std::string DefaultText;
    int32_t Kind = 0;
    bool Flag1 = false;
    bool Flag2 = false;
};

struct TSOQueuedValueRec
{
    QPointer<QObject> Control;
    int32_t Kind = 0;
    int32_t Value = 0;
    std::string Text;
};

using TCodePageChangeNotification = std::function<void(int32_t ANewCodePage, bool AWriteBOM)>;
using TSettingsObjChangeNotification = std::function<void()>;
using TSettingsButtonClickNotification = std::function<void(int32_t AControlID)>;
using TSettingsLoadOrSaveNotification = std::function<void(TConfigSaver &ASettings)>;
using TTabCustomControlChangeNotification =
    std::function<void(int32_t AControlID, const std::string &ANewValue, int32_t ANewValueInt)>;
using TSettingsNotifyEvent = std::function<void(QObject *Sender)>;

// The settings registry: numbered entries with their tab, caption, INI key, default and kind,
// containers whose state is stored by kind, and the built-in values. Values are read back by
// id; the file side (save, load, profiles, window-size containers) is in the _Storage source.
// What the settings need of the program object that owns them.
class ISettingsOwner
{
public:
    virtual void SetAlwaysOnTop(bool AOnTop) = 0;

protected:
    ~ISettingsOwner() = default;
};

class TSettingsObj final
{
public:
    explicit TSettingsObj(ISettingsOwner *AOwner = nullptr);
    ~TSettingsObj();
    TSettingsObj(const TSettingsObj &) = delete;
    TSettingsObj &operator=(const TSettingsObj &) = delete;

    // ---- registration; each returns the id or index used ----
    int32_t AddTab(int32_t ACaptionTextID, const std::string &ASection);
    int32_t AddLabel(int32_t ATab, int32_t ACaptionTextID, bool AHeading, bool ASameRow,
                     int32_t AIndent, int32_t AWidth, int32_t AID);
    int32_t AddCheckBox(int32_t ATab, int32_t ACaptionTextID, bool AAsRadioButton,
                        const std::string &AIniKey, bool ADefault, int32_t AID, bool ASameRow,
                        int32_t AIndent, int32_t AWidth);
    int32_t AddEdit(int32_t ATab, int32_t ACaptionTextID, bool AKindFlag,
                    const std::string &AIniKey, const std::string &ADefault, int32_t AID,
                    bool ASameRow, int32_t AIndent, int32_t AWidth);
    int32_t AddEditNoLabel(int32_t ATab, const std::string &AIniKey, const std::string &ADefault,
                           int32_t AID, bool ASameRow, int32_t AIndent, int32_t AWidth);
    int32_t AddButton(int32_t ATab, int32_t ACaptionTextID, int32_t AID, bool ASameRow,
                      int32_t AIndent);
    int32_t AddRadioGroup(int32_t ATab, const std::string &AIniKey, int32_t ADefault, int32_t AID);
    int32_t AddRadioItem(int32_t ATab, int32_t AGroupID, int32_t AItemValue,
                         const std::string &AIniValueText, int32_t ACaptionTextID, bool ASameRow,
                         int32_t AIndent, int32_t AWidth, int32_t AID);
    // Raises ESettingsObjError when the id is taken.
    int32_t RegisterControl(int32_t ATab, int32_t ACaptionTextID, bool AHasValue,
                            const std::string &AIniKey, int32_t ADefaultInt,
                            const std::string &ADefaultText, int32_t AID, bool ASameRow,
                            int32_t AIndent, int32_t AWidth);
    int32_t AddContainer(QObject *AControl, int32_t AKind, const std::string &ASection,
                         const std::string &AKey, int32_t ADefaultInt,
                         const std::string &ADefaultText, bool AFlag1 = false, bool AFlag2 = false);
    int32_t AddSplitterRatio(QObject *AControl, const std::string &ASection,
                             const std::string &AKey);

    // ---- queries; an id without a used slot gives the caller's default ----
    std::string GetString(int32_t AID, const std::string &ADefault) const;
    bool GetBool(int32_t AID, bool ADefault) const;
    int32_t GetInt(int32_t AID, int32_t ADefault) const;
    int32_t RadioValueFromIniText(int32_t AGroupID, const std::string &AText,
                                  int32_t ADefault) const;
    int32_t GetCustomTabCount() const { return static_cast<int32_t>(m_tabs.size()); }
    std::string GetTabCaption(int32_t ATab) const;
    bool GetTabDivider(int32_t ATab) const;
    void SetTabDivider(int32_t ATab, bool AValue);
    std::string GetProgNameForLanguage() const;

    const std::vector<TSOTabRec> &Tabs() const { return m_tabs; }
    const std::vector<TSOControlRec> &Controls() const { return m_controls; }
    // For the settings window: it keeps the window-control fields and the current values.
    std::vector<TSOControlRec> &ControlsForWindow() { return m_controls; }
    const std::vector<TSOContainerRec> &Containers() const { return m_containers; }
    const std::vector<TSOQueuedValueRec> &QueuedValues() const { return m_queued; }

    // ---- reset ----
    void ResetControl(int32_t AID);
    void ResetSettings();

    // ---- storage, profiles, containers ----
    // Mode 0 program folder, 1 per-user folder, 2 AName is a path. True only when written.
    bool SaveSettings(int32_t AMode, const std::string &AName, bool AShowMessage);
    // AName is an absolute path, or a file name in the settings folders (program folder
    // first), with or without the settings extension.
    bool LoadSettings(const std::string &AName, bool AShowMessage);
    bool LoadStartSettings();
    void SaveOnExit();
    int32_t SaveModeForStartFile() const;
    bool SaveWindowSizeContainers(TConfigSaver &ADocument);
    bool LoadWindowSizeContainers(const TConfigSaver &ADocument);
    void QueueContainerValue(QObject *AControl, int32_t AKind, int32_t AValue,
                             const std::string &AText);
    bool ApplyQueuedContainerValues();
    bool ApplyQueuedContainerValuesOnShow();
    // Full paths, sorted; the start file is left out.
    TStrArray FindProfileFiles(bool AInAppDir, bool AInUserDir) const;
    TStrArray GetProfileNames(bool AInAppDir, bool AInUserDir) const;
    void CreateContainerControls();
    void ApplyLanguageToContainers(int32_t ALanguage);
    void SetContainersURLAppendix(const std::string &AAppendix, const std::string &AURLPart);
    std::string StartFileName() const { return "start." + m_progFileExtSettings; }
    // A profile is one plain file name: no path separator, no "..", no control character and
    // no leading ".".
    static bool IsValidProfileName(const std::string &AName);

    // ---- the actions of the save page, by button name ----
    bool SaveStartSettingsAction();
    bool LoadStartSettingsAction();
    bool SaveProfile(const std::string &AProfileName, bool AShowMessage);
    void SaveProfileAction();
    void LoadProfileAction();
    void SaveFileAction();
    void LoadFileAction();
    bool DeleteSettingsAction(bool AShowMessage);
    bool SaveLanguageFile(bool AShowMessage = true);
    void ExecuteSaveTabButton(const std::string &AButtonName);

    // ---- the window ----
    // Builds the window when none is open, shows it in front at the page (7000..7003 the
    // built-in pages, another number a custom tab; an unknown page keeps the current one) and
    // runs its language update.
    void ShowSettingsWindow(int32_t APageID);
    // The change handler of registered controls; the control id is the sender's "Tag".
    void ControlChanged(QObject *Sender);
    void SetWindowFormStyle(int32_t AStyle);
    QWidget *SettingsWindow() const { return m_window; }
    void SetSettingsWindow(QWidget *AWindow) { m_window = AWindow; }
    void UpdateWindowControls();
    // The rest of the window's update (its built-in pages) plugs in here.
    std::function<void()> UpdateBuiltInWindowControls;
    // The window's own language update plugs in here.
    std::function<void(int32_t)> UpdateWindowLanguage;

    // ---- properties ----
    std::string ProgName;
    std::string ProgNameDE;
    std::string ProgID;
    std::string ProgVersionAsYYMMDD;
    std::string ProgURLRef;
    std::string ProgWebsiteDE, ProgWebsiteEN, ProgWebsiteES, ProgWebsiteFR;
    const std::string &ProgFileExtSettings() const { return m_progFileExtSettings; }
    void SetProgFileExtSettings(const std::string &AValue) { m_progFileExtSettings = AValue; }
    int32_t Language() const { return m_language; }
    void SetLanguage(int32_t ALanguage);
    TLanguageSet Languages;
    bool EnableParameterTray = false;
    bool EnableBatchProcessor = false;
    bool BatchMode = false;
    bool BatchLoadStartSettingsInBatchMode = false;
    bool IsInstalledInSystem = false;
    int32_t CodePage = 65001;
    bool CodePageWriteBOM = false;
    bool AlwaysOnTop() const { return m_alwaysOnTop; }
    void SetAlwaysOnTop(bool AValue);
    TStrArray FileExtensions;
    bool FileExtensionSettings = true;
    bool TabCodePage = false;
    bool TabLanguage = true;
    bool TabSaveSettings = true;
    bool TabAutoStart = false;
    bool TabContextMenu = false;
    bool TabFileAssociations = false;
    bool TabProgramShortCut = false;
    bool TabAlwaysOnTop = false;
    bool SaveToAppDir() const { return m_saveToAppDir; }
    void SetSaveToAppDir(bool AValue);
    bool SaveWindowSize() const { return m_saveWindowSize; }
    void SetSaveWindowSize(bool AValue);
    bool SaveNoDefaultValues = true;
    bool LoadDefaultValueIfNoKey = true;
    bool AutoSaveOnExit() const { return m_autoSaveOnExit; }
    void SetAutoSaveOnExit(bool AValue);
    int32_t ControlArrangementStartPositionLeft = 12;
    int32_t ControlArrangementStartPositionTop = 16;
    int32_t ControlArrangementSpaceVertical = 12;
    int32_t ControlArrangementSpaceVerticalBetweenControls = 7;
    QColor ColorLinks{84, 114, 181};
    bool ProgObjInitialized = false;
    bool StartSettingsLoaded() const { return m_startSettingsLoaded; }
    int32_t WindowFormStyle = 0;
    // Services of the built-in pages, handed in by the program (not owned); without the
    // integration service its buttons are disabled, without the opener links do nothing.
    TSystemIntegration *SystemIntegration = nullptr;
    TShellOpen *ShellOpen = nullptr;
    // Command-line parameters after the program; the process's own unless set.
    TStrArray CommandLineParams() const;
    void SetCommandLineParams(const TStrArray &AParams);

    TLanguageChangeNotification OnLanguageChange;
    TCodePageChangeNotification OnCodePageChange;
    TSettingsObjChangeNotification OnSaveSettingsChange;
    TSettingsObjChangeNotification OnProfilesChange;
    TSettingsButtonClickNotification OnButtonClick;
    TSettingsLoadOrSaveNotification OnSaveSettings;
    TSettingsLoadOrSaveNotification OnLoadSettings;
    TSettingsNotifyEvent OnResetSettings;
    TTabCustomControlChangeNotification OnCustomControlChange;

private:
    void resetBuiltInValues();
    void resetContainer(const TSOContainerRec &AContainer);
    void saveContainer(const TSOContainerRec &AContainer, TConfigSaver &ADocument);
    void loadContainer(const TSOContainerRec &AContainer, TConfigSaver &ADocument);
    void loadEntry(TSOControlRec &AEntry, const TConfigSaver &ADocument,
                   const std::string &ASection);
    bool storeDocument(const TConfigSaver &ADocument, int32_t AMode,
                       const std::string &AName) const;
    bool readDocument(TConfigSaver &ADocument, const std::string &AName) const;
    // Splitter ratios and open states of the panel classes; false for another class.
    static bool applyContainerValue(QObject *AControl, int32_t AKind, int32_t AValue);
    static bool readContainerValue(QObject *AControl, int32_t AKind, int32_t &AValue);
    TSOControlRec *usedEntry(int32_t AID);
    const TSOControlRec *usedEntry(int32_t AID) const;

    ISettingsOwner *m_owner = nullptr;
    std::vector<TSOTabRec> m_tabs;
    std::vector<TSOControlRec> m_controls;
    std::vector<TSOContainerRec> m_containers;
    std::vector<TSOQueuedValueRec> m_queued;
    QPointer<QWidget> m_window;
    std::string m_progFileExtSettings = "cfg";
    int32_t m_language = 0;
    bool m_alwaysOnTop = false;
    bool m_saveToAppDir = false;
    bool m_saveWindowSize = true;
    bool m_autoSaveOnExit = false;
    bool m_startSettingsLoaded = false;
    bool m_paramsSet = false;
    TStrArray m_params;
};

// The text is an integer (the same value whichever fallback is given).
bool SettingsTextIsInteger(const std::string &AText, int32_t &AValue);

} // namespace zarnic
