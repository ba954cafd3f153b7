#pragma once

#include "docs/QRLZIPObjects.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace zarnic::fuzzing {

// One run of the ZIP reading path on an archive held in memory (a memfd reached by its /proc
// path), with small caps so that bombs stay cheap.
inline void RunZipInput(const uint8_t *Data, size_t Size)
{
    const int fd = memfd_create("fuzz.zip", 0);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < Size) {
        const ssize_t n = write(fd, Data + done, Size - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    TZipFileExtractor extractor("/proc/self/fd/" + std::to_string(fd));
    extractor.MaxEntrySize = 1024 * 1024;
    extractor.MaxEntryCount = 1000;
    for (const char *name : {"mimetype", "content.xml", "a", "META-INF/manifest.xml"}) {
        std::string entry;
        try {
            extractor.ExtractFileAsString(name, entry);
        } catch (const EZipError &) {
        }
    }
    close(fd);
}

} // namespace zarnic::fuzzing
