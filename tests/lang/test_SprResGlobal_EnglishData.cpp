// Checks the English data file itself: every entry present, texts and placeholders intact,
// and the compiled table equal to the file.
#include "lang/SprResGlobal.h"

#include "../common/LangDataReader.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Reads EN.txt once and keeps the map from entry number to text for every test in this file.
const std::map<int32_t, std::string> &englishFile()
{
    static const auto texts = testdata::ReadLangDataFile(ZARNIC_LANG_DATA_DIR "/texts/EN.txt");
    return texts;
}

std::set<int32_t> derivedEntries()
{
    std::set<int32_t> d = {550};
    for (int32_t n = 439; n <= 445; ++n)
        d.insert(n);
    for (int32_t n = 512; n <= 520; ++n)
        d.insert(n);
    return d;
}

TEST(EnglishData, HoldsEveryTranslatableEntryAndNoOther)
{
    // The expected file entries are 1..884 without the derived ones, plus 964..974. The entries
    // 950..963 and the unused gap 885..949 are not part of the file.
    std::set<int32_t> expected;
    const std::set<int32_t> derived = derivedEntries();
    for (int32_t n = 1; n <= 884; ++n)
        if (!derived.count(n))
            expected.insert(n);
    for (int32_t n = 964; n <= 974; ++n)
        expected.insert(n);
    std::set<int32_t> found;
    for (const auto &[number, text] : englishFile()) {
        found.insert(number);
        // An empty text in the file would compile to an entry that reads as blank.
        EXPECT_FALSE(text.empty()) << number;
    }
    EXPECT_EQ(found, expected);
    // 884 minus the 17 derived entries plus the 11 entries 964..974 gives 878, which cross-checks
    // the ranges above.
    EXPECT_EQ(found.size(), 878u);
}

TEST(EnglishData, CompiledTableEqualsTheFile)
{
    // Every file entry must reach the compiled English table unchanged, byte for byte.
    SetLanguage(0);
    for (const auto &[number, text] : englishFile())
        EXPECT_EQ(GlobalTexts[static_cast<size_t>(number)], text) << number;
}

// Joins the placeholders of a text in order, so "From <X> to <Y>" gives "<X><Y>". Lowercase tags
// such as <p2> do not match.
std::string placeholdersOf(const std::string &text)
{
    static const std::regex placeholder("<[A-Z][A-Z0-9]*>");
    std::string all;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it)
        all += it->str();
    return all;
}

TEST(EnglishData, PlaceholdersAreIntactAndNowhereElse)
{
    // Entry number and its placeholders in the order of the text.
    const std::map<int32_t, std::string> expected = {
        {21, "<X>"},        {80, "<X>"},    {95, "<X>"},        {98, "<X><X>"},
        {101, "<X>"},       {108, "<X>"},   {124, "<X>"},       {125, "<X>"},
        {170, "<X><Y>"},    {225, "<X>"},   {276, "<X>"},       {278, "<X>"},
        {303, "<X>"},       {304, "<X>"},   {334, "<E><C><F>"}, {335, "<E><C1><C2><F>"},
        {336, "<E><C><F>"}, {565, "<X>"},   {571, "<X>"},       {572, "<X>"},
        {573, "<X>"},       {580, "<X>"},   {657, "<X><Y>"},    {723, "<X>"},
        {724, "<X><Y>"},    {743, "<X>"},   {749, "<X>"},       {750, "<X>"},
        {768, "<X>"},       {786, "<EXT>"}, {787, "<EXT>"},     {790, "<EXT>"},
        {791, "<EXT>"},     {859, "<X>"},   {875, "<X>"},       {974, "<X><Y>"},
    };
    for (const auto &[number, text] : englishFile()) {
        const auto it = expected.find(number);
        // Entries missing from the expected map must have no placeholder at all, so a stray <X> in
        // any other text fails.
        EXPECT_EQ(placeholdersOf(text), it == expected.end() ? "" : it->second) << number;
    }
}

// One entry whose exact bytes must survive both reading and compiling.
struct VerbatimCase
{
    const char *Tag;
    int32_t Number;
    const char *Text;
};

// Texts whose bytes are easily lost: end blanks, line breaks, quotes inside, non-ASCII.
const VerbatimCase kVerbatimCases[] = {
    {"BlankAfterNotFound", 165, "The File was not found. "},
    {"BlankAfterLeadingZeros", 709, "Without leading zeros "},
    {"BlankAfterActionListChanges", 741, "Do you want to save the changes on the Action List? "},
    {"BlankAfterSaveActionList", 742, "Do you want to save the Action List? "},
    {"BlankAfterStartupSettings", 825, "Loads the saved startup settings if available. "},
    {"TwoLineBreaks", 344,
     "Your replacement for non-storable characters can itself not be saved in your chosen "
     "encoding.\r\n\r\nPlease choose another replacement or another encoding."},
    {"QuoteAtTheEnd", 21,
     "Refresh Preview automatically when entering Text into the Field \"<X>\""},
    {"QuotesInside", 24,
     "If the automatic preview is turned off, you can click on \"Refresh Preview\" (CTRL+R) to "
     "see an updated preview."},
    {"Degree", 80, "Rotate by <X>°"},
    {"Arrow", 437, "Replace Diacritics (ä → ae)"},
    {"MarkupCharacters", 966, "Encode XML/HTML-Syntax Characters (<>&\"' → &lt;...)"},
    {"MarkupCharactersBack", 967, "Decode XML/HTML-Syntax Characters (&lt;... → <>&\"')"},
    {"SameAsNext", 35, "Update"},
    {"SameAsPrevious", 36, "Update"},
    {"NumberOfThree", 701, "Number"},
    {"ReportBugMenu", 845, "Report Bug or Improvement"},
    {"ReportBugHeading", 879, "Report Bug or Improvement"},
    {"SpellingKept", 863, "Documemtation of all Functions"},
};

class EnglishVerbatim : public ::testing::TestWithParam<VerbatimCase>
{
};

TEST_P(EnglishVerbatim, FileAndTableHoldTheExactBytes)
{
    const VerbatimCase &c = GetParam();
    const auto it = englishFile().find(c.Number);
    // ASSERT ends the test when the entry is missing, so end() is never dereferenced.
    ASSERT_NE(it, englishFile().end());
    EXPECT_EQ(it->second, c.Text);
    // Switching to English checks that the compiled table holds the same bytes as the file.
    SetLanguage(0);
    EXPECT_EQ(GlobalTexts[static_cast<size_t>(c.Number)], c.Text);
}

INSTANTIATE_TEST_SUITE_P(Entries, EnglishVerbatim, ::testing::ValuesIn(kVerbatimCases),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(EnglishData, InformationTextsKeepTheirParagraphMarks)
{
    const auto &texts = englishFile();
    // In 880 and 882 the <p2> mark must appear exactly once, and a link tag must follow it.
    for (int32_t n : {880, 882}) {
        const std::string &t = texts.at(n);
        const size_t mark = t.find("<p2>");
        ASSERT_NE(mark, std::string::npos) << n;
        // Searching from mark + 1 skips the match already found.
        EXPECT_EQ(t.find("<p2>", mark + 1), std::string::npos) << n;
        EXPECT_NE(t.find("<a=", mark), std::string::npos) << "link after the mark: " << n;
    }
    for (int32_t n : {877, 878})
        EXPECT_NE(texts.at(n).find("<a="), std::string::npos) << n;
    // Three paragraphs, the last ending with an address on a line of its own.
    const std::string &zip = texts.at(883);
    // Entry 883 has two blank-line separators, \r\n\r\n, which make three paragraphs; a third
    // separator would fail the check.
    const size_t first = zip.find("\r\n\r\n");
    ASSERT_NE(first, std::string::npos);
    // Adding 4 skips the four bytes of the separator just found, so the next search starts inside
    // the following paragraph.
    const size_t second = zip.find("\r\n\r\n", first + 4);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(zip.find("\r\n\r\n", second + 4), std::string::npos);
    // The last paragraph must still contain a single line break, which puts its final line on a
    // line of its own.
    EXPECT_NE(zip.find("\r\n", second + 4), std::string::npos);
}

} // namespace
} // namespace zarnic
