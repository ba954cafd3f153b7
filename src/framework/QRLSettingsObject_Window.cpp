/*
 * Builds and maintains the settings window of a TSettingsObj: a tab widget holding pages made from
 * the settings object's control records, plus up to four built-in pages for code page, system
 * integration, language and saving. The constructor creates every control once and identifies each
 * by object name and an integer "Tag" property. Captions, sizes and positions come later from
 * UpdateLanguage, which lays out only the current page and runs again when the language, the
 * current tab or the window width changes. Control signals write back into the settings object,
 * either through ControlChanged for record-based controls or through setters and callbacks for
 * built-in ones. UpdateBuiltInControls copies the settings' state back into the built-in controls
 * without firing their handlers, and ShowSettingsWindow creates the window on first use and
 * installs the callbacks that reach it.
 */
#include "framework/QRLSettingsObject_Window.h"

#include "controls/HTMLPanel.h"
#include "controls/MultiLineButtons.h"
#include "controls/PaddingButton.h"
#include "controls/QRLControlArranger.h"
#include "controls/QRLControlHelpers.h"
#include "docs/QRLTextFiles.h"
#include "framework/QRLConfig.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsObject.h"
#include "framework/SystemIntegrationDialogs.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarnic {
namespace {

// Null until SetCodePageNamer stores a function. Being atomic, it can be stored and loaded from
// different threads without a data race.
std::atomic<TCodePageNamer> g_codePageNamer{nullptr};

// Uses the installed namer when one is set and otherwise falls back to CodePageToText; both
// receive true as their second argument.
std::string codePageName(int32_t ACodePage)
{
    if (const TCodePageNamer namer = g_codePageNamer.load())
        return namer(ACodePage, true);
    return CodePageToText(ACodePage, true);
}


// Tags of the built-in pages. UpdateLanguage checks the active page's tag against this list to
// decide whether UpdateBuiltInControls must run after layout.
constexpr int32_t kBuiltInPages[] = {kSOTabCodePage, kSOTabSystemIntegration, kSOTabLanguage,
                                     kSOTabSave};

// Name of the dynamic Qt property holding the integer tag. It holds the page ID on pages, the code
// page or language number on built-in radios, and the control-record index on record-based
// controls.
const char *const kTagProperty = "Tag";

// Gives each page its object name, by which find locates it again. Built-in IDs get fixed names,
// and any other ID (a custom tab index) becomes "tab" plus the number, so tab 2 becomes "tab2".
QString pageName(int32_t APageID)
{
    switch (APageID) {
    case kSOTabCodePage:
        return "tab_codepage";
    case kSOTabLanguage:
        return "tab_lang";
    case kSOTabSave:
        return "tab_save";
    case kSOTabSystemIntegration:
        return "tab_systemintegration";
    default:
        return "tab" + QString::number(APageID);
    }
}

// Stores the tag as a dynamic property; tagOf reads it back.
void setTag(QObject *AObject, int32_t ATag)
{
    AObject->setProperty(kTagProperty, ATag);
}

// Returns -1 when the object is null, has no Tag property, or holds a value that does not convert
// to int (toInt then leaves ok false). Callers treat -1 as no tag, and their range checks reject
// it.
int32_t tagOf(const QObject *AObject)
{
    bool ok = false;
    const int32_t tag = AObject ? AObject->property(kTagProperty).toInt(&ok) : -1;
    return ok ? tag : -1;
}

// Creates a T parented to AParent, so Qt deletes it with the parent, and sets the object name that
// find and findChild later use to locate it.
template <class T> T *named(QWidget *AParent, const QString &AName)
{
    auto *control = new T(AParent);
    control->setObjectName(AName);
    return control;
}

// A heading differs from a plain label only in using a bold copy of the label's own font.
QLabel *newLabel(QWidget *AParent, const QString &AName, bool AHeading)
{
    auto *label = named<QLabel>(AParent, AName);
    if (AHeading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// An auto-sizing padding button with 12 px horizontal and 4 px vertical padding; its caption is
// set at layout time.
TPaddingButton *newButton(QWidget *AParent, const QString &AName)
{
    auto *button = named<TPaddingButton>(AParent, AName);
    button->SetPaddingHorizontal(12);
    button->SetPaddingVertical(4);
    button->SetAutoSize(true);
    return button;
}

// Starts at 650 x 20 with auto-size on. The link colour copies only the red, green and blue of
// ColorLinks, so any alpha is dropped.
THTMLPanel *newHelpPanel(QWidget *AParent, const QString &AName, const TSettingsObj &ASettings)
{
    auto *panel = named<THTMLPanel>(AParent, AName);
    panel->resize(650, 20);
    panel->SetAutoSize(true);
    const QColor &color = ASettings.ColorLinks;
    panel->SetLinkColor(ColorFromRGB(color.red(), color.green(), color.blue()));
    panel->SetShellOpen(ASettings.ShellOpen);
    return panel;
}

// Sets the caption and sizes the control to it (labels, check boxes, radio buttons, buttons).
void setCaption(QWidget *AControl, const std::string &AText)
{
    // Tolerates null because the layout code passes results of find, which are null for controls
    // that were never built.
    if (!AControl)
        return;
    const QString text = toQString(AText);
    // TPaddingButton is connected through QPushButton::clicked elsewhere, so it must be tested
    // before the generic QAbstractButton branch, which would otherwise catch it. TMultiLineCaption
    // is tested with dynamic_cast rather than qobject_cast.
    if (auto *label = qobject_cast<QLabel *>(AControl)) {
        // Broken into lines only where the page is too narrow for it, at each layout anew.
        label->setWordWrap(false);
        label->setText(text);
    } else if (auto *padded = qobject_cast<TPaddingButton *>(AControl)) {
        padded->SetCaption(text);
        // The accessible name drops '&' markers, so "&Save" is announced as "Save".
        padded->setAccessibleName(QString(text).remove('&'));
    } else if (auto *wrapped = dynamic_cast<TMultiLineCaption *>(AControl)) {
        // On one line at first, with the room its own wrapping keeps free beside the box; read
        // as the one sentence it is when the page breaks it into lines.
        wrapped->SetWordWrap(false);
        wrapped->SetCaption(AText);
        // Measured while word wrap is off, so sizeHint is the one-line width. The width of "ww" in
        // the control's font is added as a reserve. Wrapping is turned back on afterwards so
        // fitToPage can narrow the control later, and the early return skips the final resize to
        // sizeHint, which would undo the reserve.
        const int reserve = AControl->fontMetrics().horizontalAdvance(QStringLiteral("ww"));
        AControl->resize(AControl->sizeHint().width() + reserve, AControl->sizeHint().height());
        wrapped->SetWordWrap(true);
        AControl->setAccessibleName(text);
        return;
    } else if (auto *button = qobject_cast<QAbstractButton *>(AControl)) {
        button->setText(text);
    }
    // Every other branch ends with the control sized to its size hint.
    AControl->resize(AControl->sizeHint());
}

// A caption wider than the room from ALeft to the page's right margin (as wide as the left
// one) is broken into lines there, so it is read whole in every language.
void fitToPage(QWidget *AControl, int32_t ALeft, int32_t AMargin)
{
    // Needs the parent page to measure against; a control without a parent is left as it is.
    const QWidget *page = AControl ? AControl->parentWidget() : nullptr;
    if (!page)
        return;
    // room is page width minus ALeft minus AMargin, with a floor of 100. For example, page 600,
    // left 20 and margin 10 give 570, so a 700 px label wraps at 570 with the height
    // heightForWidth reports.
    const int32_t room = std::max(100, page->width() - ALeft - AMargin);
    if (AControl->width() <= room)
        return;
    // Only labels and multi-line captions are narrowed; other control types keep their width even
    // when too wide.
    if (auto *label = qobject_cast<QLabel *>(AControl)) {
        label->setWordWrap(true);
        label->resize(room, label->heightForWidth(room));
    } else if (dynamic_cast<TMultiLineCaption *>(AControl)) {
        AControl->resize(room, AControl->height());
    }
}

// Three language numbers select the matching localized path and language folder; any other number,
// including unknown ones, gets the English path at the site root.
std::string siteAddress(int32_t ALanguage, const std::string &APageEN, const std::string &APageDE,
                        const std::string &APageFR, const std::string &APageES)
{
    const std::string site = "https://morvane.example/";
    switch (ALanguage) {
    case 1:
        return site + "de/" + APageDE;
    case 6:
        return site + "fr/" + APageFR;
    case 4:
        return site + "es/" + APageES;
    default:
        return site + APageEN;
    }
}

// Builds the help panel's link markup with the address as both target and visible text.
// placeHelpPanel relies on the "<a=" opener to cut the accessible name.
std::string linkMarkup(const std::string &AAddress)
{
    return "<a=" + AAddress + ">" + AAddress + "</a>";
}

// Used for button captions, for example the "Configure" and profile buttons.
std::string withEllipsis(int32_t ATextNumber)
{
    return GlobalText(ATextNumber) + "...";
}

} // namespace

// Storing nullptr restores the CodePageToText fallback. A new namer takes effect at the next
// layout of the code-page page.
void SetCodePageNamer(TCodePageNamer Namer)
{
    g_codePageNamer.store(Namer);
}

// Builds the key/value list handed to the file-association dialog.
TKeyValueArrayObj FileAssociationList(const TSettingsObj &ASettings)
{
    TKeyValueArrayObj list;
    // When enabled, the program's settings-file extension comes first, labelled with the settings
    // text.
    if (ASettings.FileExtensionSettings)
        list.Add(ASettings.ProgFileExtSettings(), GlobalText(kTxtSettings));
    // Each row is split at its first '|' into key and value, both trimmed, so " txt | Text file"
    // gives ("txt", "Text file"). Rows without '|' are skipped, and duplicates are passed to Add
    // as they are.
    for (const std::string &row : ASettings.FileExtensions) {
        const size_t bar = row.find('|');
        if (bar == std::string::npos)
            continue;
        list.Add(TrimControlAndSpace(std::string_view(row).substr(0, bar)),
                 TrimControlAndSpace(std::string_view(row).substr(bar + 1)));
    }
    return list;
}

// ---- the window ----

struct TSOWindow::Row
{
    // Controls that share one visual row of a custom page, collected so they can be centred
    // vertically together.
    std::vector<QWidget *> Controls;
};

// Searches all descendants, across every page, by object name and returns the first match. Names
// therefore have to be unique across the whole window, which the record index and fixed built-in
// names provide.
template <class T> T *TSOWindow::find(const QString &AName) const
{
    return findChild<T *>(AName);
}

namespace {

// A plain widget made a window is a "filler" to screen readers: announce it as the window it is.
QAccessibleInterface *accessibleSettingsWindow(const QString &AClassName, QObject *AObject)
{
    // The factory receives the object's meta-object class name, which includes the namespace.
    // Returning nullptr lets Qt use its default interfaces for every other class.
    if (AClassName == QLatin1String("zarnic::TSOWindow") && AObject->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(AObject), QAccessible::Window);
    return nullptr;
}

} // namespace

TSOWindow::TSOWindow(TSettingsObj &ASettings) : QWidget(nullptr), m_settings(ASettings)
{
    // A function-local static, so the factory is installed once per process however many windows
    // are created, and C++ makes that initialisation thread-safe.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleSettingsWindow);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName("SOWindow");
    // The window deletes itself on close. ShowSettingsWindow therefore looks m_window up each time
    // and builds a new window when it no longer yields one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The stay-on-top flag is only read here; SetWindowFormStyle changes it on an existing window.
    if (m_settings.WindowFormStyle == fsSystemStayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(720, 480);
    setMinimumSize(500, 300);
    // Centres the window on the primary screen's available area; without a screen the default
    // position is kept.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    pc = named<QTabWidget>(this, "pc");
    pc->setAccessibleName(toQString(GlobalText(kTxtSettings)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(pc);

    // Custom pages are built first, in tab-index order, so the built-in pages follow them in the
    // tab bar. A custom page's tag is its tab index.
    for (int32_t tab = 0; tab < m_settings.GetCustomTabCount(); ++tab)
        buildCustomPage(tab);
    // Each builder resets this shared arranger. Positions given during building are provisional,
    // because UpdateLanguage places everything again once the captions are known.
    TControlArranger arranger;
    if (m_settings.TabCodePage)
        buildCodePagePage(arranger);
    // The page is built if any of its five flags is set; the builder then adds only the enabled
    // sections.
    if (m_settings.TabContextMenu || m_settings.TabFileAssociations ||
        m_settings.TabProgramShortCut || m_settings.TabAutoStart || m_settings.TabAlwaysOnTop)
        buildSystemIntegrationPage(arranger);
    if (m_settings.TabLanguage)
        buildLanguagePage(arranger);
    if (m_settings.TabSaveSettings)
        buildSavePage(arranger);

    // UpdateLanguage lays out only the current page, so each tab switch lays out the newly shown
    // page.
    connect(pc, &QTabWidget::currentChanged, this,
            [this](int) { UpdateLanguage(m_settings.Language()); });
}

TSOWindow::~TSOWindow()
{
    // Pages go with the children, after this part of the object: no page change may reach it.
    m_updating = true;
    // Together with m_updating, which makes any UpdateLanguage call return at once, this keeps
    // currentChanged, fired while the tab widget's pages are destroyed, away from the partly
    // destroyed window.
    disconnect(pc, nullptr, this, nullptr);
}

QWidget *TSOWindow::addPage(const QString &AName, int32_t ATag)
{
    // Created without a parent; addTab reparents it into the tab widget, so findChild from the
    // window still finds it. The tab text stays empty until UpdateLanguage sets it.
    auto *page = named<QWidget>(nullptr, AName);
    setTag(page, ATag);
    pc->addTab(page, QString());
    return page;
}

void TSOWindow::buildCustomPage(int32_t ATab)
{
    // Controls are created for each used record whose Tab equals this tab, in record order. The
    // record index becomes the object-name suffix and the tag.
    QWidget *page = addPage(pageName(ATab), ATab);
    TControlArranger arranger;
    arranger.Reset();
    const auto &entries = m_settings.Controls();
    for (int32_t id = 0; id < static_cast<int32_t>(entries.size()); ++id)
        if (entries[static_cast<size_t>(id)].Used && entries[static_cast<size_t>(id)].Tab == ATab)
            createEntryControls(page, id, arranger);
}

void TSOWindow::createEntryControls(QWidget *APage, int32_t AID, TControlArranger &AArranger)
{
    // Taken through ControlsForWindow as a mutable reference because WindowControl and
    // CaptionLabel are stored back into the record below.
    TSOControlRec &entry = m_settings.ControlsForWindow()[static_cast<size_t>(AID)];
    const QString id = QString::number(AID);
    // Every input control reports through ControlChanged, which finds the record from the sender's
    // tag.
    auto changed = [this](QObject *ASender) { m_settings.ControlChanged(ASender); };
    QWidget *control = nullptr;
    switch (entry.Kind) {
    case kSOKindHeading:
    case kSOKindLabel:
        // Headings and labels differ only in boldness here; their text is set at layout time.
        control = newLabel(APage, "la" + id, entry.Kind == kSOKindHeading);
        break;
    case kSOKindCheckBox: {
        auto *box = named<TCheckBoxML>(APage, "cb" + id);
        // Checked only when CurrentInt is exactly 1; any other value leaves the box unchecked.
        box->setChecked(entry.CurrentInt == 1);
        connect(box, &QCheckBox::clicked, this, [box, changed] { changed(box); });
        control = box;
        break;
    }
    case kSOKindRadioButton:
    case kSOKindRadioItem: {
        auto *radio = named<TRadioButtonML>(APage, "rb" + id);
        // entry.Group is the index of the owning group record. An item is checked when that
        // record's CurrentInt equals the item's Value: group CurrentInt 2 with items of Value 1, 2
        // and 3 checks only the second. An out-of-range Group leaves the item unchecked.
        if (entry.Kind == kSOKindRadioItem) {
            // Each group is exclusive on its own, not with every radio button of the page.
            const QString groupName = "group" + QString::number(entry.Group);
            // The group is looked up by name on this page, so the first item creates it and later
            // items with the same Group join it. Plain radio buttons join no group and so fall
            // under Qt's auto-exclusivity among siblings of the same parent.
            auto *group = APage->findChild<QButtonGroup *>(groupName);
            if (!group) {
                group = new QButtonGroup(APage);
                group->setObjectName(groupName);
            }
            group->addButton(radio);
            const TSOControlRec *owner = nullptr;
            if (entry.Group >= 0 &&
                entry.Group < static_cast<int32_t>(m_settings.Controls().size()))
                owner = &m_settings.Controls()[static_cast<size_t>(entry.Group)];
            radio->setChecked(owner && owner->CurrentInt == entry.Value);
        } else {
            radio->setChecked(entry.CurrentInt == 1);
        }
        connect(radio, &QRadioButton::clicked, this, [radio, changed] { changed(radio); });
        control = radio;
        break;
    }
    case kSOKindEditNoLabel:
    case kSOKindEdit:
    case kSOKindEditLabelRight: {
        auto *edit = named<QLineEdit>(APage, "ed" + id);
        // Starts 100 px wide at its natural height; placeEntry applies any Width from the record.
        edit->resize(100, edit->sizeHint().height());
        edit->setText(toQString(entry.CurrentText));
        connect(edit, &QLineEdit::textEdited, this, [edit, changed] { changed(edit); });
        // Captioned edits get a buddy label stored as CaptionLabel and added to the arranger
        // before the edit. An edit without a label is named here from a positive CaptionTextID
        // only; otherwise layoutCustomPage may name it later.
        if (entry.Kind != kSOKindEditNoLabel) {
            QLabel *label = newLabel(APage, "la" + id, false);
            label->setBuddy(edit);
            entry.CaptionLabel = label;
            AArranger.AddControl(label);
        } else if (entry.CaptionTextID > 0) {
            edit->setAccessibleName(toQString(GlobalText(entry.CaptionTextID)));
        }
        control = edit;
        break;
    }
    case kSOKindButton: {
        auto *button = newButton(APage, "bt" + id);
        // The tag is read when the button is clicked, after setTag below has run. The range check
        // rejects -1, and OnButtonClick is optional.
        connect(button, &QPushButton::clicked, this, [this, button] {
            const int32_t buttonID = tagOf(button);
            if (buttonID >= 0 && buttonID < static_cast<int32_t>(m_settings.Controls().size()) &&
                m_settings.OnButtonClick)
                m_settings.OnButtonClick(buttonID);
        });
        control = button;
        break;
    }
    // Kinds not handled, such as a radio group record, create nothing: no tag, no WindowControl,
    // no arranger entry.
    default:
        return;
    }
    // The tag links the control to its record for ControlChanged and OnButtonClick, and
    // WindowControl lets layout find it again.
    setTag(control, AID);
    entry.WindowControl = control;
    AArranger.AddControl(control);
}

// ---- built-in pages: controls ----

void TSOWindow::buildCodePagePage(TControlArranger &AArranger)
{
    // One radio per entry of GetCodePageIDList, tagged with the code-page ID, in a shared button
    // group that keeps them exclusive.
    QWidget *page = addPage(pageName(kSOTabCodePage), kSOTabCodePage);
    AArranger.Reset();
    AArranger.AddControl(newLabel(page, "la_storageformat", true));
    auto *group = new QButtonGroup(page);
    for (int32_t codePage : GetCodePageIDList()) {
        auto *radio = named<QRadioButton>(page, "rb_codepage_" + QString::number(codePage));
        setTag(radio, codePage);
        group->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, radio](bool AChecked) {
            // Acts only on a checked radio. The callback receives both the new code page and the
            // current BOM flag.
            if (!AChecked)
                return;
            m_settings.CodePage = tagOf(radio);
            if (m_settings.OnCodePageChange)
                m_settings.OnCodePageChange(m_settings.CodePage, m_settings.CodePageWriteBOM);
        });
        AArranger.AddControl(radio);
    }
    auto *bom = named<QCheckBox>(page, "cb_writebom");
    // The BOM check box reports through the same callback, passing the current code page with the
    // new flag.
    connect(bom, &QCheckBox::clicked, this, [this](bool AChecked) {
        m_settings.CodePageWriteBOM = AChecked;
        if (m_settings.OnCodePageChange)
            m_settings.OnCodePageChange(m_settings.CodePage, m_settings.CodePageWriteBOM);
    });
    AArranger.AddControl(bom);
    AArranger.AddSectionSpace();
    AArranger.AddControl(newHelpPanel(page, "hp_codepage", m_settings));
}

void TSOWindow::buildSystemIntegrationPage(TControlArranger &AArranger)
{
    // Sections keep a fixed order. A disabled one gets no controls at all, so
    // layoutSystemIntegrationPage fails to find it and skips it.
    QWidget *page = addPage(pageName(kSOTabSystemIntegration), kSOTabSystemIntegration);
    AArranger.Reset();
    struct Section
    {
        bool Enabled;
        const char *Name;
    };
    const Section sections[] = {{m_settings.TabContextMenu, "contextmenu"},
                                {m_settings.TabFileAssociations, "fileassociations"},
                                {m_settings.TabProgramShortCut, "programshortcut"},
                                {m_settings.TabAutoStart, "autostart"}};
    for (const Section &section : sections) {
        if (!section.Enabled)
            continue;
        const QString name = section.Name;
        AArranger.AddControl(newLabel(page, "la_" + name, true));
        QLabel *description = newLabel(page, "la_" + name + "_desc", false);
        description->setWordWrap(true);
        AArranger.AddControl(description);
        TPaddingButton *button = newButton(page, "bt_" + name);
        // Programs shortcuts only say that they are missing; the rest need the service.
        button->setEnabled(name == "programshortcut" || m_settings.SystemIntegration);
        connect(button, &QPushButton::clicked, this,
                [this, button] { systemIntegrationButtonClick(fromQString(button->objectName())); });
        AArranger.AddControl(button);
    }
    if (m_settings.TabAlwaysOnTop) {
        // The always-on-top option has its own heading and is built only when its own flag is set.
        AArranger.AddControl(newLabel(page, "la_options", true));
        auto *onTop = named<QCheckBox>(page, "cb_alwaysontop");
        connect(onTop, &QCheckBox::clicked, this,
                [this](bool AChecked) { m_settings.SetAlwaysOnTop(AChecked); });
        AArranger.AddControl(onTop);
    }
    AArranger.AddControl(newHelpPanel(page, "hp_systemintegration", m_settings));
}

void TSOWindow::buildLanguagePage(TControlArranger &AArranger)
{
    QWidget *page = addPage(pageName(kSOTabLanguage), kSOTabLanguage);
    AArranger.Reset();
    AArranger.AddControl(newLabel(page, "la_languagesettings", true));
    auto *group = new QButtonGroup(page);
    // One radio per language in the Languages set, in enum order. The tag is the language number
    // from LanguageNumberFromEnum, not the enum ordinal, because UpdateBuiltInControls compares it
    // with m_settings.Language().
    for (int32_t ordinal = 0; ordinal < kLanguageCount; ++ordinal) {
        const auto language = static_cast<TLanguages>(ordinal);
        if (!m_settings.Languages.Contains(language))
            continue;
        const int32_t number = LanguageNumberFromEnum(language);
        auto *radio = named<QRadioButton>(page, "rb_language_" + QString::number(number));
        setTag(radio, number);
        group->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, radio](bool AChecked) {
            if (AChecked)
                chooseLanguage(tagOf(radio));
        });
        AArranger.AddControl(radio);
    }
    TPaddingButton *save = newButton(page, "bt_savelanguage");
    connect(save, &QPushButton::clicked, this, [this] { m_settings.SaveLanguageFile(); });
    AArranger.AddControl(save);
    AArranger.AddControl(newLabel(page, "la_languagemissing_head", true));
    AArranger.AddControl(newLabel(page, "la_languagemissing_text", false));
    AArranger.AddControl(newHelpPanel(page, "hp_languagemissing", m_settings));
}

void TSOWindow::buildSavePage(TControlArranger &AArranger)
{
    QWidget *page = addPage(pageName(kSOTabSave), kSOTabSave);
    AArranger.Reset();
    // The button's object name is passed to ExecuteSaveTabButton as the action key, so each name
    // must stay as it is.
    auto addSaveButton = [this, page](const QString &AName) {
        TPaddingButton *button = newButton(page, AName);
        connect(button, &QPushButton::clicked, this,
                [this, AName] { m_settings.ExecuteSaveTabButton(fromQString(AName)); });
        return button;
    };
    AArranger.AddControl(newLabel(page, "la_save_10", true));
    AArranger.AddControl(newLabel(page, "la_save_11", false));
    AArranger.AddControl(newLabel(page, "la_save_12", false));
    // Created one by one: the keyboard follows the order of creation.
    TPaddingButton *saveStart = addSaveButton("bt_save_save_start");
    TPaddingButton *loadStart = addSaveButton("bt_save_load_start");
    auto *autoSave = named<QCheckBox>(page, "cb_save_auto");
    connect(autoSave, &QCheckBox::clicked, this,
            [this](bool AChecked) { m_settings.SetAutoSaveOnExit(AChecked); });
    // The two start-settings buttons and the auto-save box share one row.
    AArranger.AddControlRow(saveStart, loadStart, autoSave);
    AArranger.AddSectionSpace();
    AArranger.AddControl(newLabel(page, "la_save_20", true));
    AArranger.AddControl(newLabel(page, "la_save_21", false));
    AArranger.AddControl(newLabel(page, "la_save_22", false));
    TPaddingButton *saveProfile = addSaveButton("bt_save_save_profile");
    TPaddingButton *loadProfile = addSaveButton("bt_save_load_profile");
    TPaddingButton *saveFile = addSaveButton("bt_save_save_file");
    TPaddingButton *loadFile = addSaveButton("bt_save_load_file");
    AArranger.AddControlRow(saveProfile, loadProfile, saveFile, loadFile);
    AArranger.AddSectionSpace();
    AArranger.AddControl(newLabel(page, "la_save_30", true));
    auto *group = new QButtonGroup(page);
    auto *appDir = named<QRadioButton>(page, "rb_save_appdir");
    auto *system = named<QRadioButton>(page, "rb_save_system");
    group->addButton(appDir);
    group->addButton(system);
    // Both radios refresh the built-in controls even for an unchecked click. That updates the path
    // label and re-applies the rule that an installed program saves to the system directory.
    connect(appDir, &QRadioButton::clicked, this, [this](bool AChecked) {
        if (AChecked)
            m_settings.SetSaveToAppDir(true);
        UpdateBuiltInControls();
    });
    connect(system, &QRadioButton::clicked, this, [this](bool AChecked) {
        if (AChecked)
            m_settings.SetSaveToAppDir(false);
        UpdateBuiltInControls();
    });
    AArranger.AddControl(appDir);
    AArranger.AddControl(system);
    // Where the start settings go, so the choice above can be seen at work.
    QLabel *path = newLabel(page, "la_save_path", false);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    AArranger.AddControl(path);
    auto *windowSize = named<QCheckBox>(page, "cb_save_windowsize");
    connect(windowSize, &QCheckBox::clicked, this,
            [this](bool AChecked) { m_settings.SetSaveWindowSize(AChecked); });
    AArranger.AddControl(windowSize);
    // Check-box records whose Tab is the save page are added after the built-in options; records
    // of other kinds with that tab are not created.
    const auto &entries = m_settings.Controls();
    for (int32_t id = 0; id < static_cast<int32_t>(entries.size()); ++id) {
        const TSOControlRec &entry = entries[static_cast<size_t>(id)];
        if (entry.Used && entry.Tab == kSOTabSave && entry.Kind == kSOKindCheckBox)
            createEntryControls(page, id, AArranger);
    }
    AArranger.AddSectionSpace();
    AArranger.AddControl(newLabel(page, "la_save_40", true));
    AArranger.AddControl(newLabel(page, "la_save_41", false));
    AArranger.AddControl(addSaveButton("bt_save_delete"));
    AArranger.AddSectionSpace();
    AArranger.AddControl(newHelpPanel(page, "hp_save", m_settings));
}

// ---- actions of the built-in pages ----

void TSOWindow::systemIntegrationButtonClick(const std::string &AName)
{
    if (AName == "bt_programshortcut") {
        ShowStringBox("ShowSettingsDialogProgramShortCut  NOT IMPLEMENTED");
        return;
    }
    // The remaining actions need the system-integration service. Without it the call returns
    // silently; its buttons are disabled in that case anyway.
    TSystemIntegration *system = m_settings.SystemIntegration;
    if (!system)
        return;
    // The program's own path is taken from Qt's application file path and handed to each dialog.
    const std::string programPath = fromQString(QCoreApplication::applicationFilePath());
    if (AName == "bt_contextmenu")
        ExecuteContextMenuDialog(*system, m_settings.GetProgNameForLanguage(),
                                 m_settings.ProgName, m_settings.ProgNameDE, programPath);
    else if (AName == "bt_fileassociations")
        ExecuteFileAssociationsDialog(*system, m_settings.ProgName, programPath,
                                      FileAssociationList(m_settings));
    else if (AName == "bt_autostart")
        ExecuteAutostartDialog(*system, m_settings.ProgName, programPath,
                               m_settings.EnableParameterTray ? 7 : 3,
                               m_settings.EnableBatchProcessor ? 1 : 0);
}

void TSOWindow::chooseLanguage(int32_t ALanguage)
{
    // The language is stored before the callback runs, so the callback sees the new value.
    m_settings.SetLanguage(ALanguage);
    if (m_settings.OnLanguageChange)
        m_settings.OnLanguageChange(ALanguage);
}

// ---- state ----

std::string TSOWindow::StartFilePath() const
{
    // A save mode of 0 means the application directory; any other mode means the user config
    // directory for ProgName. StartFileName is appended either way.
    if (m_settings.SaveModeForStartFile() == 0)
        return GetAppDir() + m_settings.StartFileName();
    return GetUserConfigDir(m_settings.ProgName) + m_settings.StartFileName();
}

void TSOWindow::UpdateBuiltInControls()
{
    // No code-page radio stays checked for a code page that is not offered.
    if (QWidget *page = find<QWidget>(pageName(kSOTabCodePage))) {
        // An exclusive group cannot have all its buttons unchecked, so exclusivity is turned off
        // while each radio is set and restored afterwards.
        for (QButtonGroup *group : page->findChildren<QButtonGroup *>()) {
            group->setExclusive(false);
            for (QAbstractButton *button : group->buttons())
                SetCheckedWithoutEvents(button, tagOf(button) == m_settings.CodePage);
            group->setExclusive(true);
        }
    }
    // SetCheckedWithoutEvents keeps these updates from running the clicked handlers, which would
    // write back into the settings and fire callbacks.
    SetCheckedWithoutEvents(find<QCheckBox>("cb_writebom"), m_settings.CodePageWriteBOM);
    SetCheckedWithoutEvents(find<QCheckBox>("cb_alwaysontop"), m_settings.AlwaysOnTop());
    SetCheckedWithoutEvents(find<QCheckBox>("cb_save_auto"), m_settings.AutoSaveOnExit());
    SetCheckedWithoutEvents(find<QCheckBox>("cb_save_windowsize"), m_settings.SaveWindowSize());
    // This writes to the settings, not just the controls: an installed program is forced to save
    // to the system directory, and the application-directory radio is disabled.
    if (m_settings.IsInstalledInSystem)
        m_settings.SetSaveToAppDir(false);
    auto *appDir = find<QRadioButton>("rb_save_appdir");
    if (appDir)
        appDir->setEnabled(!m_settings.IsInstalledInSystem);
    // Only the radio for the current choice is checked; the group's exclusivity unchecks the other
    // one.
    if (m_settings.SaveToAppDir())
        SetCheckedWithoutEvents(appDir, true);
    else
        SetCheckedWithoutEvents(find<QRadioButton>("rb_save_system"), true);
    // Refreshed after the save location is settled, so the label shows the location actually in
    // effect.
    if (auto *path = find<QLabel>("la_save_path")) {
        path->setText(toQString(StartFilePath()));
        path->resize(path->sizeHint());
    }
    // A language radio is checked exactly when its tag equals the current language number.
    if (QWidget *page = find<QWidget>(pageName(kSOTabLanguage)))
        for (QRadioButton *radio : page->findChildren<QRadioButton *>())
            SetCheckedWithoutEvents(radio, tagOf(radio) == m_settings.Language());
}

bool TSOWindow::SelectPage(int32_t APageID)
{
    auto *page = find<QWidget>(pageName(APageID));
    // Returns false for an unknown ID or for a page not built because its tab flag was off.
    const int index = page ? pc->indexOf(page) : -1;
    if (index < 0)
        return false;
    pc->setCurrentIndex(index);
    return true;
}

// ---- language update and layout ----

void TSOWindow::setBuiltInCaptions()
{
    // Tab texts are set only for built-in pages that were actually built.
    const std::pair<int32_t, int32_t> captions[] = {{kSOTabCodePage, kTxtTextFiles},
                                                    {kSOTabSystemIntegration,
                                                     kTxtSystemIntegration},
                                                    {kSOTabLanguage, kTxtLanguage},
                                                    {kSOTabSave, kTxtSave}};
    for (const auto &[tab, text] : captions)
        if (QWidget *page = find<QWidget>(pageName(tab)))
            pc->setTabText(pc->indexOf(page), toQString(GlobalText(text)));
}

void TSOWindow::UpdateLanguage(int32_t ALanguage)
{
    // Setting captions, resizing and switching tabs can call back into this method through
    // resizeEvent or currentChanged; the flag makes those nested calls return. Painting is paused
    // so intermediate states are not shown.
    if (m_updating)
        return;
    m_updating = true;
    setUpdatesEnabled(false);
    // Qt mirrors the tab widget itself, but controls placed by position are not mirrored;
    // mirrorPage handles those after layout.
    const Qt::LayoutDirection direction =
        IsRightToLeftLanguage(ALanguage) ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    pc->setLayoutDirection(direction);

    QWidget *active = pc->currentWidget();
    // Only the current page is laid out. Other pages are laid out when they become current,
    // through the currentChanged connection.
    const int32_t activeTag = active ? tagOf(active) : -1;
    setWindowTitle(toQString(GlobalText(kTxtSettings)));
    pc->setAccessibleName(toQString(GlobalText(kTxtSettings)));
    TControlArranger arranger;
    // Spacing and start position come from the settings. Reset follows SetStartPosition so the
    // first control starts at that position.
    arranger.SectionSpacing = m_settings.ControlArrangementSpaceVertical;
    arranger.VerticalSpacing = m_settings.ControlArrangementSpaceVerticalBetweenControls;
    arranger.SetStartPosition(m_settings.ControlArrangementStartPositionLeft,
                              m_settings.ControlArrangementStartPositionTop);
    arranger.Reset();

    // All built-in tab texts are refreshed each time, even though only one page is laid out.
    setBuiltInCaptions();
    switch (activeTag) {
    case kSOTabCodePage:
        layoutCodePagePage(arranger);
        break;
    case kSOTabSystemIntegration:
        layoutSystemIntegrationPage(arranger);
        break;
    case kSOTabLanguage:
        layoutLanguagePage(arranger);
        break;
    case kSOTabSave:
        layoutSavePage(arranger);
        break;
    default:
        break;
    }
    // Every custom tab's text is refreshed; the custom page is laid out only when its tag matches
    // the active one.
    for (int32_t tab = 0; tab < m_settings.GetCustomTabCount(); ++tab) {
        QWidget *page = find<QWidget>(pageName(tab));
        if (!page)
            continue;
        pc->setTabText(pc->indexOf(page), toQString(m_settings.GetTabCaption(tab)));
        if (tab == activeTag)
            layoutCustomPage(tab, arranger);
    }
    // Control state is refreshed only when the active page is built-in.
    if (active && std::find(std::begin(kBuiltInPages), std::end(kBuiltInPages), activeTag) !=
                      std::end(kBuiltInPages))
        UpdateBuiltInControls();
    // Mirroring comes after layout because layout places controls from the left.
    if (active && direction == Qt::RightToLeft)
        mirrorPage(active);

    // The window grows to show the page whole (45: the tabs and the margins), never shrinks.
    if (arranger.GetNextTop() + 45 > height())
        resize(width(), arranger.GetNextTop() + arranger.SectionSpacing + 45);
    setUpdatesEnabled(true);
    m_updating = false;
}

void TSOWindow::layoutCustomPage(int32_t ATab, TControlArranger &AArranger)
{
    // Records are visited in index order. Radio group records are skipped because they have no
    // control of their own.
    AArranger.Reset();
    Row row;
    bool first = true;
    // Holds the text of the last positive CaptionTextID seen on the page. A label captioned
    // "Name:" followed by an unlabelled edit with CaptionTextID 0 names that edit "Name:".
    std::string captionAbove;
    const auto &entries = m_settings.Controls();
    for (int32_t id = 0; id < static_cast<int32_t>(entries.size()); ++id) {
        const TSOControlRec &entry = entries[static_cast<size_t>(id)];
        if (!entry.Used || entry.Tab != ATab || entry.Kind == kSOKindRadioGroup)
            continue;
        // A record not on the same row closes the previous row; rows of two or more controls are
        // centred vertically.
        if (!entry.SameRow) {
            if (row.Controls.size() >= 2)
                AlignControlsVerticallyCentered(row.Controls);
            row.Controls.clear();
        }
        placeEntry(id, first, AArranger, row);
        first = false;
        // An edit without a caption of its own is named by the caption above it.
        if (entry.Kind == kSOKindEditNoLabel && entry.CaptionTextID <= 0 && entry.WindowControl)
            entry.WindowControl->setAccessibleName(toQString(captionAbove));
        else if (entry.CaptionTextID > 0)
            captionAbove = GlobalText(entry.CaptionTextID);
    }
}

void TSOWindow::placeEntry(int32_t AID, bool AFirst, TControlArranger &AArranger, Row &ARow)
{
    TSOControlRec &entry = m_settings.ControlsForWindow()[static_cast<size_t>(AID)];
    // A record whose control was never created is skipped.
    QWidget *control = entry.WindowControl.data();
    if (!control)
        return;
    const std::string caption = GlobalText(entry.CaptionTextID);
    // Captured before placing: indents on a new row count from startLeft, and on the same row from
    // the control's own x.
    const int32_t startLeft = AArranger.StartLeft;
    // A same-row control goes beside the previous one; otherwise the arranger returns to the start
    // left and places it below. An indent moves the control and sets Left so the next
    // beside-control follows it. With startLeft 10 and Indent 20 on a new row, the control lands
    // at x 30.
    auto placeSingle = [&] {
        if (entry.SameRow) {
            AArranger.AddControlBeside(control);
        } else {
            AArranger.ReturnToStartLeft();
            AArranger.AddControl(control);
        }
        if (entry.Indent != 0) {
            const int32_t left = entry.SameRow ? control->x() + entry.Indent
                                               : startLeft + entry.Indent;
            control->move(left, control->y());
            AArranger.Left = left;
        }
    };
    // Width -1: over the page, right margin as the left one, kept on every resize.
    auto stretch = [&](QWidget *AEdit) {
        const int32_t left = startLeft + entry.Indent;
        const int32_t pageWidth = AEdit->parentWidget() ? AEdit->parentWidget()->width() : 0;
        AEdit->setGeometry(left, AEdit->y(), std::max(20, pageWidth - startLeft - left),
                           AEdit->height());
    };
    switch (entry.Kind) {
    case kSOKindHeading:
    case kSOKindLabel:
    case kSOKindCheckBox:
    case kSOKindRadioButton:
    case kSOKindRadioItem:
    case kSOKindButton:
        setCaption(control, caption);
        // An explicit Width wins. With Width 0 on a new row, every kind but buttons is wrapped to
        // the page, with a right margin equal to startLeft.
        if (entry.Width != 0)
            control->resize(entry.Width, control->height());
        else if (!entry.SameRow && entry.Kind != kSOKindButton)
            fitToPage(control, startLeft + entry.Indent, startLeft);
        // Headings after the first entry get section space above them, unless they are indented.
        if (entry.Kind == kSOKindHeading && !AFirst && entry.Indent == 0)
            AArranger.AddSectionSpace();
        placeSingle();
        ARow.Controls.push_back(control);
        break;
    case kSOKindEditNoLabel:
        // Only positive widths are applied here. Width -1 stretches after placement because
        // stretch keeps the y that placement assigns.
        if (entry.Width > 0)
            control->resize(entry.Width, control->height());
        placeSingle();
        if (entry.Width == -1)
            stretch(control);
        ARow.Controls.push_back(control);
        break;
    case kSOKindEdit: {
        QWidget *label = entry.CaptionLabel.data();
        setCaption(label, caption);
        if (entry.SameRow) {
            ShowStringBox("ctEditTextTop AddBeside Not Implemented");
            break;
        }
        if (entry.Width > 0)
            control->resize(entry.Width, control->height());
        AArranger.ReturnToStartLeft();
        // The label goes above the edit, and an indent moves both by the same amount.
        AArranger.AddControls(label, control);
        if (entry.Indent != 0) {
            label->move(startLeft + entry.Indent, label->y());
            control->move(startLeft + entry.Indent, control->y());
        }
        if (entry.Width == -1)
            stretch(control);
        ARow.Controls.push_back(label);
        ARow.Controls.push_back(control);
        break;
    }
    // The edit comes first and its label to the right.
    case kSOKindEditLabelRight: {
        QWidget *label = entry.CaptionLabel.data();
        setCaption(label, caption);
        if (entry.Width > 0)
            control->resize(entry.Width, control->height());
        if (entry.SameRow) {
            AArranger.AddControlRowBeside(control, label);
        } else {
            AArranger.ReturnToStartLeft();
            AArranger.AddControlRow(control, label);
        }
        if (entry.Indent != 0)
            control->move(startLeft + entry.Indent, control->y());
        if (entry.Indent != 0 || entry.Width > 0)
            label->move(control->x() + control->width() + AArranger.HorizontalSpacing, label->y());
        ARow.Controls.push_back(control);
        ARow.Controls.push_back(label);
        break;
    }
    default:
        break;
    }
}

void TSOWindow::placeCaptioned(const QString &AName, const std::string &AText,
                               TControlArranger &AArranger)
{
    // A control that was never built is skipped without error.
    if (auto *control = find<QWidget>(AName)) {
        setCaption(control, AText);
        AArranger.AddControl(control);
    }
}

THTMLPanel *TSOWindow::placeHelpPanel(const QString &AName, const std::string &AText,
                                      TControlArranger &AArranger)
{
    auto *panel = find<THTMLPanel>(AName);
    if (!panel)
        return nullptr;
    AArranger.AddControl(panel);
    // Anchored on both sides: as wide as the page less the margins.
    const int32_t width = panel->parentWidget()->width() - 2 * panel->x();
    panel->resize(std::max(width, 100), panel->height());
    // ProgURLRef is appended to links whose address contains the given part.
    panel->SetURLAppendix(m_settings.ProgURLRef);
    panel->SetURLAppendixForURLPart("morvane");
    panel->SetHTML(AText);
    // The accessible name is the text before the first link, trimmed. Text with no link is used
    // whole, since find returns npos and substr then takes everything.
    panel->setAccessibleName(toQString(AText.substr(0, AText.find("<a="))).trimmed());
    return panel;
}

void TSOWindow::layoutCodePagePage(TControlArranger &AArranger)
{
    // Runs only while this page is current, so the page exists; the radios are searched within it.
    QWidget *page = find<QWidget>(pageName(kSOTabCodePage));
    AArranger.Reset();
    placeCaptioned("la_storageformat", GlobalText(kTxtStorageFormat), AArranger);
    for (int32_t codePage : GetCodePageIDList())
        if (auto *radio = page->findChild<QRadioButton *>("rb_codepage_" +
                                                          QString::number(codePage))) {
            setCaption(radio, codePageName(codePage));
            AArranger.AddControl(radio);
        }
    auto *bom = find<QCheckBox>("cb_writebom");
    setCaption(bom, GlobalText(kTxtWriteByteOrderMark));
    AArranger.AddControl(bom);
    AArranger.AddSectionSpace();
    placeHelpPanel("hp_codepage",
                   GlobalText(kTxtMoreInformationOn) + " " +
                       linkMarkup(siteAddress(m_settings.Language(), "unicode-fileformats",
                                              "unicode-dateiformate", "unicode-formats-de-fichier",
                                              "unicode-formatos-de-archivo")),
                   AArranger);
}

void TSOWindow::layoutSystemIntegrationPage(TControlArranger &AArranger)
{
    AArranger.Reset();
    // Each entry holds the name suffix, the heading text and the description text. A section whose
    // controls are missing is skipped.
    const std::tuple<const char *, int32_t, int32_t> sections[] = {
        {"contextmenu", kTxtContextMenu, kTxtSpecifyWhetherThisProgramShouldBeDisplayed},
        {"fileassociations", kTxtFileAssociations, kTxtSpecifyWhetherSpecificFile},
        {"programshortcut", kTxtProgramShortcuts, kTxtCreateShortcutsForThis},
        {"autostart", kTxtAutoStart, kTxtSpecifyWhetherThisProgramShouldBeStarted}};
    for (const auto &[name, heading, description] : sections) {
        auto *head = find<QLabel>(QString("la_") + name);
        auto *desc = find<QLabel>(QString("la_") + name + "_desc");
        auto *button = find<TPaddingButton>(QString("bt_") + name);
        if (!head || !desc || !button)
            continue;
        setCaption(head, GlobalText(heading));
        desc->setText(toQString(GlobalText(description)));
        // The description is as wide as the page minus a StartLeft margin on each side, at least
        // 200, and as tall as its wrapped text.
        const int32_t width = std::max(200, desc->parentWidget()->width() - 2 * AArranger.StartLeft);
        desc->resize(width, desc->heightForWidth(width));
        setCaption(button, withEllipsis(kTxtConfigure));
        // Every section's button has the same "Configure..." caption, so the heading is added as
        // the accessible description to tell the buttons apart.
        button->setAccessibleDescription(toQString(GlobalText(heading)));
        AArranger.AddControls(head, desc, button);
        AArranger.AddSectionSpace();
    }
    if (auto *onTop = find<QCheckBox>("cb_alwaysontop")) {
        auto *head = find<QLabel>("la_options");
        setCaption(head, GlobalText(kTxtOptions));
        setCaption(onTop, GlobalText(kTxtAlwaysOnTop));
        AArranger.AddControls(head, onTop);
        AArranger.AddSectionSpace();
    }
    placeHelpPanel("hp_systemintegration",
                   GlobalText(kTxtHelpAndMoreInformation) + " " +
                       linkMarkup(siteAddress(m_settings.Language(), "systemintegration",
                                              "systemintegration", "integration-systeme",
                                              "integracion-del-sistema")),
                   AArranger);
}

void TSOWindow::layoutLanguagePage(TControlArranger &AArranger)
{
    QWidget *page = find<QWidget>(pageName(kSOTabLanguage));
    AArranger.Reset();
    placeCaptioned("la_languagesettings", GlobalText(kTxtLanguageSettings), AArranger);

    std::vector<QRadioButton *> radios;
    for (int32_t ordinal = 0; ordinal < kLanguageCount; ++ordinal) {
        const auto language = static_cast<TLanguages>(ordinal);
        const int32_t number = LanguageNumberFromEnum(language);
        if (auto *radio =
                page->findChild<QRadioButton *>("rb_language_" + QString::number(number))) {
            setCaption(radio, LanguageNativeNameFromEnum(language));
            radios.push_back(radio);
        }
    }
    const auto count = static_cast<int32_t>(radios.size());
    // Fewer than 5 languages use one column, 5 to 14 use two, and 15 or more use three. perColumn
    // rounds up, so 12 languages give 2 columns of 6.
    const int32_t columns = count < 5 ? 1 : count < 15 ? 2 : 3;
    const int32_t perColumn = (count + columns - 1) / columns;
    // 200 px scaled by logical DPI over 96, rounded: at 144 dpi lround(1.5) is 2, giving 400 px.
    const int32_t columnWidth =
        static_cast<int32_t>(std::lround(logicalDpiX() / 96.0)) * 200;
    int32_t firstTop = 0;
    int32_t firstColumnTop = 0;
    int32_t firstColumnHeight = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Each new column starts at its left edge and the first radio's top; LastHeight is cleared
        // along with the position so the column starts afresh.
        if (i > 0 && i % perColumn == 0) {
            AArranger.SetPosition(columnWidth * (i / perColumn), firstTop);
            AArranger.LastHeight = 0;
        }
        AArranger.AddControl(radios[static_cast<size_t>(i)]);
        if (i == 0)
            firstTop = AArranger.Top;
        // Tracks the last radio of the first column, which is the longest column. After the loop
        // the arranger returns to that radio, so the save button lands below the first column.
        if (i < perColumn) {
            firstColumnTop = AArranger.Top;
            firstColumnHeight = AArranger.LastHeight;
        }
    }
    if (count > 0) {
        AArranger.SetPosition(AArranger.StartLeft, firstColumnTop);
        AArranger.LastHeight = firstColumnHeight;
    }
    auto *save = find<TPaddingButton>("bt_savelanguage");
    setCaption(save, GlobalText(kTxtSaveLanguage));
    AArranger.AddControl(save);
    AArranger.AddSectionSpace();
    auto *missingHead = find<QLabel>("la_languagemissing_head");
    setCaption(missingHead, GlobalText(kTxtMissingTranslation));
    auto *missingText = find<QLabel>("la_languagemissing_text");
    setCaption(missingText, GlobalText(kTxtHelpTranslatingThisSoftware));
    AArranger.AddControls(missingHead, missingText);
    const std::string address = siteAddress(m_settings.Language(), "translation", "translation",
                                            "translation", "translation");
    if (THTMLPanel *help = placeHelpPanel("hp_languagemissing", linkMarkup(address), AArranger))
        help->setAccessibleName(toQString(GlobalText(kTxtMissingTranslation)));
}

void TSOWindow::layoutSavePage(TControlArranger &AArranger)
{
    AArranger.Reset();
    // Both helpers look a control up by name and caption it, returning null when it is missing.
    // label takes a text ID and button takes a ready string; check boxes and radios go through
    // them too.
    auto label = [this](const char *AName, int32_t AText) {
        auto *control = find<QWidget>(AName);
        setCaption(control, GlobalText(AText));
        return control;
    };
    auto button = [this](const char *AName, const std::string &AText) {
        auto *control = find<QWidget>(AName);
        setCaption(control, AText);
        return control;
    };
    AArranger.AddControls(label("la_save_10", kTxtStartSettings),
                          label("la_save_11", kTxtStoresTheCurrentSettingsAsThe),
                          label("la_save_12", kTxtLoadsTheSavedStartup));
    QWidget *saveStart = button("bt_save_save_start", GlobalText(kTxtSave));
    QWidget *loadStart = button("bt_save_load_start", GlobalText(kTxtLoad));
    QWidget *autoSave = label("cb_save_auto", kTxtSaveAutomaticallyOnClosing);
    AArranger.AddButtonRow(saveStart, loadStart, autoSave);
    AArranger.ArrangeButtonsInLine(saveStart, loadStart, autoSave);
    AArranger.AddSectionSpace();
    AArranger.AddControls(label("la_save_20", kTxtSaveOrLoadSettings), label("la_save_21", kTxtStoresTheCurrentSettingsAsA),
                          label("la_save_22", kTxtLoadsSettingsFromAn));
    QWidget *saveProfile = button("bt_save_save_profile", withEllipsis(kTxtSaveAsProfile));
    QWidget *loadProfile = button("bt_save_load_profile", withEllipsis(kTxtLoadProfile));
    QWidget *saveFile = button("bt_save_save_file", withEllipsis(kTxtSaveAsFile));
    QWidget *loadFile = button("bt_save_load_file", withEllipsis(kTxtLoadFile));
    AArranger.AddButtonRow(saveProfile, loadProfile, saveFile, loadFile);
    AArranger.AddSectionSpace();
    AArranger.AddControl(label("la_save_30", kTxtStorageOptions));
    // When installed, the application-directory option is marked as being only for portable use;
    // UpdateBuiltInControls also disables it.
    std::string appDirText = GlobalText(kTxtSaveToApplicationDirectory);
    if (m_settings.IsInstalledInSystem)
        appDirText += " (" + GlobalText(kTxtOnlyForPortableProgram) + ")";
    AArranger.AddControl(button("rb_save_appdir", appDirText));
    AArranger.AddControl(label("rb_save_system", kTxtSaveToDirectoryProvided));
    // Found without a null check, since this runs only while the save page is current, which
    // implies it was built. It is indented 20 px under the radios.
    auto *path = find<QLabel>("la_save_path");
    path->setText(toQString(StartFilePath()));
    path->resize(path->sizeHint());
    AArranger.AddControl(path);
    path->move(path->x() + 20, path->y());
    AArranger.AddControl(label("cb_save_windowsize", kTxtSaveWindowSizeAnd));
    // Check-box records of the save page follow the window-size box, filtered as in buildSavePage
    // and also requiring a created control.
    const auto &entries = m_settings.Controls();
    for (int32_t id = 0; id < static_cast<int32_t>(entries.size()); ++id) {
        const TSOControlRec &entry = entries[static_cast<size_t>(id)];
        if (entry.Used && entry.Tab == kSOTabSave && entry.Kind == kSOKindCheckBox &&
            entry.WindowControl) {
            setCaption(entry.WindowControl.data(), GlobalText(entry.CaptionTextID));
            AArranger.AddControl(entry.WindowControl.data());
        }
    }
    AArranger.AddSectionSpace();
    AArranger.AddControls(label("la_save_40", kTxtDeleteSettings),
                          label("la_save_41", kTxtDeletesAllProfilesStart),
                          button("bt_save_delete", GlobalText(kTxtDelete)));
    AArranger.AddSectionSpace();
    placeHelpPanel("hp_save",
                   GlobalText(kTxtHelpAndMoreInformation) + " " +
                       linkMarkup(siteAddress(m_settings.Language(), "settings", "einstellungen",
                                              "parametres", "configuraciones")),
                   AArranger);
}

// Controls are placed from the left; a right-to-left window shows them from the right.
void TSOWindow::mirrorPage(QWidget *APage)
{
    // Only direct children move, to page width minus x minus width: page 600, a control at x 10
    // with width 100 moves to x 490.
    for (QWidget *child : APage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->move(APage->width() - child->x() - child->width(), child->y());
}

void TSOWindow::keyPressEvent(QKeyEvent *AEvent)
{
    // Escape without modifiers closes the window, which deletes it through WA_DeleteOnClose; other
    // keys go to the base class.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(AEvent);
}

void TSOWindow::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Stretched edits, help panels and a mirrored page follow the width.
    if (isVisible() && AEvent->oldSize().width() != AEvent->size().width())
        UpdateLanguage(m_settings.Language());
}

// ---- the settings object's side ----

void TSettingsObj::ShowSettingsWindow(int32_t APageID)
{
    // Reuses the open window. The callbacks below look m_window up at each call, so they do
    // nothing once the window has been deleted.
    auto *window = qobject_cast<TSOWindow *>(m_window.data());
    if (!window) {
        window = new TSOWindow(*this);
        m_window = window;
        UpdateWindowLanguage = [this](int32_t ALanguage) {
            if (auto *open = qobject_cast<TSOWindow *>(m_window.data()))
                open->UpdateLanguage(ALanguage);
        };
        UpdateBuiltInWindowControls = [this] {
            if (auto *open = qobject_cast<TSOWindow *>(m_window.data()))
                open->UpdateBuiltInControls();
        };
        // Sets control state once before the first show.
        window->UpdateBuiltInControls();
    }
    window->show();
    // Raising and activating are skipped on the offscreen platform.
    if (QGuiApplication::platformName() != "offscreen") {
        window->raise();
        window->activateWindow();
    }
    // The page is selected before the explicit layout pass, so that pass lays out the requested
    // page even if the tab did not change.
    window->SelectPage(APageID);
    window->UpdateLanguage(m_language);
}

void TSettingsObj::ControlChanged(QObject *Sender)
{
    // The sender's tag gives the record index; unknown or unused records are ignored.
    const int32_t id = tagOf(Sender);
    TSOControlRec *entry = usedEntry(id);
    if (!entry)
        return;
    std::string text;
    int32_t value = 0;
    switch (entry->Kind) {
    case kSOKindCheckBox: {
        auto *box = qobject_cast<QAbstractButton *>(Sender);
        if (!box)
            return;
        // A check box stores 1 or 0 as both number and text.
        value = box->isChecked() ? 1 : 0;
        text = value ? "1" : "0";
        break;
    }
    case kSOKindRadioButton:
    case kSOKindRadioItem: {
        auto *radio = qobject_cast<QAbstractButton *>(Sender);
        // Only the radio being checked reports; unchecks and clicks on non-buttons are ignored.
        if (!radio || !radio->isChecked())
            return;
        value = 1;
        text = "1";
        break;
    }
    case kSOKindEditNoLabel:
    case kSOKindEdit:
    case kSOKindEditLabelRight: {
        auto *edit = qobject_cast<QLineEdit *>(Sender);
        if (!edit)
            return;
        // The text is stored as typed, and the number is parsed from the trimmed text, otherwise
        // DefaultInt is used. " 42 " stores text " 42 " and value 42, while "abc" stores
        // DefaultInt.
        text = fromQString(edit->text());
        if (!SettingsTextIsInteger(TrimControlAndSpace(text), value))
            value = entry->DefaultInt;
        break;
    }
    default:
        return;
    }
    entry->CurrentText = text;
    entry->CurrentInt = value;
    int32_t reportedID = id;
    // The item's record is updated first. Then the group record takes the item's IniValueText and
    // Value, and the callback reports the group's ID with them. If the group record is not used,
    // the callback is not called.
    if (entry->Kind == kSOKindRadioItem) {
        const std::string iniText = entry->IniValueText;
        const int32_t itemValue = entry->Value;
        TSOControlRec *group = usedEntry(entry->Group);
        if (!group)
            return;
        group->CurrentText = iniText;
        group->CurrentInt = itemValue;
        reportedID = entry->Group;
        text = iniText;
        value = itemValue;
    }
    if (OnCustomControlChange)
        OnCustomControlChange(reportedID, text, value);
}

void TSettingsObj::SetWindowFormStyle(int32_t AStyle)
{
    WindowFormStyle = AStyle;
    if (QWidget *window = m_window.data()) {
        const bool visible = window->isVisible();
        // Changing window flags hides a window in Qt, so a window that was visible is shown again.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, AStyle == fsSystemStayOnTop);
        if (visible)
            window->show();
    }
}

} // namespace zarnic
