#pragma once

// Reads a language data file (number, tab, escaped text per line) for the tests. A reader of
// its own, so that a fault of the generator's escapes does not hide behind it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace zarnic::testdata {

inline std::map<int32_t, std::string> ReadLangDataFile(const std::filesystem::path &Path)
{
    const std::string name = Path.filename().string();
    std::ifstream in(Path, std::ios::binary);
    EXPECT_TRUE(in) << Path;
    std::map<int32_t, std::string> texts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            ADD_FAILURE() << name << ": no tab: " << line;
            continue;
        }
        const int32_t number = std::stoi(line.substr(0, tab));
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                text += line[i];
                continue;
            }
            const char e = line[++i];
            text += e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e == 's' ? ' ' : e;
        }
        EXPECT_TRUE(texts.emplace(number, text).second) << name << ": twice: " << number;
    }
    return texts;
}

} // namespace zarnic::testdata
