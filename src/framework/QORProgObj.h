#pragma once

#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprConsts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace zarnic {

class IFileListView;
class ISaveSettingsContainer;
class TConfigSaver;
class TQORProgObj;
class TSystemIntegration;

using TProgObjOpenFilesNotification =
    std::function<void(const TStrArray &AFiles, const TStrArray &AFolders)>;
using TProgObjBatchProcessProc =
    std::function<void(const TStrArray &AFiles, const TStrArray &AFolders,
                       const TStrArray &AParameters, const TKeyValueArrayObj &AKeyValues)>;
using TProgObjNewInstanceProc = std::function<void(const TStrArray &AParams, bool ABatchProcess)>;
using TProgObjFormStyleChangeNotification = std::function<void(int32_t ANewFormStyle)>;
using TWindowSizeLoadOrSaveNotification =
    std::function<void(const std::string &APreferredSection, TConfigSaver &ASettings)>;

// The parts of the frame that other units provide (single instance, splash screen,
// information window, standard menus). The start sequence calls them in its order; an empty
// one is skipped.
struct TProgObjServices
{
    // True when another instance runs; it has then been handed this start's arguments.
    std::function<bool(TQORProgObj &)> CheckOtherInstance;
    std::function<void(TQORProgObj &)> ShowSplashScreen;
    std::function<void(TQORProgObj &)> ConfigureInfoDialog;
    std::function<void(TQORProgObj &)> BuildStandardMenus;
    std::function<void(TQORProgObj &)> BuildProfilesMenu;
    // Captions of the standard menus and the information window for a language.
    std::function<void(TQORProgObj &, int32_t)> ApplyLanguageToMenus;
    // The always-on-top style, now in WindowFormStyle, onto the information window.
    std::function<void(TQORProgObj &)> ApplyFormStyleToInfoDialog;
};

// A stored window rectangle is used only where the screens of this session can show it: its
// title area (the top 50 pixels over at least 100 pixels of width, or the whole width when
// narrower) lies on one screen.
bool PlacementLiesOnScreens(const QRect &AWindow, const std::vector<QRect> &AScreens);

// Batch mode runs without windows and needs no display: called by main() before the
// application object exists, for a "-batch" or "-cl" start of a program with the batch
// processor it picks the X11 desktop when DISPLAY names one (Qt's offscreen platform when that
// cannot be reached) and the offscreen platform without a display (unless a platform was
// chosen explicitly). A display for which ADisplayAnswers gives false counts as none: the run
// goes on without it.
void PrepareBatchModePlatform(int argc, char **argv, bool AEnableBatchProcessor,
                              const std::function<bool()> &ADisplayAnswers = {});

// The non-visual component that makes a main window an application of the frame: settings,
// language, command line, batch mode, tray icon and window placement.
class TQORProgObj final : public QObject, public ISettingsOwner
{
public:
    explicit TQORProgObj(QWidget *AOwner = nullptr);
    ~TQORProgObj() override;

    // True when the program goes on running; false when it ends at once (another instance,
    // batch mode). The application is then told to quit; see BatchExitCode.
    bool Start();

    // ---- registration wrappers; a caption that is no number registers nothing (-1) ----
    int32_t SettingsAddTab(int32_t ACaptionTextID, const std::string &ASection);
    int32_t SettingsAddTabProgText(const QVariant &ACaption, const std::string &ASection);
    int32_t SettingsAddLabel(int32_t ATab, int32_t ACaptionTextID, bool AHeading, bool ASameRow,
                             int32_t AIndent, int32_t AWidth, int32_t AID);
    int32_t SettingsAddLabelProgText(int32_t ATab, const QVariant &ACaption, bool AHeading,
                                     bool ASameRow, int32_t AIndent, int32_t AWidth, int32_t AID);
    int32_t SettingsAddButtonProgText(int32_t ATab, const QVariant &ACaption, int32_t AID,
                                      bool ASameRow, int32_t AIndent);
    int32_t SettingsAddCheckBox(int32_t ATab, int32_t ACaptionTextID, bool AAsRadioButton,
                                const std::string &AIniKey, bool ADefault, int32_t AID,
                                bool ASameRow = false, int32_t AIndent = 0, int32_t AWidth = 0);
    int32_t SettingsAddCheckBoxProgText(int32_t ATab, const QVariant &ACaption, bool AAsRadioButton,
                                        const std::string &AIniKey, bool ADefault, int32_t AID,
                                        bool ASameRow = false, int32_t AIndent = 0,
                                        int32_t AWidth = 0);
    int32_t SettingsAddRadioGroup(int32_t ATab, const std::string &AIniKey, int32_t ADefault,
                                  int32_t AID);
    int32_t SettingsAddRadioItemProgText(int32_t ATab, int32_t AGroupID, int32_t AItemValue,
                                         const std::string &AIniValueText, const QVariant &ACaption,
                                         bool ASameRow, int32_t AIndent, int32_t AWidth,
                                         int32_t AID);
    int32_t SettingsAddEdit(int32_t ATab, int32_t ACaptionTextID, bool AKindFlag,
                            const std::string &AIniKey, const std::string &ADefault, int32_t AID,
                            bool ASameRow = false, int32_t AIndent = 0, int32_t AWidth = 0);
    int32_t SettingsAddEditNoLabel(int32_t ATab, const std::string &AIniKey,
                                   const std::string &ADefault, int32_t AID, bool ASameRow = false,
                                   int32_t AIndent = 0, int32_t AWidth = 0);
    int32_t SettingsAddSplitterRatio(QObject *AControl, const std::string &ASection,
                                     const std::string &AKey);

    std::string SettingsGetString(int32_t AID, const std::string &ADefault) const;
    bool SettingsGetBool(int32_t AID, bool ADefault) const;
    int32_t SettingsGetInt(int32_t AID, int32_t ADefault) const;

    static int32_t ProgTextIDFromVariant(const QVariant &AValue);
    static int32_t ProgTextIndexFromVariant(const QVariant &AValue);
    void SetInfoHelpTexts(const QVariant &AText1, const QVariant &AText2, const QVariant &AText3);
    const TIntArray &InfoHelpTexts() const { return m_helpTexts; }
    void SetAlwaysOnTop(bool AOnTop) override;
    // The autostart dialog for this program; nothing without a SystemIntegration.
    void ShowAutostartDialog();
    void UpdateTitle();
    std::string TitleText() const;
    void LoadLanguage();
    void ApplyLanguage(int32_t ALanguage);
    std::string GetProgCompilationYear() const;
    std::string GetProgVersion() const;
    std::string GetProgVersionAsYYMMDD() const;
    std::string GetLinkReferrer(const std::string &AKind) const;

    // ---- command line ----
    void ProcessCommandLine(bool ABatchMode, const TStrArray &AParams);
    const TKeyValueArrayObj &BatchKeyDefaults() const { return m_batchKeyDefaults; }
    // Process exit status after a batch run or a hand-over to the first instance: 0, or not 0
    // when it failed (the reason went to standard error). A batch handler may set it itself.
    int32_t BatchExitCode = 0;
    IFileListView *BatchFileListView = nullptr;
    ISaveSettingsContainer *BatchSaveSettings = nullptr;
    // The arguments after the program; the process's own unless set.
    TStrArray CommandLine() const;
    void SetCommandLine(const TStrArray &AParams);

    // ---- a later start of the program (the single-instance channel calls these) ----
    void InstanceParamsReceived(const TStrArray &AParams, bool ABatchProcess);
    void InstanceNotificationReceived();
    // A later start asks this before it hands its arguments over: 0 lets them go; anything
    // else is the start's exit status (the reason went to standard error).
    std::function<int32_t(const TStrArray &AParams, bool ABatchProcess)> CheckHandOverParams;
    // While this answers true, arguments handed over by later starts wait in a bounded queue.
    std::function<bool()> NewInstanceParamsWait;
    // Called as arguments leave that queue, before OnNewInstance gets them, in one step with
    // their leaving: an end that takes the queue finds them there or where this put them.
    std::function<void(const TStrArray &AParams)> NewInstanceParamsTaken;
    // Asked when a close would end the program: true when the program still has lists to run
    // and ends itself afterwards (QuitRequested tells it so); the windows hide at once. A
    // second close ends the program at once; the main window shown again calls the end off.
    std::function<bool()> QuitDeferred;
    // Asked when a close of the main window would end the program: false keeps it running.
    std::function<bool()> QuitAllowed;
    bool QuitRequested() const { return m_quitRequested; }

    // ---- tray icon and window placement ----
    void CreateTrayIcon();
    void TrayIconClick();
    void TrayExitClick();
    void SaveWindowSize(TConfigSaver &ADocument);
    void LoadWindowSize(TConfigSaver &ADocument);
    void AutoMaximizeIfTooBig();
    bool TrayIconCreated() const { return m_trayCreated; }
    QSystemTrayIcon *TrayIcon() const { return m_trayIcon; }
    QAction *TrayShowItem() const { return m_trayShowItem; }
    QAction *TrayExitItem() const { return m_trayExitItem; }
    // The tray can hold the window only when the desktop offers one; otherwise minimise and
    // close behave as without the tray options, so the window stays reachable.
    bool TrayUsable() const;
    bool PlacementLoaded() const { return m_placementLoaded; }

    // ---- state ----
    TSettingsObj &Settings() { return *m_settings; }
    const TSettingsObj &Settings() const { return *m_settings; }
    QWidget *MainForm() const { return m_mainForm; }
    bool Started() const { return m_started; }
    // The main window is to be shown after Start (false for "-hide", "-tray", batch mode and a
    // second instance).
    bool ShowMainForm = true;
    TProgObjServices Services;
    // The desktop's integration service, handed in by the program (not owned).
    TSystemIntegration *SystemIntegration = nullptr;

    // ---- properties ----
    std::string ProgID = "XX";
    const std::string &ProgName() const { return m_progName; }
    void SetProgName(const std::string &AValue);
    std::string ProgNameDE;
    std::string ProgWebsiteDE, ProgWebsiteEN, ProgWebsiteES, ProgWebsiteFR;
    std::string ProgYear = "2008";
    const std::string &ProgCompilationDate() const { return m_compilationDate; }
    void SetProgCompilationDate(const std::string &AValue) { m_compilationDate = AValue; }
    std::string ProgURLRef;
    const std::string &ProgFileExtSettings() const { return m_progFileExtSettings; }
    void SetProgFileExtSettings(const std::string &AValue);
    bool IsInstalledInSystem() const { return m_isInstalledInSystem; }
    bool ShowWarningIfAppIsNotExtracted = true;
    int32_t CodePage() const { return m_codePage; }
    bool CodePageWriteBOM() const { return m_codePageWriteBOM; }
    int32_t Language() const { return m_language; }
    TLanguageSet Languages() const { return m_languages; }
    void SetLanguages(TLanguageSet AValue);
    bool SplashScreenAutoShow = true;
    int32_t SplashScreenDuration = 2500;
    int32_t WindowFormStyle() const { return m_windowFormStyle; }
    QColor ColorLinks{0x54, 0x72, 0xB5};
    bool AllowMultipleInstances = true;
    bool EnableParameterHide = false;
    bool EnableParameterTray() const { return m_enableParameterTray; }
    void SetEnableParameterTray(bool AValue);
    bool EnableBatchProcessor = false;
    bool EnableAutoMaximizeIfProgIsTooBigForScreen = true;
    bool BatchMode = false;
    bool BatchLoadStartSettingsInBatchMode = false;
    bool InstanceWillBeClosed = false;
    bool SettingsTabCodePage() const { return m_tabCodePage; }
    void SetSettingsTabCodePage(bool AValue);
    bool SettingsTabLanguage() const { return m_tabLanguage; }
    void SetSettingsTabLanguage(bool AValue);
    bool SettingsTabSaveSettings() const { return m_tabSaveSettings; }
    void SetSettingsTabSaveSettings(bool AValue);
    bool SettingsTabFileAssociations = true;
    bool SettingsTabContextMenu = false;
    bool SettingsTabProgramShortCut = false;
    bool SettingsTabAutoStart = false;
    bool SettingsTabAlwaysOnTop = true;
    bool MenuSettings = true;
    bool MenuSettingsShowReset = true;
    bool MenuSoftware = true;
    bool MenuInfo = true;
    bool SettingsSaveToAppDir() const { return m_saveToAppDir; }
    void SetSettingsSaveToAppDir(bool AValue);
    bool SettingsAutoSaveOnExit() const { return m_autoSaveOnExit; }
    void SetSettingsAutoSaveOnExit(bool AValue);
    bool SettingsSaveWindowSize() const { return m_saveWindowSize; }
    void SetSettingsSaveWindowSize(bool AValue);
    bool SettingsSaveNoDefaultValues() const { return m_saveNoDefaultValues; }
    void SetSettingsSaveNoDefaultValues(bool AValue);
    bool SettingsLoadDefaultValueIfNoKey() const { return m_loadDefaultValueIfNoKey; }
    void SetSettingsLoadDefaultValueIfNoKey(bool AValue);
    bool TrayMinimizeToTrayIcon = false;
    bool TrayCloseToTrayIcon = false;
    bool TrayIconAlwaysVisible = false;
    const TStrArray &InfoThanks() const { return m_infoThanks; }
    void SetInfoThanks(const TStrArray &ALines) { m_infoThanks = ALines; }
    const TStrArray &FileExtensions() const { return m_fileExtensions; }
    void SetFileExtensions(const TStrArray &ALines);
    bool FileExtensionSettings() const { return m_fileExtensionSettings; }
    void SetFileExtensionSettings(bool AValue);

    TProgObjOpenFilesNotification OnOpenFiles;
    TProgObjBatchProcessProc OnBatchProcess;
    TProgObjNewInstanceProc OnNewInstance;
    TLanguageChangeNotification OnLanguageChange;
    std::function<void(int32_t ANewCodePage, bool AWriteBOM)> OnCodePageChange;
    TProgObjFormStyleChangeNotification OnFormStyleChange;
    TTabCustomControlChangeNotification OnSettingsCustomInputChange;
    TSettingsLoadOrSaveNotification OnSettingsSave;
    TSettingsLoadOrSaveNotification OnSettingsLoad;
    TSettingsNotifyEvent OnSettingsReset;
    TSettingsButtonClickNotification OnSettingsButtonClick;
    TWindowSizeLoadOrSaveNotification OnWindowSizeSave;
    TWindowSizeLoadOrSaveNotification OnWindowSizeLoad;

    // The close-query relay: saves on exit, keeps the window in the tray when asked to.
    bool MainFormCloseQuery();
    void MainFormShow();
    void MainFormMinimize();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void connectSettingsRelays();
    void configureSettings();
    void reportBatchError(const std::string &AText);
    void applyBatchTargets(const TStrArray &AFiles, const TStrArray &AFolders,
                           const TKeyValueArrayObj &AValues, const TKeyValueArrayObj &AGiven,
                           bool ALoaded);
    void applyTrayLanguage();
    void requestQuit();
    void hideToTray();

    std::unique_ptr<TSettingsObj> m_settings;
    QPointer<QWidget> m_mainForm;
    TKeyValueArrayObj m_batchKeyDefaults;
    TIntArray m_helpTexts;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayShowItem = nullptr;
    QAction *m_trayExitItem = nullptr;
    bool m_trayCreated = false;
    bool m_closingFromTray = false;
    bool m_started = false;
    bool m_starting = false;
    // A later start asked for the window while this one was still starting.
    bool m_notificationHeld = false;
    bool m_quitRequested = false;
    bool m_placementLoaded = false;
    bool m_commandLineSet = false;
    TStrArray m_commandLine;

    std::string m_progName = "ProgName";
    std::string m_compilationDate = "2024/08/14";
    std::string m_progFileExtSettings = "cfg";
    bool m_isInstalledInSystem = false;
    int32_t m_codePage = 65001;
    bool m_codePageWriteBOM = false;
    int32_t m_language = 0;
    TLanguageSet m_languages{langEN, langDE};
    int32_t m_windowFormStyle = fsNormal;
    bool m_enableParameterTray = false;
    bool m_tabCodePage = false;
    bool m_tabLanguage = true;
    bool m_tabSaveSettings = true;
    bool m_saveToAppDir = false;
    bool m_autoSaveOnExit = false;
    bool m_saveWindowSize = true;
    bool m_saveNoDefaultValues = true;
    bool m_loadDefaultValueIfNoKey = true;
    TStrArray m_infoThanks;
    TStrArray m_fileExtensions;
    bool m_fileExtensionSettings = true;
};

} // namespace zarnic
