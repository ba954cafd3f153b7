#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zarnic::testing {

// Compares Text with a golden file; ZARNIC_UPDATE_GOLDEN=1 rewrites the file instead.
inline void expectGolden(const std::string &Name, const std::string &Text)
{
    const std::string path = std::string(ZARNIC_FIXTURES_DIR) + "/golden/" + Name;
    if (std::getenv("ZARNIC_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, Text);
        return;
    }
    EXPECT_EQ(Text, readBytes(path)) << "golden file " << path;
}

} // namespace zarnic::testing
