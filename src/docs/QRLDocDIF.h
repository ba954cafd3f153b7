#pragma once

#include "base/QRLBasic.h"
#include "docs/QRLColumnSpecificationObj.h"

#include <cstdint>
#include <string>

namespace zarnic {

// Writes rows in the Data Interchange Format, every cell as a string value.
class TDocDIF final
{
public:
    void SetRows(const TStrArray2D &NewRows);
    // Afterwards every row is as long as the longest row.
    void AddRows(const TStrArray2D &NewRows);
    void BuildText(std::string &Text) const;
    // False when the file could not be written; the old file then stays as it was.
    bool SaveToFile(const std::string &FileName) const;

    TStrArray2D Rows;
    int32_t CodePage = 65001;
    std::string Title = "Sheet";
    std::string LineBreak = "\r\n";
    TColumnSpecificationObj ColumnSpecification;
};

} // namespace zarnic
