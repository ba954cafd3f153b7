#pragma once

#include "base/QRLBasic.h"
#include "docs/QRLColumnSpecificationObj.h"
#include "docs/QRLTextFiles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

// The table document: text cells read from delimiter-separated text and saved as CSV, a bare
// BIFF worksheet, XLSX, ODS or DIF.
class TDocCSV final
{
public:
    TDocCSV();
    ~TDocCSV();
    TDocCSV(const TDocCSV &) = delete;
    TDocCSV &operator=(const TDocCSV &) = delete;

    void Clear();
    int32_t GetColumnCount() const;
    void SetColumnCount(int32_t Count);
    void SetRowCount(int32_t Count);
    void AddRows(const TStrArray2D &Rows);
    void AddSingleCellRow(std::string_view Text);
    // False when the file does not exist; the rows read are appended.
    bool LoadFromFile(const std::string &FileName);
    void ParseText(std::string_view Text);
    void GetRows(TStrArray2D &Rows) const { CopyRowsTo(Rows); }
    void CopyRowsTo(TStrArray2D &Rows) const;
    void ApplyFillDown(bool FillDown);
    // Format 0 CSV, 1 BIFF, 2 XLSX, 3 ODS, 4 DIF; False for any other number and whenever the
    // writer fails, which leaves an existing file as it was.
    bool SaveToFileAs(const std::string &FileName, int32_t Format);
    void BuildCSVText(std::string &Text);
    bool SaveAsCSV(const std::string &FileName);
    // False, with nothing written, for a table of more than 65,536 rows or columns; cell texts
    // longer than a record can hold are cut.
    bool SaveAsBIFF(const std::string &FileName) const;
    bool SaveAsXLSX(const std::string &FileName) const;
    bool SaveAsODS(const std::string &FileName) const;
    bool SaveAsDIF(const std::string &FileName) const;

    TLineBreakManagerObj LineBreaks{1, 2};
    TCSVParamSetObj Separators{1, 2, 0};
    TCSVParamSetObj Quotes{1, 2, 1};
    TStrArray2D Cells;
    int32_t ColumnCount = 0;
    int32_t RowCount = 0;
    bool WriteBOM = false;
    int32_t CodePage = 65001;
    TStoredMixedCSVSeparatorsObj StoredSeparators;
    bool QuoteAll = false;
    bool FillDownEmptyCells = false;
    bool BlankRepeatedValues = false;
    bool DynamicDataTypes = false;
    bool DynamicColumnWidths = false;
    TColumnSpecificationObj ColumnSpecification;

private:
    void splitText(std::string_view Text);
};

} // namespace zarnic
