/*
 * Fills the state shared by the spreadsheet writers: rows are replaced or appended through the
 * even-width helper, and one data type and one alignment per column come from the first row's
 * width and ColumnSpecification. TryFormatNumber converts a cell's number or percentage text into
 * the numeric text the writers store.
 */
#include "docs/QRLDocBaseSpreadsheetMinimal.h"

#include "base/QRLBasic.h"
#include "docs/SheetRows.h"

#include <cmath>
#include <cstdio>

namespace zarnic {

namespace {

// Pascal's Trim: every character up to the blank goes at both ends.
std::string generalFormat(double Value)
{
    // %.15G keeps 15 significant digits and writes exponents with an upper-case E, so 1e20 becomes
    // 1E+20.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", Value);
    return buf;
}

} // namespace

void TDocBaseSpreadsheetMinimal::SetRows(const TStrArray2D &NewRows)
{
    Rows.clear();
    AddRows(NewRows);
}

void TDocBaseSpreadsheetMinimal::AddRows(const TStrArray2D &NewRows)
{
    AppendRowsEvenWidth(Rows, NewRows);
}

void TDocBaseSpreadsheetMinimal::GetDataTypes(TCSDataTypeArr &Types) const
{
    // Rows are kept even, so the first row's length is the column count; with no rows the result
    // is empty.
    const size_t cols = Rows.empty() ? 0 : Rows[0].size();
    Types.assign(cols, DynamicDataTypes ? csDataDynamic : csDataDefault);
    // Spec entries past the last sheet column are ignored; e.g. three columns, DynamicDataTypes
    // set and one entry of csDataNumber give Number, Dynamic, Dynamic.
    for (size_t c = 0; c < cols && c < ColumnSpecification.Columns.size(); ++c)
        if (ColumnSpecification.Columns[c].DataType != csDataDefault)
            Types[c] = ColumnSpecification.Columns[c].DataType;
}

void TDocBaseSpreadsheetMinimal::GetAlignments(TCSAlignmentArr &Alignments) const
{
    const size_t cols = Rows.empty() ? 0 : Rows[0].size();
    Alignments.assign(cols, csAlignDefault);
    for (size_t c = 0; c < cols && c < ColumnSpecification.Columns.size(); ++c)
        if (ColumnSpecification.Columns[c].Alignment != csAlignDefault)
            Alignments[c] = ColumnSpecification.Columns[c].Alignment;
}

bool TDocBaseSpreadsheetMinimal::TryFormatNumber(std::string_view Text, std::string &Value)
{
    Value.clear();
    // Every % sign is removed before parsing, so 12.5% is read as 12.5 and then stored as 0.125.
    const bool percent = Text.find('%') != std::string_view::npos;
    const std::string number = percent ? ReplaceAll(Text, "%", "") : std::string(Text);
    long double parsed = 0;
    if (!TryStrToFloatEx(TrimmedView(number), parsed))
        return false;
    double v = static_cast<double>(parsed);
    // Infinite or NaN results are refused, and Value stays empty.
    if (!std::isfinite(v))
        return false;
    if (percent)
        v /= 100;
    Value = generalFormat(v);
    return true;
}

} // namespace zarnic
