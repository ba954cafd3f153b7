/*
 * Builds a DIF text from rows of even width. A header gives the title, the column count and the
 * row count, then each row opens with BOT and lists every cell as a quoted string. EOD comes last,
 * with no line break after it, and SaveToFile writes the result in CodePage without a BOM.
 */
#include "docs/QRLDocDIF.h"

#include "docs/QRLTextFiles.h"
#include "docs/SheetRows.h"

namespace zarnic {

void TDocDIF::SetRows(const TStrArray2D &NewRows)
{
    Rows.clear();
    AddRows(NewRows);
}

void TDocDIF::AddRows(const TStrArray2D &NewRows)
{
    AppendRowsEvenWidth(Rows, NewRows);
}

void TDocDIF::BuildText(std::string &Text) const
{
    const size_t cols = Rows.empty() ? 0 : Rows[0].size();
    Text.clear();
    auto line = [&](std::string_view Line) {
        Text += Line;
        Text += LineBreak;
    };
    line("TABLE");
    line("0,1");
    line("\"" + Title + "\"");
    line("VECTORS");
    line("0," + std::to_string(cols));
    line("\"\"");
    line("TUPLES");
    line("0," + std::to_string(Rows.size()));
    line("\"\"");
    line("DATA");
    line("0,0");
    line("\"\"");
    line("-1,0");
    for (const TStrArray &row : Rows) {
        line("BOT");
        for (const std::string &cell : row) {
            line("1,0");
            // Each quote in a cell is doubled, so a"b is written as "a""b".
            line("\"" + ReplaceAll(cell, "\"", "\"\"") + "\"");
        }
        line("-1,0");
    }
    Text += "EOD";
}

bool TDocDIF::SaveToFile(const std::string &FileName) const
{
    std::string text;
    BuildText(text);
    return WriteTextFile(text, FileName, CodePage, false, false, kNulText);
}

} // namespace zarnic
