/*
 * Replays every stored input of three fuzz targets (document, image and media readers) through the
 * same entry points the fuzzer calls, so seeds and kept crash inputs run as ordinary tests.
 */
#include "../common/FuzzFileInfoImageInput.h"
#include "../common/FuzzFileInfoInput.h"
#include "../common/FuzzFileInfoMediaInput.h"
#include "../common/FuzzReplay.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

TEST(FileInfoFuzzReplay, SeedsAndKeptCrashesRunClean)
{
    const std::pair<const char *, void (*)(const uint8_t *, size_t)> targets[] = {
        {"fileinfo_doc", fuzzing::RunFileInfoInput},
        {"fileinfo_image", fuzzing::RunFileInfoImageInput},
        {"fileinfo_media", fuzzing::RunFileInfoMediaInput}};
    for (const auto &[reader, run] : targets) {
        const std::vector<std::string> files = testing::fuzzInputs(reader);
        // An empty list fails, so a misplaced input folder cannot pass silently.
        EXPECT_FALSE(files.empty()) << reader;
        for (const std::string &file : files) {
            SCOPED_TRACE(file);
            const std::string bytes = testing::readBytes(file);
            // Each input only has to run to the end; nothing is compared.
            run(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        }
    }
}

} // namespace
} // namespace zarnic
