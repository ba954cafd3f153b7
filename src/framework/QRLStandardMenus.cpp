/*
 * Builds the Settings, Software and Info menus on the program's main form, gives them captions in
 * the current language and marks keyboard access keys. Each entry is made by createItem with its
 * object name as its first text. ApplyLanguage later finds entries by those names and sets their
 * real captions, and AssignMnemonics then marks a key in each entry that has none, so it has to
 * run after captions change. Web-link entries open whatever their caption shows, because
 * PrepareWebLink cuts the text after " - ". BuildProfilesMenu rebuilds the profile entries at the
 * end of the Settings menu, and ConnectStandardMenus hands the builders to the program object as
 * services.
 */
#include "framework/QRLStandardMenus.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "framework/QORProgObj.h"
#include "framework/QRLRunTimeDialogs.h"
#include "framework/QRLSettingsObject.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <array>
#include <vector>

namespace zarnic::StandardMenus {

namespace {

// Every profile entry and the profile divider have names starting with this prefix, which is how
// BuildProfilesMenu finds and removes them before rebuilding.
constexpr char kProfilePrefix[] = "m_settings_profiles_";
// Number of rows in kSoftware and of the program entries m_software0 to m_software19; the entries
// numbered 20 to 23 come after them.
constexpr int32_t kSoftwarePrograms = 20;
// Tags passed to ShowSettingsWindow for the built-in pages; custom tabs use their own index 0, 1,
// ... as the tag.
constexpr int32_t kTagSettingsCodePage = 7000;
constexpr int32_t kTagSettingsLanguage = 7001;
constexpr int32_t kTagSettingsSave = 7002;
constexpr int32_t kTagSettingsIntegration = 7003;
// Info page for the brief description of all programs; m_software20 opens it.
constexpr int32_t kInfoPageOtherSoftware = 5002;
// The English word of an entry whose name carries none.
constexpr char kHintProperty[] = "zarnicAccessKeyHint";

// The maker's other programs: the program identifier, the page name and a short description in
// English, German, Italian, French and Spanish.
struct TSoftwareEntry
{
    const char *ID;
    const char *Page;
    std::array<const char *, 5> Description;
};

// Rows are indexed by the number in the entry name, so m_software3 shows row 3.
constexpr std::array<TSoftwareEntry, kSoftwarePrograms> kSoftware{{
    {"ZN",
     "zarnic",
     {"HotKeys for programs, texts and actions", "Tastenkürzel für Programme, Texte und Aktionen",
      "Scorciatoie per programmi, testi e azioni", "Raccourcis pour programmes, textes et actions",
      "Atajos para programas, textos y acciones"}},
    {"TR",
     "textreplacer",
     {"Replace texts in many files", "Texte in vielen Dateien ersetzen",
      "Sostituire testi in molti file", "Remplacer des textes dans de nombreux fichiers",
      "Reemplazar textos en muchos archivos"}},
    {"FR",
     "filerenamer",
     {"Rename many files at once", "Viele Dateien auf einmal umbenennen",
      "Rinominare molti file insieme", "Renommer de nombreux fichiers à la fois",
      "Renombrar muchos archivos a la vez"}},
    {"IR",
     "imageresizer",
     {"Resize and convert images", "Bilder verkleinern und umwandeln",
      "Ridimensionare e convertire immagini", "Redimensionner et convertir des images",
      "Redimensionar y convertir imágenes"}},
    {"TE",
     "textencoder",
     {"Convert the encoding of text files", "Kodierung von Textdateien umwandeln",
      "Convertire la codifica dei file di testo", "Convertir l'encodage des fichiers texte",
      "Convertir la codificación de archivos de texto"}},
    {"DF",
     "duplicatefinder",
     {"Find duplicate files", "Doppelte Dateien finden", "Trovare file duplicati",
      "Trouver des fichiers en double", "Encontrar archivos duplicados"}},
    {"FS",
     "foldersizes",
     {"Show the sizes of folders", "Ordnergrößen anzeigen", "Mostrare le dimensioni delle cartelle",
      "Afficher la taille des dossiers", "Mostrar el tamaño de las carpetas"}},
    {"FL",
     "filelister",
     {"Lists of files as text or table", "Dateilisten als Text oder Tabelle",
      "Elenchi di file come testo o tabella", "Listes de fichiers en texte ou tableau",
      "Listas de archivos como texto o tabla"}},
    {"TS",
     "textsplitter",
     {"Split and join text files", "Textdateien teilen und zusammenfügen",
      "Dividere e unire file di testo", "Diviser et joindre des fichiers texte",
      "Dividir y unir archivos de texto"}},
    {"CT",
     "csvtools",
     {"Edit and convert CSV files", "CSV-Dateien bearbeiten und umwandeln",
      "Modificare e convertire file CSV", "Modifier et convertir des fichiers CSV",
      "Editar y convertir archivos CSV"}},
    {"PM",
     "pdfmerger",
     {"Merge and split PDF files", "PDF-Dateien zusammenfügen und teilen",
      "Unire e dividere file PDF", "Fusionner et diviser des fichiers PDF",
      "Unir y dividir archivos PDF"}},
    {"CS",
     "clipboardsaver",
     {"Keep the history of the clipboard", "Verlauf der Zwischenablage behalten",
      "Conservare la cronologia degli appunti", "Garder l'historique du presse-papiers",
      "Guardar el historial del portapapeles"}},
    {"TM",
     "timestamps",
     {"Change the dates of files", "Datum von Dateien ändern", "Cambiare le date dei file",
      "Modifier les dates des fichiers", "Cambiar las fechas de los archivos"}},
    {"LB",
     "linebreaks",
     {"Change the line breaks of files", "Zeilenumbrüche von Dateien ändern",
      "Cambiare le interruzioni di riga dei file", "Modifier les sauts de ligne des fichiers",
      "Cambiar los saltos de línea de los archivos"}},
    {"WC",
     "wordcounter",
     {"Count words and characters", "Wörter und Zeichen zählen", "Contare parole e caratteri",
      "Compter les mots et les caractères", "Contar palabras y caracteres"}},
    {"SO",
     "textsorter",
     {"Sort lines of texts", "Zeilen von Texten sortieren", "Ordinare le righe dei testi",
      "Trier les lignes des textes", "Ordenar las líneas de los textos"}},
    {"CP",
     "colorpicker",
     {"Pick colours from the screen", "Farben vom Bildschirm aufnehmen",
      "Prelevare colori dallo schermo", "Prélever des couleurs à l'écran",
      "Tomar colores de la pantalla"}},
    {"SP",
     "filesplitter",
     {"Split large files into parts", "Große Dateien in Teile zerlegen",
      "Dividere file grandi in parti", "Découper de gros fichiers en parties",
      "Dividir archivos grandes en partes"}},
    {"SY",
     "foldersync",
     {"Compare and synchronise folders", "Ordner vergleichen und abgleichen",
      "Confrontare e sincronizzare cartelle", "Comparer et synchroniser des dossiers",
      "Comparar y sincronizar carpetas"}},
    {"SS",
     "screenshots",
     {"Take and save screenshots", "Bildschirmfotos aufnehmen und speichern",
      "Catturare e salvare schermate", "Prendre et enregistrer des captures d'écran",
      "Capturar y guardar pantallas"}},
}};

// 0 English, 1 German, 2 Italian, 3 French, 4 Spanish.
int32_t variantForLanguage(int32_t ALanguage)
{
    // Maps the program's language number to a column of Description; a language without its own
    // column gets the English text.
    switch (ALanguage) {
    case 1:
        return 1;
    case 9:
        return 2;
    case 6:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

// The language's folder on the maker's site ("" for English and every other language).
std::string makerLanguagePath(int32_t ALanguage)
{
    // Italian has no case here, so softwareCaption sets "it/" itself.
    switch (ALanguage) {
    case 1:
        return "de/";
    case 4:
        return "es/";
    case 6:
        return "fr/";
    default:
        return "";
    }
}

std::string softwareCaption(int32_t AIndex, int32_t ALanguage)
{
    // AIndex must lie in 0 to kSoftwarePrograms - 1, the range every caller here loops over.
    const TSoftwareEntry &entry = kSoftware[static_cast<size_t>(AIndex)];
    const int32_t variant = variantForLanguage(ALanguage);
    const std::string path = variant == 2 ? "it/" : makerLanguagePath(ALanguage);
    // Example: index 1 with language 1 gives the domain word followed by ".example/de/textreplacer
    // - Texte in vielen Dateien ersetzen"; the part before " - " is what a click opens.
    return std::string(kMakerDomainWord) + ".example/" + path + entry.Page + " - " +
           entry.Description[static_cast<size_t>(variant)];
}

} // namespace

int32_t SoftwareCount()
{
    return kSoftwarePrograms;
}

std::string SoftwareID(int32_t AIndex)
{
    return kSoftware[static_cast<size_t>(AIndex)].ID;
}

std::string SoftwareCaption(int32_t AIndex, int32_t ALanguage)
{
    return softwareCaption(AIndex, ALanguage);
}

namespace {

std::string withKind(const TQORProgObj &AProg, int32_t AKind, int32_t AText)
{
    // Caption "address - text" of a web-link entry. The address comes first so that a click, which
    // opens the caption, finds it before " - ".
    return GetWebPageURL(AProg, AKind) + " - " + GlobalText(AText);
}

QString qtCaption(const std::string &ACaption)
{
    // Doubling & keeps a caption's own ampersands literal in Qt, so they are neither drawn as
    // underlines nor read by AccessKeyOf as a key.
    return toQString(ReplaceAll(ACaption, "&", "&&"));
}

// Fusion marks a menu bar's entry only while its menu is open: after Alt alone, or Esc out of
// a menu opened with Alt and a letter, the keyboard stays in the bar with nothing to show where.
class KeyboardPlaceStyle final : public QProxyStyle
{
public:
    void drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                     const QWidget *AWidget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(AOption);
        // Only the selected entry of a focused bar is changed. After Alt alone no menu is open, so
        // this entry is drawn pressed to show where the keyboard is.
        if (AElement == CE_MenuBarItem && item && AWidget && AWidget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem shown(*item);
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(AElement, &shown, APainter, AWidget);
            return;
        }
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
    }
};

void showKeyboardPlace(QMenuBar *ABar)
{
    // Installed once per bar: a second call finds its own style and returns. The style is parented
    // to the bar, so it is freed with the bar.
    if (dynamic_cast<KeyboardPlaceStyle *>(ABar->style()))
        return;
    auto *style = new KeyboardPlaceStyle;
    style->setParent(ABar);
    ABar->setStyle(style);
}

// The profiles make the Settings menu as long as a person saves: one scrolling column, which
// Home, End and the page keys go through, in place of columns that cover the window.
class ScrollingMenuStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint AHint, const QStyleOption *AOption, const QWidget *AWidget,
                  QStyleHintReturn *AReturn) const override
    {
        // Makes the menu scroll instead of breaking into more columns.
        if (AHint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
    }
};

QMenuBar *mainMenuOf(QWidget *AForm)
{
    // A QMainWindow supplies its own bar. Any other form uses a bar already among its children, or
    // gets a new one named MainMenu.
    if (auto *window = qobject_cast<QMainWindow *>(AForm))
        return window->menuBar();
    if (auto *bar = AForm->findChild<QMenuBar *>())
        return bar;
    auto *bar = new QMenuBar(AForm);
    bar->setObjectName("MainMenu");
    return bar;
}

QAction *createItem(QMenu *AMenu, QWidget *AOwner, const std::string &AName, int32_t ATag)
{
    // The action is owned by AOwner. The name serves as the object name, by which ApplyLanguage
    // and BuildProfilesMenu find the entry, and as the text until a caption is set.
    auto *item = new QAction(toQString(AName), AOwner);
    item->setObjectName(toQString(AName));
    item->setData(ATag);
    AMenu->addAction(item);
    return item;
}

QAction *createDivider(QMenu *AMenu, QWidget *AOwner, const std::string &AName)
{
    QAction *item = createItem(AMenu, AOwner, AName, 0);
    item->setSeparator(true);
    // A separator with a text is drawn as a section heading.
    item->setText(QString());
    return item;
}

QAction *createSettingsItem(TQORProgObj &AProg, QMenu *AMenu, const std::string &AName,
                            int32_t ATag)
{
    // The connection is tied to the item, so it ends when the item is deleted. The lambda keeps a
    // raw pointer, so the program object has to outlive the menu.
    QAction *item = createItem(AMenu, AProg.MainForm(), AName, ATag);
    TQORProgObj *prog = &AProg;
    QObject::connect(item, &QAction::triggered, item,
                     [prog, ATag] { prog->Settings().ShowSettingsWindow(ATag); });
    return item;
}

void connectWebLink(const TQORProgObj &AProg, QAction *AItem)
{
    const TQORProgObj *prog = &AProg;
    // The text is read at click time, so after a language switch the translated caption's address
    // is opened. "m" is the kind passed on for the referrer.
    QObject::connect(AItem, &QAction::triggered, AItem,
                     [prog, AItem] { OpenWebLink(*prog, fromQString(AItem->text()), "m"); });
}

void connectInfoPage(QAction *AItem, int32_t APage, const std::function<void(int32_t)> &AShowInfo)
{
    QObject::connect(AItem, &QAction::triggered, AItem, [AShowInfo, APage] {
        // Page 0 or an empty callback leaves the click without effect.
        if (AShowInfo && APage != 0)
            AShowInfo(APage);
    });
}

void resetSettingsAsked(TQORProgObj &AProg)
{
    const std::string caption = GlobalText(kTxtResetSettings);
    // The title and the question both use the reset caption; the settings are reset only when the
    // answer is Yes.
    if (AskYesNo(caption, caption + "?", GlobalText(kTxtYes), GlobalText(kTxtNo), false))
        AProg.Settings().ResetSettings();
}

void buildSettingsItems(TQORProgObj &AProg, QMenu *AMenu)
{
    TSettingsObj &settings = AProg.Settings();
    // added counts the entries since the last divider, so a divider is placed only after at least
    // one entry. Example: one custom tab, language and save pages on, no code page, no
    // integration. That gives the tab item (added 1), divider1 (added 0), no divider2 because
    // added is 0, the language item (added 1), divider3, then the save item.
    int32_t added = 0;
    for (int32_t tab = 0; tab < settings.GetCustomTabCount(); ++tab) {
        const std::string name = "m_settings_tab" + std::to_string(tab);
        createSettingsItem(AProg, AMenu, name, tab);
        ++added;
        // A tab can ask for a divider after its entry.
        if (settings.GetTabDivider(tab)) {
            createDivider(AMenu, AProg.MainForm(), name + "_divider");
            ++added;
        }
    }
    if (AProg.SettingsTabCodePage()) {
        createSettingsItem(AProg, AMenu, "m_settings_codepage", kTagSettingsCodePage);
        ++added;
    }
    if (added > 0 && AProg.SettingsTabLanguage()) {
        createDivider(AMenu, AProg.MainForm(), "m_settings_divider1");
        added = 0;
    }
    if (AProg.SettingsTabFileAssociations || AProg.SettingsTabAutoStart ||
        AProg.SettingsTabContextMenu || AProg.SettingsTabProgramShortCut ||
        AProg.SettingsTabAlwaysOnTop) {
        // One entry for the whole integration page as soon as any of its parts is on.
        createSettingsItem(AProg, AMenu, "m_settings_systemintegeration", kTagSettingsIntegration);
        ++added;
    }
    // A second entry opens the same integration page, captioned for files alone or for files and
    // folders. It does not raise added.
    if (AProg.SettingsTabFileAssociations)
        createSettingsItem(AProg, AMenu,
                           AProg.SettingsTabContextMenu ? "m_settings_filefolderassociations"
                                                        : "m_settings_fileassociations",
                           kTagSettingsIntegration);
    if (added > 0 && AProg.SettingsTabLanguage()) {
        createDivider(AMenu, AProg.MainForm(), "m_settings_divider2");
        added = 0;
    }
    if (AProg.SettingsTabLanguage()) {
        createSettingsItem(AProg, AMenu, "m_settings_language", kTagSettingsLanguage);
        ++added;
    }
    // The reset entry opens no page; it asks first and then resets.
    if (added > 0 && (AProg.SettingsTabSaveSettings() || AProg.MenuSettingsShowReset))
        createDivider(AMenu, AProg.MainForm(), "m_settings_divider3");
    if (AProg.SettingsTabSaveSettings())
        createSettingsItem(AProg, AMenu, "m_settings_save", kTagSettingsSave);
    if (AProg.MenuSettingsShowReset) {
        QAction *reset = createItem(AMenu, AProg.MainForm(), "m_settings_reset", 0);
        TQORProgObj *prog = &AProg;
        QObject::connect(reset, &QAction::triggered, reset, [prog] { resetSettingsAsked(*prog); });
    }
}

} // namespace

namespace {

// Lower-case letters and digits the language's own keyboard layout types with one key press,
// Shift allowed; what needs a dead key or AltGr is left out (Spanish ó, Polish ó on the
// programmer's layout). Korean and the languages without a layout of their own here type Latin
// through the US layout.
const QString &layoutKeys(int32_t ALanguage)
{
    // Static, so the returned reference stays valid; each set is built on the first call.
    static const QString kLatin = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    static const QString kGerman = kLatin + QString::fromUtf8("äöüß");
    static const QString kSpanish = kLatin + QString::fromUtf8("ñç");
    static const QString kFrench = kLatin + QString::fromUtf8("éèàçù");
    static const QString kRussian =
        QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюя0123456789");
    // Language numbers as in variantForLanguage: 1 German, 4 Spanish, 6 French. 7 takes the
    // Cyrillic set.
    switch (ALanguage) {
    case 1:
        return kGerman;
    case 4:
        return kSpanish;
    case 6:
        return kFrench;
    case 7:
        return kRussian;
    default:
        return kLatin;
    }
}

// Letters of other scripts drawn like a Latin letter or a digit count as that one.
QChar lookOf(QChar AChar)
{
    static constexpr std::pair<char16_t, char16_t> kAlike[] = {
        {u'а', u'a'}, {u'в', u'b'}, {u'е', u'e'}, {u'з', u'3'}, {u'к', u'k'}, {u'м', u'm'},
        {u'н', u'h'}, {u'о', u'o'}, {u'0', u'o'}, {u'р', u'p'}, {u'с', u'c'}, {u'т', u't'},
        {u'у', u'y'}, {u'х', u'x'}, {u'і', u'i'}, {u'ј', u'j'}, {u'ѕ', u's'}};
    // Compared in lower case, so 'A' and Cyrillic 'А' both look like 'a'.
    const QChar c = AChar.toLower();
    // Digit 0 maps to o, so once o is taken 0 is not offered, and the other way round.
    for (const auto &[other, latin] : kAlike)
        if (c == QChar(other))
            return QChar(latin);
    return c;
}

// A key that looks like one already taken would show the menu one key twice.
bool takenByLook(const QString &ATaken, QChar AChar)
{
    const QChar look = lookOf(AChar);
    for (const QChar taken : ATaken)
        if (lookOf(taken) == look)
            return true;
    return false;
}

} // namespace

bool IsAccessKeyCharacter(QChar AChar, int32_t ALanguage)
{
    // Uses the lower case of AChar, so a capital letter counts as its key.
    return layoutKeys(ALanguage).contains(AChar.toLower());
}

QChar AccessKeyOf(const QString &ACaption)
{
    // Stops one before the end, because a trailing & marks nothing. "&&" is a literal ampersand
    // and is skipped as a pair. Example: "Save && &Load" gives 'l'.
    for (qsizetype i = 0; i + 1 < ACaption.size(); ++i) {
        if (ACaption[i] != '&')
            continue;
        if (ACaption[i + 1] != '&')
            return ACaption[i + 1].toLower();
        ++i;
    }
    return QChar();
}

QString MarkAccessKey(const QString &ACaption, const QString &AHint, QString &ATaken,
                      int32_t ALanguage)
{
    if (ACaption.isEmpty())
        return ACaption;
    // A character is free when it is on the layout and looks like no key already taken.
    const QString &keys = layoutKeys(ALanguage);
    const auto free = [&](QChar AChar) {
        return keys.contains(AChar) && !takenByLook(ATaken, AChar);
    };
    // A plain letter first: an accented one is the harder key to find, where a layout has it.
    for (const bool plainOnly : {true, false})
        for (qsizetype i = 0; i < ACaption.size(); ++i) {
            const QChar c = ACaption[i].toLower();
            // The first pass takes only characters without a Unicode decomposition. Example:
            // German "Über" with b taken. Ü has a decomposition and b is taken, so e wins and the
            // result is "Üb&er".
            if ((!plainOnly || c.decomposition().isEmpty()) && free(c)) {
                ATaken += c;
                // The ampersand goes in before the chosen character, and the caption keeps its own
                // case.
                return ACaption.left(i) + '&' + ACaption.mid(i);
            }
        }
    // As Korean and Japanese programs write it: "파일(&F)".
    QString candidates;
    // Fallback when no caption character qualifies: letters of the hint first, then the layout's
    // keys in order. Example: Korean "파일" with hint "file" has f free, giving "파일(&F)".
    for (const QChar c : AHint.toLower())
        if (c.isLetter())
            candidates += c;
    for (const QChar c : candidates + keys)
        if (free(c)) {
            ATaken += c;
            return ACaption + "(&" + c.toUpper() + ')';
        }
    // Every candidate is taken, so the caption stays unmarked.
    return ACaption;
}

namespace {

// Marks keys in the entries (taken in this order) that have none of their own. A caption marked
// here on an earlier call is taken as it was before, so that after any language switch the keys
// are those a start in that language gives, whatever language the other entries held when it
// was marked.
void markEntries(const std::vector<QAction *> &AEntries, const std::vector<QString> &AHints,
                 int32_t ALanguage)
{
    static const char *const kPlain = "zarnicMnemonicPlain";
    static const char *const kMarked = "zarnicMnemonicMarked";
    QString taken;
    std::vector<size_t> pending;
    for (size_t i = 0; i < AEntries.size(); ++i) {
        QAction *entry = AEntries[i];
        const QVariant marked = entry->property(kMarked);
        // A text still equal to what this function set goes back to its plain form. A text changed
        // since then, as ApplyLanguage does, stays as it is, and its marker is dropped.
        if (marked.isValid() && marked.toString() == entry->text())
            entry->setText(entry->property(kPlain).toString());
        entry->setProperty(kMarked, QVariant());
        const QChar own = AccessKeyOf(entry->text());
        // Keys already written into captions are taken first, so marking never repeats them. Empty
        // texts get no key.
        if (!own.isNull())
            taken += own;
        else if (!entry->text().isEmpty())
            pending.push_back(i);
    }
    // Pending entries are marked in list order, so earlier entries pick first.
    for (const size_t i : pending) {
        QAction *entry = AEntries[i];
        const QString text = entry->text();
        const QString marked = MarkAccessKey(text, AHints[i], taken, ALanguage);
        // If no key was free the text is unchanged, and no properties are stored.
        if (marked == text)
            continue;
        entry->setProperty(kPlain, text);
        entry->setProperty(kMarked, marked);
        entry->setText(marked);
    }
}

// The English word an entry's name carries ("m_settings_language": "language"), from which a
// caption without typable letters takes its key, the same in every language.
QString hintOf(const QAction *AEntry, const QString &AName, const QString &AMenuName)
{
    // A hint set through kHintProperty wins over the name.
    if (const QVariant own = AEntry->property(kHintProperty); own.isValid())
        return own.toString();
    QString hint = AName;
    // Example: "m_settings_language" in menu "m_settings" gives "language"; a top-level "m_info"
    // with no menu name gives "info".
    if (!AMenuName.isEmpty() && hint.startsWith(AMenuName + '_'))
        hint = hint.mid(AMenuName.size() + 1);
    else if (hint.startsWith("m_"))
        hint = hint.mid(2);
    return hint;
}

void markMenu(QMenu *AMenu, int32_t ALanguage)
{
    std::vector<QAction *> entries;
    std::vector<QString> hints;
    // Separators take no key. Each menu has its own taken set, so a key can repeat only across
    // different menus.
    for (QAction *entry : AMenu->actions())
        if (!entry->isSeparator()) {
            entries.push_back(entry);
            hints.push_back(hintOf(entry, entry->objectName(), AMenu->objectName()));
        }
    markEntries(entries, hints, ALanguage);
}

} // namespace

void AssignMnemonics(QWidget *AForm, int32_t ALanguage)
{
    // Only the first menu bar found among the form's children is used.
    QMenuBar *bar = AForm->findChild<QMenuBar *>();
    if (!bar)
        return;
    std::vector<QAction *> own;
    std::vector<QAction *> standards;
    for (QAction *entry : bar->actions()) {
        const QString name = entry->menu() ? entry->menu()->objectName() : entry->objectName();
        // The three standard menus are moved behind the program's own bar entries, so those
        // entries get the first pick of keys.
        const bool standard = name == "m_settings" || name == "m_software" || name == "m_info";
        (standard ? standards : own).push_back(entry);
        // Each submenu is marked on its own before the bar's entries are.
        if (entry->menu())
            markMenu(entry->menu(), ALanguage);
    }
    own.insert(own.end(), standards.begin(), standards.end());
    std::vector<QString> hints;
    for (const QAction *entry : own)
        hints.push_back(
            hintOf(entry, entry->menu() ? entry->menu()->objectName() : entry->objectName(), {}));
    markEntries(own, hints, ALanguage);
}

std::string GetWebPageURL(const TQORProgObj &AProg, int32_t AKind)
{
    // Picks the site for German, Spanish and French. Every other language uses the English site
    // but passes its own number on.
    switch (AProg.Language()) {
    case 1:
        return GetWebPageURL(AKind, 1, AProg.ProgWebsiteDE);
    case 4:
        return GetWebPageURL(AKind, 4, AProg.ProgWebsiteES);
    case 6:
        return GetWebPageURL(AKind, 6, AProg.ProgWebsiteFR);
    default:
        return GetWebPageURL(AKind, AProg.Language(), AProg.ProgWebsiteEN);
    }
}

std::string GetWebPageURL(int32_t AKind, int32_t ALanguage, const std::string &AProgSite)
{
    const int32_t language = ALanguage;
    const std::string maker =
        std::string(kMakerDomainWord) + ".example/" + makerLanguagePath(language);
    // Suffixes of kinds 2 to 8 in English, German, Spanish and French.
    static const std::array<std::array<const char *, 4>, 7> kSuffixes{{
        {"-download", "-download", "-descarga", "-telechargement"},
        {"-licenses", "-lizenzen", "-licencias", "-licences"},
        {"-help", "-hilfe", "-ayuda", "-aide"},
        {"-functions", "-funktionen", "-funciones", "-fonctions"},
        {"-faq", "-faq", "-faq", "-faq"},
        {"-changelog", "-changelog", "-modificaciones", "-modifications"},
        {"-support", "-support", "-soporte", "-support"},
    }};
    // Suffix column; Italian and any other language use the English suffixes.
    const size_t variant = language == 1 ? 1 : language == 4 ? 2 : language == 6 ? 3 : 0;
    const std::string *site = &AProgSite;
    switch (AKind) {
    case 1:
        // Kind 1 is the program's site itself.
        return *site;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Example: kind 4 in German gives the site with "-hilfe" appended.
        return *site + kSuffixes[static_cast<size_t>(AKind - 2)][variant];
    case 9:
        return maker + "individual-software";
    case 10:
        return maker + "software-adaption";
    case 11:
        return maker;
    case 12:
        // The author page has no language folder; German only changes the word.
        return std::string(kMakerDomainWord) + ".example/" + (language == 1 ? "autor" : "author");
    case 13:
        return maker + "questions";
    case 14:
        return maker + "software";
    default:
        // Kind 0 and any number above 14 end here.
        return maker + "donate";
    }
}

std::string PrepareWebLink(const std::string &AAddress, const std::string &AReferrer)
{
    // Ampersands left from access keys are dropped before the address is read.
    std::string address = ReplaceAll(AAddress, "&", "");
    if (StartsWith(address, "www.") || StartsWith(address, "de.") || StartsWith(address, "en.") ||
        StartsWith(address, "es.") || StartsWith(address, "fr."))
        address = "http://" + address;
    else if (!StartsWith(address, "http://") && !StartsWith(address, "https://"))
        address = "http://www." + address;
    const size_t description = address.find(" - ");
    if (description != std::string::npos)
        address.erase(description);
    // The referrer is added only to addresses on the maker's domain that have no anchor.
    if (utf8::LowerCase(address).find(kMakerDomainWord) != std::string::npos &&
        address.find('#') == std::string::npos)
        address += AReferrer;
    // A referrer appended right after a bare domain ending in .de or .com gets a slash put in
    // front of it.
    address = ReplaceAll(address, ".de&", ".de/&");
    return ReplaceAll(address, ".com&", ".com/&");
}

bool OpenWebLink(const TQORProgObj &AProg, const std::string &AAddress, const std::string &AKind)
{
    // An empty kind means no referrer.
    const std::string referrer = AKind.empty() ? std::string() : AProg.GetLinkReferrer(AKind);
    const std::string address = PrepareWebLink(AAddress, referrer);
    TShellOpen *shell = AProg.Settings().ShellOpen;
    // If there is no shell or the open fails, the address is shown in an error box and false is
    // returned.
    if (shell && shell->OpenURL(address))
        return true;
    ShowMessageBox(address, GlobalText(kTxtError));
    return false;
}

void BuildStandardMenus(TQORProgObj &AProg, const std::function<void(int32_t)> &AShowInfo)
{
    QWidget *form = AProg.MainForm();
    if (!form)
        return;
    QMenuBar *bar = mainMenuOf(form);
    showKeyboardPlace(bar);

    // An m_settings menu already on the form is reused and filled only while it is empty. Only a
    // menu made here gets the scrolling style and is added to the bar.
    if (AProg.MenuSettings) {
        auto *settings = form->findChild<QMenu *>("m_settings");
        const bool created = !settings;
        if (created) {
            settings = new QMenu(form);
            settings->setObjectName("m_settings");
            auto *style = new ScrollingMenuStyle;
            style->setParent(settings);
            settings->setStyle(style);
        }
        if (settings->actions().isEmpty()) {
            settings->setTitle("m_settings");
            buildSettingsItems(AProg, settings);
        }
        if (created)
            bar->addMenu(settings);
    }

    // Software and Info are built once; a later call finds them by name and leaves them as they
    // are.
    if (AProg.MenuSoftware && !form->findChild<QObject *>("m_software")) {
        auto *software = new QMenu("m_software", form);
        software->setObjectName("m_software");
        // Entries 0 to 19 are programs, 20 is the brief description (an info page), 21 is a
        // divider, and 22 and 23 are web links.
        for (int32_t i = 0; i < 24; ++i) {
            const std::string name = "m_software" + std::to_string(i);
            if (i == 21) {
                createDivider(software, form, name);
                continue;
            }
            QAction *item = createItem(software, form, name, i == 20 ? kInfoPageOtherSoftware : 0);
            if (i == 20) {
                connectInfoPage(item, kInfoPageOtherSoftware, AShowInfo);
                item->setProperty(kHintProperty, QString("brief"));
            } else
                connectWebLink(AProg, item);
        }
        bar->addMenu(software);
    }

    if (AProg.MenuInfo && !form->findChild<QObject *>("m_info")) {
        auto *info = new QMenu("m_info", form);
        info->setObjectName("m_info");
        // Entries 0 to 5 open info pages 5000 to 5005, with F1 on help. Their hints supply keys in
        // every language.
        for (int32_t i = 0; i <= 5; ++i) {
            QAction *item = createItem(info, form, "m_info" + std::to_string(i), 5000 + i);
            connectInfoPage(item, 5000 + i, AShowInfo);
            static const char *const kHints[] = {"help",       "report", "other",
                                                 "individual", "why",    "licence"};
            item->setProperty(kHintProperty, QString(kHints[i]));
            if (i == 0)
                item->setShortcut(QKeySequence(Qt::Key_F1));
        }
        createDivider(info, form, "m_info6");
        for (int32_t i = 9; i <= 17; ++i)
            connectWebLink(AProg, createItem(info, form, "m_info" + std::to_string(i), 0));
        bar->addMenu(info);
    }
}

void BuildProfilesMenu(TQORProgObj &AProg)
{
    QWidget *form = AProg.MainForm();
    // Needs a settings menu; without one nothing happens.
    auto *menu = form ? form->findChild<QMenu *>("m_settings") : nullptr;
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    // Runs backwards so removing entries does not shift the ones still to check. The profile
    // divider goes too, because its name shares the prefix.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i]->objectName().startsWith(kProfilePrefix)) {
            menu->removeAction(items[i]);
            delete items[i];
        }
    const TStrArray names = AProg.Settings().GetProfileNames(true, true);
    // With no profiles no divider is added, but keys are still marked again because entries were
    // removed.
    if (names.empty()) {
        AssignMnemonics(form, AProg.Language());
        return;
    }
    createDivider(menu, form, "m_settings_profiles_divider");
    TQORProgObj *prog = &AProg;
    for (size_t i = 0; i < names.size(); ++i) {
        QAction *item = createItem(menu, form, kProfilePrefix + std::to_string(i), 0);
        // Profile entries get their name as the caption at once; ApplyLanguage does not touch
        // them.
        item->setText(qtCaption(names[i]));
        const std::string name = names[i];
        QObject::connect(item, &QAction::triggered, item,
                         [prog, name] { prog->Settings().LoadSettings(name, true); });
    }
    AssignMnemonics(form, AProg.Language());
}

void ApplyLanguage(TQORProgObj &AProg, int32_t ALanguage)
{
    QWidget *form = AProg.MainForm();
    if (!form)
        return;
    const auto text = [](int32_t AID) { return GlobalText(AID); };
    // Finds by object name: a menu gets a title and an action gets a text. A name that is missing,
    // or that belongs to a separator, is left alone.
    const auto set = [form](const char *AName, const std::string &ACaption) {
        QObject *item = form->findChild<QObject *>(AName);
        if (auto *menu = qobject_cast<QMenu *>(item))
            menu->setTitle(qtCaption(ACaption));
        else if (auto *action = qobject_cast<QAction *>(item); action && !action->isSeparator())
            action->setText(qtCaption(ACaption));
    };
    set("m_settings", text(kTxtSettings));
    set("m_settings_codepage", text(kTxtStorageFormat) + " " + text(kTxtTextFiles));
    set("m_settings_systemintegeration", text(kTxtSystemIntegration));
    set("m_settings_filefolderassociations", text(kTxtAssociationsWithFilesAnd));
    set("m_settings_fileassociations", text(kTxtFileAssociations));
    set("m_settings_language", text(kTxtLanguageSettings));
    set("m_settings_save", text(kTxtSaveOrLoadSettings) + "...");
    set("m_settings_reset", text(kTxtResetSettings));
    const TSettingsObj &settings = AProg.Settings();
    // Custom tab captions come from the settings object rather than from the global texts.
    for (int32_t tab = 0; tab < settings.GetCustomTabCount(); ++tab)
        set(("m_settings_tab" + std::to_string(tab)).c_str(), settings.GetTabCaption(tab));

    set("m_software", text(kTxtSoftware));
    // The program's own site, in the current language.
    const std::string ownSite = GetWebPageURL(AProg, 1);
    for (int32_t i = 0; i < kSoftwarePrograms; ++i) {
        const std::string name = "m_software" + std::to_string(i);
        const std::string caption = softwareCaption(i, ALanguage);
        set(name.c_str(), caption);
        // The program's own row is hidden when its caption starts with this site; an empty site
        // hides nothing.
        if (auto *item = form->findChild<QAction *>(toQString(name)))
            item->setVisible(ownSite.empty() || caption.compare(0, ownSite.size(), ownSite) != 0);
    }
    set("m_software20", text(kTxtBriefDescriptionOfAll));
    set("m_software22", withKind(AProg, 9, kTxtIndividualSoftwareSolutionsFor));
    set("m_software23", withKind(AProg, 10, kTxtIndividualAdaptionOfExisting));

    set("m_info", text(kTxtInfoHelp));
    set("m_info0", text(kTxtHelpAndIntroduction));
    set("m_info1", text(kTxtReportBugOrImprovement));
    set("m_info2", text(kTxtOtherSoftware));
    set("m_info3", text(kTxtIndividual));
    set("m_info4", text(kTxtWhyDonate));
    set("m_info5", text(kTxtLicenceAndAbout));
    set("m_info9", withKind(AProg, 1, kTxtWebsiteOfThisSoftware));
    set("m_info10", withKind(AProg, 4, kTxtIntroductionToThisSoftware));
    set("m_info11", withKind(AProg, 5, kTxtDocumemtationOfAllFunctions));
    set("m_info12", withKind(AProg, 7, kTxtHistoryOfChangesOf));
    set("m_info13", withKind(AProg, 6, kTxtFrequentlyAskedQuestionsAbout));
    set("m_info14", withKind(AProg, 8, kTxtSupportForThisSoftware));
    set("m_info15", withKind(AProg, 14, kTxtForumAndTutorialsFor));
    set("m_info16", withKind(AProg, 0, kTxtIfYouLikeThis));
    set("m_info17", withKind(AProg, 10, kTxtWeAdaptThisSoftware));

    // English (language 0) uses "Preferences" for this entry.
    if (QObject *preferences = form->findChild<QObject *>("MacPreferences")) {
        const std::string caption = ALanguage == 0 ? "Preferences" : text(kTxtSettings);
        if (auto *action = qobject_cast<QAction *>(preferences))
            action->setText(qtCaption(caption));
    }
    // Keys are marked again after every caption has changed, as markEntries expects.
    AssignMnemonics(form, ALanguage);
}

} // namespace zarnic::StandardMenus

namespace zarnic {

void ConnectStandardMenus(TQORProgObj &AProgObj, std::function<void(int32_t APage)> AShowInfo)
{
    // AShowInfo is copied into the service, so it outlives this call.
    AProgObj.Services.BuildStandardMenus = [AShowInfo](TQORProgObj &AProg) {
        StandardMenus::BuildStandardMenus(AProg, AShowInfo);
    };
    AProgObj.Services.BuildProfilesMenu = StandardMenus::BuildProfilesMenu;
    AProgObj.Services.ApplyLanguageToMenus = StandardMenus::ApplyLanguage;
}

} // namespace zarnic
