#include "../../fuzz/FuzzFileInfoInput.h"
#include "../common/FuzzReplay.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(FileInfoFuzzReplay, SeedsAndKeptCrashesRunClean)
{
    const std::vector<std::string> files = testing::fuzzInputs("fileinfo_doc");
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunFileInfoInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace zarnic
