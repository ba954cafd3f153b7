/*
 * Holds the table as rows of text cells and moves it between delimited text and the output
 * formats. Parsing first detects the line break, separator and quote when the settings ask for it.
 * It then splits the text by whether line breaks and separators are each one string, a fixed
 * length or a list, and appends the rows through AddRows, which keeps all rows equally wide. When
 * the write settings keep the input's delimiters, splitting records them in StoredSeparators and
 * BuildCSVText reuses them. SaveToFileAs hands the cells to the CSV builder, an inline BIFF
 * writer, or the XLSX, ODS and DIF writer classes.
 */
#include "docs/QRLDocCSV.h"

#include "docs/FileSaver.h"
#include "docs/QRLDocDIF.h"
#include "docs/QRLDocODSMinimal.h"
#include "docs/QRLDocXLSXMinimal.h"
#include "docs/QRLQuoteObj.h"

#include <algorithm>
#include <filesystem>

namespace zarnic {

namespace {

// How line breaks or separators are given: one string, a fixed chunk length, or a list of
// alternatives.
enum class Kind { Single, Fixed, List };

// Writes a 16-bit field low byte first; any bits above 16 are dropped.
void appendU16(std::string &Out, uint32_t Value)
{
    Out += char(Value & 0xFF);
    Out += char((Value >> 8) & 0xFF);
}

// A record's length field holds the text size plus 8, so 65527 + 8 = 65535 is the largest text a
// 16-bit field can carry.
constexpr size_t kMaxBiffText = 65527;
// Row and column numbers are written as 16-bit values from 0 to 65535, so a table can have at most
// 65536 of either.
constexpr size_t kMaxBiffRowsOrCols = 65536;

} // namespace

TDocCSV::TDocCSV() = default;

TDocCSV::~TDocCSV()
{
    Clear();
}

void TDocCSV::Clear()
{
    Cells.clear();
    StoredSeparators.Clear();
}

int32_t TDocCSV::GetColumnCount() const
{
    return Cells.empty() ? 0 : static_cast<int32_t>(Cells[0].size());
}

// Pads rows with empty cells or cuts them short; a negative Count becomes 0. No rows are added.
void TDocCSV::SetColumnCount(int32_t Count)
{
    Count = std::max(Count, 0);
    for (TStrArray &row : Cells)
        row.resize(size_t(Count));
    ColumnCount = Count;
}

// Old and new rows alike are sized to ColumnCount, the width last given to SetColumnCount, not to
// the first row's width.
void TDocCSV::SetRowCount(int32_t Count)
{
    Count = std::max(Count, 0);
    Cells.resize(size_t(Count));
    for (TStrArray &row : Cells)
        row.resize(size_t(std::max(ColumnCount, 0)));
    RowCount = Count;
}

void TDocCSV::AddRows(const TStrArray2D &Rows)
{
    // The table grows to its widest row: e.g. a 2-column table given rows of 3 and 1 cells becomes
    // 3 wide, and both the old rows and the 1-cell row are padded with empty cells.
    int32_t width = GetColumnCount();
    int32_t longest = 0;
    for (const TStrArray &row : Rows)
        longest = std::max(longest, static_cast<int32_t>(row.size()));
    if (width < longest) {
        SetColumnCount(longest);
        width = longest;
    }
    Cells.reserve(Cells.size() + Rows.size());
    for (const TStrArray &row : Rows) {
        TStrArray copy(static_cast<size_t>(width));
        std::copy(row.begin(), row.end(), copy.begin());
        Cells.push_back(std::move(copy));
    }
    // Fill-down runs over the whole table, not only over the appended rows.
    if (FillDownEmptyCells)
        FillDownEmptyCells2D(Cells, true);
}

void TDocCSV::AddSingleCellRow(std::string_view Text)
{
    AddRows({{std::string(Text)}});
}

bool TDocCSV::LoadFromFile(const std::string &FileName)
{
    std::error_code ec;
    // A missing path or a directory gives false; the error_code form keeps the check from
    // throwing.
    if (!std::filesystem::is_regular_file(FileName, ec))
        return false;
    ParseText(LoadTextFile(FileName));
    return true;
}

void TDocCSV::ParseText(std::string_view Text)
{
    // Line breaks are detected when reading is automatic, and also when writing keeps the input's
    // line break, because that line break must be known before it can be written back.
    const bool detectLineBreak = LineBreaks.ReadParam.IsAuto() || LineBreaks.WriteParam.IsKeep();
    const bool detectSeparator = Separators.ReadParam.ID == 1;
    const bool detectQuote = Quotes.ReadParam.ID == 1;
    if (detectLineBreak || detectSeparator || detectQuote) {
        // The current settings go in as starting values and come back as the detected ones; the
        // lists are filled only when several alternatives are configured.
        std::string lineBreak = LineBreaks.GetLineBreak(false);
        std::string separator = Separators.GetText(false);
        std::string quote = Quotes.GetText(false);
        TStrArray lineBreakList, separatorList;
        if (LineBreaks.HasSeveralLineBreaks())
            LineBreaks.GetLineBreaks(false, lineBreakList);
        if (Separators.HasSeveral())
            Separators.GetTexts(false, separatorList);
        DetectCSVParams(Text, detectLineBreak, detectSeparator, detectQuote, lineBreak, separator,
                        quote, lineBreakList, separatorList);
        LineBreaks.DetectedID = LineBreakIDFromString(lineBreak, 3);
        Separators.SetDetected(separator);
        // When no quote is found, the double quote is used.
        Quotes.SetDetected(quote.empty() ? "\"" : quote);
    }
    splitText(Text);
}

void TDocCSV::splitText(std::string_view Text)
{
    const int32_t lineID = LineBreaks.GetCurrentID();
    // When the current line break is fixed length but reading did not ask for fixed length, the
    // whole text becomes a single cell.
    if (lineID == kLineBreakIDFixedLength && LineBreaks.ReadParam.ID != kLineBreakIDFixedLength) {
        AddSingleCellRow(Text);
        return;
    }
    const Kind lineKind = LineBreaks.HasSeveralLineBreaks()                    ? Kind::List
                          : LineBreaks.ReadParam.ID == kLineBreakIDFixedLength ? Kind::Fixed
                                                                               : Kind::Single;
    const int32_t sepID = Separators.GetCurrentID();
    const Kind sepKind = (sepID == kCSVParamIDCustomStrings || sepID == kCSVParamIDCustomCodePoints)
                             ? Kind::List
                         : sepID == kCSVParamIDFixedLength ? Kind::Fixed
                                                           : Kind::Single;
    // A keep setting on either write side makes the branches below record which delimiter ended
    // each cell and row.
    const bool mixed =
        Separators.WriteParam.ID == kParamIDKeep || LineBreaks.WriteParam.ID == kParamIDKeep;
    // Lengths below 1 are raised to 1 for fixed-length splitting.
    const int32_t lineLength = std::max(LineBreaks.ReadParam.Length, 1);
    const int32_t cellLength = std::max(Separators.ReadParam.Length, 1);
    const std::string quote = Quotes.GetText(false);
    TStrArray lineBreakList, separatorList;
    LineBreaks.GetLineBreaks(false, lineBreakList);
    Separators.GetTexts(false, separatorList);
    // The single-delimiter routines take the first entry of each list, or an empty string when the
    // list is empty.
    const std::string lineBreak = lineBreakList.empty() ? std::string() : lineBreakList[0];
    const std::string separator = separatorList.empty() ? std::string() : separatorList[0];

    TStrArray2D rows;
    TStrArray lines;
    // Splits each line collected in lines with Split and appends its cells as one row, keeping the
    // order.
    auto eachLine = [&](auto Split) {
        for (const std::string &line : lines) {
            TStrArray cells;
            Split(line, cells);
            rows.push_back(std::move(cells));
        }
    };
    auto chunkCells = [&](const std::string &Line, TStrArray &Cells) {
        SplitIntoChunks(Line, Cells, cellLength);
    };
    // Each branch pairs one way of finding rows with one way of finding cells.
    if (lineKind == Kind::Single && sepKind == Kind::Single) {
        Explode2DQuoted(rows, Text, lineBreak, separator, quote);
    } else if (lineKind == Kind::Single && sepKind == Kind::Fixed) {
        ExplodeQuoted(lines, Text, lineBreak, quote);
        eachLine(chunkCells);
    } else if (lineKind == Kind::Fixed && sepKind == Kind::Fixed) {
        SplitIntoChunks2D(Text, rows, lineLength, cellLength);
    } else if (lineKind == Kind::Fixed && sepKind == Kind::List) {
        if (mixed) {
            // Fixed-length rows with a separator list use the stored-separator splitter when
            // delimiters must be kept, so that they can be written back later.
            StoredSeparators.ExplodeChunks(rows, Text, quote, separatorList, lineLength);
        } else {
            SplitIntoChunks(Text, lines, lineLength);
            eachLine([&](const std::string &Line, TStrArray &Cells) {
                ExplodeQuotedMulti(Cells, Line, quote, separatorList);
            });
        }
    } else if (lineKind == Kind::Fixed && sepKind == Kind::Single) {
        SplitIntoChunks(Text, lines, lineLength);
        eachLine([&](const std::string &Line, TStrArray &Cells) {
            // A one-character separator and quote use the char routine; anything else uses the
            // string routine.
            if (separator.size() == 1 && quote.size() == 1)
                ExplodeQuotedChar(Cells, Line, separator[0], quote[0]);
            else
                ExplodeQuotedStr(Cells, Line, separator, quote);
        });
    } else if (lineKind == Kind::List && sepKind == Kind::Fixed) {
        if (mixed)
            StoredSeparators.ExplodeLine(lines, Text, quote, lineBreakList);
        else
            ExplodeQuotedMulti(lines, Text, quote, lineBreakList);
        eachLine(chunkCells);
    } else {
        // Lists on either side: a single line break or separator acts as a list of one.
        const bool record = (lineKind == Kind::Single && Separators.WriteParam.ID == 2) ||
                            (sepKind == Kind::Single && LineBreaks.WriteParam.ID == 2) ||
                            (lineKind == Kind::List && sepKind == Kind::List && mixed);
        if (record)
            StoredSeparators.Explode2D(rows, Text, quote, separatorList, lineBreakList);
        else
            Explode2DQuotedMulti(rows, Text, quote, lineBreakList, separatorList);
    }
    // A line break at the end of the text closes the last row; it does not open another.
    if (rows.size() > 1 && rows.back().size() == 1 && rows.back()[0].empty())
        rows.pop_back();
    AddRows(rows);
}

void TDocCSV::CopyRowsTo(TStrArray2D &Rows) const
{
    // Only the copy is passed through FillDownEmptyCells2D with false; Cells itself stays
    // unchanged.
    Rows = Cells;
    if (BlankRepeatedValues)
        FillDownEmptyCells2D(Rows, false);
}

void TDocCSV::ApplyFillDown(bool FillDown)
{
    FillDownEmptyCells2D(Cells, FillDown);
}

bool TDocCSV::SaveToFileAs(const std::string &FileName, int32_t Format)
{
    switch (Format) {
    case 0:
        return SaveAsCSV(FileName);
    case 1:
        return SaveAsBIFF(FileName);
    case 2:
        return SaveAsXLSX(FileName);
    case 3:
        return SaveAsODS(FileName);
    case 4:
        return SaveAsDIF(FileName);
    default:
        return false;
    }
}

void TDocCSV::BuildCSVText(std::string &Text)
{
    const std::string lineBreak = LineBreaks.GetWriteLineBreak();
    const std::string separator = Separators.GetWriteText();
    const std::string quote = Quotes.GetWriteText();
    // When stored delimiters exist and the write settings keep mixed line breaks or separators,
    // the builder starts with an empty line break and separator and takes the recorded delimiters;
    // otherwise it gets one line break and one separator from the write settings.
    const bool mixedLineBreaks = LineBreaks.WriteParam.ID == 2 && LineBreaks.HasSeveralLineBreaks();
    const int32_t sepID = Separators.GetCurrentID();
    const bool mixedSeparators = Separators.WriteParam.ID == 2 && (sepID == 31 || sepID == 33);
    if (StoredSeparators.HasData() && (mixedLineBreaks || mixedSeparators)) {
        TQuoteObj builder("", "", quote, QuoteAll);
        builder.BlankRepeatedValues = BlankRepeatedValues;
        if (mixedLineBreaks && mixedSeparators) {
            builder.BuildTextMixed(Cells, Text, StoredSeparators.RowDelimiters,
                                   StoredSeparators.FieldDelimiters);
        } else if (mixedLineBreaks) {
            builder.Separator = separator;
            builder.BuildTextMixedLineBreaks(Cells, Text, StoredSeparators.FieldDelimiters);
        } else {
            builder.LineBreak = lineBreak;
            builder.BuildTextMixedSeparators(Cells, Text, StoredSeparators.RowDelimiters);
        }
        return;
    }
    TQuoteObj builder(lineBreak, separator, quote, QuoteAll);
    builder.BlankRepeatedValues = BlankRepeatedValues;
    builder.BuildText(Cells, Text);
}

bool TDocCSV::SaveAsCSV(const std::string &FileName)
{
    std::string text;
    BuildCSVText(text);
    return WriteTextFile(text, FileName, CodePage, WriteBOM);
}

bool TDocCSV::SaveAsBIFF(const std::string &FileName) const
{
    size_t cols = 0;
    for (const TStrArray &row : Cells)
        cols = std::max(cols, row.size());
    if (Cells.size() > kMaxBiffRowsOrCols || cols > kMaxBiffRowsOrCols)
        return false;
    // Each cell, empty ones included, becomes one record: type, length, row, column, a zero field,
    // the text length, then the cell text converted to code page 1250 bytes.
    std::string bytes("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
    for (size_t r = 0; r < Cells.size(); ++r) {
        for (size_t c = 0; c < Cells[r].size(); ++c) {
            std::string text = TextToCodePageBytes(Cells[r][c], 1250, false);
            if (text.size() > kMaxBiffText)
                text.resize(kMaxBiffText);
            appendU16(bytes, 0x0204);
            // The length counts the four 2-byte fields after it plus the text: 2+2+2+2 = 8.
            appendU16(bytes, uint32_t(text.size() + 8));
            appendU16(bytes, uint32_t(r));
            appendU16(bytes, uint32_t(c));
            appendU16(bytes, 0);
            appendU16(bytes, uint32_t(text.size()));
            bytes += text;
        }
    }
    bytes.append("\x0A\x00\x00\x00", 4);
    // The whole byte string is handed over at once, and the Ok flag of the result is returned.
    return ReplaceFileContents(FileName, bytes).Ok;
}

bool TDocCSV::SaveAsXLSX(const std::string &FileName) const
{
    // Only the cells, both dynamic flags and the column settings are passed on.
    TDocXLSXMinimal writer;
    writer.SetRows(Cells);
    writer.DynamicDataTypes = DynamicDataTypes;
    writer.DynamicColumnWidths = DynamicColumnWidths;
    writer.ColumnSpecification.Assign(ColumnSpecification);
    return writer.SaveToFile(FileName);
}

bool TDocCSV::SaveAsODS(const std::string &FileName) const
{
    TDocODSMinimal writer;
    writer.SetRows(Cells);
    writer.DynamicDataTypes = DynamicDataTypes;
    writer.DynamicColumnWidths = DynamicColumnWidths;
    writer.ColumnSpecification.Assign(ColumnSpecification);
    return writer.SaveToFile(FileName);
}

bool TDocCSV::SaveAsDIF(const std::string &FileName) const
{
    // The DIF writer gets only the cells and the code page; the column settings are not passed.
    TDocDIF writer;
    writer.SetRows(Cells);
    writer.CodePage = CodePage;
    return writer.SaveToFile(FileName);
}

} // namespace zarnic
