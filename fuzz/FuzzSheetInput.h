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

// The input is packed as the entries a reader looks for; a NUL splits it into the sheet (or
// content) and the shared strings. Small caps keep hostile sizes cheap.
inline void RunSheetInput(const uint8_t *Data, size_t Size, bool Ods)
{
    const std::string_view all(reinterpret_cast<const char *>(Data), Size);
    const size_t nul = all.find('\0');
    const std::string first(all.substr(0, nul));
    const std::string second(nul == std::string_view::npos ? "" : all.substr(nul + 1));
    const std::string file =
        "/tmp/zarnic-fuzz-sheet-" + std::to_string(getpid()) + (Ods ? ".ods" : ".xlsx");
    TStrStrArray parts;
    if (Ods)
        parts = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml", first}};
    else
        parts = {{"xl/worksheets/sheet1.xml", first}, {"xl/sharedStrings.xml", second}};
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
