// Runs the build-time generator of the text tables on small data sets.
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;

// Names file, one entry per line as number, tab, identifier. Entry 2's name must come out as
// kTxtWarningWithX in the generated header.
const char *const kNames = "1\tInformation\n2\tWarningWithX\n3\tPair\n";
const char *const kInvariant = "950\tDeutsch\n";
// The comment line and the blank line must be skipped. The escape \s stands for a trailing blank
// and \r\n for a line break; the output is expected to carry these as a real blank and as octal
// escapes.
const char *const kEnglish = "# comment\n\n1\tInformation\\s\n2\tWarning <X>\\r\\nnext\n"
                             "3\tFrom <X> to <Y>\n";

// One data set: an optional translation file, and whether the generator must exit with success.
struct GenCase
{
    const char *Tag;
    const char *FileName; // the extra language file, or "" for none
    const char *Content;
    bool Accepted;
};

// Only the first three sets are accepted. Each of the others must make the generator exit with a
// nonzero status so that the build stops.
const GenCase kGenCases[] = {
    {"EnglishOnly", "", "", true},
    {"TranslationInOtherOrder", "DE.txt", "3\tVon <Y> bis <X>\n1\tInformation\n", true},
    {"TranslationOfSomeEntries", "KO.txt", "2\t경고 <X>\n", true},
    {"PlaceholderMissing", "DE.txt", "2\tWarnung\n", false},
    {"PlaceholderRenamed", "DE.txt", "2\tWarnung <Y>\n", false},
    {"EntryWithoutEnglish", "DE.txt", "4\tVier\n", false},
    {"InvariantEntry", "DE.txt", "950\tDeutsch\n", false},
    {"ProgramEntry", "DE.txt", "975\tProgramm\n", false},
    {"NumberTwice", "DE.txt", "1\tA\n1\tB\n", false},
    {"UnknownEscape", "DE.txt", "1\tA\\qB\n", false},
    {"RawTrailingBlank", "DE.txt", "1\tInformation \n", false},
    {"RawTab", "DE.txt", "1\tA\tB\n", false},
    {"CrLfLines", "DE.txt", "1\tInformation\r\n", false},
    {"EmptyText", "DE.txt", "1\t\n", false},
    {"NoTab", "DE.txt", "1 Information\n", false},
    {"NotUtf8", "DE.txt", "1\tInform\xE4tion\n", false},
    {"FileNameIsNoCode", "de_old.txt", "1\tInformation\n", false},
    {"IsoCodeForFourLetterCode", "PT.txt", "1\tInformação\n", false},
};

class TextGenerator : public ::testing::TestWithParam<GenCase>
{
protected:
    void SetUp() override
    {
        // The directory name contains the process id and the case tag, so concurrent runs and
        // separate cases never share files.
        m_dir = fs::temp_directory_path() /
                ("zarnic_textgen_" + std::to_string(::getpid()) + "_" + GetParam().Tag);
        // Removes anything an interrupted earlier run may have left.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "texts");
        write("names.txt", kNames);
        write("invariant.txt", kInvariant);
        write("texts/EN.txt", kEnglish);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void write(const std::string &name, const std::string &content)
    {
        // Binary mode writes line ends and non-UTF-8 bytes exactly as given.
        std::ofstream(m_dir / name, std::ios::binary) << content;
    }

    // Arguments in order: output directory, names, fixed texts, English, then the optional
    // translation, each single-quoted for the shell. The function returns true only when the exit
    // status is 0, and the generator's error output is discarded.
    bool generate(const std::string &extraFile)
    {
        std::string cmd = std::string("'") + ZARNIC_LANG_GEN + "' '" + (m_dir / "out").string() +
                          "' '" + (m_dir / "names.txt").string() + "' '" +
                          (m_dir / "invariant.txt").string() + "' '" +
                          (m_dir / "texts/EN.txt").string() + "'";
        if (!extraFile.empty())
            cmd += " '" + (m_dir / "texts" / extraFile).string() + "'";
        return std::system((cmd + " 2>/dev/null").c_str()) == 0;
    }

    std::string generated(const std::string &name)
    {
        std::ifstream in(m_dir / "out" / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
};

TEST_P(TextGenerator, AcceptsSoundDataAndStopsTheBuildOnFaults)
{
    const GenCase &c = GetParam();
    // An empty FileName means that no translation file is written or passed.
    if (*c.FileName)
        write(std::string("texts/") + c.FileName, c.Content);
    ASSERT_EQ(generate(c.FileName), c.Accepted);
    if (!c.Accepted)
        return;
    const std::string ids = generated("SprTextIds.h");
    EXPECT_NE(ids.find("inline constexpr int32_t kTxtWarningWithX = 2;"), std::string::npos);
    const std::string tables = generated("SprTextTables.cpp");
    // The length 12 includes the blank written as \s, which shows the escape was decoded.
    EXPECT_NE(tables.find("{1, std::string_view(\"Information \", 12)}"), std::string::npos);
    // \015\012 are CR and LF in octal; 17 is the decoded length, counted as 11 for "Warning <X>"
    // plus 2 plus 4 for "next".
    EXPECT_NE(tables.find("\"Warning <X>\\015\\012next\", 17"), std::string::npos);
    EXPECT_NE(tables.find("{950, std::string_view(\"Deutsch\", 7)}"), std::string::npos);
    if (*c.FileName) {
        const std::string code = fs::path(c.FileName).stem().string();
        // The translation's code is the file name without its extension, for example DE from
        // DE.txt, and it must appear as a branch of the lookup.
        EXPECT_NE(tables.find("if (code == \"" + code + "\")"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(DataSets, TextGenerator, ::testing::ValuesIn(kGenCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

// Two entry numbers that share one name must be refused, even when the rest of the data is valid.
TEST(TextGeneratorNames, DuplicateNameIsRefused)
{
    const fs::path dir =
        fs::temp_directory_path() / ("zarnic_textgen_names_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "names.txt") << "1\tSame\n2\tSame\n";
    std::ofstream(dir / "invariant.txt") << "950\tDeutsch\n";
    std::ofstream(dir / "EN.txt") << "1\tA\n2\tB\n";
    const std::string cmd = std::string("'") + ZARNIC_LANG_GEN + "' '" + (dir / "out").string() +
                            "' '" + (dir / "names.txt").string() + "' '" +
                            (dir / "invariant.txt").string() + "' '" + (dir / "EN.txt").string() +
                            "' 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    fs::remove_all(dir);
}

} // namespace
