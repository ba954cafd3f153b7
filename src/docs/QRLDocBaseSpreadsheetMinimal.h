#pragma once

#include "base/QRLBasic.h"
#include "docs/QRLColumnSpecificationObj.h"

#include <string>

namespace zarnic {

// What the XLSX and ODS writers share: the cells, the sheet's view settings and the columns'
// settings turned into one data type and one alignment per column.
class TDocBaseSpreadsheetMinimal
{
public:
    virtual ~TDocBaseSpreadsheetMinimal() = default;

    void SetRows(const TStrArray2D &NewRows);
    // Afterwards every row is as long as the longest row.
    void AddRows(const TStrArray2D &NewRows);
    void GetRows(TStrArray2D &Out) const { Out = Rows; }
    void GetDataTypes(TCSDataTypeArr &Types) const;
    void GetAlignments(TCSAlignmentArr &Alignments) const;
    // Number and percentage texts in the form spreadsheet files store: point as decimal
    // separator, 15 significant digits, percentages divided by 100. False and empty otherwise.
    static bool TryFormatNumber(std::string_view Text, std::string &Value);

    TStrArray2D Rows;
    bool DynamicDataTypes = false;
    bool DynamicColumnWidths = false;
    TColumnSpecificationObj ColumnSpecification;
    int32_t FrozenColumns = 0;
    int32_t FrozenRows = 0;
    int32_t Zoom = 100;
    bool Hyperlinks = false;
    std::string SheetName = "Sheet";
};

} // namespace zarnic
