/*
 * Lays out and paints a small tag markup covering bold, italic, underline, strike-out, colours,
 * links, hints, pictures, pen moves and columns. SetHTML stores the markup. layout() then runs
 * Layouter once at the widget's width and keeps the result, and heightForWidth keeps a second
 * result for one other width, which layout() adopts when the widget reaches that width. Text
 * widths are cached per style across layouts and dropped when the text or the font changes.
 * Painting, tooltips, link clicks and Tab moves between links all read the same layout, and every
 * setter clears both kept results through invalidate.
 */
#include "controls/HTMLPanel.h"

#include "base/QRLBasic.h"
#include "base/QRLRegExprW.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "lang/SprResGlobal.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include <QBitmap>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace zarnic {

namespace {

// One piece of text or one picture at its place.
struct DrawOp
{
    QString Text;
    // A non-null picture makes this a picture op, and painting then ignores Text, Style and Color.
    QPixmap Picture;
    int32_t X = 0;
    int32_t Y = 0;
    // The line height for text and the pixmap height for pictures, used to skip ops outside the
    // area being painted.
    int32_t Height = 0;
    TFontStyles Style = 0;
    // clDefault means the palette's foreground colour, taken at paint time.
    TGraphicsColor Color = clDefault;
};

using WidthCache = std::array<QHash<QString, int32_t>, 16>;

// The panel's settings handed to one Layouter run. Widths points at the panel's own cache, so
// measured widths survive a relayout at another width.
struct LayoutParams
{
    QFont Font;
    WidthCache *Widths = nullptr;
    int32_t Width = 0;
    int32_t LineHeight = 0;
    int32_t ParagraphHeight = 0;
    int32_t ParagraphHeight2 = 0;
    int32_t Padding = 0;
    int32_t PaddingTop = 0;
    int32_t PaddingRight = 0;
    int32_t PaddingBottom = 0;
    int32_t PaddingLeft = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t EndX = 0;
    TGraphicsColor LinkColor = clBlue;
    TGraphicsColor Transparent = clNone;
};

bool isBlank(QChar AChar)
{
    // Only U+0020 counts, not tabs or other spaces.
    return AChar == u' ';
}

QString withoutLeadingBlanks(const QString &AText)
{
    qsizetype i = 0;
    while (i < AText.size() && isBlank(AText[i]))
        ++i;
    return AText.mid(i);
}

bool onlyBlanksAndControls(const QString &AText)
{
    // Also true for an empty string.
    return std::all_of(AText.begin(), AText.end(),
                       [](QChar c) { return c.unicode() <= 32 || c.unicode() == 127; });
}

bool parseNumber(const QString &AText, int32_t &AValue)
{
    return TryStrToIntEx(fromQString(AText), AValue);
}

std::optional<TGraphicsColor> parseColorTag(const QString &ATag)
{
    // ATag is the whole tag, so this drops the five units of "<col=" and the closing ">". knownTag
    // lets through only 6 or 3 digits.
    const QString digits = ATag.mid(5, ATag.size() - 6);
    for (QChar c : digits)
        if (!isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0))
            return std::nullopt;
    auto component = [&](int AIndex, int ALength) {
        QString part = digits.mid(AIndex, ALength);
        if (ALength == 1)
            part += part;
        return uint8_t(part.toUInt(nullptr, 16));
    };
    // Example: "<col=f80>" doubles each digit to ff, 88 and 00.
    if (digits.size() == 6)
        return ColorFromRGB(component(0, 2), component(2, 2), component(4, 2));
    return ColorFromRGB(component(0, 1), component(1, 1), component(2, 1));
}

// Raw data under the name in any picture format first, then a bitmap of that name.
QPixmap resourcePicture(const QString &AName, TGraphicsColor ATransparent)
{
    // Shared by all panels and never cleared. A failed lookup is stored as a null pixmap, so a
    // missing picture is looked for only once.
    static std::map<std::pair<QString, TGraphicsColor>, QPixmap> cache;
    const auto key = std::make_pair(AName, ATransparent);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    // Checked first: the picture reader would also find "<name>.bmp" for "<name>".
    const QString raw = QStringLiteral(":/images/") + AName;
    QPixmap picture;
    if (QFile::exists(raw))
        picture.load(raw);
    // Only names without a "/" try the bitmap, and only that path gets a mask for the transparent
    // colour.
    if (picture.isNull() && !AName.contains(u'/')) {
        picture = QPixmap(QStringLiteral(":/images/") + AName + QStringLiteral(".bmp"), "BMP");
        if (!picture.isNull() && ATransparent != clNone)
            picture.setMask(picture.createMaskFromColor(ToQColor(ATransparent), Qt::MaskInColor));
    }
    cache.emplace(key, picture);
    return picture;
}

enum class TagKind { Exact, WithArgument };

struct TagPattern
{
    const char16_t *Begin;
    TagKind Kind;
    // Example: "<img=x>" has 7 units, more than 6, so it counts as a tag, while "<img=>" stays
    // text.
    int MinLength; // argument tags: longer than this
};

// Every tag the markup knows; anything else between "<" and ">" is text.
constexpr TagPattern kTags[] = {
    {u"<b>", TagKind::Exact, 0},
    {u"</b>", TagKind::Exact, 0},
    {u"<i>", TagKind::Exact, 0},
    {u"</i>", TagKind::Exact, 0},
    {u"<u>", TagKind::Exact, 0},
    {u"</u>", TagKind::Exact, 0},
    {u"<s>", TagKind::Exact, 0},
    {u"</s>", TagKind::Exact, 0},
    {u"<p>", TagKind::Exact, 0},
    {u"<p2>", TagKind::Exact, 0},
    {u"<br>", TagKind::Exact, 0},
    {u"</col>", TagKind::Exact, 0},
    {u"</a>", TagKind::Exact, 0},
    {u"</hint>", TagKind::Exact, 0},
    {u"</column>", TagKind::Exact, 0},
    {u"<remx>", TagKind::Exact, 0},
    {u"<remy>", TagKind::Exact, 0},
    {u"<setremx>", TagKind::Exact, 0},
    {u"<setremy>", TagKind::Exact, 0},
    {u"<a=", TagKind::WithArgument, 5},
    {u"<hint=", TagKind::WithArgument, 7},
    {u"<setx=", TagKind::WithArgument, 7},
    {u"<sety=", TagKind::WithArgument, 7},
    {u"<movex=", TagKind::WithArgument, 8},
    {u"<movey=", TagKind::WithArgument, 8},
    {u"<column=", TagKind::WithArgument, 9},
    {u"<setstartx=", TagKind::WithArgument, 12},
    {u"<setendx=", TagKind::WithArgument, 10},
    {u"<img=", TagKind::WithArgument, 6},
};

// The known tag that G is, or nullptr. Colour tags are checked apart for their exact lengths.
const char16_t *knownTag(const QString &G)
{
    // 12 and 9 are "<col=" plus six or three digits plus ">". Any other length is text, because
    // "<col=" is not in kTags.
    if (G.startsWith(u"<col=") && (G.size() == 12 || G.size() == 9))
        return u"<col=";
    for (const TagPattern &tag : kTags) {
        const QStringView begin(tag.Begin);
        if (tag.Kind == TagKind::Exact ? G == begin
                                       : G.startsWith(begin) && G.size() > tag.MinLength)
            return tag.Begin;
    }
    return nullptr;
}

// The markup's text as a reader would say it: known tags dropped, line and paragraph tags as
// line breaks.
QString plainText(const QString &AMarkup)
{
    // A "<" with no ">" after it, and every unknown tag, are kept as text.
    QString out;
    qsizetype p = 0;
    while (p < AMarkup.size()) {
        const qsizetype a = AMarkup.indexOf(u'<', p);
        const qsizetype e = a < 0 ? -1 : AMarkup.indexOf(u'>', a);
        if (e < 0) {
            out += AMarkup.mid(p);
            break;
        }
        out += AMarkup.mid(p, a - p);
        const QString tag = AMarkup.mid(a, e - a + 1);
        const char16_t *known = knownTag(tag);
        if (!known)
            out += tag;
        else if (tag == u"<br>" || tag == u"<p>" || tag == u"<p2>")
            out += u'\n';
        p = e + 1;
    }
    // simplified() turns each run of whitespace, including the line breaks added above, into one
    // blank and trims both ends.
    return out.simplified();
}

bool isStyleTag(QStringView AKnown)
{
    // Tags that only change the look or open or close a span. They join the words on both sides
    // without a blank.
    static constexpr std::array<std::u16string_view, 15> kStyle{
        u"<b>",   u"</b>",   u"<i>", u"</i>", u"<u>",    u"</u>",    u"<s>",     u"</s>",
        u"<col=", u"</col>", u"<a=", u"</a>", u"<hint=", u"</hint>", u"<column="};
    return std::find(kStyle.begin(), kStyle.end(), AKnown) != kStyle.end();
}

// The markup's text for the clipboard: known tags dropped, blanks inside a line folded, one line
// per line tag and an empty line between paragraphs and after a column.
QString copyText(const QString &AMarkup)
{
    // Starts with one empty line for the text before the first tag.
    QStringList lines{QString()};
    qsizetype p = 0;
    while (p < AMarkup.size()) {
        const qsizetype a = AMarkup.indexOf(u'<', p);
        const qsizetype e = a < 0 ? -1 : AMarkup.indexOf(u'>', a);
        if (e < 0) {
            lines.back() += AMarkup.mid(p);
            break;
        }
        lines.back() += AMarkup.mid(p, a - p);
        const QString tag = AMarkup.mid(a, e - a + 1);
        const char16_t *known = knownTag(tag);
        if (!known)
            lines.back() += tag;
        else if (tag == u"<br>")
            lines.append(QString());
        else if (tag == u"<p>" || tag == u"<p2>" || tag == u"</column>")
            lines << QString() << QString();
        else if (!isStyleTag(known))
            lines.back() += u' '; // pictures and moves of the pen part words
        p = e + 1;
    }
    for (QString &line : lines)
        line = line.simplified();
    // Walks from the back so a removal does not skip the next pair. Each run of empty lines
    // shrinks to one. Example: "a<p>b" gives "a", "", "b", which is "a\n\nb".
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].isEmpty() && lines[i - 1].isEmpty())
            lines.removeAt(i);
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

struct OpenSpan
{
    // A link or hint that has been opened but not yet closed. X and Y mark where its part on the
    // current line starts.
    bool Open = false;
    std::string Text;
    int32_t X = 0;
    int32_t Y = 0;
    // Each "<a=" takes the next number from 0, so the areas of a link wrapped over several lines
    // share one group. Hints use -1.
    int32_t Group = -1;
};

struct LayoutResult
{
    int32_t Width = 0;
    // The height of one line.
    int32_t H = 0;
    std::vector<DrawOp> Ops;
    std::vector<THTMLPanelLinkArea> LinkAreas;
    std::vector<int32_t> LinkGroups; // the link each area belongs to, counted from 0
    std::vector<THTMLPanelHintArea> HintAreas;
    int32_t RememberedX = 0;
    int32_t RememberedY = 0;
    // The lowest pen y seen so far, which a tag that moves the pen up cannot lower.
    int32_t MaxY = 0;
    int32_t ContentHeight = 0;
    bool HasHints = false;
};

// One pass over the markup that writes draw ops and areas into LayoutResult. It keeps the pen
// position, the current style and colour, and the line's left and right bounds.
class Layouter
{
public:
    Layouter(const LayoutParams &AParams, LayoutResult &AOut) : m_p(AParams), m_out(AOut)
    {
        m_out.Width = AParams.Width;
        // The line height comes from the regular font plus LineHeight and stays fixed for the
        // whole layout. Example: a font height of 16 and a LineHeight of 2 give 18.
        m_h = metrics().height() + AParams.LineHeight;
        m_out.H = m_h;
        // Example: Padding 4, PaddingLeft 2 and StartX 0 put the left edge at 6.
        m_leftX = m_p.Padding + m_p.PaddingLeft + m_p.StartX;
        m_x = m_leftX;
        m_y = m_p.Padding + m_p.PaddingTop + m_p.StartY;
        m_out.MaxY = m_y;
        // Column tags set m_rightX and "</column>" restores it to this edge, so EndX applies only
        // until the first column tag.
        m_contentRight = m_p.Width - m_p.Padding - m_p.PaddingRight;
        m_rightX = m_contentRight - m_p.EndX;
    }

    void Run(const QString &AMarkup)
    {
        qsizetype p = 0;
        // p can reach the length after a tag at the very end. indexOf then fails and the empty
        // rest ends the loop.
        while (p <= AMarkup.size()) {
            const qsizetype a = AMarkup.indexOf(u'<', p);
            const qsizetype e = a < 0 ? -1 : AMarkup.indexOf(u'>', a);
            if (a < 0 || e < 0) {
                // A "<" without a later ">" is text like the rest.
                textRun(AMarkup.mid(p));
                updateMaxY();
                break;
            }
            textRun(AMarkup.mid(p, a - p));
            updateMaxY();
            tag(AMarkup.mid(a, e - a + 1));
            updateMaxY();
            p = e + 1;
        }
        // Raised to MaxY because sety, movey or setremy may leave the pen above text already
        // placed.
        m_y = std::max(m_y, m_out.MaxY);
        // The last line's top plus one line plus the bottom padding. Example: m_y 42, m_h 18,
        // Padding 4 and PaddingBottom 0 give 64.
        m_out.ContentHeight = m_y + m_h + m_p.Padding + m_p.PaddingBottom;
    }

private:
    const QFontMetrics &metrics()
    {
        // The four style bits give 16 combinations, and each one's metrics is built the first time
        // it is needed.
        std::optional<QFontMetrics> &slot = m_metrics[m_style & 15];
        if (!slot) {
            QFont font = m_p.Font;
            font.setBold(m_style & fsBold);
            font.setItalic(m_style & fsItalic);
            font.setUnderline(m_style & fsUnderline);
            font.setStrikeOut(m_style & fsStrikeOut);
            slot.emplace(font);
        }
        return *slot;
    }

    int32_t width(const QString &AText)
    {
        // The cache is keyed by style and text and belongs to the panel, so it outlives this
        // layout.
        QHash<QString, int32_t> &known = (*m_p.Widths)[m_style & 15];
        if (auto found = known.constFind(AText); found != known.constEnd())
            return *found;
        const int32_t result = metrics().horizontalAdvance(AText);
        known.insert(AText, result);
        return result;
    }
    // breakPosition uses this so the cache is not filled with every prefix it tries.
    int32_t uncachedWidth(const QString &AText) { return metrics().horizontalAdvance(AText); }

    void updateMaxY() { m_out.MaxY = std::max(m_out.MaxY, m_y); }

    void draw(const QString &AText)
    {
        DrawOp op;
        op.Text = AText;
        op.X = m_x;
        op.Y = m_y;
        op.Height = m_h;
        op.Style = m_style;
        op.Color = m_color;
        m_out.Ops.push_back(std::move(op));
    }

    void newLine()
    {
        m_x = m_leftX;
        m_y += m_h;
    }

    // A span opened right where the line ends starts on the next line.
    void moveUntouchedStarts(int32_t AOldX, int32_t AOldY)
    {
        for (OpenSpan *span : {&m_link, &m_hint})
            if (span->Open && span->X == AOldX && span->Y == AOldY) {
                // Moves the span's start to the new line, so its area does not cover the end of
                // the old one.
                span->X = m_x;
                span->Y = m_y;
            }
    }

    void lineAreas(int32_t ALineWidth)
    {
        // Called when a run wraps. Each open span gets an area from its start to the end of the
        // part just drawn, then restarts at the left of the next line.
        for (OpenSpan *span : {&m_link, &m_hint}) {
            if (!span->Open)
                continue;
            THTMLPanelRect area{span->X, span->Y, m_x + ALineWidth, m_y + m_h};
            // A span that started right of the drawn part moves to the start of the next line.
            if (area.Right < area.Left) {
                area.Left = m_leftX;
                area.Top += m_h;
            }
            addArea(*span, area);
            span->X = m_leftX;
            span->Y = m_y + m_h;
        }
    }

    void addArea(const OpenSpan &ASpan, const THTMLPanelRect &AArea)
    {
        if (&ASpan == &m_link) {
            m_out.LinkAreas.push_back({ASpan.Text, AArea});
            m_out.LinkGroups.push_back(ASpan.Group);
        } else {
            m_out.HintAreas.push_back({ASpan.Text, AArea});
        }
    }

    void closeSpan(OpenSpan &ASpan)
    {
        // The pen is left of the start after a line or paragraph tag inside the span. The
        // rectangle then runs from the left edge down over every line from the opening one to the
        // current one.
        if (m_x < ASpan.X)
            ASpan.X = m_leftX;
        addArea(ASpan, {ASpan.X, ASpan.Y, m_x, m_y + m_h});
        ASpan.Open = false;
    }

    void textRun(QString T)
    {
        if (T.isEmpty())
            return;
        // If the first word, with its trailing blank, no longer fits, the line breaks before
        // anything is drawn. Example: m_rightX 200, m_x 150 and a word 60 wide give 210, so the
        // word starts on the next line.
        if (m_x > m_leftX) {
            const QString rest = withoutLeadingBlanks(T);
            const qsizetype blank = rest.indexOf(u' ');
            const QString word = blank < 0 ? rest : rest.left(blank + 1);
            if (width(word) + m_x >= m_rightX) {
                const int32_t oldX = m_x;
                const int32_t oldY = m_y;
                newLine();
                moveUntouchedStarts(oldX, oldY);
                T = withoutLeadingBlanks(T);
            }
        }
        // A run of only blanks left after a wrap draws nothing.
        if (onlyBlanksAndControls(T))
            return;
        int32_t w = width(T);
        if (w + m_x < m_rightX) {
            draw(T);
            m_x += w;
            return;
        }
        // Each part is drawn, the open spans get their area on that line, and only then does the
        // pen move down.
        while (!T.isEmpty()) {
            const QString line = T.left(breakPosition(T));
            draw(line);
            lineAreas(width(line));
            newLine();
            T = withoutLeadingBlanks(T.mid(line.size()));
            if (T.isEmpty())
                return;
            w = width(T);
            if (w + m_x < m_rightX) {
                draw(T);
                m_x += w;
                return;
            }
        }
    }

    // How many UTF-16 units of T go on the current line.
    qsizetype breakPosition(const QString &T)
    {
        // bounds[k] is the count of units taken by the first k code points, so a surrogate pair is
        // never split.
        std::vector<qsizetype> bounds{0}; // unit index after each code point
        std::vector<char32_t> codePoints;
        for (qsizetype i = 0; i < T.size();) {
            char32_t cp = T[i].unicode();
            qsizetype step = 1;
            if (T[i].isHighSurrogate() && i + 1 < T.size() && T[i + 1].isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(T[i], T[i + 1]);
                step = 2;
            }
            codePoints.push_back(cp);
            i += step;
            bounds.push_back(i);
        }
        // The most code points whose width still stays left of the right edge.
        size_t lo = 0;
        size_t hi = codePoints.size();
        while (lo < hi) {
            // mid rounds up, so lo always moves. What holds throughout is that the first lo code
            // points fit.
            const size_t mid = (lo + hi + 1) / 2;
            if (uncachedWidth(T.left(bounds[mid])) + m_x < m_rightX)
                lo = mid;
            else
                hi = mid - 1;
        }
        const size_t fits = lo;
        size_t lastBreak = 0;
        // The code point right after the fitting prefix is checked too, so a blank there is a
        // break even though it does not fit. A blank or a code point numbered above 10000 allows a
        // break in front of it.
        for (size_t i = 1; i <= fits && i < codePoints.size(); ++i)
            if (codePoints[i] == U' ' || codePoints[i] > 10000)
                lastBreak = i;
        // Example: "ab cd" with 4 fitting code points finds the blank at 2 and returns 2. "ab" is
        // drawn, and " cd" loses its blank before the next line.
        if (lastBreak > 0)
            return bounds[lastBreak];
        // When not even one character fits (an area without width), the whole rest goes on
        // this line; the caller stops at the empty rest, so the layout ends.
        return fits > 0 ? bounds[fits] : T.size();
    }

    void setStyle(TFontStyles AStyle, bool AOn)
    {
        m_style = AOn ? (m_style | AStyle) : (m_style & ~AStyle);
    }

    bool numberArgument(const QString &G, int APrefix, int32_t &AValue)
    {
        // APrefix is the tag's prefix length, and the closing ">" is dropped too. Example:
        // "<setx=40>" with 6 gives "40".
        return parseNumber(G.mid(APrefix, G.size() - APrefix - 1), AValue);
    }

    void tag(const QString &G)
    {
        const char16_t *known = knownTag(G);
        // An unknown tag, or a closing link or hint tag with nothing open, is drawn as text at the
        // pen with no wrap check.
        if (!known || (G == u"</a>" && !m_link.Open) || (G == u"</hint>" && !m_hint.Open)) {
            draw(G);
            m_x += width(G);
            return;
        }
        const QStringView k(known);
        const QString argument = G.mid(k.size(), G.size() - k.size() - 1);
        int32_t n = 0;
        if (k == u"<b>" || k == u"</b>")
            setStyle(fsBold, k == u"<b>");
        else if (k == u"<i>" || k == u"</i>")
            setStyle(fsItalic, k == u"<i>");
        else if (k == u"<u>" || k == u"</u>")
            setStyle(fsUnderline, k == u"<u>");
        else if (k == u"<s>" || k == u"</s>")
            setStyle(fsStrikeOut, k == u"<s>");
        else if (k == u"<p>" || k == u"<p2>" || k == u"<br>") {
            // "<br>" moves one line, while "<p>" and "<p2>" add their extra height on top of it.
            newLine();
            m_y += k == u"<p>" ? m_p.ParagraphHeight : k == u"<p2>" ? m_p.ParagraphHeight2 : 0;
        } else if (k == u"<col=") {
            // A colour tag with bad digits leaves the current colour.
            if (auto color = parseColorTag(G))
                m_color = *color;
        } else if (k == u"</col>")
            m_color = clDefault;
        else if (k == u"<a=") {
            // A link opened inside another keeps the colour from before the first.
            if (!m_link.Open)
                m_savedColor = m_color;
            m_color = m_p.LinkColor;
            m_link = {true, fromQString(argument), m_x, m_y, ++m_linkGroup};
        } else if (k == u"</a>") {
            // Restores the colour from before the first open link.
            m_color = m_savedColor;
            closeSpan(m_link);
        } else if (k == u"<hint=")
            m_hint = {true, fromQString(argument), m_x, m_y, -1};
        else if (k == u"</hint>") {
            closeSpan(m_hint);
            // Set only when a hint is closed, not when it is opened.
            m_out.HasHints = true;
        } else if (k == u"<setx=" && numberArgument(G, 6, n))
            m_x = n;
        else if (k == u"<sety=" && numberArgument(G, 6, n))
            m_y = n;
        else if (k == u"<movex=" && numberArgument(G, 7, n))
            m_x += n;
        else if (k == u"<movey=" && numberArgument(G, 7, n))
            m_y += n;
        else if (k == u"<column=" && numberArgument(G, 8, n))
            m_rightX = m_leftX + n;
        else if (k == u"</column>")
            m_rightX = m_contentRight;
        else if (k == u"<remx>")
            m_out.RememberedX = m_x;
        else if (k == u"<remy>")
            m_out.RememberedY = m_y;
        else if (k == u"<setremx>")
            m_x = m_out.RememberedX;
        else if (k == u"<setremy>")
            m_y = m_out.RememberedY;
        else if (k == u"<setstartx=") {
            // This ignores StartX. Example: n 30, Padding 4 and PaddingLeft 2 give a left edge of
            // 36. Unlike the other number tags, a bad number still sends the pen back to the
            // current left edge.
            if (numberArgument(G, 11, n))
                m_leftX = n + m_p.Padding + m_p.PaddingLeft;
            m_x = m_leftX;
        } else if (k == u"<setendx=" && numberArgument(G, 9, n))
            m_rightX = m_contentRight - n;
        else if (k == u"<img=")
            picture(argument);
    }

    void picture(const QString &AName)
    {
        const QPixmap pixmap = resourcePicture(AName, m_p.Transparent);
        // A missing picture draws nothing and leaves the pen where it was.
        if (pixmap.isNull())
            return;
        DrawOp op;
        op.Picture = pixmap;
        op.X = m_x;
        op.Y = m_y;
        op.Height = pixmap.height();
        m_out.Ops.push_back(std::move(op));
        // A picture lower than a line must not pull the text up over the line above.
        m_y += std::max(0, pixmap.height() - m_h);
        m_x += pixmap.width();
    }

    const LayoutParams &m_p;
    LayoutResult &m_out;
    std::array<std::optional<QFontMetrics>, 16> m_metrics;
    TFontStyles m_style = 0;
    TGraphicsColor m_color = clDefault;
    TGraphicsColor m_savedColor = clDefault;
    int32_t m_h = 0;
    int32_t m_leftX = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_contentRight = 0;
    int32_t m_rightX = 0;
    OpenSpan m_link;
    OpenSpan m_hint;
    int32_t m_linkGroup = -1;
};

// The scheme of an address ("https", "mailto"), or "" for a bare host name; "host:8080" has
// none.
std::string schemeOf(const std::string &AURL)
{
    // A scheme is a letter followed by letters, digits, "+", "-" or ".", then a colon. A digit
    // after the colon means a port, so there is no scheme. The result is lower-cased, so "HTTPS:"
    // gives "https".
    if (AURL.empty() || !isalpha(static_cast<unsigned char>(AURL[0])))
        return {};
    size_t i = 1;
    while (i < AURL.size() && (isalnum(static_cast<unsigned char>(AURL[i])) || AURL[i] == '+' ||
                               AURL[i] == '-' || AURL[i] == '.'))
        ++i;
    if (i >= AURL.size() || AURL[i] != ':')
        return {};
    if (i + 1 < AURL.size() && isdigit(static_cast<unsigned char>(AURL[i + 1])))
        return {};
    return utf8::LowerCase(AURL.substr(0, i));
}

} // namespace

// Adds nothing to LayoutResult.
struct THTMLPanel::Layout : LayoutResult
{
};

struct THTMLPanel::TextWidths
{
    WidthCache Cache;
};

THTMLPanel::THTMLPanel(QWidget *AParent) : QWidget(AParent)
{
    // The same size that sizeHint reports without auto-size.
    resize(250, 50);
    // Mouse moves arrive without a button held, so hints and the hand cursor follow the pointer.
    setMouseTracking(true);
    updateFocusPolicy();
}

THTMLPanel::~THTMLPanel() = default;

const THTMLPanel::Layout &THTMLPanel::layout() const
{
    // The layout is rebuilt only when the width has changed. A result heightForWidth already made
    // at this width is taken over, which leaves m_measured empty.
    if (!m_layout || m_layout->Width != width()) {
        if (m_measured && m_measured->Width == width())
            m_layout = std::move(m_measured);
        else
            m_layout = layoutAt(width());
    }
    return *m_layout;
}

std::unique_ptr<THTMLPanel::Layout> THTMLPanel::layoutAt(int AWidth) const
{
    LayoutParams params;
    params.Font = font();
    // The width cache is made on first use and dropped by SetHTML and font changes.
    if (!m_textWidths)
        m_textWidths = std::make_unique<TextWidths>();
    params.Widths = &m_textWidths->Cache;
    params.Width = AWidth;
    params.LineHeight = m_lineHeight;
    params.ParagraphHeight = m_paragraphHeight;
    params.ParagraphHeight2 = m_paragraphHeight2;
    params.Padding = m_padding;
    params.PaddingTop = m_paddingTop;
    params.PaddingRight = m_paddingRight;
    params.PaddingBottom = m_paddingBottom;
    params.PaddingLeft = m_paddingLeft;
    params.StartX = m_startX;
    params.StartY = m_startY;
    params.EndX = m_endX;
    params.LinkColor = m_linkColor;
    params.Transparent = m_transparentColorBitmapRes;
    auto result = std::make_unique<Layout>();
    Layouter(params, *result).Run(toQString(m_html));
    ++m_layoutCount;
    return result;
}

void THTMLPanel::invalidate()
{
    m_layout.reset();
    m_measured.reset();
    // Link numbers may change with the new layout, so no link stays focused.
    m_focusedLink = -1;
    applyAutoSize();
    update();
}

const std::vector<THTMLPanelLinkArea> &THTMLPanel::LinkAreas() const
{
    return layout().LinkAreas;
}

const std::vector<THTMLPanelHintArea> &THTMLPanel::HintAreas() const
{
    return layout().HintAreas;
}

void THTMLPanel::SetHTML(const std::string &AValue)
{
    // The converted markup is what gets stored, so plain text, copying and the focus policy all
    // see the added tags.
    m_html = m_autoCreateLinks || m_autoCreateLineBreaks ? AddLinksAndLineBreaks(AValue) : AValue;
    updateFocusPolicy();
    const QString text = plainText(toQString(m_html));
    // The name is replaced only while it is empty or still the text set last time, so a name the
    // owner has set survives.
    if (accessibleName().isEmpty() || accessibleName() == m_accessibleText)
        setAccessibleName(text);
    setAccessibleDescription(text);
    m_accessibleText = text;
    // Widths from the old text are dropped, so the cache does not keep growing across texts.
    m_textWidths.reset();
    invalidate();
}

// An equal value returns early. Any real change drops both kept layouts and refits the height.
#define ZARNIC_LAYOUT_SETTER(Name, member)                                                         \
    void THTMLPanel::Set##Name(decltype(member) AValue)                                            \
    {                                                                                              \
        if (member == AValue)                                                                      \
            return;                                                                                \
        member = AValue;                                                                           \
        invalidate();                                                                              \
    }

ZARNIC_LAYOUT_SETTER(LineHeight, m_lineHeight)
ZARNIC_LAYOUT_SETTER(ParagraphHeight, m_paragraphHeight)
ZARNIC_LAYOUT_SETTER(ParagraphHeight2, m_paragraphHeight2)
ZARNIC_LAYOUT_SETTER(LinkColor, m_linkColor)
ZARNIC_LAYOUT_SETTER(Padding, m_padding)
ZARNIC_LAYOUT_SETTER(PaddingTop, m_paddingTop)
ZARNIC_LAYOUT_SETTER(PaddingRight, m_paddingRight)
ZARNIC_LAYOUT_SETTER(PaddingBottom, m_paddingBottom)
ZARNIC_LAYOUT_SETTER(PaddingLeft, m_paddingLeft)
ZARNIC_LAYOUT_SETTER(StartX, m_startX)
ZARNIC_LAYOUT_SETTER(StartY, m_startY)
ZARNIC_LAYOUT_SETTER(EndX, m_endX)
ZARNIC_LAYOUT_SETTER(TransparentColorBitmapRes, m_transparentColorBitmapRes)

#undef ZARNIC_LAYOUT_SETTER

int32_t THTMLPanel::RememberedX() const
{
    return layout().RememberedX;
}

int32_t THTMLPanel::RememberedY() const
{
    return layout().RememberedY;
}

int32_t THTMLPanel::MaxY() const
{
    return layout().MaxY;
}

int32_t THTMLPanel::ContentHeight() const
{
    return layout().ContentHeight;
}

void THTMLPanel::SetAutoSize(bool AValue)
{
    if (m_autoSize == AValue)
        return;
    m_autoSize = AValue;
    QSizePolicy policy = sizePolicy();
    // A fixed vertical policy with height-for-width makes a parent layout ask heightForWidth for
    // the height.
    policy.setVerticalPolicy(AValue ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(AValue);
    setSizePolicy(policy);
    applyAutoSize();
}

void THTMLPanel::applyAutoSize()
{
    if (!m_autoSize)
        return;
    // Inside a parent layout, updateGeometry is enough, because the layout sets the height itself.
    // Otherwise the height is set directly to the content height at the current width.
    updateGeometry();
    const QWidget *parent = parentWidget();
    const bool laidOut = parent && parent->layout() && parent->layout()->indexOf(this) >= 0;
    if (!laidOut && height() != ContentHeight())
        resize(width(), ContentHeight());
}

std::string THTMLPanel::AddLinksAndLineBreaks(const std::string &S) const
{
    std::string result = S;
    // Each "\r\n" becomes a paragraph tag.
    if (m_autoCreateLineBreaks)
        result = ReplaceAll(result, "\r\n", "<p>");
    if (m_autoCreateLinks) {
        // Each pattern needs a blank in front of the word, so a word at the very start is never
        // linked. The forms with a trailing period come first, because "." is also allowed inside
        // the word and a later pattern would pull the period into the link.
        static const char *const kPatterns[][2] = {
            {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\. ", " <a=$1>$1</a>\\. "},
            {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)\\.$", " <a=$1>$1</a>\\."},
            {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+) ", " <a=$1>$1</a> "},
            {" ([a-z0-9.-]+\\.[a-z]{2,4}/[a-z0-9.-]+)$", " <a=$1>$1</a>"},
        };
        for (const auto &pattern : kPatterns)
            result = RegexReplace(result, pattern[0], pattern[1]);
    }
    return result;
}

void THTMLPanel::FollowLink(const std::string &URL)
{
    std::string address = URL;
    // "link:" is checked first, because schemeOf takes "link:5" for a port and returns none.
    const std::string scheme = StartsWith(address, "link:") ? "link" : schemeOf(address);
    if (scheme.empty()) {
        const bool hasHostStart =
            StartsWith(address, "es.") || StartsWith(address, "fr.") || StartsWith(address, "www.");
        address = (hasHostStart ? "http://" : "http://www.") + address;
    }
    if (scheme == "link") {
        int32_t id = 0;
        // Blanks and tabs around the number are trimmed. A number that does not parse calls
        // nothing.
        const std::string number =
            TrimCharSet(address.substr(address.find(':') + 1), CharSetOf(" \t"));
        if (TryStrToIntEx(number, id) && OnLinkClick)
            OnLinkClick(this, id);
        return;
    }
    // Markup may come from outside (help and translated texts): only web and mail links open.
    if (!scheme.empty() && scheme != "http" && scheme != "https" && scheme != "mailto")
        return;
    // The appendix is added when the address contains the given part, compared in upper case.
    if (!m_urlAppendixForURLPart.empty() && utf8::UpperCase(address).find(utf8::UpperCase(
                                                m_urlAppendixForURLPart)) != std::string::npos)
        address += m_urlAppendix;
    // Without a shell opener the link does nothing.
    if (m_shellOpen)
        m_shellOpen->OpenURL(address);
}

QSize THTMLPanel::sizeHint() const
{
    return {250, m_autoSize ? ContentHeight() : 50};
}

bool THTMLPanel::hasHeightForWidth() const
{
    return m_autoSize;
}

int THTMLPanel::heightForWidth(int AWidth) const
{
    // The current width uses the main layout. Any other width goes to m_measured, which holds one
    // width at a time.
    if (AWidth == width())
        return ContentHeight();
    if (!m_measured || m_measured->Width != AWidth)
        m_measured = layoutAt(AWidth);
    return m_measured->ContentHeight;
}

void THTMLPanel::changeEvent(QEvent *AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange) {
        // Widths depend on the font, so they are measured again.
        m_textWidths.reset();
        invalidate();
    }
}

// Links and tab-stop panels are reached with Tab; any panel takes the focus on a click, so its
// text can be copied.
void THTMLPanel::updateFocusPolicy()
{
    // Any "<a=" in the markup is enough to make the panel a Tab stop.
    setFocusPolicy(m_tabStop || m_html.find("<a=") != std::string::npos ? Qt::StrongFocus
                                                                        : Qt::ClickFocus);
}

void THTMLPanel::SetTabStop(bool AValue)
{
    m_tabStop = AValue;
    updateFocusPolicy();
}

std::string THTMLPanel::PlainText() const
{
    return fromQString(copyText(toQString(m_html)));
}

void THTMLPanel::CopyToClipboard() const
{
    QGuiApplication::clipboard()->setText(copyText(toQString(m_html)));
}

void THTMLPanel::contextMenuEvent(QContextMenuEvent *AEvent)
{
    QMenu menu(this);
    // The English word is used while no language table is loaded.
    QAction *copy =
        menu.addAction(toQString(GlobalTexts.empty() ? std::string("Copy") : GlobalText(kTxtCopy)),
                       this, &THTMLPanel::CopyToClipboard);
    // The shortcut is shown in the menu, and the key itself is handled in keyPressEvent.
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!m_html.empty());
    menu.exec(AEvent->globalPos());
}

int32_t THTMLPanel::linkCount() const
{
    const Layout &current = layout();
    // Groups rise from 0 in layout order, so the last group plus one is the count.
    return current.LinkGroups.empty() ? 0 : current.LinkGroups.back() + 1;
}

void THTMLPanel::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    const int32_t count = linkCount();
    // Back-tab focuses the last link and Tab the first. A click keeps the link focused before,
    // unless there was none.
    if (AEvent->reason() == Qt::BacktabFocusReason)
        m_focusedLink = count - 1;
    else if (AEvent->reason() == Qt::TabFocusReason || m_focusedLink < 0)
        m_focusedLink = count > 0 ? 0 : -1;
    update();
}

void THTMLPanel::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    update();
}

bool THTMLPanel::focusNextPrevChild(bool ANext)
{
    if (hasFocus()) {
        // Example: with 3 links and link 2 focused, Tab gives target 3, so focus leaves the panel
        // through QWidget.
        const int32_t target = m_focusedLink + (ANext ? 1 : -1);
        if (m_focusedLink >= 0 && target >= 0 && target < linkCount()) {
            m_focusedLink = target;
            update();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(ANext);
}

void THTMLPanel::followFocusedLink()
{
    const Layout &current = layout();
    // A wrapped link has several areas with the same URL, and the first one is followed.
    for (size_t i = 0; i < current.LinkAreas.size(); ++i)
        if (current.LinkGroups[i] == m_focusedLink) {
            FollowLink(current.LinkAreas[i].URL);
            return;
        }
}

void THTMLPanel::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    const int key = AEvent->key();
    // Return, Enter and Space follow a link only while one is focused, and otherwise pass on.
    if (m_focusedLink >= 0 &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        followFocusedLink();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void THTMLPanel::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    const Layout &current = layout();
    QString hint;
    // If hint areas overlap, the last one wins. An empty hint clears the tooltip.
    for (const THTMLPanelHintArea &area : current.HintAreas)
        if (area.Area.Contains(pos.x(), pos.y()))
            hint = toQString(area.Hint);
    setToolTip(hint);
    const bool overLink = std::any_of(
        current.LinkAreas.begin(), current.LinkAreas.end(),
        [&](const THTMLPanelLinkArea &AArea) { return AArea.Area.Contains(pos.x(), pos.y()); });
    // The cursor is reset only when it is not already the arrow.
    if (overLink)
        setCursor(Qt::PointingHandCursor);
    else if (cursor().shape() != Qt::ArrowCursor)
        unsetCursor();
}

void THTMLPanel::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    // A release outside the panel, which is a drag away, follows no link.
    if (AEvent->button() != Qt::LeftButton || !rect().contains(pos))
        return;
    const Layout &current = layout();
    for (size_t i = 0; i < current.LinkAreas.size(); ++i)
        if (current.LinkAreas[i].Area.Contains(pos.x(), pos.y())) {
            // The clicked link becomes the focused one only when the panel can take focus.
            if (focusPolicy() != Qt::NoFocus)
                m_focusedLink = current.LinkGroups[i];
            FollowLink(current.LinkAreas[i].URL);
            return;
        }
}

void THTMLPanel::paintEvent(QPaintEvent *AEvent)
{
    const Layout &current = layout();
    QPainter painter(this);
    // The layout places every run from the left; a right-to-left base direction would move a
    // run's trailing blank in front of its first word.
    painter.setLayoutDirection(Qt::LeftToRight);
    const QRect clip = AEvent->rect();
    const QColor defaultColor = palette().color(foregroundRole());
    std::array<std::optional<QFont>, 16> fonts;
    std::array<int, 16> ascents{};
    for (const DrawOp &op : current.Ops) {
        // Only the vertical extent is compared with the area to repaint.
        if (op.Y > clip.bottom() || op.Y + op.Height < clip.top())
            continue;
        if (!op.Picture.isNull()) {
            painter.drawPixmap(op.X, op.Y, op.Picture);
            continue;
        }
        std::optional<QFont> &font = fonts[op.Style & 15];
        if (!font) {
            font = this->font();
            font->setBold(op.Style & fsBold);
            font->setItalic(op.Style & fsItalic);
            font->setUnderline(op.Style & fsUnderline);
            font->setStrikeOut(op.Style & fsStrikeOut);
            // An op's Y is the line top and drawText takes the baseline, so the ascent is added.
            // Example: Y 10 with ascent 12 draws at 22.
            ascents[op.Style & 15] = QFontMetrics(*font).ascent();
        }
        painter.setFont(*font);
        painter.setPen(op.Color == clDefault ? defaultColor : ToQColor(op.Color));
        painter.drawText(op.X, op.Y + ascents[op.Style & 15], op.Text);
    }
    // Our own frame: styles draw theirs only after a focus change by key, and moving between
    // links inside the panel is none.
    if (hasFocus() && m_focusedLink >= 0) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < current.LinkAreas.size(); ++i) {
            if (current.LinkGroups[i] != m_focusedLink)
                continue;
            const THTMLPanelRect &area = current.LinkAreas[i].Area;
            // One frame for each area of the focused link, reaching one pixel left of the area and
            // one pixel less at the bottom.
            painter.drawRect(
                QRect(QPoint(area.Left - 1, area.Top), QPoint(area.Right, area.Bottom - 1)));
        }
    }
}

void THTMLPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The height asked for follows the width, so a layout that asked at the old width asks
    // again, even when something has already laid the text out at the new one (a hidden page
    // gets its width before it is shown and its resize reaches us only then).
    if (AEvent->oldSize().width() != width()) {
        const int32_t focused = m_focusedLink;
        applyAutoSize();
        m_focusedLink = focused;
    }
}

} // namespace zarnic
