/*
 * Feeds one fuzz input to a file information reader chosen by its first byte, handing over the
 * rest as bytes, text, a file or package entries. Byte-source readers get their own copy of the
 * rest. The ZIP case writes it into an in-memory file reached by its /proc path, because those
 * readers take a path. EByteSourceError is caught around every case, and each package reader in
 * the ZIP case catches std::exception on its own, so one failing format does not stop the others.
 */
#pragma once

#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLAttributeInfo.h"
#include "fileinfo/QRLDocumentInfo.h"
#include "fileinfo/QRLDocumentInfoPDF.h"
#include "fileinfo/QRLTextInfo.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace zarnic::fuzzing {

// One run of a file information reader; the first byte chooses it: 0 PDF, 1 RTF, 2 text,
// 3 shell link, 4 a ZIP package read as DOCX, ODT and EPUB, 5 package XML given directly
// (parts separated by a NUL byte) and the same text as HTML.
inline void RunFileInfoInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return;
    const std::string_view rest(reinterpret_cast<const char *>(Data) + 1, Size - 1);
    try {
        switch (Data[0] % 6) {
        case 0: {
            ByteSource source{std::string(rest)};
            TDocumentInfoPDF pdf;
            pdf.ReadSource(source);
            pdf.MetaCreatedAsDateTime();
            break;
        }
        case 1:
            TDocumentInfo().ReadRTFText(rest);
            break;
        case 2: {
            ByteSource source{std::string(rest)};
            TTextInfo().ReadSource(source);
            break;
        }
        case 3: {
            ByteSource source{std::string(rest)};
            ReadShortcutTarget(source);
            break;
        }
        case 4: {
            // memfd_create gives an anonymous file with no name on disk; if it fails, the run ends
            // without reading.
            const int fd = memfd_create("fuzz.zip", 0);
            if (fd < 0)
                return;
            if (write(fd, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size())) {
                // The descriptor stays open until the close below, so the path stays valid for all
                // three reads.
                const std::string path = "/proc/self/fd/" + std::to_string(fd);
                for (int kind = 0; kind < 3; ++kind) {
                    TDocumentInfo info;
                    try {
                        if (kind == 0)
                            info.ReadDOCX(path);
                        else if (kind == 1)
                            info.ReadODT(path);
                        else
                            info.ReadEPUB(path);
                    } catch (const std::exception &) {
                    }
                }
            }
            close(fd);
            break;
        }
        default: {
            // With no NUL, substr(0, npos) takes the whole rest as the first part, and the second
            // part is empty.
            const size_t nul = rest.find('\0');
            const std::string_view first = rest.substr(0, nul);
            const std::string_view second =
                nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
            // Entries named docProps/core.xml, meta.xml or META-INF/container.xml get the first
            // part; any other name gets the second.
            const auto entries = [&](std::string_view Name) {
                const bool firstPart = Name == "docProps/core.xml" || Name == "meta.xml" ||
                                       Name == "META-INF/container.xml";
                return std::string(firstPart ? first : second);
            };
            TDocumentInfo info;
            info.ReadDOCXEntries(entries);
            info.ReadODTEntries(entries);
            info.ReadEPUBEntries(entries);
            info.ReadHTMLText(rest);
            break;
        }
        }
    } catch (const EByteSourceError &) {
        // A cross-reference stream running past the end is reported by an exception.
    }
}

} // namespace zarnic::fuzzing
