#pragma once

#include "../docs/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zarnic::testing {

// The seed inputs of a fuzz target and every crash the fuzzer found in it, for replay.
inline std::vector<std::string> fuzzInputs(const std::string &Reader)
{
    std::vector<std::string> files;
    const std::string root = ZARNIC_FIXTURES_DIR;
    // Taken apart by names: the fixture folder of a test executable need not exist.
    const std::string corpus =
        (std::filesystem::path(root).parent_path().parent_path().parent_path() / "fuzz" /
         "corpus" / Reader)
            .string();
    for (const std::string &dir : {corpus, root + "/fuzz-crashes/" + Reader}) {
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace zarnic::testing
