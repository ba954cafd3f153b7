/*
 * Converts the program's double date-times to and from QDateTime through 14-digit stamps of year,
 * month, day, hour, minute and second. Formats travel through three forms: a Qt locale format is
 * reduced to field letters (d, m, y, h, n for minutes, s), widened into a display format and edit
 * mask, and turned back into a Qt display format. TDateTimeEdit keeps m_dateTime as its value:
 * showValue pushes it into the spin box with m_showing set so the resulting signal is not taken as
 * a change, and reparse reads the text back. OnChange follows each change of the shown value,
 * while OnDateTimeChange runs at the end of editing and only when the value differs from the last
 * one reported or set.
 */
#include "controls/DateTimeEdit.h"

#include "base/QRLBasic.h"
#include "platform/QtText.h"

#include <algorithm>
#include <cctype>

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace zarnic {

namespace {

bool isAsciiLetter(QChar AChar)
{
    return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

void trimTrailingBlanks(std::string &AText)
{
    while (!AText.empty() && AText.back() == ' ')
        AText.pop_back();
}

// Drops the separators written since the last field, for a field that is left out.
void dropTrailingSeparators(std::string &AText)
{
    // Stops at the last letter, removing every separator and blank after it.
    while (!AText.empty() && !std::isalpha(static_cast<unsigned char>(AText.back())))
        AText.pop_back();
}

void widenField(std::string &AFormat, char ALetter)
{
    // Doubles a single letter only where no pair exists: "d.m" becomes "dd.mm", while "dd.m" stays
    // as it is.
    const std::string one(1, ALetter);
    if (AFormat.find(one + one) == std::string::npos)
        AFormat = ReplaceAll(AFormat, one, one + one);
}

QDateTime toQDateTime(double AValue)
{
    const std::string stamp = DateTimeToStamp(AValue);
    const auto part = [&stamp](size_t AFrom, size_t ALength) {
        return std::stoi(stamp.substr(AFrom, ALength));
    };
    // UTC keeps the fields exactly as stamped, with no zone shift.
    return QDateTime(QDate(part(0, 4), part(4, 2), part(6, 2)),
                     QTime(part(8, 2), part(10, 2), part(12, 2)), Qt::UTC);
}

double fromQDateTime(const QDateTime &AValue, double ADefault)
{
    const QDate date = AValue.date();
    const QTime time = AValue.time();
    const QString stamp = QString::asprintf("%04d%02d%02d%02d%02d%02d", date.year(), date.month(),
                                            date.day(), time.hour(), time.minute(), time.second());
    // ADefault is passed on to StampToDateTime with the same 14-digit layout.
    return StampToDateTime(fromQString(stamp), ADefault);
}

} // namespace

TDateTimeEditLayout DateTimeEditLayout(std::string_view AShortDateFormat,
                                       std::string_view ALongTimeFormat)
{
    // Example: "d/M/yy" and "h:nn:ss" join to "d/m/yy h:nn:ss" and widen below to "dd/mm/yyyy
    // hh:nn:ss".
    std::string format = std::string(AShortDateFormat) + " " + std::string(ALongTimeFormat);
    for (char &c : format)
        if (c == 'M' || c == 'D' || c == 'Y' || c == 'H' || c == 'N' || c == 'S')
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    widenField(format, 'd');
    widenField(format, 'm');
    // Two-digit years become four; a lone "y" becomes "yyyy" only when no "yy" was found.
    if (format.find("yyyy") == std::string::npos)
        format = ReplaceAll(format, "yy", "yyyy");
    if (format.find("yyyy") == std::string::npos)
        format = ReplaceAll(format, "y", "yyyy");
    widenField(format, 'h');
    widenField(format, 'n');
    widenField(format, 's');

    TDateTimeEditLayout layout;
    layout.DisplayFormat = format;
    std::string mask;
    for (char c : format) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool field = lower == 'd' || lower == 'h' || lower == 's' || lower == 'y' ||
                           lower == 'm' || lower == 'n';
        // Field letters become '9' and everything else stays, lowercased: "dd/mm/yyyy hh:nn:ss"
        // gives "99/99/9999 99:99:99".
        mask += field ? '9' : lower;
    }
    // Leading blanks are dropped, such as the joining blank when the date part is empty.
    const size_t first = mask.find_first_not_of(' ');
    layout.EditMask =
        "!" + (first == std::string::npos ? std::string() : mask.substr(first)) + ";1;_";
    return layout;
}

std::string DateTimeFieldFormatFromQt(const QString &AQtFormat)
{
    std::string result;
    qsizetype i = 0;
    while (i < AQtFormat.size()) {
        const QChar c = AQtFormat[i];
        if (c == u'\'') {
            const qsizetype close = AQtFormat.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? AQtFormat.size() : close;
            const QString literal = AQtFormat.mid(i + 1, end - i - 1);
            // An empty quote pair gives a literal quote; a quoted literal containing letters, such
            // as a word, is dropped entirely.
            if (end == i + 1)
                result += '\'';
            else if (std::none_of(literal.begin(), literal.end(), isAsciiLetter))
                result += fromQString(literal);
            i = end + 1;
            continue;
        }
        if (!isAsciiLetter(c)) {
            result += fromQString(QString(c));
            ++i;
            continue;
        }
        // run counts the repeats of the letter, so "MMMM" or "yyyy" is handled as one field.
        qsizetype run = 1;
        while (i + run < AQtFormat.size() && AQtFormat[i + run] == c)
            ++run;
        const auto repeat = [run](char ALetter, qsizetype AMax) {
            return std::string(static_cast<size_t>(std::min(run, AMax)), ALetter);
        };
        switch (c.unicode()) {
        case u'd':
            if (run <= 2) {
                result += repeat('d', 2);
            } else {
                // A weekday name with the separators after it.
                i += run;
                while (i < AQtFormat.size() && !isAsciiLetter(AQtFormat[i]) &&
                       AQtFormat[i] != u'\'')
                    ++i;
                continue;
            }
            break;
        case u'M':
        case u'L':
            // Month names ("MMM" and longer) become numeric "mm".
            result += run <= 2 ? repeat('m', 2) : std::string("mm");
            break;
        case u'y':
            // "yy" stays two digits here; DateTimeEditLayout widens it later.
            result += repeat('y', 4);
            break;
        case u'h':
        case u'H':
            result += repeat('h', 2);
            break;
        case u'm':
            result += repeat('n', 2);
            break;
        case u's':
            result += repeat('s', 2);
            break;
        case u'z':
            // Milliseconds are dropped together with the separator before them.
            dropTrailingSeparators(result);
            break;
        case u'a':
        case u'A':
            // "ap" or "AP" is consumed as one marker; example: "h:mm:ss AP" gives "h:nn:ss".
            if (i + run < AQtFormat.size() &&
                (AQtFormat[i + run] == u'p' || AQtFormat[i + run] == u'P'))
                ++run;
            trimTrailingBlanks(result);
            break;
        default:
            trimTrailingBlanks(result);
            break;
        }
        i += run;
    }
    // Blanks are trimmed at both ends; an all-blank result becomes empty.
    const size_t first = result.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    trimTrailingBlanks(result);
    return result.substr(first);
}

// Example: "dd/mm/yyyy hh:nn:ss" gives "dd/MM/yyyy HH:mm:ss"; other ASCII letters are gathered and
// quoted as literals, and a quote is doubled.
QString QtFormatFromDisplayFormat(std::string_view ADisplayFormat)
{
    QString result;
    QString literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            result += u'\'' + literal + u'\'';
        literal.clear();
    };
    for (const QChar c : toQString(ADisplayFormat)) {
        switch (c.unicode()) {
        case u'd':
        case u'y':
        case u's':
            flush();
            result += c;
            break;
        case u'm':
            flush();
            result += u'M';
            break;
        case u'h':
            flush();
            result += u'H';
            break;
        case u'n':
            flush();
            result += u'm';
            break;
        case u'\'':
            literal += QStringLiteral("''");
            break;
        default:
            if (isAsciiLetter(c))
                literal += c;
            else {
                flush();
                result += c;
            }
        }
    }
    flush();
    return result;
}

TDateTimeEdit::TDateTimeEdit(QWidget *AParent) : QDateTimeEdit(AParent)
{
    // The value is a plain local date and time; a zone would skip or double hours.
    setTimeSpec(Qt::UTC);
    // Lowers the minimum below the spin box's default so early dates can be held.
    setMinimumDate(QDate(1, 1, 1));
    // The spin box rewrites its text with signals held back; the shown value is what counts.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_showing)
            Change();
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { EditingDone(); });
    // Builds the layout before the first showValue, which reads it for the tooltip.
    SetFormat(defDefault);
    // The current local wall-clock fields become the value, with 0 passed as the default.
    SetDateTime(fromQDateTime(QDateTime::currentDateTime(), 0));
}

void TDateTimeEdit::SetDateTime(double AValue)
{
    // Setting the value also resets the reported value, so a set in code is never passed on by
    // EditingDone.
    if (AValue == m_dateTime)
        return;
    m_dateTime = AValue;
    m_reportedDateTime = AValue;
    showValue();
}

std::string TDateTimeEdit::DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator() const
{
    return DateTimeToStamp(m_dateTime);
}

void TDateTimeEdit::SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string &AValue)
{
    SetDateTime(StampToDateTime(AValue, m_dateTime));
}

void TDateTimeEdit::SetFormat(TDateTimeEditFormat AValue)
{
    m_format = AValue;
    // Only the default format builds a layout; any other value is stored and leaves the display as
    // it was.
    if (AValue != defDefault)
        return;
    const QLocale locale;
    m_layout =
        DateTimeEditLayout(DateTimeFieldFormatFromQt(locale.dateFormat(QLocale::ShortFormat)),
                           DateTimeFieldFormatFromQt(locale.timeFormat(QLocale::LongFormat)));
    // m_showing covers setDisplayFormat because rewriting the format can emit dateTimeChanged.
    m_showing = true;
    setDisplayFormat(QtFormatFromDisplayFormat(m_layout.DisplayFormat));
    m_showing = false;
    setToolTip(toQString(m_layout.DisplayFormat));
    showValue();
}

void TDateTimeEdit::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    // Only the vertical policy follows AutoSize; the horizontal one is kept.
    setSizePolicy(sizePolicy().horizontalPolicy(),
                  AValue ? QSizePolicy::Fixed : QSizePolicy::Preferred);
}

void TDateTimeEdit::Change()
{
    // OnChange runs after every reparse, even when the text gave no new value.
    reparse();
    if (OnChange)
        OnChange(this);
}

void TDateTimeEdit::EditingDone()
{
    reparse();
    // Example: a value edited away and back to the last reported one reports nothing.
    if (m_dateTime == m_reportedDateTime)
        return;
    m_reportedDateTime = m_dateTime;
    if (OnDateTimeChange)
        OnDateTimeChange(this, m_dateTime);
}

void TDateTimeEdit::keyPressEvent(QKeyEvent *AEvent)
{
    // Ctrl with Tab or PgUp/PgDown switches the page of a surrounding tab panel; the spin box
    // would take them for its own steps.
    const int key = AEvent->key();
    if ((AEvent->modifiers() & Qt::ControlModifier) &&
        (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown)) {
        // Ignoring the event passes it on to the parent widgets.
        AEvent->ignore();
        return;
    }
    QDateTimeEdit::keyPressEvent(AEvent);
}

bool TDateTimeEdit::reparse()
{
    const double before = m_dateTime;
    QString text = lineEdit()->text();
    int position = 0;
    // Only acceptable text is parsed; intermediate text keeps the previous value.
    if (validate(text, position) == QValidator::Acceptable) {
        // The previous value is the fallback when the text gives no usable stamp.
        const double parsed = fromQDateTime(dateTimeFromText(text), before);
        // The text shows whole seconds; a value within the shown second stays as it is.
        if (DateTimeToStamp(parsed) != DateTimeToStamp(before))
            m_dateTime = parsed;
    }
    // The tooltip shows the format and the current text, even while the text is invalid.
    setToolTip(toQString(m_layout.DisplayFormat) + u' ' + text);
    return m_dateTime != before;
}

void TDateTimeEdit::showValue()
{
    m_showing = true;
    // The display holds whole seconds only, while m_dateTime keeps any fraction.
    setDateTime(toQDateTime(m_dateTime));
    m_showing = false;
    setToolTip(toQString(m_layout.DisplayFormat) + u' ' + lineEdit()->text());
}

} // namespace zarnic
