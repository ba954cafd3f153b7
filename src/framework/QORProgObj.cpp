/*
 * Sets up the program's shared object, which owns a settings object and sits between it and the
 * host. PrepareBatchModePlatform picks the Qt platform through environment variables, so it has to
 * run before the application object is made. TQORProgObj relays each settings callback into its
 * own fields and public handlers. Its setters keep a field and the settings' copy equal, and its
 * registration wrappers turn QVariant program-text IDs into text indices. Version texts are
 * derived from the compilation date. Start runs the startup in a fixed order: batch detection, the
 * instance check, language, settings load, command line, then menus and tray.
 */
#include "framework/QORProgObj.h"

#include "base/TextLines.h"
#include "base/Utf8.h"
#include "controls/ButtonEnterKey.h"
#include "controls/ContextMenuKey.h"
#include "controls/WindowPlacement.h"
#include "framework/QRLConfig.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsContainers.h"
#include "framework/SystemIntegrationDialogs.h"
#include "framework/ToolkitTexts.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QWidget>

namespace zarnic {
namespace {

// Empty text is refused before parsing, so an empty piece returned by part() never counts as a
// number.
bool isNumeric(const std::string &AText)
{
    int32_t value = 0;
    return !AText.empty() && TryStrToIntEx(AText, value);
}

// Characters From..To (1-based) of a text.
std::string part(const std::string &AText, size_t AFrom, size_t ATo)
{
    // A text shorter than ATo gives an empty string rather than a shorter piece. AFrom is 1-based
    // and must be at least 1. For example, part("2024-05-17", 3, 4) gives "24".
    return AText.size() >= ATo ? AText.substr(AFrom - 1, ATo - AFrom + 1) : std::string();
}

// yy, mm and dd of a compilation date, when it has one of the two known shapes.
bool splitCompilationDate(const std::string &ADate, std::string &AYY, std::string &AMM,
                          std::string &ADD)
{
    // Both shapes read up to character 10, so anything of nine characters or fewer is refused.
    if (ADate.size() <= 9)
        return false;
    // Year-first shape, e.g. "2024-05-17": characters 3-4 "24", 6-7 "05" and 9-10 "17". The
    // separators are not checked.
    if (isNumeric(part(ADate, 3, 4)) && isNumeric(part(ADate, 6, 7)) &&
        isNumeric(part(ADate, 9, 10))) {
        AYY = part(ADate, 3, 4);
        AMM = part(ADate, 6, 7);
        ADD = part(ADate, 9, 10);
        return true;
    }
    // Tried only when the year-first shape fails. Day-first shape, e.g. "17.05.2024": dd is "17",
    // mm is "05" and yy is characters 9-10, "24".
    if (isNumeric(part(ADate, 1, 2)) && isNumeric(part(ADate, 4, 5)) &&
        isNumeric(part(ADate, 9, 10))) {
        ADD = part(ADate, 1, 2);
        AMM = part(ADate, 4, 5);
        AYY = part(ADate, 9, 10);
        return true;
    }
    return false;
}

std::string withoutLeadingZeros(const std::string &AText)
{
    // "05" gives "5". A text of only zeros, or an empty one, gives "0" because the search finds no
    // other character.
    const size_t first = AText.find_first_not_of('0');
    return first == std::string::npos ? "0" : AText.substr(first);
}

// Turns underscores into dashes and keeps the trimmed part before the first dash, so "de_AT" and
// "de-AT" both give "de". A text with no dash comes back unchanged and untrimmed, and empty stays
// empty.
std::string languagePart(std::string AText)
{
    for (char &ch : AText)
        if (ch == '_')
            ch = '-';
    if (const size_t dash = AText.find('-'); dash != std::string::npos)
        AText = TrimControlAndSpace(AText.substr(0, dash));
    return AText;
}

void tellApplicationToQuit()
{
    // The queued call runs only once the event loop handles it, so it still takes effect when it
    // is made before exec() starts. With no application object, nothing happens.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

void PrepareBatchModePlatform(int argc, char **argv, bool AEnableBatchProcessor,
                              const std::function<bool()> &ADisplayAnswers)
{
    // Only the first "-batch" or "-cl" argument acts; the loop returns right after it. Other runs
    // leave the environment untouched.
    if (!AEnableBatchProcessor)
        return;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "-batch" || arg == "-cl") {
            // Neither Qt nor Xlib gives up on a server that never answers.
            if (!qEnvironmentVariableIsEmpty("DISPLAY") && ADisplayAnswers && !ADisplayAnswers()) {
                std::cerr << "Zarnic: the X display "
                          << OnOneLine(qgetenv("DISPLAY").toStdString(), 60)
                          << " does not answer; the run goes on without a display" << std::endl;
                qunsetenv("DISPLAY");
            }
            // On a desktop the run's clipboard, pastes and boxes must be the desktop's; the
            // offscreen platform, with a clipboard of its own, only where there is none.
            if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY")
                                               ? "offscreen"
                                               : "xcb;offscreen");
            return;
        }
    }
}

TQORProgObj::TQORProgObj(QWidget *AOwner)
    : QObject(AOwner), m_settings(std::make_unique<TSettingsObj>(this))
{
    // An owner that is not a top-level window leaves m_mainForm null. Title, stay-on-top, layout
    // direction and the event filter then skip it.
    if (AOwner && AOwner->isWindow())
        m_mainForm = AOwner;
    // Relays go in before any settings call, so changes made during construction already reach
    // this object.
    connectSettingsRelays();
    m_settings->IsInstalledInSystem = m_isInstalledInSystem;
    m_settings->SetProgFileExtSettings(m_progFileExtSettings);
    m_settings->ProgName = m_progName;
    m_settings->Languages = m_languages;
    // Every batch key gets a default text here: "1" or "0" for switches, "keep" for the parts of
    // the save target, and an empty text for the rest.
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"save", ""},
             {"save-folder", "keep"},
             {"save-name", "keep"},
             {"save-ext", "keep"},
             {"save-format", "keep"},
             {"search-subdirs", "1"},
             {"keep-subdirs", "0"},
             {"filter-ext", ""},
             {"filter-name", ""},
             {"filter-name-matchcase", "0"},
             {"filter-name-matchall", "0"},
             {"filter-name-regex", "0"},
             {"filter-hiddenfiles", "0"},
             {"filter-onlytextfiles", "0"},
             {"filter-onlybinaryfiles", "0"},
             {"openfile", "0"},
             {"delfile", "0"}})
        m_batchKeyDefaults.Add(key, value);
    zarnic::SetLanguage(m_language);
    InstallWindowPlacementRules();
    InstallContextMenuKeys();
    InstallButtonEnterKeys();
}

TQORProgObj::~TQORProgObj()
{
    // Start installs this filter on the main form, which can outlive this object, so it is taken
    // off here.
    if (m_mainForm)
        m_mainForm->removeEventFilter(this);
    // The menu has no parent; the icon, a child, only keeps a guarded pointer to it.
    delete m_trayMenu;
}

void TQORProgObj::connectSettingsRelays()
{
    // Each relay first updates this object's copy and then calls the matching public handler, only
    // when the host set one. The lambdas capture this, which is safe because this object owns the
    // settings.
    TSettingsObj &settings = *m_settings;
    settings.OnLanguageChange = [this](int32_t ALanguage) {
        m_language = ALanguage;
        ApplyLanguage(ALanguage);
        if (OnLanguageChange)
            OnLanguageChange(ALanguage);
    };
    settings.OnCodePageChange = [this](int32_t ACodePage, bool ABOM) {
        m_codePage = ACodePage;
        m_codePageWriteBOM = ABOM;
        if (OnCodePageChange)
            OnCodePageChange(ACodePage, ABOM);
    };
    // Reads the three flags back so the copies used by the relays below match edits made inside
    // the settings.
    settings.OnSaveSettingsChange = [this] {
        m_saveToAppDir = m_settings->SaveToAppDir();
        m_saveWindowSize = m_settings->SaveWindowSize();
        m_autoSaveOnExit = m_settings->AutoSaveOnExit();
    };
    settings.OnProfilesChange = [this] {
        if (Services.BuildProfilesMenu)
            Services.BuildProfilesMenu(*this);
    };
    settings.OnCustomControlChange = [this](int32_t AID, const std::string &AText, int32_t AInt) {
        if (OnSettingsCustomInputChange)
            OnSettingsCustomInputChange(AID, AText, AInt);
    };
    // The window size goes before the host's own handler, and only while m_saveWindowSize is set.
    // Saving follows the same order.
    settings.OnLoadSettings = [this](TConfigSaver &ADocument) {
        if (m_saveWindowSize)
            LoadWindowSize(ADocument);
        if (OnSettingsLoad)
            OnSettingsLoad(ADocument);
    };
    settings.OnSaveSettings = [this](TConfigSaver &ADocument) {
        if (m_saveWindowSize)
            SaveWindowSize(ADocument);
        if (OnSettingsSave)
            OnSettingsSave(ADocument);
    };
    settings.OnResetSettings = [this](QObject *ASender) {
        if (OnSettingsReset)
            OnSettingsReset(ASender);
    };
    settings.OnButtonClick = [this](int32_t AID) {
        if (OnSettingsButtonClick)
            OnSettingsButtonClick(AID);
    };
}

// ---- write-through properties ----

void TQORProgObj::SetProgName(const std::string &AValue)
{
    // The first four setters skip an unchanged value. The later ones always write both this field
    // and the settings' copy.
    if (AValue == m_progName)
        return;
    m_progName = AValue;
    m_settings->ProgName = AValue;
}

void TQORProgObj::SetProgFileExtSettings(const std::string &AValue)
{
    if (AValue == m_progFileExtSettings)
        return;
    m_progFileExtSettings = AValue;
    m_settings->SetProgFileExtSettings(AValue);
}

void TQORProgObj::SetLanguages(TLanguageSet AValue)
{
    if (AValue == m_languages)
        return;
    m_languages = AValue;
    m_settings->Languages = AValue;
}

void TQORProgObj::SetEnableParameterTray(bool AValue)
{
    if (AValue == m_enableParameterTray)
        return;
    m_enableParameterTray = AValue;
    m_settings->EnableParameterTray = AValue;
}

void TQORProgObj::SetSettingsTabCodePage(bool AValue)
{
    m_tabCodePage = AValue;
    m_settings->TabCodePage = AValue;
}

void TQORProgObj::SetSettingsTabLanguage(bool AValue)
{
    m_tabLanguage = AValue;
    m_settings->TabLanguage = AValue;
}

void TQORProgObj::SetSettingsTabSaveSettings(bool AValue)
{
    m_tabSaveSettings = AValue;
    m_settings->TabSaveSettings = AValue;
}

void TQORProgObj::SetSettingsSaveToAppDir(bool AValue)
{
    m_saveToAppDir = AValue;
    m_settings->SetSaveToAppDir(AValue);
}

void TQORProgObj::SetSettingsAutoSaveOnExit(bool AValue)
{
    m_autoSaveOnExit = AValue;
    m_settings->SetAutoSaveOnExit(AValue);
}

void TQORProgObj::SetSettingsSaveWindowSize(bool AValue)
{
    m_saveWindowSize = AValue;
    m_settings->SetSaveWindowSize(AValue);
}

void TQORProgObj::SetSettingsSaveNoDefaultValues(bool AValue)
{
    m_saveNoDefaultValues = AValue;
    m_settings->SaveNoDefaultValues = AValue;
}

void TQORProgObj::SetSettingsLoadDefaultValueIfNoKey(bool AValue)
{
    m_loadDefaultValueIfNoKey = AValue;
    m_settings->LoadDefaultValueIfNoKey = AValue;
}

void TQORProgObj::SetFileExtensions(const TStrArray &ALines)
{
    m_fileExtensions = ALines;
    m_settings->FileExtensions = ALines;
}

void TQORProgObj::SetFileExtensionSettings(bool AValue)
{
    m_fileExtensionSettings = AValue;
    m_settings->FileExtensionSettings = AValue;
}

TStrArray TQORProgObj::CommandLine() const
{
    // Once SetCommandLine has been called, even with an empty list, its parameters win over the
    // process's own.
    return m_commandLineSet ? m_commandLine : CommandLineParameters();
}

void TQORProgObj::SetCommandLine(const TStrArray &AParams)
{
    m_commandLine = AParams;
    m_commandLineSet = true;
    // The parameters reach the settings at once; for that reason Start hands over the process
    // parameters only when none were set here.
    m_settings->SetCommandLineParams(AParams);
}

// ---- registration wrappers ----

int32_t TQORProgObj::ProgTextIDFromVariant(const QVariant &AValue)
{
    // Only numeric variants count, converted by toInt. Strings, bools and invalid variants give
    // -1, and each ProgText wrapper then returns -1 without calling the settings.
    switch (AValue.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Float:
    case QMetaType::Double:
        return AValue.toInt();
    default:
        return -1;
    }
}

int32_t TQORProgObj::ProgTextIndexFromVariant(const QVariant &AValue)
{
    const int32_t id = ProgTextIDFromVariant(AValue);
    // Program texts are numbered after the library's kLibraryTextCount texts, so ID 0 becomes
    // index kLibraryTextCount. A negative number such as -3 also gives -1.
    return id < 0 ? -1 : id + kLibraryTextCount;
}

int32_t TQORProgObj::SettingsAddTab(int32_t ACaptionTextID, const std::string &ASection)
{
    return m_settings->AddTab(ACaptionTextID, ASection);
}

int32_t TQORProgObj::SettingsAddTabProgText(const QVariant &ACaption, const std::string &ASection)
{
    const int32_t text = ProgTextIndexFromVariant(ACaption);
    // A caption that is not a number adds no tab and returns -1.
    return text < 0 ? -1 : m_settings->AddTab(text, ASection);
}

int32_t TQORProgObj::SettingsAddLabel(int32_t ATab, int32_t ACaptionTextID, bool AHeading,
                                      bool ASameRow, int32_t AIndent, int32_t AWidth, int32_t AID)
{
    return m_settings->AddLabel(ATab, ACaptionTextID, AHeading, ASameRow, AIndent, AWidth, AID);
}

int32_t TQORProgObj::SettingsAddLabelProgText(int32_t ATab, const QVariant &ACaption, bool AHeading,
                                              bool ASameRow, int32_t AIndent, int32_t AWidth,
                                              int32_t AID)
{
    const int32_t text = ProgTextIndexFromVariant(ACaption);
    return text < 0 ? -1
                    : m_settings->AddLabel(ATab, text, AHeading, ASameRow, AIndent, AWidth, AID);
}

int32_t TQORProgObj::SettingsAddButtonProgText(int32_t ATab, const QVariant &ACaption, int32_t AID,
                                               bool ASameRow, int32_t AIndent)
{
    const int32_t text = ProgTextIndexFromVariant(ACaption);
    return text < 0 ? -1 : m_settings->AddButton(ATab, text, AID, ASameRow, AIndent);
}

int32_t TQORProgObj::SettingsAddCheckBox(int32_t ATab, int32_t ACaptionTextID, bool AAsRadioButton,
                                         const std::string &AIniKey, bool ADefault, int32_t AID,
                                         bool ASameRow, int32_t AIndent, int32_t AWidth)
{
    return m_settings->AddCheckBox(ATab, ACaptionTextID, AAsRadioButton, AIniKey, ADefault, AID,
                                   ASameRow, AIndent, AWidth);
}

int32_t TQORProgObj::SettingsAddCheckBoxProgText(int32_t ATab, const QVariant &ACaption,
                                                 bool AAsRadioButton, const std::string &AIniKey,
                                                 bool ADefault, int32_t AID, bool ASameRow,
                                                 int32_t AIndent, int32_t AWidth)
{
    const int32_t text = ProgTextIndexFromVariant(ACaption);
    return text < 0 ? -1
                    : m_settings->AddCheckBox(ATab, text, AAsRadioButton, AIniKey, ADefault, AID,
                                              ASameRow, AIndent, AWidth);
}

int32_t TQORProgObj::SettingsAddRadioGroup(int32_t ATab, const std::string &AIniKey,
                                           int32_t ADefault, int32_t AID)
{
    return m_settings->AddRadioGroup(ATab, AIniKey, ADefault, AID);
}

int32_t TQORProgObj::SettingsAddRadioItemProgText(int32_t ATab, int32_t AGroupID,
                                                  int32_t AItemValue,
                                                  const std::string &AIniValueText,
                                                  const QVariant &ACaption, bool ASameRow,
                                                  int32_t AIndent, int32_t AWidth, int32_t AID)
{
    const int32_t text = ProgTextIndexFromVariant(ACaption);
    return text < 0 ? -1
                    : m_settings->AddRadioItem(ATab, AGroupID, AItemValue, AIniValueText, text,
                                               ASameRow, AIndent, AWidth, AID);
}

int32_t TQORProgObj::SettingsAddEdit(int32_t ATab, int32_t ACaptionTextID, bool AKindFlag,
                                     const std::string &AIniKey, const std::string &ADefault,
                                     int32_t AID, bool ASameRow, int32_t AIndent, int32_t AWidth)
{
    return m_settings->AddEdit(ATab, ACaptionTextID, AKindFlag, AIniKey, ADefault, AID, ASameRow,
                               AIndent, AWidth);
}

int32_t TQORProgObj::SettingsAddEditNoLabel(int32_t ATab, const std::string &AIniKey,
                                            const std::string &ADefault, int32_t AID, bool ASameRow,
                                            int32_t AIndent, int32_t AWidth)
{
    return m_settings->AddEditNoLabel(ATab, AIniKey, ADefault, AID, ASameRow, AIndent, AWidth);
}

int32_t TQORProgObj::SettingsAddSplitterRatio(QObject *AControl, const std::string &ASection,
                                              const std::string &AKey)
{
    return m_settings->AddSplitterRatio(AControl, ASection, AKey);
}

std::string TQORProgObj::SettingsGetString(int32_t AID, const std::string &ADefault) const
{
    return m_settings->GetString(AID, ADefault);
}

bool TQORProgObj::SettingsGetBool(int32_t AID, bool ADefault) const
{
    return m_settings->GetBool(AID, ADefault);
}

int32_t TQORProgObj::SettingsGetInt(int32_t AID, int32_t ADefault) const
{
    return m_settings->GetInt(AID, ADefault);
}

void TQORProgObj::SetInfoHelpTexts(const QVariant &AText1, const QVariant &AText2,
                                   const QVariant &AText3)
{
    // Only numeric texts are kept, in order, so later ones move up. For example, (5, invalid, 7)
    // stores two indices, 5 and 7, each plus kLibraryTextCount.
    m_helpTexts.clear();
    for (const QVariant *text : {&AText1, &AText2, &AText3})
        if (const int32_t index = ProgTextIndexFromVariant(*text); index >= 0)
            m_helpTexts.push_back(index);
}

void TQORProgObj::ShowAutostartDialog()
{
    // Without a system integration there is nothing to run the dialog with, so nothing happens.
    if (!SystemIntegration)
        return;
    ExecuteAutostartDialog(*SystemIntegration, ProgName(),
                           fromQString(QCoreApplication::applicationFilePath()),
                           EnableParameterTray() ? 7 : 3, EnableBatchProcessor ? 1 : 0);
}

void TQORProgObj::SetAlwaysOnTop(bool AOnTop)
{
    // The style is recorded even with no main form, so the settings and OnFormStyleChange still
    // get it.
    m_windowFormStyle = AOnTop ? fsSystemStayOnTop : fsNormal;
    if (m_mainForm) {
        const bool visible = m_mainForm->isVisible();
        // Changing a window flag on a shown Qt window hides it, so a window that was visible is
        // shown again.
        m_mainForm->setWindowFlag(Qt::WindowStaysOnTopHint, AOnTop);
        if (visible)
            m_mainForm->show();
    }
    if (Services.ApplyFormStyleToInfoDialog)
        Services.ApplyFormStyleToInfoDialog(*this);
    if (OnFormStyleChange)
        OnFormStyleChange(m_windowFormStyle);
    m_settings->SetWindowFormStyle(m_windowFormStyle);
    // Boxes open at the switch follow their owners.
    FollowOwnersStayOnTop();
}

// ---- title, language, version ----

std::string TQORProgObj::TitleText() const
{
    return m_settings->GetProgNameForLanguage();
}

void TQORProgObj::UpdateTitle()
{
    // Sets the application display name as well as the main form's title, so other windows get the
    // new name too.
    const QString title = toQString(TitleText());
    QGuiApplication::setApplicationDisplayName(title);
    if (m_mainForm)
        m_mainForm->setWindowTitle(title);
}

void TQORProgObj::LoadLanguage()
{
    // The stored choice comes first. Only when there is none are the system locale's name and its
    // language code used, the code as a fallback.
    std::string language = ReadKeyValueWithPreference(m_progName, kLanguageFileName, "lang", true);
    std::string fallback;
    if (language.empty()) {
        const QLocale locale = QLocale::system();
        language = fromQString(locale.name());
        fallback = fromQString(QLocale::languageToCode(locale.language()));
    }
    // Builds a space-separated search text. A stored "pt_BR" gives " pt  ", and a system locale
    // "de_AT" with code "de" gives " de de ".
    const std::string search = " " + utf8::LowerCase(languagePart(language)) + " " +
                               utf8::LowerCase(languagePart(fallback)) + " ";
    static const std::pair<const char *, TLanguages> kCodes[] = {
        {"en", langEN}, {"da", langDA},     {"pt", langPTBR}, {"es", langES}, {"de", langDE},
        {"fr", langFR}, {"zh", langZHSIMP}, {"ru", langRU},   {"nl", langNL}, {"it", langIT},
        {"ja", langJA}, {"ko", langKO},     {"pl", langPL},   {"bg", langBG}, {"sr", langSR},
        {"hu", langHU}, {"ar", langAR}};
    int32_t chosen = 0;
    // A code counts only if the program offers that language. A later match in the table overrides
    // an earlier one, and with no match the language number stays 0.
    for (const auto &[code, member] : kCodes)
        if (search.find(code) != std::string::npos && m_languages.Contains(member))
            chosen = LanguageNumberFromEnum(member);
    ApplyLanguage(chosen);
}

void TQORProgObj::ApplyLanguage(int32_t ALanguage)
{
    // Set first because GetLinkReferrer below reads m_language.
    m_language = ALanguage;
    LoadToolkitTexts(ALanguage);
    m_settings->SetContainersURLAppendix(GetLinkReferrer("w"), "morvane");
    m_settings->SetLanguage(ALanguage);
    m_settings->ApplyLanguageToContainers(ALanguage);
    m_settings->ProgURLRef = GetLinkReferrer("e");
    if (!ProgNameDE.empty())
        UpdateTitle();
    if (m_mainForm) {
        // Right-to-left languages mirror the main form's layout. Menus and tray follow only when
        // there is a main form.
        m_mainForm->setLayoutDirection(IsRightToLeftLanguage(ALanguage) ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
        if (Services.ApplyLanguageToMenus)
            Services.ApplyLanguageToMenus(*this, ALanguage);
        applyTrayLanguage();
    }
}

std::string TQORProgObj::GetProgCompilationYear() const
{
    const std::string &date = m_compilationDate;
    // "2024-05-17" gives its first four characters, "2024", and "17.05.2024" gives its last four.
    // Five characters or fewer, or neither end numeric, gives an empty string.
    if (date.size() <= 5)
        return {};
    if (isNumeric(date.substr(0, 4)))
        return date.substr(0, 4);
    if (isNumeric(date.substr(date.size() - 4)))
        return date.substr(date.size() - 4);
    return {};
}

std::string TQORProgObj::GetProgVersion() const
{
    std::string yy, mm, dd;
    // A date of neither shape is returned as it is. "2024-05-17" gives "24.5.17".
    if (!splitCompilationDate(m_compilationDate, yy, mm, dd))
        return m_compilationDate;
    return yy + "." + withoutLeadingZeros(mm) + "." + withoutLeadingZeros(dd);
}

std::string TQORProgObj::GetProgVersionAsYYMMDD() const
{
    std::string yy, mm, dd;
    // "2024-05-17" gives "240517". A date of unknown shape is returned unchanged.
    if (!splitCompilationDate(m_compilationDate, yy, mm, dd))
        return m_compilationDate;
    return yy + mm + dd;
}

std::string TQORProgObj::GetLinkReferrer(const std::string &AKind) const
{
    // With ProgID "Abc" and kind "e", the result is "&rf=abcew", then the language's ISO code,
    // then the YYMMDD version.
    return "&rf=" + utf8::LowerCase(ProgID) + AKind + "w" +
           LanguageIsoCodeFromNumber(m_language, false) + GetProgVersionAsYYMMDD();
}

// ---- start ----

void TQORProgObj::configureSettings()
{
    // Copies every property into the settings. Start calls this right before LoadStartSettings, so
    // loading sees the final values, including those set after construction.
    TSettingsObj &settings = *m_settings;
    settings.SetLanguage(m_language);
    settings.Languages = m_languages;
    settings.TabCodePage = m_tabCodePage;
    settings.TabLanguage = m_tabLanguage;
    settings.TabSaveSettings = m_tabSaveSettings;
    settings.TabAutoStart = SettingsTabAutoStart;
    settings.TabContextMenu = SettingsTabContextMenu;
    settings.TabFileAssociations = SettingsTabFileAssociations;
    settings.TabProgramShortCut = SettingsTabProgramShortCut;
    settings.TabAlwaysOnTop = SettingsTabAlwaysOnTop;
    settings.ProgName = m_progName;
    settings.ProgNameDE = ProgNameDE;
    settings.ProgID = ProgID;
    settings.ProgURLRef = GetLinkReferrer("e");
    settings.ProgVersionAsYYMMDD = GetProgVersionAsYYMMDD();
    settings.SetProgFileExtSettings(m_progFileExtSettings);
    settings.ProgWebsiteDE = ProgWebsiteDE;
    settings.ProgWebsiteEN = ProgWebsiteEN;
    settings.ProgWebsiteES = ProgWebsiteES;
    settings.ProgWebsiteFR = ProgWebsiteFR;
    settings.CodePage = m_codePage;
    settings.CodePageWriteBOM = m_codePageWriteBOM;
    settings.EnableParameterTray = m_enableParameterTray;
    settings.EnableBatchProcessor = EnableBatchProcessor;
    settings.FileExtensionSettings = m_fileExtensionSettings;
    settings.FileExtensions = m_fileExtensions;
    settings.ColorLinks = ColorLinks;
    settings.SystemIntegration = SystemIntegration;
    settings.SaveNoDefaultValues = m_saveNoDefaultValues;
    settings.LoadDefaultValueIfNoKey = m_loadDefaultValueIfNoKey;
    settings.SetSaveToAppDir(m_saveToAppDir);
    settings.SetSaveWindowSize(m_saveWindowSize);
    settings.SetAutoSaveOnExit(m_autoSaveOnExit);
}

// Returns true only when the program goes on to run interactively. It returns false, with quit
// already queued, when another instance takes over or a batch run has finished.
bool TQORProgObj::Start()
{
    m_starting = true;
    // The deleter clears m_starting on every return path, so the flag is true for exactly the span
    // of this call.
    const std::unique_ptr<bool, void (*)(bool *)> startingEnds(&m_starting,
                                                               [](bool *AFlag) { *AFlag = false; });
    const TStrArray params = CommandLine();
    // Batch mode needs both EnableBatchProcessor and a "-cl" or "-batch" switch.
    BatchMode = EnableBatchProcessor &&
                (HasCommandLineSwitch("-cl", params) || HasCommandLineSwitch("-batch", params));
    m_settings->BatchMode = BatchMode;
    m_settings->BatchLoadStartSettingsInBatchMode = BatchLoadStartSettingsInBatchMode;
    // An explicit command line already went to the settings in SetCommandLine.
    if (!m_commandLineSet)
        m_settings->SetCommandLineParams(params);

    if (m_mainForm) {
        // Removed again in the destructor.
        m_mainForm->installEventFilter(this);
        // Only Exit ends the program: a hidden window in the tray is no reason to end when the
        // last other window (a chooser, a message) closes.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    if (!AllowMultipleInstances) {
        // With "-wait750", the check waits 750 ms before asking for another instance.
        if (HasCommandLineSwitch("-wait750", params))
            std::this_thread::sleep_for(std::chrono::milliseconds(750));
        // When another instance is found, this one stays hidden, queues quit and stops before
        // loading language or settings.
        if (Services.CheckOtherInstance && Services.CheckOtherInstance(*this)) {
            InstanceWillBeClosed = true;
            ShowMainForm = false;
            tellApplicationToQuit();
            return false;
        }
    }

    // The language comes before the title, so the title uses the chosen language's program name.
    LoadLanguage();
    UpdateTitle();

    if (ShowWarningIfAppIsNotExtracted && IsRunningFromZip()) {
        // Both texts come from GlobalTexts by index and are empty when the table is too short.
        const std::string caption =
            GlobalTexts.size() > kTxtWarning ? GlobalTexts[kTxtWarning] : "";
        const std::string text = GlobalTexts.size() > kTxtProgramInsideZipWarning
                                     ? GlobalTexts[kTxtProgramInsideZipWarning]
                                     : "";
        // A message box is shown only for an interactive, non-batch run. Otherwise the warning
        // goes to stderr.
        if (!BatchMode && InteractiveDialogsPossible())
            QMessageBox(QMessageBox::Warning, toQString(caption), toQString(text), QMessageBox::Ok)
                .exec();
        else
            std::cerr << caption << ": " << text << std::endl;
    }

    // "-hide" counts only while EnableParameterHide is set.
    if (EnableParameterHide && HasCommandLineSwitch("-hide", params)) {
        ShowMainForm = false;
        SplashScreenAutoShow = false;
    }
    // Without a tray on this desktop a "-tray" start would leave no way back to the window.
    if (m_enableParameterTray && HasCommandLineSwitch("-tray", params) && TrayUsable()) {
        ShowMainForm = false;
        SplashScreenAutoShow = false;
    }
    // A batch run shows neither window nor splash, and the batch file list view stops using
    // threads.
    if (BatchMode) {
        ShowMainForm = false;
        SplashScreenAutoShow = false;
        if (BatchFileListView)
            BatchFileListView->DisableThreads();
    }

    // Order matters: the properties reach the settings, start settings load, and only then are the
    // container controls built.
    configureSettings();
    m_settings->LoadStartSettings();
    m_settings->CreateContainerControls();

    // No splash when the window style is stay-on-top.
    if (SplashScreenAutoShow && m_windowFormStyle != fsSystemStayOnTop && Services.ShowSplashScreen)
        Services.ShowSplashScreen(*this);
    if (Services.ConfigureInfoDialog)
        Services.ConfigureInfoDialog(*this);

    // The command line is handled after the start settings are loaded and the splash and info
    // dialog are set up.
    if (!params.empty())
        ProcessCommandLine(BatchMode, params);

    // A batch run ends here, before any menu or tray icon is built.
    if (BatchMode) {
        tellApplicationToQuit();
        return false;
    }

    if (Services.BuildStandardMenus)
        Services.BuildStandardMenus(*this);
    if (Services.BuildProfilesMenu)
        Services.BuildProfilesMenu(*this);
    // A tray icon is made when any tray feature is on.
    if (TrayMinimizeToTrayIcon || TrayCloseToTrayIcon || m_enableParameterTray ||
        TrayIconAlwaysVisible)
        CreateTrayIcon();
    if (EnableAutoMaximizeIfProgIsTooBigForScreen)
        AutoMaximizeIfTooBig();
    // Applied again now that menus and the tray icon exist, because ApplyLanguage's menu and tray
    // steps need them.
    ApplyLanguage(m_language);
    m_started = true;
    m_settings->ProgObjInitialized = true;
    // A notification held back during start is replayed queued, so it runs only after Start has
    // returned and the flags above are set.
    if (m_notificationHeld) {
        m_notificationHeld = false;
        QMetaObject::invokeMethod(
            this, [this] { InstanceNotificationReceived(); }, Qt::QueuedConnection);
    }
    return true;
}

} // namespace zarnic
