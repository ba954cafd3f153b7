/*
 * Answers questions about the per-column settings in Columns: whether any column departs from the
 * defaults, and the width or alignment of one column. Each lookup checks the index, so callers can
 * safely ask about columns past the end of Columns.
 */
#include "docs/QRLColumnSpecificationObj.h"

#include <algorithm>

namespace zarnic {

bool TColumnSpecificationObj::HasWidths() const
{
    return std::any_of(Columns.begin(), Columns.end(),
                       [](const TCSColumnRec &c) { return c.WidthType != csWidthDefault; });
}

bool TColumnSpecificationObj::HasAlignments() const
{
    return std::any_of(Columns.begin(), Columns.end(),
                       [](const TCSColumnRec &c) { return c.Alignment != csAlignDefault; });
}

// True when some column has an alignment, or has a percentage or date data type; any other data
// type on its own gives false.
bool TColumnSpecificationObj::NeedsStyles() const
{
    return std::any_of(Columns.begin(), Columns.end(), [](const TCSColumnRec &c) {
        return c.Alignment != csAlignDefault || c.DataType == csDataPercentage ||
               c.DataType == csDataDate;
    });
}

bool TColumnSpecificationObj::GetWidth(int32_t Col, TCSWidthType &WidthType, double &Width) const
{
    // An index out of range, e.g. Col 3 with three entries, yields csWidthDefault, a width of 0
    // and false.
    if (Col < 0 || Col >= Count()) {
        WidthType = csWidthDefault;
        Width = 0;
        return false;
    }
    WidthType = Columns[static_cast<size_t>(Col)].WidthType;
    Width = Columns[static_cast<size_t>(Col)].Width;
    return true;
}

TCSAlignment TColumnSpecificationObj::GetAlignment(int32_t Col, TCSAlignment Default) const
{
    // Columns past the end take the caller's Default, but a stored csAlignDefault is returned as
    // it is.
    if (Col < 0 || Col >= Count())
        return Default;
    return Columns[static_cast<size_t>(Col)].Alignment;
}

} // namespace zarnic
