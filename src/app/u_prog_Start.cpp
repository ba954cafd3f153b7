#include "app/u_prog.h"

#include "app/ProgramSettings.h"
#include "app/ProgramTexts.h"

#include "base/QRLBasic.h"
#include "base/TextLines.h"
#include "controls/SplitterPanel.h"
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"
#include "engine/QRLHotKeyActionsSpr.h"
#include "engine/StorageFolders.h"
#include "lang/SprResGlobal.h"
#include "framework/ApplicationIcon.h"
#include "framework/QORProgObj.h"
#include "base/ProgramEnd.h"
#include "framework/QRLConfig.h"
#include "framework/QRLInfoDialogObj.h"
#include "framework/QRLInstanceManager.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSplashScreen.h"
#include "framework/SaveDialog.h"
#include "platform/EventLoopWait.h"
#include "platform/QtText.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include <QApplication>
#include <QFileSystemWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnic {

namespace {

QString nearestExistingFolder(QString path)
{
    while (!QFileInfo(path).isDir() && QFileInfo(path).absolutePath() != path)
        path = QFileInfo(path).absolutePath();
    return path;
}

constexpr int32_t kSettingActionsAsDescription = 5;
constexpr int32_t kSettingShowHotKeyStorageLocation = 42;
// Exit status of a batch run: a list failed; a list file could not be read or held no list.
constexpr int32_t kBatchFailed = 1;
constexpr int32_t kBatchUnreadable = 2;

// A path longer than a line is cut to one; what the file is comes before it.
constexpr size_t kShownPathChars = 240;

// What the file named as an action-list file is, when it is no file that can be read as one.
const char *unusableListFileWords(const std::string &AFile)
{
    struct stat status{};
    if (::stat(AFile.c_str(), &status) != 0)
        return "the action-list file cannot be read: ";
    if (S_ISDIR(status.st_mode))
        return "not an action-list file but a folder: ";
    if (S_ISFIFO(status.st_mode))
        return "not an action-list file but a named pipe: ";
    if (!S_ISREG(status.st_mode))
        return "not an action-list file but a socket or device: ";
    return ::access(AFile.c_str(), R_OK) == 0 ? "the action-list file holds no action list: "
                                              : "the action-list file cannot be read: ";
}

void tellUnusableListFile(const std::string &AFile)
{
    std::cerr << "Zarnic: " << unusableListFileWords(AFile) << OnOneLine(AFile, kShownPathChars)
              << std::endl;
}

void tellNoListFile(const std::string &AExtension)
{
    std::cerr << "Zarnic: no action-list file (." << AExtension << ") to run" << std::endl;
}

// A later start answers at once however large a file it is given: the first list of a list
// file stands within its first 16 MiB, or the file counts as holding none.
constexpr int64_t kFirstListSearchBytes = 64 << 10;
constexpr int64_t kListSearchBytes = 16 << 20;

enum class ListFileKind { holdsList, noList, unreadable, noListNearItsStart };

// Read as the first instance will, without its messages, in growing parts until a list shows:
// a part cut inside a line never shows a list the whole file does not hold.
ListFileKind checkListFile(const std::string &AFile)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(AFile, error);
    if (error || !std::filesystem::is_regular_file(AFile, error) || ::access(AFile.c_str(), R_OK))
        return ListFileKind::unreadable;
    const auto whole = static_cast<int64_t>(size);
    for (int64_t part = kFirstListSearchBytes;; part *= 4) {
        const int64_t limit = std::min(part, whole);
        TDocINI ini;
        try {
            if (ini.ParseText(ReadTextFile(AFile, 65001, 0, limit)) &&
                !ini.GetSectionNames().empty())
                return ListFileKind::holdsList;
        } catch (const EFileError &) {
            return ListFileKind::unreadable;
        }
        if (limit >= whole)
            return ListFileKind::noList;
        if (limit >= kListSearchBytes)
            return ListFileKind::noListNearItsStart;
    }
}

void tellListFileRefused(const std::string &AFile, ListFileKind AKind)
{
    if (AKind == ListFileKind::noListNearItsStart)
        std::cerr << "Zarnic: the action-list file holds no action list in its first "
                  << (kListSearchBytes >> 20) << " MiB: " << OnOneLine(AFile, kShownPathChars)
                  << std::endl;
    else
        tellUnusableListFile(AFile);
}

constexpr int kReloadDelayMs = 600;
constexpr int kHeldRetryMs = 1000;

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
    SP->CheckHandOverParams = [this](const TStrArray &AParams, bool ABatchProcess) {
        return checkHandOverFiles(AParams, ABatchProcess);
    };
    // A list of a later start runs after the one running, never beside it.
    SP->NewInstanceParamsWait = [this] { return listsWait(); };
    SP->OnOpenFiles = [this](const TStrArray &AFiles, const TStrArray &) {
        const auto held = takeOwnListFiles(AFiles);
        m_ownListFiles.insert(m_ownListFiles.end(), held.begin(), held.end());
    };
    SP->NewInstanceParamsTaken = [this](const TStrArray &AParams) {
        m_takenFromQueue = holdListFiles(AParams, true);
    };
    SP->QuitAllowed = [this] { return quitAllowed(); };
    // A list that runs, was confirmed to a later start or pressed for, runs to its end as
    // written.
    SP->QuitDeferred = [this] {
        const bool waiting = listsRun() || !m_ownListFiles.empty() ||
                             m_hotKeyActions->PressesWaiting() ||
                             (m_instanceManager && m_instanceManager->HasQueued());
        if (waiting)
            QTimer::singleShot(0, this, &Tprog::runWaitingLists);
        return waiting;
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
    // A reset puts every default in place at once, as a change of each by hand would.
    SP->OnSettingsReset = [this](QObject *) { applySettingsToEngine(); };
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
    if (!m_startListsGiven)
        holdListFiles(SP->CommandLine(), false);

    SP->Start();
    // A later start's files were handed over, or refused with the reason.
    if (SP->InstanceWillBeClosed)
        for (const auto &file : m_listsInHand->Files(false))
            m_listsInHand->Release(file.first);
    else if (!SP->BatchMode)
        tellUnusableOwnListFiles(m_ownListFiles);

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
        removeUnfinishedSaves();
        if (const std::string data = programDataFolder(true); !data.empty())
            m_hotKeyActions->CombinationHoldersFile = data + "combinationholders.txt";
        // Not in the data folder: it holds HotKey files, and its being away or full is what
        // holds a change.
        if (const std::string config = GetUserConfigDir(SP->ProgName()); !config.empty())
            m_hotKeyActions->HeldChangesFolder = config + "heldchanges";
        m_hotKeyActions->NameWritersAside = true;
        m_hotKeyActions->LoadFromStorageLocations();
        m_hotKeysLoaded = true;
        // An end heard during the load: what was read is neither shown nor saved, and what
        // was kept at the last run stays kept for the next start.
        if (ProgramEndRequested()) {
            tellNotLoadedAtEnd();
            return;
        }
        // An edit made while the files were read came before their watch.
        if (watchStorageFolders())
            scheduleReload();
        // Held when the last run ended: saved now, or held again and told.
        m_hotKeyActions->TakeUpHeldChanges();
        FillHotKeyList();
        tellUnreadFiles(UnreadConfigFiles());
    }
    RefreshView();
}

// A run that was killed in the middle of a save leaves its temporary file behind; no other
// instance can be saving now.
void Tprog::removeUnfinishedSaves()
{
    for (const std::string &folder : m_hotKeyActions->HotKeyStorageLocations())
        RemoveUnfinishedSaves(folder, {m_hotKeyActions->FileExtensionHotKeys()});
    const std::string config = GetUserConfigDir(SP->ProgName());
    for (const std::string &folder :
         {programDataFolder(false), config, config.empty() ? config : config + "heldchanges"})
        if (!folder.empty())
            RemoveUnfinishedSaves(folder, {});
}

void Tprog::BeginRunningLists()
{
    m_listsMayRun = true;
    QTimer::singleShot(0, this, &Tprog::runWaitingLists);
}

bool Tprog::listsRun() const
{
    return m_batchRunning || m_listFilesRunning > 0 || m_hotKeyActions->RunInProgress() ||
           m_hotKeyActions->HandlingWaitingPress();
}

bool Tprog::listsWait() const
{
    return !m_listsMayRun || listsRun();
}

void Tprog::runWaitingLists()
{
    // Each kind may have gained more while another ran.
    while (!listsWait()) {
        if (!m_ownListFiles.empty())
            runActionListFiles(std::exchange(m_ownListFiles, {}));
        else if (m_instanceManager && m_instanceManager->HasQueued())
            m_instanceManager->DeliverQueued();
        else if (m_hotKeyActions->PressesWaiting())
            m_hotKeyActions->RunWaitingPresses();
        else
            break;
    }
    if (!SP->QuitRequested() || listsWait())
        return;
    // What later starts were promised runs before the end, and what was pressed meanwhile;
    // the next start takes over.
    if (m_instanceManager)
        m_instanceManager->DeliverQueuedAndClose();
    m_hotKeyActions->RunWaitingPresses();
    QCoreApplication::quit();
}

void Tprog::applySettingsToEngine()
{
    auto &engine = *m_hotKeyActions;
    const auto order = engine.HotKeyOrder();
    const TStrArray locations = engine.HotKeyStorageLocations();
    ProgramSettings::ApplySettings(*SP, engine);
    // The engine keeps only folders that exist; the program's own is made here so that on a
    // first start it is a storage location, watched, and where the first HotKey goes.
    const bool ownFolder = SP->SettingsGetBool(ProgramSettings::sidLoadAppDir, true);
    ProgramSettings::ApplyStorageLocationSettings(*SP, engine, programDataFolder(ownFolder));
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
    scheduleReload();
}

void Tprog::scheduleReload()
{
    if (!m_reloadTimer) {
        m_reloadTimer = new QTimer(this);
        m_reloadTimer->setObjectName("reloadTimer");
        m_reloadTimer->setSingleShot(true);
        m_reloadTimer->setInterval(kReloadDelayMs);
        connect(m_reloadTimer, &QTimer::timeout, this, &Tprog::reloadHotKeys);
    }
    m_reloadTimer->start();
}

bool Tprog::watchStorageFolders()
{
    if (!m_storageWatcher) {
        m_storageWatcher = new QFileSystemWatcher(this);
        connect(m_storageWatcher, &QFileSystemWatcher::directoryChanged, this,
                &Tprog::storageFolderChanged);
        connect(m_storageWatcher, &QFileSystemWatcher::fileChanged, this,
                &Tprog::storageFolderChanged);
        m_hotKeyActions->filesChangedOutside = [this] { scheduleReload(); };
        m_hotKeyActions->reloadReady = [this] { applyReload(); };
        m_hotKeyActions->lookAgainIn = [this](int32_t ms) {
            if (!m_lookAgainTimer) {
                m_lookAgainTimer = new QTimer(this);
                m_lookAgainTimer->setObjectName("lookAgainTimer");
                m_lookAgainTimer->setSingleShot(true);
                connect(m_lookAgainTimer, &QTimer::timeout, this, &Tprog::scheduleReload);
            }
            m_lookAgainTimer->start(std::max(0, ms - kReloadDelayMs));
        };
        m_hotKeyActions->changesHeld = [this] {
            if (!m_heldTimer) {
                m_heldTimer = new QTimer(this);
                m_heldTimer->setObjectName("heldTimer");
                m_heldTimer->setInterval(kHeldRetryMs);
                connect(m_heldTimer, &QTimer::timeout, this, [this] {
                    if (m_hotKeyActions->RetryHeldChanges())
                        m_heldTimer->stop();
                });
            }
            if (!m_heldTimer->isActive())
                m_heldTimer->start();
        };
    }
    // A file replaced by renaming another over it drops out of the watch and comes back here.
    // A storage folder is watched with the folder above it (the nearest one that exists): only
    // there is it heard of when it is moved away, removed or made again (a restore, a sync
    // tool).
    for (bool newFiles = false;;) {
        QSet<QString> folders;
        QStringList missing;
        for (const std::string &folder : m_hotKeyActions->HotKeyStorageLocations()) {
            const QString path = toQString(folder);
            if (QFileInfo(path).isDir())
                folders.insert(path);
            else
                missing << path;
            folders.insert(nearestExistingFolder(QFileInfo(QDir::cleanPath(path)).absolutePath()));
        }
        QSet<QString> files;
        for (const std::string &file : m_hotKeyActions->KnownHotKeyFiles())
            files.insert(toQString(file));
        newFiles = updateWatchedPaths(folders, files) || newFiles;
        // A folder made between the look and the watch would go unheard.
        if (std::none_of(missing.begin(), missing.end(),
                         [](const QString &path) { return QFileInfo(path).isDir(); }))
            return newFiles;
    }
}

// A watch stays on the folder it was set on; a path that names another one now (a link pointed
// elsewhere, a folder put in the place of another) is watched anew, with its files. Files are
// not looked at one by one: a folder can hold many, and this runs on the GUI thread.
bool Tprog::updateWatchedPaths(QSet<QString> folders, QSet<QString> files)
{
    QStringList gone;
    for (const QString &path : m_storageWatcher->directories())
        if (!folders.contains(path) || m_watchedIdentities.value(path) != identityOf(path))
            gone << path;
        else
            folders.remove(path);
    // The files of a folder that is another one now are other files too.
    const QStringList goneFolders = gone;
    const auto inGoneFolder = [&goneFolders](const QString &file) {
        return std::any_of(goneFolders.begin(), goneFolders.end(), [&file](const QString &folder) {
            return file.startsWith(folder.endsWith('/') ? folder : folder + '/');
        });
    };
    for (const QString &path : m_storageWatcher->files())
        if (!files.contains(path) || inGoneFolder(path))
            gone << path;
        else
            files.remove(path);
    if (!gone.isEmpty())
        m_storageWatcher->removePaths(gone);
    for (const QString &path : gone)
        m_watchedIdentities.remove(path);
    for (const QString &path : folders)
        m_watchedIdentities.insert(path, identityOf(path));
    const QStringList wanted = QStringList(folders.begin(), folders.end()) +
                               QStringList(files.begin(), files.end());
    if (wanted.isEmpty())
        return false;
    const QStringList failed = m_storageWatcher->addPaths(wanted);
    return std::any_of(files.begin(), files.end(),
                       [&failed](const QString &file) { return !failed.contains(file); });
}

// Device and inode of what the path names, links followed; empty when there is nothing.
QString Tprog::identityOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QString::number(st.st_dev) + ":" + QString::number(st.st_ino);
}

// Our own saves pass through here too; only what someone else did is taken in. Whether anything
// changed is seen off the GUI thread, by the reload's read: a folder on a server that stopped
// answering never holds the window.
void Tprog::storageFolderChanged()
{
    watchStorageFolders();
    saveHeldChanges();
    scheduleReload();
}

void Tprog::saveHeldChanges()
{
    if (m_hotKeyActions->SaveHeldChanges() && m_heldTimer)
        m_heldTimer->stop();
}

bool Tprog::SaveHeldChangesAtEnd()
{
    if (m_hotKeyActions->SaveHeldChanges())
        return true;
    tellHeldChangesAtEnd();
    return false;
}

void Tprog::tellHeldChangesAtEnd() const
{
    const auto &engine = *m_hotKeyActions;
    // Standard error has no screen to fit: every file and HotKey is named.
    std::cerr << (engine.HeldChangesKept()
                      ? std::string("Not saved yet, kept and saved at the next start:")
                      : engine.Texts.StrQuitLosesChanges);
    for (const std::string &file : engine.HeldChanges())
        std::cerr << "\n\n" << file;
    std::cerr << std::endl;
}

void Tprog::tellNotLoadedAtEnd() const
{
    const TStrArray &files = m_hotKeyActions->NotLoadedAtEnd();
    if (files.empty())
        return;
    std::cerr << "Ended during the load, not loaded (the files are left as they are):";
    for (const std::string &file : files)
        std::cerr << "\n\n" << file;
    std::cerr << std::endl;
}

// The changes a quit now would drop, file by file, as much as a box shows.
std::string Tprog::heldChangesText() const
{
    const auto &engine = *m_hotKeyActions;
    auto list = engine.BoxList();
    list.Lead(engine.Texts.StrQuitLosesChanges);
    for (const std::string &file : engine.HeldChanges()) {
        const size_t names = std::min(file.find_first_of("\r\n"), file.size());
        list.Add(std::string_view(file).substr(0, names), std::string_view(file).substr(names));
    }
    return list.Text();
}

// Standard error hears of what is held once the end is certain, not while the person decides.
bool Tprog::quitAllowed()
{
    // An end the desktop asked for (a logout) has named what is lost already, and waits for no one.
    if (ProgramEndRequested() || m_hotKeyActions->SaveHeldChanges())
        return true;
    if (!PersonPresent()) {
        tellHeldChangesAtEnd();
        return true;
    }
    const std::string text =
        heldChangesText() + "\r\n\r\n" + m_hotKeyActions->Texts.StrQuitAnyway;
    bool endAnyway = false;
    {
        const ModalScope asking(m_modalDepth);
        // Enter pressed out of habit keeps the changes.
        endAnyway = askYesNo
                        ? askYesNo(GlobalText(kTxtConfirmation), text, GlobalText(kTxtYes),
                                   GlobalText(kTxtNo))
                        : QuestionDialogLCL(GlobalText(kTxtConfirmation), text, GlobalText(kTxtYes),
                                            GlobalText(kTxtNo), kNulText, mrNo) == mrYes;
    }
    // A signal that came meanwhile ended the program and named them.
    if (ProgramEndRequested())
        return true;
    if (endAnyway) {
        m_hotKeyActions->ForgetHeldChanges();
        tellHeldChangesAtEnd();
    }
    return endAnyway;
}

// Indices must stay valid while a list runs, the chooser is open, or a window or question that
// holds a HotKey waits for an answer. A held mouse button may be a drag whose drop moves the
// list or actions selected now.
bool Tprog::hotKeysHeld() const
{
    const auto &engine = *m_hotKeyActions;
    return engine.RunInProgress() || engine.ActionListWindowOpen || engine.PressesWaiting() ||
           m_modalDepth > 0 ||
           QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr ||
           QGuiApplication::mouseButtons() != Qt::NoButton;
}

// The HotKeys of the storage locations as they stand now, as a start would load them: read off
// the GUI thread, then taken in by applyReload.
void Tprog::reloadHotKeys()
{
    // A read begun now could put up a box about changes it cannot save.
    if (hotKeysHeld()) {
        m_reloadTimer->start();
        return;
    }
    m_hotKeyActions->StartReload();
}

void Tprog::applyReload()
{
    if (hotKeysHeld()) {
        if (!m_applyTimer) {
            m_applyTimer = new QTimer(this);
            m_applyTimer->setObjectName("applyTimer");
            m_applyTimer->setSingleShot(true);
            m_applyTimer->setInterval(kReloadDelayMs);
            connect(m_applyTimer, &QTimer::timeout, this, &Tprog::applyReload);
        }
        m_applyTimer->start();
        return;
    }
    if (!m_hotKeyActions->ApplyReload())
        return;
    // A file first read by this reload (new, or behind a link pointed elsewhere) was not
    // watched while it was read: an edit since then is seen only by another look.
    if (watchStorageFolders())
        scheduleReload();
    FillHotKeyList();
    FillActionListTree();
    RefreshView();
    tellUnreadFiles({});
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

// Standard error has named them already; a person also hears of them, after the start and after
// a reload that found a HotKey file turned unreadable, in the same words.
void Tprog::tellUnreadFiles(TStrArray AConfigFiles)
{
    TStrArray files = std::move(AConfigFiles);
    const TStrArray hotKeyFiles = m_hotKeyActions->TakeUnreadFilesToTell();
    files.insert(files.end(), hotKeyFiles.begin(), hotKeyFiles.end());
    if (files.empty() || !PersonPresent())
        return;
    auto list = m_hotKeyActions->BoxList(false);
    list.Lead(GlobalText(kPtxtFilesNotLoaded));
    for (const std::string &file : files)
        list.Add(file);
    QTimer::singleShot(0, this, [this, text = toQString(ReplaceAll(list.Text(), "\r\n", "\n"))] {
        QMessageBox::warning(this, toQString(GlobalText(kTxtWarning)), text);
    });
}

// ---- action-list files from the command line ----

void Tprog::SPBatchProcess(const TStrArray &AFiles, const TStrArray &, const TStrArray &)
{
    // The component calls this before FormCreate reaches its own language step.
    SetLanguage(SP->Language());
    // A script may have started the run: what the boxes say goes to standard error as well.
    m_hotKeyActions->echoToStandardError = true;
    // The program ends with the run: a print cannot go on on its own after it.
    m_hotKeyActions->PrintAnswerWaitMs = m_hotKeyActions->PrintGiveUpMs;
    const std::string &extension = m_hotKeyActions->FileExtensionActionLists();
    int32_t status = 0;
    // A named list that is not there, or a folder, never reaches AFiles: the parser saw no file.
    const std::vector<TListsInHand::TTicket> files = takeOwnListFiles(AFiles);
    if (tellUnusableOwnListFiles(files) > 0)
        status = kBatchUnreadable;
    bool anyList = false;
    for (const std::string &file : AFiles)
        anyList = anyList || HasFileExt(file, extension);
    if (!anyList && status == 0) {
        tellNoListFile(extension);
        status = kBatchUnreadable;
    }
    m_batchRunning = true;
    status = std::max(status, runActionListFiles(files));
    m_batchRunning = false;
    // What later starts handed over meanwhile runs before the run ends, and counts in its
    // status; a later start after this one takes over itself.
    m_handedOverStatus = 0;
    if (m_instanceManager)
        m_instanceManager->DeliverQueuedAndClose();
    status = std::max(status, m_handedOverStatus);
    SP->BatchExitCode = std::max(SP->BatchExitCode, status);
}

void Tprog::SPNewInstance(const TStrArray &AParams, bool)
{
    // Off the queue they were held as they left it; given otherwise, they are held now.
    std::vector<TListsInHand::TTicket> files = m_takenFromQueue
                                                   ? std::move(*m_takenFromQueue)
                                                   : holdListFiles(AParams, true);
    m_takenFromQueue.reset();
    m_handedOverStatus = std::max(m_handedOverStatus, runActionListFiles(files));
}

void Tprog::DropHandedOverListsAtEnd()
{
    // The queue first: what leaves it is held in the same step, so it is found in one or the
    // other.
    std::vector<TStrArray> queued;
    if (m_instanceManager)
        queued = m_instanceManager->TakeQueuedAtEnd();
    TellListsInHandNotRun(*m_listsInHand, queued);
}

void Tprog::UseStartLists(TListsInHand &ALists)
{
    m_listsInHand = &ALists;
    m_startListsGiven = true;
}

int32_t Tprog::checkHandOverFiles(const TStrArray &AParams, bool ABatchProcess) const
{
    const std::string &extension = m_hotKeyActions->FileExtensionActionLists();
    int32_t status = 0;
    bool anyList = false;
    for (const std::string &param : AParams) {
        if (!HasFileExt(param, extension))
            continue;
        anyList = true;
        if (const ListFileKind kind = checkListFile(param); kind != ListFileKind::holdsList) {
            tellListFileRefused(param, kind);
            status = kBatchUnreadable;
        }
    }
    if (ABatchProcess && !anyList) {
        tellNoListFile(extension);
        status = kBatchUnreadable;
    }
    return status;
}

std::vector<TListsInHand::TTicket> Tprog::holdListFiles(const TStrArray &AFiles, bool AHandedOver)
{
    std::vector<TListsInHand::TTicket> tickets;
    for (const std::string &file : AFiles)
        if (HasFileExt(file, m_hotKeyActions->FileExtensionActionLists()))
            tickets.push_back(m_listsInHand->HoldFile(file, AHandedOver));
    return tickets;
}

std::vector<TListsInHand::TTicket> Tprog::takeOwnListFiles(const TStrArray &AFiles)
{
    auto held = m_listsInHand->Files(false);
    std::vector<TListsInHand::TTicket> tickets;
    for (const std::string &file : AFiles) {
        if (!HasFileExt(file, m_hotKeyActions->FileExtensionActionLists()))
            continue;
        // None: an end took it and named it.
        const auto place = std::find_if(held.begin(), held.end(),
                                        [&file](const auto &AHeld) { return AHeld.second == file; });
        if (place == held.end())
            continue;
        tickets.push_back(place->first);
        held.erase(place);
    }
    return tickets;
}

int32_t Tprog::tellUnusableOwnListFiles(const std::vector<TListsInHand::TTicket> &AKept)
{
    int32_t told = 0;
    for (const auto &[ticket, file] : m_listsInHand->Files(false))
        if (std::find(AKept.begin(), AKept.end(), ticket) == AKept.end() &&
            m_listsInHand->Release(ticket)) {
            tellUnusableListFile(file);
            ++told;
        }
    return told;
}

int32_t Tprog::runActionListFiles(const std::vector<TListsInHand::TTicket> &AFiles)
{
    // From the first read to the last list the files count as running, whatever boxes they
    // show: lists waiting behind them and a close asked for meanwhile wait for their end.
    ++m_listFilesRunning;
    const auto ended = qScopeGuard([this] {
        if (--m_listFilesRunning == 0)
            QTimer::singleShot(0, this, &Tprog::runWaitingLists);
    });
    int32_t status = 0;
    for (const TListsInHand::TTicket fileTicket : AFiles) {
        // None: named already by an end from another thread.
        const std::optional<std::string> file = m_listsInHand->FileOf(fileTicket);
        if (!file || EventLoopsEnding())
            break;
        // A line the reader could not use is reported while reading; it fails the batch too.
        const int32_t messages = m_hotKeyActions->ErrorMessageCount();
        const auto lists = m_hotKeyActions->readActionListFile(*file);
        if (EventLoopsEnding())
            break;
        if (m_hotKeyActions->ErrorMessageCount() > messages)
            status = std::max(status, kBatchFailed);
        if (lists.empty()) {
            m_listsInHand->Release(fileTicket);
            tellUnusableListFile(*file);
            status = kBatchUnreadable;
            continue;
        }
        TStrArray names;
        for (const auto &list : lists)
            names.push_back(list.Name);
        const std::vector<TListsInHand::TTicket> listTickets =
            m_listsInHand->HoldLists(fileTicket, names);
        if (listTickets.empty())
            break;
        // Every list of the file in document order, each once the one before has finished; an
        // end between two of them leaves the rest to be named.
        for (size_t i = 0; i < lists.size(); ++i) {
            if (listHandOff)
                listHandOff(lists[i].Name, false);
            // Begun is marked where the engine would look for the end before the first action:
            // a list is begun, to be cut by the end, or held, to be named; never neither.
            bool begun = false;
            const auto begins = [&] {
                begun = m_listsInHand->Begin(listTickets[i], EventLoopsEnding);
                if (begun && listHandOff)
                    listHandOff(lists[i].Name, true);
                return begun;
            };
            const int32_t messages = m_hotKeyActions->ErrorMessageCount();
            const bool ran = m_hotKeyActions->RunActionList(lists[i], begins);
            if (!begun && EventLoopsEnding())
                break;
            if (!begun)
                m_listsInHand->Release(listTickets[i]);
            if (!ran || m_hotKeyActions->LastRunErrorCount > 0 ||
                m_hotKeyActions->ErrorMessageCount() > messages)
                status = std::max(status, kBatchFailed);
        }
    }
    if (EventLoopsEnding())
        DropHandedOverListsAtEnd();
    return status;
}

} // namespace zarnic
