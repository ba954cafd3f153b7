#pragma once

#include "base/QRLBasic.h"
#include "docs/QRLDocBaseSpreadsheetMinimal.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnic {

// Writes the rows as a one-sheet SpreadsheetML workbook and reads the first sheet of one back.
class TDocXLSXMinimal final : public TDocBaseSpreadsheetMinimal
{
public:
    void BuildSheetXml(std::string &Text);
    void BuildStylesXml(std::string &Text) const;
    // Every part is built in memory; False leaves an existing file as it was.
    bool SaveToFile(const std::string &FileName);
    static bool ParseCellRef(std::string_view Ref, int32_t &Col, int32_t &Row);
    // False for a missing file, a missing sheet or sheetData, and for a sheet whose cells
    // would make the table larger than MaxCellCount. Raises EZipError for an unreadable archive.
    bool LoadFromFile(const std::string &FileName);

    // The package parts in the order they are zipped: (path in the package, text).
    void BuildParts(TStrStrArray &Parts);

    TStrStrArray HyperlinkTargets; // (cell reference, target)
    int64_t MaxCellCount = 4'000'000;
    std::string LastError;
};

// Zips Parts ((entry name, bytes), in order) in memory and replaces FileName with the archive.
// False, with Error set, when packing or writing fails; the old file then stays as it was.
bool WriteZipPackage(const std::string &FileName, const TStrStrArray &Parts,
                     bool StoreFirstUncompressed, std::string &Error);

} // namespace zarnic
