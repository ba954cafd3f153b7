// The generator's second group of data files: the program's own entries behind the library's.
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// One set of program data files, and whether the generator must accept it.
struct ProgramCase
{
    const char *Tag;
    std::vector<std::pair<const char *, const char *>> Files; // program file name, content
    bool Accepted;
};

// Program entries must come after the library's numbers and stay within the table: 975 and 1182
// are accepted, while 974 and 1254 are refused. A translation needs a matching English entry with
// the same placeholders.
const ProgramCase kProgramCases[] = {
    {"EnglishOnly", {{"EN.txt", "975\tHotKey\n1182\t<X> changed.\n"}}, true},
    {"WithTranslation",
     {{"EN.txt", "1182\t<X> changed.\n"}, {"DE.txt", "1182\t<X> geändert.\n"}},
     true},
    {"LibraryNumber", {{"EN.txt", "974\tOld\n"}}, false},
    {"BeyondTheTable", {{"EN.txt", "1254\tNew\n"}}, false},
    {"TranslationWithoutEnglish", {{"DE.txt", "1182\t<X> geändert.\n"}}, false},
    {"PlaceholderLost",
     {{"EN.txt", "1182\t<X> changed.\n"}, {"DE.txt", "1182\tgeändert.\n"}},
     false},
};

class ProgramTextGenerator : public ::testing::TestWithParam<ProgramCase>
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("zarnic_progtextgen_" + std::to_string(::getpid()) + "_" + GetParam().Tag);
        fs::remove_all(m_dir);
        // The library part is kept minimal, so that only the program files differ between cases.
        fs::create_directories(m_dir / "program");
        write("names.txt", "1\tInformation\n");
        write("invariant.txt", "950\tDeutsch\n");
        write("EN.txt", "1\tInformation\n");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void write(const std::string &name, const std::string &content)
    {
        std::ofstream(m_dir / name, std::ios::binary) << content;
    }
    std::string quoted(const fs::path &path) const { return " '" + path.string() + "'"; }

    bool generate()
    {
        // The library files come first, then --program and each program file. The files are
        // written here, so each case's list alone decides which of them exist.
        std::string cmd = std::string("'") + ZARNIC_LANG_GEN + "'" + quoted(m_dir / "out") +
                          quoted(m_dir / "names.txt") + quoted(m_dir / "invariant.txt") +
                          quoted(m_dir / "EN.txt") + " --program";
        for (const auto &[name, content] : GetParam().Files) {
            write(std::string("program/") + name, content);
            cmd += quoted(m_dir / "program" / name);
        }
        // Returns true only for exit status 0; the generator's error output is discarded.
        return std::system((cmd + " 2>/dev/null").c_str()) == 0;
    }

    std::string tables()
    {
        std::ifstream in(m_dir / "out" / "SprTextTables.cpp", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
};

TEST_P(ProgramTextGenerator, KeepsProgramEntriesApart)
{
    ASSERT_EQ(generate(), GetParam().Accepted);
    if (!GetParam().Accepted)
        return;
    const std::string s = tables();
    EXPECT_NE(s.find("kProgramTextsEN[] = {"), std::string::npos);
    // 12 is the length of "<X> changed.", counted as 3 for the placeholder plus 9.
    EXPECT_NE(s.find("{1182, std::string_view(\"<X> changed.\", 12)}"), std::string::npos);
    EXPECT_NE(s.find("ProgramTextsOfLanguage(std::string_view code)"), std::string::npos);
    // Library lookups never hand out program entries.
    const size_t library = s.find("TextsOfLanguage(std::string_view code)");
    const size_t program = s.find("ProgramTextsOfLanguage(std::string_view code)");
    EXPECT_EQ(s.substr(library, program - library).find("kProgramTexts"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DataSets, ProgramTextGenerator, ::testing::ValuesIn(kProgramCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
