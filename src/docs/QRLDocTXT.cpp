/*
 * Lays string rows out as a plain-text table. ComputeColumnWidths widens ColumnWidths to each
 * column's longest cell in characters, and BuildText, which calls it first, pads each cell to that
 * width by its column's alignment, joins cells with two spaces and puts a separator line before
 * each row listed in SeparatorRows. ColumnWidths only grows, so widths from earlier calls carry
 * into later ones.
 */
#include "docs/QRLDocTXT.h"

#include "base/Utf8.h"

#include <algorithm>

namespace zarnic {

void TDocTXT::SetColumnAlignment(int32_t Col, int32_t Alignment)
{
    if (Col < 0 || Alignment < 0 || Alignment > 2)
        return;
    // Columns skipped over get 0, so they read as left-aligned.
    if (static_cast<size_t>(Col) >= ColumnAlignments.Items.size())
        ColumnAlignments.Items.resize(static_cast<size_t>(Col) + 1, 0);
    ColumnAlignments.Items[static_cast<size_t>(Col)] = Alignment;
}

int32_t TDocTXT::GetColumnAlignment(int32_t Col) const
{
    if (Col < 0 || Col >= ColumnAlignments.GetCount())
        return 0;
    const int32_t a = ColumnAlignments.Items[static_cast<size_t>(Col)];
    // A stored value outside 1 and 2 reads as left, as does a column never set.
    return a == 1 || a == 2 ? a : 0;
}

void TDocTXT::ComputeColumnWidths(const TStrArray2D &Rows)
{
    for (const TStrArray &row : Rows)
        for (size_t c = 0; c < row.size(); ++c)
            ColumnWidths.SetMaxAt(static_cast<int32_t>(c),
                                  static_cast<int32_t>(UTF8CharCount(row[c])));
}

// SeparatorChar repeated and cut to the table's width in characters.
std::string TDocTXT::separatorLine() const
{
    // Column widths plus the two-space gaps between them: widths 3 and 5 give 8 + 4 - 2 = 10
    // characters. With no columns this is -2, so the line is empty.
    const int64_t width =
        static_cast<int64_t>(ColumnWidths.GetSum()) + 2 * ColumnWidths.GetCount() - 2;
    std::string line;
    if (width < 1 || SeparatorChar.empty())
        return line;
    int64_t chars = 0;
    while (chars < width) {
        for (size_t pos = 0; pos < SeparatorChar.size() && chars < width; ++chars) {
            // Each decoded character counts as one, so a multi-byte or multi-character
            // SeparatorChar repeats until the width is reached: "-=" at width 5 gives "-=-=-". The
            // minimum of 1 keeps pos moving on a byte that does not decode.
            const int n = std::max(1, utf8::Decode(SeparatorChar, pos).Length);
            line.append(SeparatorChar, pos, static_cast<size_t>(n));
            pos += static_cast<size_t>(n);
        }
    }
    return line;
}

std::string TDocTXT::padCell(const std::string &Cell, int32_t Col) const
{
    const int32_t width = Col < ColumnWidths.GetCount() ? ColumnWidths.Items[Col] : 0;
    const int64_t blanks = std::max<int64_t>(0, width - UTF8CharCount(Cell));
    switch (GetColumnAlignment(Col)) {
    case 1:
        return std::string(static_cast<size_t>(blanks), ' ') + Cell;
    case 2:
        // The odd blank goes to the right: 5 blanks give 2 before and 3 after.
        return std::string(static_cast<size_t>(blanks / 2), ' ') + Cell +
               std::string(static_cast<size_t>(blanks - blanks / 2), ' ');
    default:
        return Cell + std::string(static_cast<size_t>(blanks), ' ');
    }
}

void TDocTXT::BuildText(const TStrArray2D &Rows)
{
    ComputeColumnWidths(Rows);
    const std::string separator = SeparatorRows.empty() ? std::string() : separatorLine();
    // SeparatorRows is consumed in order, so its entries must be ascending to be matched. An empty
    // separator line still adds a line break.
    size_t nextSeparator = 0;
    for (size_t r = 0; r < Rows.size(); ++r) {
        if (nextSeparator < SeparatorRows.size() &&
            static_cast<int64_t>(r) == SeparatorRows[nextSeparator]) {
            Text += separator;
            Text += LineBreak;
            ++nextSeparator;
        }
        const TStrArray &row = Rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                Text += "  ";
            Text += padCell(row[c], static_cast<int32_t>(c));
        }
        Text += LineBreak;
    }
}

} // namespace zarnic
