#pragma once

#include "docs/QRLDocODSMinimal.h"
#include "docs/QRLDocXLSXMinimal.h"
#include "docs/QRLZIPObjects.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace zarnic::fuzzing {

// The input is packed as the entries a reader looks for; NULs split it into the sheet (or
// content), the shared strings, the workbook and the workbook's relationships. Small caps keep
// hostile sizes cheap.
inline void RunSheetInput(const uint8_t *Data, size_t Size, bool Ods)
{
    std::string_view rest(reinterpret_cast<const char *>(Data), Size);
    std::string pieces[4];
    for (std::string &piece : pieces) {
        const size_t nul = rest.find('\0');
        piece = std::string(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    const std::string file =
        "/tmp/zarnic-fuzz-sheet-" + std::to_string(getpid()) + (Ods ? ".ods" : ".xlsx");
    TStrStrArray parts;
    if (Ods) {
        parts = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml", pieces[0]}};
    } else {
        parts = {{"xl/worksheets/sheet1.xml", pieces[0]}, {"xl/sharedStrings.xml", pieces[1]}};
        if (!pieces[2].empty())
            parts.push_back({"xl/workbook.xml", pieces[2]});
        if (!pieces[3].empty())
            parts.push_back({"xl/_rels/workbook.xml.rels", pieces[3]});
    }
    std::string error;
    if (!WriteZipPackage(file, parts, Ods, error))
        return;
    try {
        if (Ods) {
            TDocODSMinimal doc;
            doc.MaxCellCount = 100000;
            doc.LoadFromFile(file);
        } else {
            TDocXLSXMinimal doc;
            doc.MaxCellCount = 100000;
            doc.LoadFromFile(file);
        }
    } catch (const EZipError &) {
    }
    std::remove(file.c_str());
}

} // namespace zarnic::fuzzing
