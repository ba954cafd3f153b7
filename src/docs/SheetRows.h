#pragma once

#include "base/QRLBasic.h"

#include <algorithm>

namespace zarnic {

// Appends NewRows; afterwards every row is as long as the longest row.
inline void AppendRowsEvenWidth(TStrArray2D &Rows, const TStrArray2D &NewRows)
{
    Rows.insert(Rows.end(), NewRows.begin(), NewRows.end());
    size_t width = 0;
    for (const TStrArray &row : Rows)
        width = std::max(width, row.size());
    for (TStrArray &row : Rows)
        row.resize(width);
}

} // namespace zarnic
