/*
 * Declares the per-column record and the container that holds one record per column, indexed from
 * 0, plus the enums for width kind, alignment and data type. The Default member of each enum is
 * its zero value, and the queries in the .cpp treat it as no setting.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace zarnic {

enum TCSAlignment : int32_t {
    csAlignDefault,
    csAlignLeft,
    csAlignCenter,
    csAlignRight,
    csAlignJustify
};

enum TCSDataType : int32_t {
    csDataDefault,
    csDataDynamic,
    csDataStr,
    csDataNumber,
    csDataPercentage,
    csDataDate,
    csDataBoolean,
    csDataFormula
};

enum TCSWidthType : int32_t { csWidthDefault, csWidthDynamic, csWidthFixed };

struct TCSColumnRec
{
    TCSWidthType WidthType = csWidthDefault;
    double Width = 0; // XLSX: character-like units; ODS: centimetres
    TCSAlignment Alignment = csAlignDefault;
    TCSDataType DataType = csDataDefault;
};

using TCSColumnRecArr = std::vector<TCSColumnRec>;
using TCSDataTypeArr = std::vector<TCSDataType>;
using TCSAlignmentArr = std::vector<TCSAlignment>;

// Optional per-column settings of the spreadsheet writers; columns beyond Columns have the
// defaults.
class TColumnSpecificationObj final
{
public:
    void Clear() { Columns.clear(); }
    // The size is narrowed to int32_t so it compares directly with the signed column indexes that
    // callers pass.
    int32_t Count() const { return static_cast<int32_t>(Columns.size()); }
    bool HasWidths() const;
    bool HasAlignments() const;
    bool NeedsStyles() const;
    bool GetWidth(int32_t Col, TCSWidthType &WidthType, double &Width) const;
    TCSAlignment GetAlignment(int32_t Col, TCSAlignment Default) const;
    // Replaces this object's columns with a copy of Source's columns; any earlier entries are
    // dropped.
    void Assign(const TColumnSpecificationObj &Source) { Columns = Source.Columns; }

    // Entry i describes sheet column i; the array may be shorter or longer than the sheet, and the
    // readers ignore entries past the last column.
    TCSColumnRecArr Columns;
};

} // namespace zarnic
