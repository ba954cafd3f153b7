#include "app/u_prog.h"

#include "app/ProgramSettings.h"
#include "app/ProgramTexts.h"

#include "base/QRLBasic.h"
#include "controls/SplitterPanel.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "engine/StorageFolders.h"
#include "framework/ApplicationIcon.h"
#include "framework/QORProgObj.h"
#include "framework/QRLConfig.h"
#include "framework/QRLInfoDialogObj.h"
#include "framework/QRLInstanceManager.h"
#include "framework/QRLSplashScreen.h"
#include "framework/SaveDialog.h"
#include "platform/QtText.h"

#include <algorithm>
#include <iostream>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include <unistd.h>

namespace zarnic {

namespace {

constexpr int32_t kSettingActionsAsDescription = 5;
constexpr int32_t kSettingShowHotKeyStorageLocation = 42;
// Exit status of a batch run: a list failed; a list file could not be read or held no list.
constexpr int32_t kBatchFailed = 1;
constexpr int32_t kBatchUnreadable = 2;
constexpr int kReloadDelayMs = 600;

// The program's icon over its name on white, centred in a picture of the given size.
QImage iconOverName(int APictureWidth, int APictureHeight, int AIconSide, int AFontPixels, int ATop)
{
    QImage picture(APictureWidth, APictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap((APictureWidth - AIconSide) / 2, ATop,
                       LoadApplicationIcon().pixmap(AIconSide, AIconSide));
    QFont font = painter.font();
    font.setPixelSize(AFontPixels);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, ATop + AIconSide + 6, APictureWidth, AFontPixels * 5 / 3),
                     Qt::AlignCenter, "Zarnic");
    return picture;
}

QImage splashPicture()
{
    return iconOverName(300, 200, 128, 24, 16);
}

// The information window draws it at its left and extends its white edge to the right.
QImage headerPicture()
{
    return iconOverName(160, 96, 48, 18, 10);
}

} // namespace

void Tprog::setUpProgObj()
{
    SP->setObjectName("SP");
    SP->ProgID = "ZN";
    SP->SetProgName("Zarnic");
    SP->SetProgFileExtSettings("zns");
    SP->ProgYear = "2015";
    SP->ProgWebsiteEN = "morvane.example/zarnic";
    SP->ProgWebsiteDE = "morvane.example/de/zarnic";
    SP->ProgWebsiteES = "morvane.example/es/zarnic";
    SP->ProgWebsiteFR = "morvane.example/fr/zarnic";
    SP->SetLanguages({langEN, langDE, langES, langFR, langPL, langRU, langKO});
    SP->AllowMultipleInstances = false;
    SP->EnableParameterHide = true;
    SP->SetEnableParameterTray(true);
    SP->EnableBatchProcessor = true;
    SP->BatchMode = false;
    SP->BatchLoadStartSettingsInBatchMode = false;
    SP->InstanceWillBeClosed = false;
    SP->SettingsTabAutoStart = true;
    SP->TrayMinimizeToTrayIcon = true;
    SP->SetFileExtensions({"ZNHK|HotKeys"});
    SP->ColorLinks = QColor(0xAB, 0x08, 0x01);
    SP->SetInfoThanks({"Thanks to the translator of the Russian texts",
                       "Thanks to the translator of the Polish texts",
                       "Thanks to the translator of the Korean texts"});

    SP->OnBatchProcess = [this](const TStrArray &AFiles, const TStrArray &AFolders,
                                const TStrArray &AParameters, const TKeyValueArrayObj &) {
        SPBatchProcess(AFiles, AFolders, AParameters);
    };
    SP->OnNewInstance = [this](const TStrArray &AParams, bool ABatchProcess) {
        SPNewInstance(AParams, ABatchProcess);
    };
    SP->OnLanguageChange = [this](int32_t ANewLanguage) { SPLanguageChange(ANewLanguage); };
    SP->OnWindowSizeSave = [this](const std::string &ASection, TConfigSaver &ASettings) {
        SPWindowSizeSave(ASection, ASettings);
    };
    SP->OnWindowSizeLoad = [this](const std::string &ASection, TConfigSaver &ASettings) {
        SPWindowSizeLoad(ASection, ASettings);
    };
    // Every load of the settings file puts the schema's values (or their defaults) on the engine.
    SP->OnSettingsLoad = [this](TConfigSaver &) { applySettingsToEngine(); };
    SP->OnSettingsCustomInputChange = [this](int32_t AID, const std::string &AText,
                                             int32_t AValue) {
        SPSettingsCustomInputChange(AID, AText, AValue);
    };
    ConnectInstanceManager(*SP, m_instanceManager, [this](const std::string &AApplicationName) {
        return MakeInstanceChannel ? MakeInstanceChannel(AApplicationName) : nullptr;
    });
    ConnectInfoDialogAndMenus(*SP, headerPicture());
    ConnectSplashScreen(*SP, splashPicture());
}

void Tprog::FormCreate()
{
    if (RegisterSettingsSchema)
        RegisterSettingsSchema(*this);
    SP->SettingsAddSplitterRatio(sp_prog, "windowsize", "ratio_main");
    // Without a settings file nothing is loaded: the engine starts from the schema's defaults.
    applySettingsToEngine();

    SP->Start();

    // The component counts these texts from the first program text.
    SP->SetInfoHelpTexts(QVariant(kPtxtInfoAbout - kFirstProgramText),
                         QVariant(kPtxtInfoHowTo - kFirstProgramText),
                         QVariant(kPtxtInfoMore - kFirstProgramText));
    if (!SP->BatchMode) {
        m_hotKeyActions->AutoSaveAfterUpdate = true;
        m_hotKeyActions->DefaultFileName = "hotkeys.znhk";
    }
    SetLanguage(SP->Language());
    if (!SP->BatchMode && !SP->InstanceWillBeClosed) {
        m_hotKeyActions->LoadFromStorageLocations();
        m_hotKeysLoaded = true;
        FillHotKeyList();
        tellUnreadFiles();
    }
    RefreshView();
}

void Tprog::applySettingsToEngine()
{
    auto &engine = *m_hotKeyActions;
    const auto order = engine.HotKeyOrder();
    const TStrArray locations = engine.HotKeyStorageLocations();
    ProgramSettings::ApplySettings(*SP, engine);
    ProgramSettings::ApplyStorageLocationSettings(*SP, engine, programDataFolder(false));
    // At start the HotKeys are loaded and the views filled after the settings.
    if (!m_hotKeysLoaded)
        return;
    RefreshActionDisplayNames();
    if (engine.HotKeyOrder() != order)
        FillHotKeyList();
    RefreshView();
    if (engine.HotKeyStorageLocations() == locations)
        return;
    // The folder edit reports every key press: load once the typing has paused.
    if (!m_reloadTimer) {
        m_reloadTimer = new QTimer(this);
        m_reloadTimer->setObjectName("reloadTimer");
        m_reloadTimer->setSingleShot(true);
        m_reloadTimer->setInterval(kReloadDelayMs);
        connect(m_reloadTimer, &QTimer::timeout, this, &Tprog::reloadHotKeys);
    }
    m_reloadTimer->start();
}

// The HotKeys of the storage locations as they stand now, as a start would load them.
void Tprog::reloadHotKeys()
{
    auto &engine = *m_hotKeyActions;
    // Indices must stay valid while a list runs, the chooser is open, or a window or question
    // that holds a HotKey waits for an answer. A held mouse button may be a drag whose drop
    // moves the list or actions selected now.
    if (engine.RunInProgress() || engine.ActionListWindowOpen || m_modalDepth > 0 ||
        QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr ||
        QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_reloadTimer->start();
        return;
    }
    engine.ReloadFromStorageLocations();
    FillHotKeyList();
    FillActionListTree();
    RefreshView();
}

void Tprog::SPSettingsCustomInputChange(int32_t, const std::string &, int32_t)
{
    applySettingsToEngine();
}

void Tprog::SPLanguageChange(int32_t ANewLanguage)
{
    SetLanguage(ANewLanguage);
}

bool Tprog::ShowActionDescriptions() const
{
    return SP->SettingsGetBool(kSettingActionsAsDescription, true);
}

bool Tprog::ShowHotKeyStorageLocation() const
{
    return SP->SettingsGetBool(kSettingShowHotKeyStorageLocation, false);
}

void Tprog::SPWindowSizeSave(const std::string &ASection, TConfigSaver &ASettings)
{
    ASettings.WriteInteger(ASection, "ratio_actionlist", ActionListSplitterLeft());
}

void Tprog::SPWindowSizeLoad(const std::string &ASection, TConfigSaver &ASettings)
{
    const std::string text = ASettings.ReadString(ASection, "ratio_actionlist", "");
    int32_t left = 0;
    if (TryStrToIntEx(text, left))
        SetActionListSplitterLeft(left);
}

// Standard error has named them already; a person also hears of them once, after the start.
void Tprog::tellUnreadFiles()
{
    TStrArray files = UnreadConfigFiles();
    files.insert(files.end(), m_hotKeyActions->UnreadFiles.begin(),
                 m_hotKeyActions->UnreadFiles.end());
    if (files.empty() || !PersonPresent())
        return;
    QString text = QStringLiteral("Not loaded, these files cannot be read:\n");
    for (const std::string &file : files)
        text += QStringLiteral("\n") + toQString(file);
    QTimer::singleShot(0, this, [this, text] {
        QMessageBox::warning(this, QString::fromStdString(SP->ProgName()), text);
    });
}

// ---- action-list files from the command line ----

void Tprog::SPBatchProcess(const TStrArray &AFiles, const TStrArray &, const TStrArray &AParameters)
{
    // The component calls this before FormCreate reaches its own language step.
    SetLanguage(SP->Language());
    // A script may have started the run: what the boxes say goes to standard error as well.
    m_hotKeyActions->echoToStandardError = true;
    // The program ends with the run: a print cannot go on on its own after it.
    m_hotKeyActions->PrintAnswerWaitMs = m_hotKeyActions->PrintGiveUpMs;
    const std::string &extension = m_hotKeyActions->FileExtensionActionLists();
    int32_t status = 0;
    // A named list that is not there never reaches AFiles: the parser saw no file.
    for (const std::string &param : AParameters)
        if (HasFileExt(param, extension)) {
            std::cerr << "Zarnic: the action-list file cannot be read: " << param << std::endl;
            status = kBatchUnreadable;
        }
    bool anyList = false;
    for (const std::string &file : AFiles)
        anyList = anyList || HasFileExt(file, extension);
    if (!anyList && status == 0) {
        std::cerr << "Zarnic: no action-list file (." << extension << ") to run" << std::endl;
        status = kBatchUnreadable;
    }
    status = std::max(status, runActionListFiles(AFiles));
    SP->BatchExitCode = std::max(SP->BatchExitCode, status);
}

void Tprog::SPNewInstance(const TStrArray &AParams, bool)
{
    // The waits and boxes of a running list let a later start in; its list must not be lost.
    m_handedOver.push_back(AParams);
    runHandedOverLists();
}

void Tprog::runHandedOverLists()
{
    // The end of the running list calls again.
    if (m_runningHandedOver || m_hotKeyActions->RunInProgress())
        return;
    m_runningHandedOver = true;
    while (!m_handedOver.empty()) {
        const TStrArray files = std::move(m_handedOver.front());
        m_handedOver.pop_front();
        runActionListFiles(files);
    }
    m_runningHandedOver = false;
}

int32_t Tprog::runActionListFiles(const TStrArray &AFiles)
{
    int32_t status = 0;
    for (const std::string &file : AFiles) {
        if (!HasFileExt(file, m_hotKeyActions->FileExtensionActionLists()))
            continue;
        // A line the reader could not use is reported while reading; it fails the batch too.
        const int32_t messages = m_hotKeyActions->ErrorMessageCount();
        const auto lists = m_hotKeyActions->readActionListFile(file);
        if (m_hotKeyActions->ErrorMessageCount() > messages)
            status = std::max(status, kBatchFailed);
        if (lists.empty()) {
            std::cerr << "Zarnic: the action-list file "
                      << (::access(file.c_str(), R_OK) == 0 ? "holds no action list: "
                                                            : "cannot be read: ")
                      << file << std::endl;
            status = kBatchUnreadable;
            continue;
        }
        // Every list of the file in document order, each once the one before has finished.
        for (const auto &list : lists) {
            const int32_t messages = m_hotKeyActions->ErrorMessageCount();
            const bool ran = m_hotKeyActions->RunActionList(list);
            if (!ran || m_hotKeyActions->LastRunErrorCount > 0 ||
                m_hotKeyActions->ErrorMessageCount() > messages)
                status = std::max(status, kBatchFailed);
        }
    }
    return status;
}

} // namespace zarnic
