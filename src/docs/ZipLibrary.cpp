/*
 * Loads libzip at run time and fills a table of function pointers, one for each name in
 * ZARNIC_ZIP_FUNCTIONS. LibZip keeps one such table for the whole process.
 */
#include "docs/ZipLibrary.h"

#include "base/SharedLibrary.h"

namespace zarnic {

ZipLibrary LoadZipLibrary(const char *SoName)
{
    ZipLibrary lib;
    const TSharedLibrary so(SoName);
    if (!so.IsOpen()) {
        lib.Error = std::string(SoName) + " cannot be loaded";
        return lib;
    }
    // Set before resolving so the macro runs; the first name that cannot be resolved clears it and
    // skips all later names, so Error names that first missing function.
    lib.Loaded = true;
#define ZARNIC_ZIP_RESOLVE(Name)                                                                   \
    if (lib.Loaded && !so.Resolve(#Name, lib.Name)) {                                              \
        lib.Loaded = false;                                                                        \
        lib.Error = std::string(SoName) + " lacks " #Name;                                         \
    }
    ZARNIC_ZIP_FUNCTIONS(ZARNIC_ZIP_RESOLVE)
#undef ZARNIC_ZIP_RESOLVE
    return lib;
}

const ZipLibrary &LibZip()
{
    // A function-local static is initialised once even under concurrent first calls; a failed load
    // is kept too and never retried.
    static const ZipLibrary library = LoadZipLibrary("libzip.so.4");
    return library;
}

} // namespace zarnic
