#pragma once

#include "base/QRLBasic.h"
#include "docs/QRLDocBaseSpreadsheetMinimal.h"

#include <cstdint>
#include <string>

namespace zarnic {

class TDOMNode;

// Writes the rows as a one-table OpenDocument spreadsheet and reads the first table of one back.
class TDocODSMinimal final : public TDocBaseSpreadsheetMinimal
{
public:
    void BuildContentXml(std::string &Text) const;
    void BuildManifestXml(std::string &Text) const;
    void BuildSettingsXml(std::string &Text) const;
    bool HasViewSettings() const { return FrozenRows > 0 || FrozenColumns > 0 || Zoom > 0; }
    // Every entry is built in memory; False leaves an existing file as it was.
    bool SaveToFile(const std::string &FileName);
    // False for a missing file, a missing content entry or table, and for repeated cells or rows
    // that would make the table larger than MaxCellCount or MaxRowCount. Blank rows at the end
    // that were written as one repeated row are left out. Raises EZipError for an unreadable
    // archive.
    bool LoadFromFile(const std::string &FileName);

    // The package entries in the order they are zipped: (entry name, text).
    void BuildParts(TStrStrArray &Parts) const;

    int64_t MaxCellCount = 4'000'000;
    // Cells of a row beyond this column are dropped when read.
    int32_t MaxColumnCount = 16384;
    int64_t MaxRowCount = 1'048'576;
    std::string LastError;

private:
    // False when the row's cells alone would pass MaxCellCount on top of Total.
    bool readRowCells(TDOMNode *Row, TStrArray &Cells, int64_t Total) const;
};

} // namespace zarnic
