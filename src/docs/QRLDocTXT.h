#pragma once

#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"

#include <cstdint>
#include <string>

namespace zarnic {

// Lays rows out as a column-aligned plain-text table with optional separator lines.
class TDocTXT final
{
public:
    void SetSeparatorRows(const TIntArray &NewRows) { SeparatorRows = NewRows; }
    // 0 left, 1 right, 2 centred; any other value changes nothing.
    void SetColumnAlignment(int32_t Col, int32_t Alignment);
    int32_t GetColumnAlignment(int32_t Col) const;
    // Widens each column to its widest cell, counted in characters without combining marks.
    void ComputeColumnWidths(const TStrArray2D &Rows);
    // Appends to Text.
    void BuildText(const TStrArray2D &Rows);

    std::string Text;
    TIntArrayObj ColumnWidths;
    TIntArray SeparatorRows;
    TIntArrayObj ColumnAlignments;
    std::string SeparatorChar = "=";
    std::string LineBreak = "\r\n";

private:
    std::string separatorLine() const;
    std::string padCell(const std::string &Cell, int32_t Col) const;
};

} // namespace zarnic
