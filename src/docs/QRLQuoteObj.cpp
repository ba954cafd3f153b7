/*
 * Turns a table of rows into delimiter-separated text, either with the fixed LineBreak and
 * Separator or, in the mixed forms, with delimiters replayed from stored lists. BuildTextMixed
 * picks one of four paths from what the stored lists hold, and may clear Separator or overwrite
 * LineBreak on the way, so those members stay changed after the call. Every path ends in BuildText
 * or buildMixed, which share isBlanked and appendCell for cell output. buildMixed decides quoting
 * from SpecialTexts, so CollectSpecialTexts must run before it, as each caller here does.
 */
#include "docs/QRLQuoteObj.h"

namespace zarnic {

namespace {

// An empty Part never counts as found, so an empty Quote is never doubled and an empty Separator
// or LineBreak never forces quoting.
bool contains(const std::string &Text, const std::string &Part)
{
    return !Part.empty() && Text.find(Part) != std::string::npos;
}

// Other readers end a row at any CR or LF outside quotes, whatever line break the file uses.
bool holdsLineBreak(const std::string &Text)
{
    return Text.find_first_of("\r\n") != std::string::npos;
}

void addUniqueText(TStrArray &List, const std::string &Text)
{
    for (const std::string &s : List)
        if (s == Text)
            return;
    List.push_back(Text);
}

// Hands out the stored delimiters in turn, wrapping around as the stored lists end.
class StoredDelimiters
{
public:
    // Only the pointers are kept, so the lists must outlive this object, and only the getter whose
    // list was passed may be called.
    StoredDelimiters(const TStrArray2D *SeparatorRows, const TStrArray *LineBreaks)
        : m_separatorRows(SeparatorRows), m_lineBreaks(LineBreaks)
    {
    }

    void nextRow() { ++m_rowPos; }

    std::string nextLineBreak()
    {
        if (m_lineBreakPos >= m_lineBreaks->size())
            m_lineBreakPos = 0;
        return (*m_lineBreaks)[m_lineBreakPos++];
    }

    // The separator position carries on across rows and wraps at the current row's length.
    std::string nextSeparator()
    {
        // With more table rows than stored rows, the stored rows repeat from the first.
        if (m_rowPos >= static_cast<int64_t>(m_separatorRows->size()))
            m_rowPos = 0;
        const TStrArray &row = (*m_separatorRows)[static_cast<size_t>(m_rowPos)];
        if (row.empty())
            return {};
        if (m_sepPos >= row.size())
            m_sepPos = 0;
        return row[m_sepPos++];
    }

private:
    const TStrArray2D *m_separatorRows;
    const TStrArray *m_lineBreaks;
    size_t m_lineBreakPos = 0;
    // Starts at -1 because nextRow runs before each row is written, so the first table row reads
    // stored row 0.
    int64_t m_rowPos = -1;
    size_t m_sepPos = 0;
};

} // namespace

TQuoteObj::TQuoteObj(std::string ALineBreak, std::string ASeparator, std::string AQuote,
                     bool AQuoteAll)
    : LineBreak(std::move(ALineBreak)), Separator(std::move(ASeparator)), Quote(std::move(AQuote)),
      QuoteAll(AQuoteAll)
{
}

bool TQuoteObj::isBlanked(const TStrArray2D &Rows, size_t Row, size_t Col) const
{
    // A cell is blanked when it equals the cell directly above; cells of the first row, and cells
    // in a column the previous row does not reach, are never blanked.
    return BlankRepeatedValues && Row > 0 && Col < Rows[Row - 1].size() &&
           Rows[Row - 1][Col] == Rows[Row][Col];
}

// Special: the cell holds a delimiter and must be quoted.
void TQuoteObj::appendCell(std::string &Out, const std::string &Cell, bool Blanked,
                           bool Special) const
{
    // A blanked cell writes nothing, or an empty quoted pair under QuoteAll, while the separators
    // around it still keep the row's column count.
    if (Blanked) {
        if (QuoteAll)
            Out += Quote + Quote;
        return;
    }
    bool quoted = QuoteAll || Special;
    std::string value = Cell;
    // Each quote inside the cell is doubled and the cell is then quoted: with Quote ", the cell
    // a"b becomes "a""b".
    if (contains(value, Quote)) {
        value = ReplaceAll(value, Quote, Quote + Quote);
        quoted = true;
    }
    if (quoted)
        Out += Quote + value + Quote;
    else
        Out += value;
}

void TQuoteObj::BuildText(const TStrArray2D &Rows, std::string &Text) const
{
    Text.clear();
    for (size_t r = 0; r < Rows.size(); ++r) {
        const TStrArray &row = Rows[r];
        // An empty row writes its line break even when it is the last row: rows [a], [], [b] with
        // LF give a, LF, LF, b, and a trailing empty row ends the text with a line break.
        if (row.empty()) {
            Text += LineBreak;
            continue;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            const bool special = holdsLineBreak(row[c]) || contains(row[c], LineBreak) ||
                                 contains(row[c], Separator);
            appendCell(Text, row[c], isBlanked(Rows, r, c), special);
            if (c + 1 < row.size())
                Text += Separator;
        }
        // No line break follows the last non-empty row: rows [a,b] and [c] with "," and LF give
        // a,b LF c.
        if (r + 1 < Rows.size())
            Text += LineBreak;
    }
}

void TQuoteObj::buildMixed(const TStrArray2D &Rows, std::string &Text,
                           const TStrArray2D *SeparatorRows, const TStrArray *LineBreakList) const
{
    Text.clear();
    StoredDelimiters stored(SeparatorRows, LineBreakList);
    auto lineBreak = [&] { return LineBreakList ? stored.nextLineBreak() : LineBreak; };
    auto separator = [&] { return SeparatorRows ? stored.nextSeparator() : Separator; };
    for (size_t r = 0; r < Rows.size(); ++r) {
        // Called for every row, empty ones included, so stored separator rows stay aligned with
        // table rows.
        stored.nextRow();
        const TStrArray &row = Rows[r];
        if (row.empty()) {
            Text += lineBreak();
            continue;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            bool special = holdsLineBreak(row[c]);
            // Every collected delimiter is tested, since with stored lists any of them may end a
            // cell when the text is read again.
            for (const std::string &s : SpecialTexts)
                special = special || contains(row[c], s);
            appendCell(Text, row[c], isBlanked(Rows, r, c), special);
            if (c + 1 < row.size())
                Text += separator();
        }
        if (r + 1 < Rows.size())
            Text += lineBreak();
    }
}

void TQuoteObj::BuildTextMixed(const TStrArray2D &Rows, std::string &Text,
                               const TStrArray2D &SeparatorRows, const TStrArray &LineBreakList)
{
    // Only the first stored separator row decides whether separators are replayed.
    const bool hasSeparators = !SeparatorRows.empty() && !SeparatorRows[0].empty();
    if (LineBreakList.size() > 1 && hasSeparators) {
        CollectSpecialTexts(SeparatorRows, LineBreakList);
        buildMixed(Rows, Text, &SeparatorRows, &LineBreakList);
        return;
    }
    if (LineBreakList.size() > 1) {
        // With several line breaks but no stored separators, the cells of a row are joined with
        // nothing between them.
        Separator.clear();
        BuildTextMixedLineBreaks(Rows, Text, LineBreakList);
        return;
    }
    // Zero or one stored line break becomes the fixed LineBreak; an empty list gives an empty line
    // break.
    LineBreak = LineBreakList.empty() ? std::string() : LineBreakList[0];
    if (hasSeparators) {
        BuildTextMixedSeparators(Rows, Text, SeparatorRows);
        return;
    }
    Separator.clear();
    BuildText(Rows, Text);
}

void TQuoteObj::BuildTextMixedSeparators(const TStrArray2D &Rows, std::string &Text,
                                         const TStrArray2D &SeparatorRows)
{
    // Without a usable first separator row, the cells of each row are joined with nothing between
    // them.
    if (SeparatorRows.empty() || SeparatorRows[0].empty()) {
        Separator.clear();
        BuildText(Rows, Text);
        return;
    }
    CollectSpecialTexts(SeparatorRows, {});
    buildMixed(Rows, Text, &SeparatorRows, nullptr);
}

void TQuoteObj::BuildTextMixedLineBreaks(const TStrArray2D &Rows, std::string &Text,
                                         const TStrArray &LineBreakList)
{
    // A single stored line break is written as the fixed LineBreak through BuildText.
    if (LineBreakList.size() > 1) {
        CollectSpecialTexts({}, LineBreakList);
        buildMixed(Rows, Text, nullptr, &LineBreakList);
        return;
    }
    LineBreak = LineBreakList.empty() ? std::string() : LineBreakList[0];
    BuildText(Rows, Text);
}

void TQuoteObj::CollectSpecialTexts(const TStrArray2D &SeparatorRows,
                                    const TStrArray &LineBreakList)
{
    // Rebuilt from scratch: every stored separator and line break once each, in the order first
    // met, and the fixed Separator or LineBreak in place of a list that is empty. An empty text
    // may be added but never matches in contains.
    SpecialTexts.clear();
    for (const TStrArray &row : SeparatorRows)
        for (const std::string &s : row)
            addUniqueText(SpecialTexts, s);
    for (const std::string &s : LineBreakList)
        addUniqueText(SpecialTexts, s);
    if (SeparatorRows.empty())
        addUniqueText(SpecialTexts, Separator);
    if (LineBreakList.empty())
        addUniqueText(SpecialTexts, LineBreak);
}

} // namespace zarnic
