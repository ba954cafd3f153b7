/*
 * Holds an editable text in a combo box and converts between invisible characters and placeholder
 * words in several spellings. User activation of an item or typing calls Change(), which passes
 * the raw and the placeholder-replaced text to OnSelectionChange and then calls OnChange.
 * ReplacePlaceholders accepts every spelling, while MakePlaceholders writes the set chosen by
 * m_language. LocalizeText combines both conversions with a decimal separator swap, and
 * SetLanguage applies it to the edit text and to every item.
 */
#include "controls/TextComboBox.h"

#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"
#include "platform/QtText.h"

#include <QEvent>
#include <QLineEdit>

namespace zarnic {

namespace {

// This flag combination is passed to ReplaceTextEx for every placeholder replacement.
constexpr int32_t kAllIgnoreCase = 1 | 2;

// Replaces each spelling in turn with the same text, so mixed spellings in one string are all
// converted.
std::string ReplaceEach(std::string AText, std::initializer_list<const char *> AOld,
                        std::string_view ANew)
{
    for (const char *old : AOld)
        AText = ReplaceTextEx(AText, old, ANew, kAllIgnoreCase);
    return AText;
}

} // namespace

TTextComboBox::TTextComboBox(QWidget *AParent) : QComboBox(AParent)
{
    setEditable(true);
    // With NoInsert, pressing Enter leaves the item list unchanged.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int) { Change(); });
    // textEdited fires only for user edits, so SetTextRaw and SetLanguage do not trigger Change().
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) { Change(); });
}

std::string TTextComboBox::TextRaw() const
{
    return fromQString(currentText());
}

void TTextComboBox::SetTextRaw(const std::string &AValue)
{
    setEditText(toQString(AValue));
}

std::string TTextComboBox::GetTextReplaced() const
{
    return ReplacePlaceholders(TextRaw());
}

std::string TTextComboBox::ReplacePlaceholders(const std::string &S) const
{
    // Every placeholder starts with '<', so text without one is returned as is.
    if (S.find('<') == std::string::npos)
        return S;
    std::string result = S;
    if (ReplaceLinebreak)
        result = ReplaceEach(
            result, {"<linebreak>", "<zeilenumbruch>", "<salto-de-linea>", "<saut-de-ligne>"},
            "\r\n");
    if (ReplaceSpace)
        result = ReplaceEach(result, {"<space>", "<leerzeichen>", "<espace>", "<espacio>"}, " ");
    // Tab and empty placeholders are only looked for if a '<' remains. For example,
    // "a<space>b<tab>" becomes "a b\t".
    if (result.find('<') != std::string::npos) {
        if (ReplaceTab)
            result = ReplaceEach(result, {"<tab>"}, "\t");
        if (ReplaceEmpty)
            result = ReplaceEach(result, {"<empty>", "<leer>", "<vacio>", "<vide>"}, "");
    }
    return result;
}

std::string TTextComboBox::MakePlaceholders(const std::string &S) const
{
    const char *empty = "<empty>";
    const char *space = "<space>";
    const char *lineBreak = "<linebreak>";
    // Languages 1, 4 and 6 have their own spellings, and every other value uses the defaults.
    // "<tab>" is the same in all of them.
    if (m_language == 1) {
        empty = "<leer>";
        space = "<leerzeichen>";
        lineBreak = "<zeilenumbruch>";
    } else if (m_language == 4) {
        empty = "<vacio>";
        space = "<espacio>";
        lineBreak = "<salto-de-linea>";
    } else if (m_language == 6) {
        empty = "<vide>";
        space = "<espace>";
        lineBreak = "<saut-de-ligne>";
    }
    // An empty text becomes a single placeholder, but only when ReplaceEmpty is set.
    if (ReplaceEmpty && S.empty())
        return empty;
    std::string result = S;
    if (ReplaceSpace)
        result = ReplaceAll(result, " ", space);
    if (ReplaceLinebreak)
        result = ReplaceAll(result, "\r\n", lineBreak);
    if (ReplaceTab)
        result = ReplaceAll(result, "\t", "<tab>");
    return result;
}

std::string TTextComboBox::LocalizeText(const std::string &S) const
{
    std::string result = S;
    if (ReplaceDecimalSeparatorForLanguage) {
        const std::string &system = RegionalSettings().DecimalSeparator;
        // A point is checked before a comma. For example, "1.5" becomes "1,5" for language 1,
        // stays as it is for 0, and takes the system separator for any other language.
        if (result.find('.') != std::string::npos) {
            if (m_language == 1)
                result = ReplaceAll(result, ".", ",");
            else if (m_language != 0)
                result = ReplaceAll(result, ".", system);
        } else if (result.find(',') != std::string::npos) {
            if (m_language == 0)
                result = ReplaceAll(result, ",", ".");
            else if (m_language != 1)
                result = ReplaceAll(result, ",", system);
        }
    }
    // Converting through the characters respells placeholders in the current language. For
    // example, "<leer>" under language 0 becomes "" and then "<empty>".
    if (result.find('<') != std::string::npos)
        result = MakePlaceholders(ReplacePlaceholders(result));
    return result;
}

void TTextComboBox::SetLanguage(int32_t ALanguage)
{
    m_language = ALanguage;
    // The edit text is converted before the items are rewritten and is set last, so the edit shows
    // the localized form of the text it held.
    const QString text = toQString(LocalizeText(TextRaw()));
    for (int i = 0; i < count(); ++i)
        setItemText(i, toQString(LocalizeText(fromQString(itemText(i)))));
    setEditText(text);
}

// OnSelectionChange is called before OnChange, and each is skipped when unset.
void TTextComboBox::Change()
{
    if (OnSelectionChange)
        OnSelectionChange(this, TextRaw(), GetTextReplaced());
    if (OnChange)
        OnChange(this);
}

void TTextComboBox::changeEvent(QEvent *AEvent)
{
    QComboBox::changeEvent(AEvent);
    if (AEvent->type() == QEvent::LayoutDirectionChange) {
        if (lineEdit())
            lineEdit()->deselect();
        update();
    }
}

} // namespace zarnic
