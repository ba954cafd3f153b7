/*
 * Checks that TTextLineReader, read through repeated Next calls, yields each row's lines. CR, LF
 * and CRLF each end one line. A form feed breaks a line only in text that holds no CR or LF.
 */
#include "docs/TextLineReader.h"

#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

struct ReaderRow
{
    const char *Tag;
    std::string Text;
    std::vector<std::string> Lines;
};

// A trailing break yields a final empty line, and empty text yields one empty line. In
// CrBeforeCrLf the lone CR ends "a" and the CRLF then ends an empty line.
const ReaderRow kReaderRows[] = {
    {"CrLfThenLf", "a\r\nb\nc", {"a", "b", "c"}},
    {"LfThenCrLf", "a\nb\r\nc\n", {"a", "b", "c", ""}},
    {"LoneCr", "a\r\nb\rc", {"a", "b", "c"}},
    {"CrBeforeCrLf", "a\r\r\nb", {"a", "", "b"}},
    // Without CR or LF the text is cut at its own break, as SplitTextLines cuts it.
    {"FormFeedAlone", "a\fb", {"a", "b"}},
    {"FormFeedBesideLf", "a\fb\nc", {"a\fb", "c"}},
    {"NoBreak", "abc", {"abc"}},
    {"Empty", "", {""}},
};

class TextLineReaderTest : public ::testing::TestWithParam<ReaderRow>
{
};

TEST_P(TextLineReaderTest, EndsLinesAtEveryCrOrLf)
{
    std::vector<std::string> lines;
    TTextLineReader reader(GetParam().Text);
    for (std::string_view line; reader.Next(line);)
        lines.emplace_back(line);
    EXPECT_EQ(lines, GetParam().Lines);
}

// Each case is named by its Tag, so tags must be unique identifiers that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, TextLineReaderTest, ::testing::ValuesIn(kReaderRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

} // namespace
} // namespace zarnic
