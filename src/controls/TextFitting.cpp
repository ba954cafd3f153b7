/*
 * Fits text into a pixel width measured with QFontMetrics advances. The text can be cut at the
 * right or the middle around a marker, wrapped greedily at blanks, or have leading path folders
 * replaced by "...". The shortening functions count in code points through CodePoints and strip
 * blanks next to the marker.
 */
#include "controls/TextFitting.h"

#include "platform/QtText.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

namespace zarnic {
namespace {

int32_t widthOf(const QFontMetrics &ACanvas, const QString &AText)
{
    return ACanvas.horizontalAdvance(AText);
}

// Removes every character with a code at or below a blank, which includes control characters, from
// both ends.
QString trimmed(const QString &AText)
{
    qsizetype start = 0;
    qsizetype end = AText.size();
    while (start < end && AText[start].unicode() <= ' ')
        ++start;
    while (end > start && AText[end - 1].unicode() <= ' ')
        --end;
    return AText.mid(start, end - start);
}

// Code points, so that no surrogate pair is ever cut in half.
struct CodePoints
{
    // toUcs4 converts surrogate pairs to single values, so first(n) and last(n) count whole
    // characters.
    explicit CodePoints(const QString &AText) : m_points(AText.toUcs4()) {}
    qsizetype size() const { return m_points.size(); }
    QString first(qsizetype n) const
    {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(m_points.constData()), n);
    }
    QString last(qsizetype n) const
    {
        return QString::fromUcs4(
            reinterpret_cast<const char32_t *>(m_points.constData()) + m_points.size() - n, n);
    }
    QList<uint> m_points;
};

} // namespace

std::string ShortenTextRight(const std::string &AText, int32_t AMaxWidth,
                             const QFontMetrics &ACanvas, const std::string &AMarker)
{
    const QString text = toQString(AText);
    // The test is strict, so a text exactly AMaxWidth wide is still shortened.
    if (widthOf(ACanvas, text) < AMaxWidth)
        return AText;
    const QString marker = toQString(AMarker);
    const CodePoints points(text);
    QString tried = text;
    // Tries prefixes from one character shorter down to one character. If none fits, the
    // one-character attempt is returned; a single-character text is returned as it is.
    for (qsizetype n = points.size() - 1; n >= 1; --n) {
        // The trim keeps blanks from sitting before the marker, so "ab c" cut to three characters
        // gives "ab" plus the marker.
        tried = trimmed(points.first(n)) + marker;
        if (widthOf(ACanvas, tried) <= AMaxWidth)
            break;
    }
    return fromQString(tried);
}

std::string ShortenTextMiddle(const std::string &AText, int32_t AMaxWidth,
                              const QFontMetrics &ACanvas, const std::string &AMarker)
{
    const QString text = toQString(AText);
    if (widthOf(ACanvas, text) < AMaxWidth)
        return AText;
    const QString marker = toQString(AMarker);
    const CodePoints points(text);
    QString tried = text;
    // For 10 code points the first attempt keeps 4 at each end. Below 4 code points the loop does
    // not run and the whole text comes back.
    for (qsizetype n = points.size() / 2; n >= 2; --n) {
        tried = trimmed(points.first(n - 1)) + marker + trimmed(points.last(n - 1));
        if (widthOf(ACanvas, tried) <= AMaxWidth)
            break;
    }
    return fromQString(tried);
}

TStrArray WrapTextToWidth(const std::string &AText, int32_t AMaxWidth, const QFontMetrics &ACanvas)
{
    TStrArray lines;
    // An empty text gives no lines at all, not one empty line.
    if (AText.empty())
        return lines;
    // Every single blank separates two words, so two blanks leave an empty word between.
    const QStringList words = toQString(AText).split(QLatin1Char(' '));
    QString line = words.front();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString longer = line + QLatin1Char(' ') + words[i];
        // A word is added to the line only if the joined line fits. Otherwise the line is finished
        // and the word starts a new one, even if that word alone is too wide.
        if (widthOf(ACanvas, longer) <= AMaxWidth) {
            line = longer;
        } else {
            lines.push_back(fromQString(line));
            line = words[i];
        }
    }
    lines.push_back(fromQString(line));
    return lines;
}

int32_t GetTextWidthInFont(const QFont &AFont, const std::string &AText)
{
    return QFontMetrics(AFont).horizontalAdvance(toQString(AText));
}

std::string MinimizeFileName(const std::string &APath, int32_t AMaxWidth,
                             const QFontMetrics &ACanvas)
{
    QString path = toQString(APath);
    // Unlike the shortening functions, this one keeps a path that is exactly AMaxWidth wide.
    if (widthOf(ACanvas, path) <= AMaxWidth)
        return APath;
    QStringList parts = path.split(QLatin1Char('/'));
    // parts: [first, folders..., name]; folders go one by one from the front.
    const QString dots = QStringLiteral("...");
    // For "/home/u/docs/a.txt", the parts are "", home, u, docs and a.txt. The attempts are
    // "/.../u/docs/a.txt", "/.../docs/a.txt" and finally "/.../a.txt". With fewer than three parts
    // nothing is tried.
    for (qsizetype drop = 1; drop + 1 < parts.size(); ++drop) {
        QStringList kept;
        kept << parts.front() << dots;
        for (qsizetype i = drop + 1; i < parts.size(); ++i)
            kept << parts[i];
        path = kept.join(QLatin1Char('/'));
        if (widthOf(ACanvas, path) <= AMaxWidth)
            break;
    }
    // If no attempt fits, the last one, which keeps only the first part and the name, is returned.
    return fromQString(path);
}

} // namespace zarnic
