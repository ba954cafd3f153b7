#include "docs/ZipLibrary.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

// Without libzip, or with a library that is not libzip, the table says why instead of handing
// out empty functions.
TEST(ZipLibrary, LoadsEveryFunctionOrSaysWhyNot)
{
    struct Case
    {
        const char *Tag;
        const char *SoName;
        bool Loaded;
        std::string Error;
    };
    const Case cases[] = {
        {"libzip", "libzip.so.4", true, ""},
        {"missing library", "libzip-absent.so.4", false, "libzip-absent.so.4 cannot be loaded"},
        {"not libzip", "libz.so.1", false, "libz.so.1 lacks zip_close"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        const ZipLibrary lib = LoadZipLibrary(c.SoName);
        EXPECT_EQ(lib.Loaded, c.Loaded);
        EXPECT_EQ(lib.Error, c.Error);
    }
    EXPECT_TRUE(LibZip().Loaded);
}

} // namespace
} // namespace zarnic
