// Checks every translation of the program's texts that is present: the entries it covers, its
// placeholders, and what a switch to it shows. A language without a data file yet is skipped.
#include "app/ProgramTexts.h"

#include "lang/SprResGlobal.h"
#include "lang/SprTextTables.h"

#include "../common/EmptyWorkingFolder.h"
#include "../common/LangDataReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zarnic {
namespace {

namespace fs = std::filesystem;

// One row per translation: its code, the language number passed to SetLanguage, how many program
// entries it must hold, and the inclusive number ranges it leaves in English.
struct CoverageRow
{
    const char *Code;
    int32_t Language;
    size_t Count;
    std::vector<std::pair<int32_t, int32_t>> Untranslated; // ranges that keep English
};

// Lets gtest name a row by its code in test output instead of dumping its bytes.
void PrintTo(const CoverageRow &row, std::ostream *os)
{
    *os << row.Code;
}

// Each count is the English entries minus 975 and 976 and minus the untranslated ranges. E.g. RU
// drops 1038..1045 (8) and 1185..1200 (16): 282 - 24 = 258; PL drops 8 and 15: 259.
const CoverageRow kCoverage[] = {
    {"DE", 1, 282, {}},
    {"ES", 4, 282, {}},
    {"FR", 6, 282, {}},
    {"RU", 7, 258, {{1038, 1045}, {1185, 1200}}},
    {"PL", 12, 259, {{1038, 1045}, {1186, 1200}}},
    {"KO", 14, 282, {}},
};

fs::path dataFile(const std::string &code)
{
    // ZARNIC_LANG_DATA_DIR comes from the build; when this file is absent, SetUp skips the
    // language.
    return fs::path(ZARNIC_LANG_DATA_DIR) / "programtexts" / (code + ".txt");
}

std::map<int32_t, std::string> compiledTexts(const std::string &code)
{
    std::map<int32_t, std::string> texts;
    for (const auto &e : SprTextTables::ProgramTextsOfLanguage(code))
        EXPECT_TRUE(texts.emplace(e.Number, std::string(e.Text)).second) << code << " " << e.Number;
    return texts;
}

const std::map<int32_t, std::string> &english()
{
    // Built once per process and shared by every test and every language.
    static const auto texts = compiledTexts("EN");
    return texts;
}

std::map<int32_t, std::string> readDataFile(const std::string &code)
{
    return testdata::ReadLangDataFile(dataFile(code));
}

std::multiset<std::string> marks(const std::string &text)
{
    // Placeholders, the link markup of the information window and line breaks.
    static const std::regex mark("<[A-Z][A-Z0-9]*>|<a=[^>]*>|</a>|\r\n|\n");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

class ProgramTranslation : public ::testing::TestWithParam<CoverageRow>
{
protected:
    void SetUp() override
    {
        LanguageChangeCallback = AppendProgramTexts;
        // The skip comes after the hook is set, and TearDown still runs, so the hook is cleared
        // either way.
        if (!fs::exists(dataFile(GetParam().Code)))
            GTEST_SKIP() << "no program texts for " << GetParam().Code << " yet";
    }
    void TearDown() override { LanguageChangeCallback = nullptr; }
};

TEST_P(ProgramTranslation, HoldsExactlyTheEntriesOfItsCoverage)
{
    const CoverageRow &row = GetParam();
    std::set<int32_t> expected;
    for (const auto &entry : english()) {
        // 975 and 976 (HotKey and HotKeys) are never expected in any translation.
        bool untranslated = entry.first == 975 || entry.first == 976;
        for (const auto &[first, last] : row.Untranslated)
            untranslated = untranslated || (entry.first >= first && entry.first <= last);
        if (!untranslated)
            expected.insert(entry.first);
    }
    // This is an ASSERT, so a wrong count in kCoverage stops the test before the set comparison
    // reports noise.
    ASSERT_EQ(expected.size(), row.Count);
    std::set<int32_t> found;
    for (const auto &entry : compiledTexts(row.Code))
        found.insert(entry.first);
    std::vector<int32_t> missing, extra;
    for (int32_t n : expected)
        if (!found.count(n))
            missing.push_back(n);
    for (int32_t n : found)
        if (!expected.count(n))
            extra.push_back(n);
    EXPECT_TRUE(missing.empty()) << "missing " << ::testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << "extra " << ::testing::PrintToString(extra);
}

TEST_P(ProgramTranslation, KeepsThePlaceholdersOfTheEnglishTexts)
{
    for (const auto &[number, text] : compiledTexts(GetParam().Code)) {
        EXPECT_FALSE(text.empty()) << number;
        const auto en = english().find(number);
        ASSERT_NE(en, english().end()) << number;
        EXPECT_EQ(marks(text), marks(en->second)) << number << ": " << text;
        // A trailing blank must be kept or left out exactly as in the English text.
        EXPECT_EQ(text.back() == ' ', en->second.back() == ' ') << number;
    }
}

// A word like "Parameter" may stand as in English; a file pasted from English may not.
TEST_P(ProgramTranslation, IsNotACopyOfTheEnglishTexts)
{
    std::vector<int32_t> same;
    for (const auto &[number, text] : compiledTexts(GetParam().Code))
        if (english().at(number) == text)
            same.push_back(number);
    // Up to two entries may equal English, which lets a few loanwords pass but fails a file copied
    // from English.
    EXPECT_LE(same.size(), 2u) << ::testing::PrintToString(same);
}

TEST_P(ProgramTranslation, SwitchFillsTheTableFromCompiledTexts)
{
    const CoverageRow &row = GetParam();
    const std::map<int32_t, std::string> file = readDataFile(row.Code);
    // The compiled table must equal the data file entry for entry, so the switch below checks what
    // the file says.
    ASSERT_EQ(compiledTexts(row.Code), file);
    {
        // Both switches run inside an empty working folder, so the texts can come only from the
        // compiled table. Switching to 0 first makes the second call a real change of language.
        testdata::EmptyWorkingFolder away("zarnic-progtexts-");
        SetLanguage(0);
        SetLanguage(row.Language);
    }
    ASSERT_EQ(GlobalTexts.size(), size_t{kLastProgramText} + 1);
    for (const auto &[number, text] : english()) {
        const auto translated = file.find(number);
        const std::string &expected =
            translated == file.end() || number <= 976 ? text : translated->second;
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(number)], expected) << number;
    }
    // Back to English: nothing of the translation stays behind.
    SetLanguage(0);
    for (const auto &[number, text] : english())
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(number)], text) << number;
}

// Each instance is named by its row's code, e.g. .../DE.
INSTANTIATE_TEST_SUITE_P(Languages, ProgramTranslation, ::testing::ValuesIn(kCoverage),
                         [](const auto &info) { return std::string(info.param.Code); });

} // namespace
} // namespace zarnic
