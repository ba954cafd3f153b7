/*
 * Moves the settings registry to and from a TConfigSaver document and files. SaveSettings fills a
 * fresh document in a fixed order: containers by kind, registered entries tab by tab, the built-in
 * values, and then OnSaveSettings. It hands the document to storeDocument in one of three modes.
 * LoadSettings reads a document through readDocument and pushes it into the same places in the
 * same order, then runs the callbacks and refreshes the window. Splitter ratios read from a
 * document are not applied at once; they wait in m_queued until ApplyQueuedContainerValues, while
 * collapsible panel states go through LoadWindowSizeContainers. Profiles are settings files found
 * in the per-user and program folders, and the save page's buttons reach these calls by name
 * through ExecuteSaveTabButton.
 */
#include "framework/QRLSettingsObject.h"

#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "controls/CollapsiblePanel.h"
#include "controls/CollapsibleSplitterPanel.h"
#include "controls/SplitterPanel.h"
#include "controls/TextComboBox.h"
#include "controls/VirtualListView.h"
#include "docs/QRLTextFiles.h"
#include "framework/QRLConfig.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsContainers.h"
#include "framework/SaveDialog.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// Without a person to read it (batch mode, no display) the message goes to standard error.
void showResultMessage(int32_t ACaptionID, int32_t ATextID, bool AError)
{
    // Both texts are looked up before the display check, so the standard-error line and the
    // message box carry the same caption and text.
    const std::string caption = GlobalText(ACaptionID);
    const std::string text = GlobalText(ATextID);
    if (!InteractiveDialogsPossible()) {
        std::cerr << caption << ": " << text << std::endl;
        return;
    }
    // AError only picks the icon; the box is modal and has a single OK button.
    QMessageBox box(AError ? QMessageBox::Critical : QMessageBox::Information, toQString(caption),
                    toQString(text), QMessageBox::Ok);
    box.exec();
}

bool isDirectory(const std::string &APath)
{
    std::error_code error;
    // The error_code overload makes an unreadable path count as "not a folder" instead of
    // throwing. The empty check keeps an unknown folder from being looked up at all.
    return !APath.empty() && fs::is_directory(APath, error);
}

void collectSettingsFiles(const std::string &AFolder, const std::string &AExt,
                          const std::string &AStartFile, TStrArray &AFiles)
{
    if (!isDirectory(AFolder))
        return;
    std::error_code error;
    // The loop stops at the first iteration error, so entries after a failing step are not listed.
    // Subfolders are not searched.
    for (fs::directory_iterator it(AFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped, like a folder or other non-file.
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        // Only the bare file name is compared, so the start file is never offered as a profile.
        // For example, with extension "cfg", "start.cfg" is left out and "work.cfg" is added with
        // its full path.
        if (name != AStartFile && HasFileExt(name, AExt))
            AFiles.push_back(it->path().string());
    }
}

} // namespace

bool TSettingsObj::IsValidProfileName(const std::string &AName)
{
    // Bytes from 0x80 up pass the check, so UTF-8 names are accepted. Examples: ".hidden" and
    // "a..b" are refused, and "my work" is accepted.
    if (AName.empty() || AName.front() == '.' || AName.find("..") != std::string::npos)
        return false;
    for (unsigned char ch : AName)
        if (ch < 0x20 || ch == 0x7F || ch == '/' || ch == '\\')
            return false;
    return true;
}

// ---- containers in the document ----

bool TSettingsObj::applyContainerValue(QObject *AControl, int32_t AKind, int32_t AValue)
{
    // Each case sets the value and yields true through the comma operator. A null control, a
    // control of another class or any other kind falls through to false, and nothing is changed.
    switch (AKind) {
    case kSOContainerSplitterRatio:
        if (auto *panel = qobject_cast<TSplitterPanel *>(AControl))
            return panel->SetSplitterRatioInt(AValue), true;
        break;
    case kSOContainerCollapsiblePanel:
        if (auto *panel = qobject_cast<TCollapsiblePanel *>(AControl))
            return panel->SetOpenInt(AValue), true;
        break;
    case kSOContainerCollapsibleSplitterRatio:
        if (auto *panel = qobject_cast<TCollapsibleSplitterPanel *>(AControl))
            return panel->SetSplitterRatioInt(AValue), true;
        break;
    case kSOContainerCollapsibleSplitterOpen:
        if (auto *panel = qobject_cast<TCollapsibleSplitterPanel *>(AControl))
            return panel->SetOpenState(AValue), true;
        break;
    default:
        break;
    }
    return false;
}

// Mirrors applyContainerValue. AValue is only written when true is returned, so callers must not
// trust it after false.
bool TSettingsObj::readContainerValue(QObject *AControl, int32_t AKind, int32_t &AValue)
{
    switch (AKind) {
    case kSOContainerSplitterRatio:
        if (auto *panel = qobject_cast<TSplitterPanel *>(AControl))
            return AValue = panel->GetSplitterRatioInt(), true;
        break;
    case kSOContainerCollapsiblePanel:
        if (auto *panel = qobject_cast<TCollapsiblePanel *>(AControl))
            return AValue = panel->GetOpenInt(), true;
        break;
    case kSOContainerCollapsibleSplitterRatio:
        if (auto *panel = qobject_cast<TCollapsibleSplitterPanel *>(AControl))
            return AValue = panel->GetSplitterRatioInt(), true;
        break;
    case kSOContainerCollapsibleSplitterOpen:
        if (auto *panel = qobject_cast<TCollapsibleSplitterPanel *>(AControl))
            return AValue = panel->GetOpenState(), true;
        break;
    default:
        break;
    }
    return false;
}

void TSettingsObj::saveContainer(const TSOContainerRec &AContainer, TConfigSaver &ADocument)
{
    // The QPointer reads null once the control is destroyed, so a container whose control is gone
    // is skipped silently.
    QObject *control = AContainer.Control.data();
    if (!control)
        return;
    switch (AContainer.Kind) {
    // The container interfaces are reached with dynamic_cast, while plain Qt classes use
    // qobject_cast. A control that is not of the class its kind expects writes nothing.
    case kSOContainerSettings:
        if (auto *container = dynamic_cast<ISettingsContainer *>(control))
            container->SaveToINI(ADocument, SaveNoDefaultValues);
        break;
    case kSOContainerFileListView:
        if (auto *view = dynamic_cast<IFileListView *>(control))
            view->SaveSettings(ADocument, m_saveWindowSize, SaveNoDefaultValues,
                               AContainer.Section);
        break;
    case kSOContainerSaveSettings:
        if (auto *container = dynamic_cast<ISaveSettingsContainer *>(control))
            container->SaveSettings(ADocument, AContainer.Section, SaveNoDefaultValues);
        break;
    case kSOContainerCheckBox:
    case kSOContainerRadioButton:
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            const bool checked = button->isChecked();
            // DefaultInt 1 stands for checked. With SaveNoDefaultValues, a checked box whose
            // default is 1 writes no key, while an unchecked one writes false.
            if (!SaveNoDefaultValues || (checked ? 1 : 0) != AContainer.DefaultInt)
                ADocument.WriteBool(AContainer.Section, AContainer.Key, checked);
        }
        break;
    case kSOContainerComboBox:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            const std::string text = fromQString(combo->currentText());
            if (!SaveNoDefaultValues || text != AContainer.DefaultText)
                ADocument.WriteString(AContainer.Section, AContainer.Key, text);
        }
        break;
    case kSOContainerTextComboBox:
        if (auto *combo = qobject_cast<TTextComboBox *>(control)) {
            const std::string text = combo->TextRaw();
            if (!SaveNoDefaultValues || text != AContainer.DefaultText)
                ADocument.WriteString(AContainer.Section, AContainer.Key, text);
        }
        break;
    // List views are written whatever SaveNoDefaultValues says. Splitter and panel kinds have no
    // case here; SaveWindowSizeContainers writes those.
    case kSOContainerListView:
        if (auto *view = qobject_cast<TVirtualListView *>(control)) {
            TStrArray2D table;
            view->SaveItemsToTable(AContainer.Flag1, AContainer.Flag2, false, table);
            ADocument.WriteStrArray2D(AContainer.Section, AContainer.Key, table);
        }
        break;
    default:
        break;
    }
}

void TSettingsObj::loadContainer(const TSOContainerRec &AContainer, TConfigSaver &ADocument)
{
    QObject *control = AContainer.Control.data();
    if (!control)
        return;
    switch (AContainer.Kind) {
    case kSOContainerSettings:
        // The last argument is true while ProgObjInitialized is still false.
        if (auto *container = dynamic_cast<ISettingsContainer *>(control))
            container->LoadFromINI(ADocument, LoadDefaultValueIfNoKey, !ProgObjInitialized);
        break;
    case kSOContainerFileListView:
        if (auto *view = dynamic_cast<IFileListView *>(control))
            view->LoadSettings(ADocument, AContainer.Section, !ProgObjInitialized,
                               LoadDefaultValueIfNoKey);
        break;
    case kSOContainerSaveSettings:
        if (auto *container = dynamic_cast<ISaveSettingsContainer *>(control))
            container->LoadSettings(ADocument, AContainer.Section, LoadDefaultValueIfNoKey);
        break;
    case kSOContainerCheckBox:
    case kSOContainerRadioButton:
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            bool checked = false;
            // When the key is missing and LoadDefaultValueIfNoKey is off, the button keeps its
            // current state.
            if (ADocument.TryReadBool(AContainer.Section, AContainer.Key, checked))
                button->setChecked(checked);
            else if (LoadDefaultValueIfNoKey)
                button->setChecked(AContainer.DefaultInt == 1);
        }
        break;
    case kSOContainerComboBox:
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            std::string text;
            if (ADocument.TryReadString(AContainer.Section, AContainer.Key, text))
                combo->setCurrentText(toQString(text));
            else if (LoadDefaultValueIfNoKey)
                combo->setCurrentText(toQString(AContainer.DefaultText));
        }
        break;
    case kSOContainerTextComboBox:
        if (auto *combo = qobject_cast<TTextComboBox *>(control)) {
            std::string text;
            if (ADocument.TryReadString(AContainer.Section, AContainer.Key, text))
                combo->SetTextRaw(text);
            else if (LoadDefaultValueIfNoKey)
                combo->SetTextRaw(AContainer.DefaultText);
            // The combo gets the current language after every load, even when no text was read.
            combo->SetLanguage(m_language);
        }
        break;
    case kSOContainerSplitterRatio:
    case kSOContainerCollapsibleSplitterRatio: {
        int32_t value = 0;
        // A missing ratio key queues nothing, so the splitter keeps its position. The queued value
        // only reaches the panel through ApplyQueuedContainerValues.
        if (ADocument.TryReadInteger(AContainer.Section, AContainer.Key, value))
            QueueContainerValue(control, AContainer.Kind, value, "");
        break;
    }
    case kSOContainerCollapsibleSplitterOpen: {
        int32_t value = 0;
        // Unlike the ratios, a missing open-state key queues the container's default when
        // LoadDefaultValueIfNoKey is on.
        if (ADocument.TryReadInteger(AContainer.Section, AContainer.Key, value))
            QueueContainerValue(control, AContainer.Kind, value, "");
        else if (LoadDefaultValueIfNoKey)
            QueueContainerValue(control, AContainer.Kind, AContainer.DefaultInt, "");
        break;
    }
    case kSOContainerListView:
        if (auto *view = qobject_cast<TVirtualListView *>(control)) {
            TStrArray2D table;
            // A missing table leaves the list's items as they are, whatever
            // LoadDefaultValueIfNoKey says.
            if (ADocument.TryReadStrArray2D(AContainer.Section, AContainer.Key, table))
                view->LoadItemsFromTable(AContainer.Flag1, AContainer.Flag2, table, true);
        }
        break;
    default:
        break;
    }
}

// ---- save and load ----

bool TSettingsObj::storeDocument(const TConfigSaver &ADocument, int32_t AMode,
                                 const std::string &AName) const
{
    // Modes 0 and 1 accept only a plain profile name, so a path there fails without writing. Mode
    // 2 refuses an empty name or one IsUnreadConfigFile reports, and it reports success only if
    // the path is a regular file after writing. Exceptions from that path turn into false, and any
    // other mode gives false.
    switch (AMode) {
    case 0:
        return IsValidProfileName(AName) && ADocument.SaveToAppDir(AName);
    case 1:
        return IsValidProfileName(AName) && ADocument.SaveToConfigDir(ProgName, AName);
    case 2:
        try {
            return !AName.empty() && !IsUnreadConfigFile(AName) && ADocument.SaveToFile(AName) &&
                   IsRegularFilePath(AName);
        } catch (const std::exception &) {
            return false;
        }
    default:
        return false;
    }
}

bool TSettingsObj::SaveSettings(int32_t AMode, const std::string &AName, bool AShowMessage)
{
    // Each save starts from an empty document, so a value skipped as equal to its default is
    // absent from the file. OnSaveSettings runs last and can overwrite anything written before it.
    TConfigSaver document;
    for (const TSOContainerRec &container : m_containers)
        saveContainer(container, document);
    // Here an entry's Tab is an index into m_tabs, and it is written under that tab's Section.
    // Only CurrentText is compared with DefaultText; CurrentInt plays no part in saving.
    for (size_t tab = 0; tab < m_tabs.size(); ++tab)
        for (const TSOControlRec &entry : m_controls)
            if (entry.Used && entry.HasValue && entry.Tab == static_cast<int32_t>(tab) &&
                (!SaveNoDefaultValues || entry.CurrentText != entry.DefaultText))
                document.WriteString(m_tabs[tab].Section, entry.IniKey, entry.CurrentText);
    if (TabCodePage) {
        // Only a code page other than the 65001 the class starts with is written, as upper-case
        // text.
        if (CodePage != 65001)
            document.WriteString("textfiles", "codepage",
                                 utf8::UpperCase(CodePageToText(CodePage, false)));
        if (CodePageWriteBOM)
            document.WriteString("textfiles", "bom", "1");
    }
    // The key is written only while the window is on top.
    if (TabAlwaysOnTop && m_alwaysOnTop)
        document.WriteString("systemintegration", "alwaysontop", "1");
    if (TabSaveSettings) {
        // An installed program is forced to the per-user folder. This changes the member itself,
        // not just what is written.
        if (IsInstalledInSystem)
            m_saveToAppDir = false;
        // The skipped values match the defaults LoadSettings falls back to: autosave off, location
        // off, window size on.
        if (!SaveNoDefaultValues || m_autoSaveOnExit)
            document.WriteBool("settings", "autosave", m_autoSaveOnExit);
        if (!SaveNoDefaultValues || m_saveToAppDir)
            document.WriteBool("settings", "location", m_saveToAppDir);
        if (!SaveNoDefaultValues || !m_saveWindowSize)
            document.WriteBool("settings", "windowsize", m_saveWindowSize);
        // Entries registered on kSOTabSave go to the "settings" section instead of a custom tab's
        // section.
        for (const TSOControlRec &entry : m_controls)
            if (entry.Used && entry.HasValue && entry.Tab == kSOTabSave &&
                (!SaveNoDefaultValues || entry.CurrentText != entry.DefaultText))
                document.WriteString("settings", entry.IniKey, entry.CurrentText);
    }
    if (OnSaveSettings)
        OnSaveSettings(document);
    // The message follows the result; callers that save silently, such as SaveOnExit, pass false.
    const bool saved = storeDocument(document, AMode, AName);
    if (AShowMessage)
        showResultMessage(saved ? kTxtInformation : kTxtError,
                          saved ? kTxtTheSettingsHaveBeenSaved : kTxtFileCouldNotBe, !saved);
    return saved;
}

// Names that are not absolute are looked up only in the two settings folders, never in the
// folder the program happens to be started from.
bool TSettingsObj::readDocument(TConfigSaver &ADocument, const std::string &AName) const
{
    // A name starting with '/' is taken as a path. Any other name must be a valid profile name and
    // is tried as given, then with the extension. For example, "work" is tried as "work" and then
    // "work.cfg".
    if (!AName.empty() && AName.front() == '/')
        return LoadSettingsDocument(ADocument, AName);
    if (!IsValidProfileName(AName))
        return false;
    if (ADocument.LoadWithPreference(ProgName, AName, true))
        return true;
    return ADocument.LoadWithPreference(ProgName, AName + "." + m_progFileExtSettings, true);
}

void TSettingsObj::loadEntry(TSOControlRec &AEntry, const TConfigSaver &ADocument,
                             const std::string &ASection)
{
    std::string text;
    // With the key missing and LoadDefaultValueIfNoKey off, the entry keeps both its current
    // values.
    if (!ADocument.TryReadString(ASection, AEntry.IniKey, text)) {
        if (!LoadDefaultValueIfNoKey)
            return;
        text = AEntry.DefaultText;
    }
    AEntry.CurrentText = text;
    int32_t value = 0;
    // CurrentInt follows the text. "3" gives 3; non-integer text in a radio group is mapped
    // through its item texts, and any other text gives 0.
    if (SettingsTextIsInteger(text, value))
        AEntry.CurrentInt = value;
    else if (AEntry.Kind == kSOKindRadioGroup)
        AEntry.CurrentInt = RadioValueFromIniText(static_cast<int32_t>(&AEntry - m_controls.data()),
                                                  text, AEntry.DefaultInt);
    else
        AEntry.CurrentInt = 0;
}

bool TSettingsObj::LoadSettings(const std::string &AName, bool AShowMessage)
{
    TConfigSaver document;
    // If the document cannot be read, nothing in the registry or the controls changes.
    const bool loaded = readDocument(document, AName);
    if (loaded) {
        // Containers are loaded before entries, the same order SaveSettings writes them.
        for (const TSOContainerRec &container : m_containers)
            loadContainer(container, document);
        for (size_t tab = 0; tab < m_tabs.size(); ++tab)
            for (TSOControlRec &entry : m_controls)
                if (entry.Used && entry.HasValue && entry.Tab == static_cast<int32_t>(tab))
                    loadEntry(entry, document, m_tabs[tab].Section);
        if (TabCodePage) {
            // A missing key keeps the current code page, because its own text is the fallback.
            CodePage = CodePageFromText(
                document.ReadString("textfiles", "codepage", CodePageToText(CodePage, false)));
            CodePageWriteBOM = document.ReadBool("textfiles", "bom", CodePageWriteBOM);
        }
        if (TabAlwaysOnTop)
            SetAlwaysOnTop(document.ReadBool("systemintegration", "alwaysontop", m_alwaysOnTop));
        if (TabSaveSettings) {
            // With LoadDefaultValueIfNoKey on, a missing key resets these to the defaults
            // SaveSettings leaves out; otherwise the current value stays.
            m_autoSaveOnExit = document.ReadBool(
                "settings", "autosave", LoadDefaultValueIfNoKey ? false : m_autoSaveOnExit);
            m_saveToAppDir = document.ReadBool("settings", "location",
                                               LoadDefaultValueIfNoKey ? false : m_saveToAppDir);
            m_saveWindowSize = document.ReadBool("settings", "windowsize",
                                                 LoadDefaultValueIfNoKey ? true : m_saveWindowSize);
            // The same rule as in SaveSettings: an installed program never uses the program
            // folder, whatever the file says.
            if (IsInstalledInSystem)
                m_saveToAppDir = false;
            for (TSOControlRec &entry : m_controls)
                if (entry.Used && entry.HasValue && entry.Tab == kSOTabSave)
                    loadEntry(entry, document, "settings");
            if (OnSaveSettingsChange)
                OnSaveSettingsChange();
        }
        // OnLoadSettings sees the document after every built-in value is set. UpdateWindowControls
        // then shows the new values in an open window.
        if (OnLoadSettings)
            OnLoadSettings(document);
        UpdateWindowControls();
    }
    if (AShowMessage) {
        if (loaded)
            showResultMessage(kTxtInformation, kTxtTheSettingsHaveBeenLoaded, false);
        else
            showResultMessage(
                kTxtError, AName == StartFileName() ? kTxtAtTheMomentYou : kTxtFileNotFound, true);
    }
    return loaded;
}

bool TSettingsObj::LoadStartSettings()
{
    bool result = false;
    // In batch mode the start file is skipped unless BatchLoadStartSettingsInBatchMode is set.
    if (!BatchMode || BatchLoadStartSettingsInBatchMode)
        result = LoadSettings(StartFileName(), false);
    // Every settings file on the command line is loaded in turn over the values before it. The
    // result is that of the last load: if the start file loads and a named file then fails, the
    // result is false.
    for (const std::string &param : CommandLineParams())
        if (HasFileExt(param, m_progFileExtSettings)) {
            // A file named on the command line is meant relative to where it was started.
            std::error_code error;
            // The path is resolved against the current folder, which gives a '/'-prefixed path
            // that readDocument treats as a path. If that fails, the parameter is passed
            // unchanged.
            const std::string path = fs::absolute(param, error).string();
            result = LoadSettings(error ? param : path, false);
        }
    m_startSettingsLoaded = result;
    return result;
}

int32_t TSettingsObj::SaveModeForStartFile() const
{
    // The start file goes to the program folder (mode 0) only when that folder is chosen and the
    // program is not installed; otherwise it goes to the per-user folder (mode 1).
    return m_saveToAppDir && !IsInstalledInSystem ? 0 : 1;
}

void TSettingsObj::SaveOnExit()
{
    // Saving on exit is silent and never happens in batch mode.
    if (m_autoSaveOnExit && !BatchMode)
        SaveSettings(SaveModeForStartFile(), StartFileName(), false);
}

// ---- window-size containers and the queue ----

bool TSettingsObj::SaveWindowSizeContainers(TConfigSaver &ADocument)
{
    // False only means window sizes are off; true is returned even when nothing was written.
    if (!m_saveWindowSize)
        return false;
    for (const TSOContainerRec &container : m_containers) {
        int32_t value = 0;
        // Controls that are gone, or not of the class their kind expects, are skipped because no
        // value can be read.
        if (!readContainerValue(container.Control.data(), container.Kind, value))
            continue;
        switch (container.Kind) {
        case kSOContainerSplitterRatio:
        case kSOContainerCollapsibleSplitterRatio:
            // A ratio of 0 or below is never written, so loading leaves that splitter where it is.
            if (value > 0)
                ADocument.WriteInteger(container.Section, container.Key, value);
            break;
        case kSOContainerCollapsiblePanel:
        case kSOContainerCollapsibleSplitterOpen:
            if (!SaveNoDefaultValues || value != container.DefaultInt)
                ADocument.WriteInteger(container.Section, container.Key, value);
            break;
        default:
            break;
        }
    }
    return true;
}

bool TSettingsObj::LoadWindowSizeContainers(const TConfigSaver &ADocument)
{
    if (!m_saveWindowSize)
        return false;
    for (const TSOContainerRec &container : m_containers) {
        // Only plain collapsible panels are applied here directly; the splitter kinds reach their
        // controls through the queue.
        if (container.Kind != kSOContainerCollapsiblePanel)
            continue;
        int32_t value = 0;
        if (ADocument.TryReadInteger(container.Section, container.Key, value))
            applyContainerValue(container.Control.data(), container.Kind, value);
        else if (LoadDefaultValueIfNoKey)
            applyContainerValue(container.Control.data(), container.Kind, container.DefaultInt);
    }
    return true;
}

void TSettingsObj::QueueContainerValue(QObject *AControl, int32_t AKind, int32_t AValue,
                                       const std::string &AText)
{
    // The QPointer turns null if the control is destroyed before the queue is applied, and
    // applyContainerValue then does nothing. Values pile up across loads and are applied in order,
    // so the last queued value for a control wins.
    m_queued.push_back({AControl, AKind, AValue, AText});
}

bool TSettingsObj::ApplyQueuedContainerValues()
{
    // With window sizes off, the queue is left as it is, not cleared.
    if (!m_saveWindowSize)
        return false;
    for (const TSOQueuedValueRec &queued : m_queued)
        applyContainerValue(queued.Control.data(), queued.Kind, queued.Value);
    m_queued.clear();
    return true;
}

bool TSettingsObj::ApplyQueuedContainerValuesOnShow()
{
    // Both checks read m_saveWindowSize, so the result matches ApplyQueuedContainerValues.
    return m_saveWindowSize && ApplyQueuedContainerValues();
}

// ---- profiles ----

TStrArray TSettingsObj::FindProfileFiles(bool AInAppDir, bool AInUserDir) const
{
    TStrArray files;
    if (AInUserDir)
        collectSettingsFiles(GetUserConfigDir(ProgName), m_progFileExtSettings, StartFileName(),
                             files);
    if (AInAppDir)
        collectSettingsFiles(GetAppDir(), m_progFileExtSettings, StartFileName(), files);
    // Sorting by full path makes the collection order unimportant. A profile present in both
    // folders gives two entries here.
    std::sort(files.begin(), files.end());
    return files;
}

TStrArray TSettingsObj::GetProfileNames(bool AInAppDir, bool AInUserDir) const
{
    TStrArray names;
    for (const std::string &file : FindProfileFiles(AInAppDir, AInUserDir))
        names.push_back(GetFileNameWithoutExt(fs::path(file).filename().string()));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// ---- containers and language ----

void TSettingsObj::CreateContainerControls()
{
    for (const TSOContainerRec &container : m_containers)
        if (container.Kind == kSOContainerSettings)
            if (auto *settings = dynamic_cast<ISettingsContainer *>(container.Control.data()))
                settings->CreateControls();
}

void TSettingsObj::ApplyLanguageToContainers(int32_t ALanguage)
{
    for (const TSOContainerRec &container : m_containers) {
        QObject *control = container.Control.data();
        if (!control)
            continue;
        switch (container.Kind) {
        case kSOContainerSettings:
            if (auto *settings = dynamic_cast<ISettingsContainer *>(control))
                settings->SetLanguage(ALanguage);
            break;
        case kSOContainerFileListView:
            if (auto *view = dynamic_cast<IFileListView *>(control))
                view->SetLanguage();
            break;
        case kSOContainerSaveSettings:
            if (auto *save = dynamic_cast<ISaveSettingsContainer *>(control))
                save->SetLanguage(ALanguage);
            break;
        case kSOContainerTextComboBox:
            if (auto *combo = qobject_cast<TTextComboBox *>(control))
                combo->SetLanguage(ALanguage);
            break;
        case kSOContainerReadingDirection:
            // The layout direction only changes for containers registered with Flag1 set.
            if (auto *widget = qobject_cast<QWidget *>(control); widget && container.Flag1)
                widget->setLayoutDirection(IsRightToLeftLanguage(ALanguage) ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
            break;
        default:
            break;
        }
    }
}

void TSettingsObj::SetContainersURLAppendix(const std::string &AAppendix,
                                            const std::string &AURLPart)
{
    for (const TSOContainerRec &container : m_containers)
        if (container.Kind == kSOContainerSettings)
            if (auto *settings = dynamic_cast<ISettingsContainer *>(container.Control.data())) {
                settings->SetURLAppendix(AAppendix);
                settings->SetURLAppendixForURLPart(AURLPart);
            }
}

// ---- the save page ----

bool TSettingsObj::SaveStartSettingsAction()
{
    return SaveSettings(SaveModeForStartFile(), StartFileName(), true);
}

bool TSettingsObj::LoadStartSettingsAction()
{
    return LoadSettings(StartFileName(), true);
}

bool TSettingsObj::SaveProfile(const std::string &AProfileName, bool AShowMessage)
{
    // The name is checked before anything is built, so an invalid name shows the error without
    // calling SaveSettings.
    if (!IsValidProfileName(AProfileName)) {
        if (AShowMessage)
            showResultMessage(kTxtError, kTxtFileCouldNotBe, true);
        return false;
    }
    // Profiles go to the same folder as the start file. OnProfilesChange fires after the attempt
    // even when writing failed.
    const bool saved = SaveSettings(SaveModeForStartFile(),
                                    AProfileName + "." + m_progFileExtSettings, AShowMessage);
    if (OnProfilesChange)
        OnProfilesChange();
    return saved;
}

void TSettingsObj::SaveProfileAction()
{
    std::string answer;
    InputEditDialog(GlobalText(kTxtSelectName), GlobalText(kTxtPleaseEnterAName),
                    GlobalText(kTxtSave), GlobalText(kTxtCancel), "", false, answer);
    // A cancelled dialog gives kNulText; an empty name is ignored as well.
    if (answer != kNulText && !answer.empty())
        SaveProfile(answer, true);
}

void TSettingsObj::LoadProfileAction()
{
    const TStrArray names = GetProfileNames(true, true);
    // With no profile in either folder, no selection dialog is shown.
    if (names.empty()) {
        showResultMessage(kTxtError, kTxtAtTheMomentYou, true);
        return;
    }
    std::string answer;
    InputComboDialog(GlobalText(kTxtSelectProfile), GlobalText(kTxtSelectAProfile),
                     GlobalText(kTxtLoad), GlobalText(kTxtCancel), kNulText, names, answer);
    // The extension is added back so readDocument finds the file in the settings folders.
    if (answer != kNulText)
        LoadSettings(answer + "." + m_progFileExtSettings, true);
}

void TSettingsObj::SaveFileAction()
{
    const std::string fileName =
        ExecuteSaveDialog(GlobalText(kTxtSettings), m_progFileExtSettings, "", true,
                          GlobalText(kTxtSaveSettings), ProgName + " " + GlobalText(kTxtSettings),
                          m_language);
    // Mode 2 writes the chosen path as it is.
    if (fileName != kNulText)
        SaveSettings(2, fileName, true);
}

void TSettingsObj::LoadFileAction()
{
    QFileDialog dialog(nullptr, toQString(GlobalText(kTxtLoadSettings)), QString(),
                       toQString(ProgName + " " + GlobalText(kTxtSettings) + " (*." +
                                 m_progFileExtSettings + ")"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be chosen, and the first selected path is loaded.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(toQString(m_progFileExtSettings));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadSettings(fromQString(dialog.selectedFiles().first()), true);
}

bool TSettingsObj::DeleteSettingsAction(bool AShowMessage)
{
    // The list of profiles is only announced as changed when the deletion worked.
    const bool deleted = DeleteUserConfigDir(ProgName);
    if (AShowMessage)
        showResultMessage(deleted ? kTxtInformation : kTxtError,
                          deleted ? kTxtDeletedSuccessfully : kTxtTheDeletionWasNot, !deleted);
    if (deleted && OnProfilesChange)
        OnProfilesChange();
    return deleted;
}

bool TSettingsObj::SaveLanguageFile(bool AShowMessage)
{
    // The file holds a single "lang=" line with the lower-case language code, written in the
    // folder the start file would use.
    const std::string text = "lang=" + utf8::LowerCase(LanguageCodeFromNumber(m_language));
    const bool saved = SaveModeForStartFile() == 0
                           ? WriteAppDirTextFile(kLanguageFileName, text)
                           : WriteConfigDirTextFile(ProgName, kLanguageFileName, text);
    if (AShowMessage)
        showResultMessage(saved ? kTxtInformation : kTxtError,
                          saved ? kTxtTheSettingsHaveBeenSaved : kTxtFileCouldNotBe, !saved);
    return saved;
}

void TSettingsObj::ExecuteSaveTabButton(const std::string &AButtonName)
{
    // An unknown name does nothing. Each action shows its own message, so results are not
    // returned.
    if (AButtonName == "bt_save_save_start")
        SaveStartSettingsAction();
    else if (AButtonName == "bt_save_load_start")
        LoadStartSettingsAction();
    else if (AButtonName == "bt_save_save_profile")
        SaveProfileAction();
    else if (AButtonName == "bt_save_load_profile")
        LoadProfileAction();
    else if (AButtonName == "bt_save_save_file")
        SaveFileAction();
    else if (AButtonName == "bt_save_load_file")
        LoadFileAction();
    else if (AButtonName == "bt_save_delete")
        DeleteSettingsAction(true);
    else if (AButtonName == "bt_savelanguage")
        SaveLanguageFile(true);
}

} // namespace zarnic
