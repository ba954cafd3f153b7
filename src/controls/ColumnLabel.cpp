/*
 * Splits the caption into a table of cells, strips span marks into a second table of the same
 * shape, and paints each cell at a column left edge taken from a fixed width or from the widest
 * unmarked cell in that column. SetCaption rebuilds both tables together, and ColumnLefts,
 * ReadingText and paintEvent only read them, so the marks can be indexed cell by cell. With
 * formatting on, backslash codes at the start of a cell set bold and colour for painting and are
 * left out of the reading text. The first label built installs an accessibility factory that gives
 * screen readers the reading text as the name whenever no explicit accessible name is set.
 */
#include "controls/ColumnLabel.h"

#include "controls/GraphicsTypes.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace zarnic {

namespace {

const std::string kSpanMark = "#CLS#";

// How one cell is painted; by default the whole cell text in regular black.
struct CellLook
{
    std::string text;
    bool bold = false;
    TGraphicsColor color = clBlack;
};

// "\b\cRRGGBB text": codes before the first blank, the text after it.
CellLook formattedCell(const std::string &ACell)
{
    CellLook look;
    look.text = ACell;
    // A cell without a leading backslash or without a blank is shown as it is, codes and all.
    const size_t blank = ACell.find(' ');
    if (ACell.empty() || ACell[0] != '\\' || blank == std::string::npos)
        return look;
    TStrArray codes;
    // Example: "\b\cFF0000 Error" splits into "", "b" and "cFF0000"; the empty piece matches no
    // code, so the cell is bold, its colour comes from "FF0000" (clBlack is passed as the
    // default), and its text is "Error".
    Explode(codes, "\\", std::string_view(ACell).substr(0, blank));
    for (const std::string &code : codes) {
        // Unknown codes are ignored; a colour code must be "c" plus exactly six characters.
        if (code == "b")
            look.bold = true;
        else if (code.size() == 7 && code[0] == 'c')
            look.color = HexTextToColorDef(code.substr(1), clBlack);
    }
    // Only the first blank ends the codes; any later blanks stay in the text.
    look.text = ACell.substr(blank + 1);
    return look;
}

// The painted table is a label to a screen reader, named by its rows.
class ColumnLabelAccessible final : public QAccessibleWidget
{
public:
    explicit ColumnLabelAccessible(TColumnLabel *ALabel)
        : QAccessibleWidget(ALabel, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text AText) const override
    {
        // Only the name is replaced, and only while no accessible name has been set, so a name set
        // in code takes precedence.
        if (AText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return toQString(static_cast<const TColumnLabel *>(widget())->ReadingText());
        return QAccessibleWidget::text(AText);
    }
};

QAccessibleInterface *columnLabelAccessible(const QString &AClassName, QObject *AObject)
{
    // The match is on the exact class name, so a subclass of TColumnLabel does not get this
    // interface; nullptr leaves other classes to other factories.
    if (AClassName == QLatin1String(TColumnLabel::staticMetaObject.className()))
        return new ColumnLabelAccessible(static_cast<TColumnLabel *>(AObject));
    return nullptr;
}

} // namespace

TColumnLabel::TColumnLabel(QWidget *AParent) : QWidget(AParent)
{
    // A function-local static runs its initialiser once per process, so the factory is installed
    // once however many labels are created.
    static const bool installed = [] {
        QAccessible::installFactory(columnLabelAccessible);
        return true;
    }();
    (void)installed;
    // The empty caption goes through the same setup as any other: empty tables, auto size applied,
    // repaint.
    SetCaption(std::string());
}

void TColumnLabel::SetCaption(const std::string &AValue)
{
    m_caption = AValue;
    m_cells.clear();
    m_spanMarks.clear();
    // Skipped on empty text so an empty caption has no rows and preferredHeight falls back to its
    // fixed height.
    if (!AValue.empty())
        Explode2D(m_cells, AValue, "\r\n", "\t");
    for (TStrArray &row : m_cells) {
        TBooleanArray marks(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) {
            // Example: "#CLS#Long note" becomes "Long note" with mark 1, so the marker is neither
            // painted nor read.
            if (row[c].compare(0, kSpanMark.size(), kSpanMark) == 0) {
                row[c].erase(0, kSpanMark.size());
                marks[c] = 1;
            }
        }
        // One mark row per cell row, one entry per cell: the shape ColumnLefts indexes as
        // m_spanMarks[r][c].
        m_spanMarks.push_back(std::move(marks));
    }
    applyAutoSize();
    update();
    // Screen readers are told of a new name only when the name comes from the reading text.
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TColumnLabel::SetFormattingEnabled(bool AValue)
{
    if (AValue == m_formattingEnabled)
        return;
    m_formattingEnabled = AValue;
    update();
}

void TColumnLabel::SetFixedColumnWidth(int32_t AValue)
{
    if (AValue == m_fixedColumnWidth)
        return;
    m_fixedColumnWidth = AValue;
    update();
}

void TColumnLabel::SetAutoSize(bool AValue)
{
    m_autoSize = AValue;
    applyAutoSize();
}

int32_t TColumnLabel::preferredHeight() const
{
    if (m_cells.empty())
        return 21;
    // Example: three rows at a font height of 16 give 48.
    return fontMetrics().height() * static_cast<int32_t>(m_cells.size());
}

void TColumnLabel::applyAutoSize()
{
    // updateGeometry always runs so layouts read the new sizeHint; the resize keeps the current
    // width and only happens with auto size on.
    updateGeometry();
    if (m_autoSize)
        resize(width(), preferredHeight());
}

QSize TColumnLabel::sizeHint() const
{
    // Width 0 leaves the width to the layout; only the height follows the rows.
    return QSize(0, preferredHeight());
}

TIntArray TColumnLabel::ColumnLefts() const
{
    size_t columns = 0;
    for (const TStrArray &row : m_cells)
        columns = std::max(columns, row.size());
    TIntArray lefts(columns, 0);
    if (m_fixedColumnWidth > 0) {
        for (size_t c = 0; c < columns; ++c)
            lefts[c] = static_cast<int32_t>(c) * m_fixedColumnWidth;
        return lefts;
    }
    // Only unmarked cells widen their column; a column of marked cells only is 0 wide.
    TIntArray widths(columns, 0);
    const QFontMetrics metrics = fontMetrics();
    for (size_t r = 0; r < m_cells.size(); ++r) {
        for (size_t c = 0; c < m_cells[r].size(); ++c) {
            if (m_spanMarks[r][c])
                continue;
            // The measured text is the raw cell, with formatting codes if any, plus 20 as a gap.
            const int32_t w = metrics.horizontalAdvance(toQString(m_cells[r][c])) + 20;
            widths[c] = std::max(widths[c], w);
        }
    }
    for (size_t c = 1; c < columns; ++c)
        lefts[c] = lefts[c - 1] + widths[c - 1];
    return lefts;
}

std::string TColumnLabel::ReadingText() const
{
    std::string text;
    for (const TStrArray &row : m_cells) {
        std::string head, rest;
        for (size_t c = 0; c < row.size(); ++c) {
            // Codes are stripped from the read text only while formatting is on; otherwise they
            // are read as written.
            const std::string cell = m_formattingEnabled ? formattedCell(row[c]).text : row[c];
            if (cell.empty())
                continue;
            // Only a non-empty cell at column 0 becomes the head; an empty first cell leaves a row
            // of the other cells alone.
            if (c == 0)
                head = cell;
            else
                rest += (rest.empty() ? "" : ", ") + cell;
        }
        // A caption cell that already ends in ":" ("Status: ") gets no second colon.
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        const std::string separator = !head.empty() && head.back() == ':' ? " " : ": ";
        // Example: "Status: " trims to "Status:", which takes " " and gives "Status: Ready"; a row
        // with only a head or only other cells is read without a separator, and an empty row is
        // skipped.
        const std::string line = head.empty() || rest.empty() ? head + rest : head + separator + rest;
        if (!line.empty())
            text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

void TColumnLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The same row height preferredHeight multiplies, so painted rows fill the auto-sized height
    // exactly.
    const int32_t rowHeight = fontMetrics().height();
    const TIntArray lefts = ColumnLefts();
    for (size_t r = 0; r < m_cells.size(); ++r) {
        const int32_t y = static_cast<int32_t>(r) * rowHeight;
        for (size_t c = 0; c < m_cells[r].size(); ++c) {
            CellLook look;
            look.text = m_cells[r][c];
            // The font and colour are reset per cell, so one bold cell does not carry over to the
            // next.
            QFont cellFont = font();
            QColor color = palette().color(QPalette::WindowText);
            if (m_formattingEnabled) {
                look = formattedCell(m_cells[r][c]);
                cellFont.setBold(look.bold);
                // Formatting fixes italic, underline and strike-out off whatever the widget font
                // has, and takes the colour from the codes instead of the palette.
                cellFont.setItalic(false);
                cellFont.setUnderline(false);
                cellFont.setStrikeOut(false);
                color = ToQColor(look.color);
            }
            painter.setFont(cellFont);
            painter.setPen(color);
            // The baseline comes from the cell's own font, so bold and regular cells in a row line
            // up; the text is not clipped to its column.
            painter.drawText(lefts[c], y + QFontMetrics(cellFont).ascent(), toQString(look.text));
        }
    }
}

} // namespace zarnic
