// The library services the file information readers build on, with the cases the readers
// depend on.
#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"
#include "base/QRLByteArrays.h"
#include "base/QRLHashTables.h"
#include "docs/QRLDocDOM.h"
#include "docs/QRLTextFiles.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

// Copies the bytes one for one, so zero bytes survive the comparison.
std::string bytesText(const TByteArr &Bytes)
{
    return std::string(Bytes.begin(), Bytes.end());
}

TEST(ReaderServices, NumbersHexAndMarks)
{
    EXPECT_EQ(ExtractFirstNumber("Info 12 0 R"), "12");
    EXPECT_EQ(ExtractFirstNumber("abc"), "");
    // Seven characters with an unparsable pair give three bytes, the third of them zero.
    EXPECT_EQ(bytesText(HexToBytes("4142zz4", "")), std::string("AB\0", 3));
    EXPECT_EQ(bytesText(HexToBytes("41 42", " ")), "AB");
    const std::pair<std::string, std::string> marks[] = {
        {std::string("\xfe\xff\0A", 4), "\xef\xbb\xbf" "A"},
        {std::string("\xff\xfe" "A\0", 4), "\xef\xbb\xbf" "A"},
        {"\xfe\xff", ""},
        // Kept as it is: the PDF reader removes a UTF-8 mark itself.
        {"\xef\xbb\xbf" "x", "\xef\xbb\xbf" "x"},
        {"plain", "plain"},
    };
    // UTF-16 text with either mark comes back as UTF-8 behind a UTF-8 mark, a mark alone gives an
    // empty text, and other text is returned unchanged.
    for (const auto &[in, out] : marks)
        EXPECT_EQ(DecodeBOMBytesToText(TByteArr(in.begin(), in.end())), out);
}

TEST(ReaderServices, TextHelpers)
{
    TStrArray lines;
    // Only CR LF splits here, so the lone LF stays inside the second line.
    EXPECT_EQ(ExplodeLines(lines, "a\r\nb\nc"), 2);
    EXPECT_EQ(lines[1], "b\nc");
    // Characters of the set are trimmed from both ends, leaving the inner space.
    EXPECT_EQ(TrimCharSet("\\}title x}}", CharSetOf(" \\}")), "title x");
    EXPECT_TRUE(ContainsBinaryChars(std::string("a\0", 2)));
    // A zero byte counts as binary, while these control bytes, tab and line breaks do not.
    EXPECT_FALSE(ContainsBinaryChars("a\t\x15\x1a\r\n"));
    // The base library counts a last word that has no separator after it.
    EXPECT_EQ(CountWords("one line"), 2);
    // A CR LF outranks the earlier lone LF, and CountLineBreaks counts only breaks of the given
    // id, so the lone LF is not among the 2.
    EXPECT_EQ(DetectLineBreak("a\nb\r\nc"), 1310);
    EXPECT_EQ(DetectLineBreak("a\x0b" "b\xe2\x80\xa8"), 2028);
    EXPECT_EQ(CountLineBreaks("a\r\nb\nc\r\n", 1310), 2);
    EXPECT_EQ(CountLineBreaks("abc", 0), 0);
    EXPECT_EQ(Windows1252ToUTF8("\x80\xe9", 1), "\xe2\x82\xac\xc3\xa9");
    EXPECT_EQ(CodePageToCharsetName(1200, true, true), "UTF-16LE");
    EXPECT_EQ(CodePageToCharsetName(1252, false, false), "win1252");
    EXPECT_EQ(CodePageToCharsetName(-3, true, true), "UNKOWN");
    EXPECT_EQ(CodePageToText(1201, false), "UTF-16 BE");
    EXPECT_EQ(CodePageToText(5, false), "BINARY");
}

TEST(ReaderServices, DatesAndPairs)
{
    // A stamp shorter than 14 digits is padded with zeros, while a longer one gives an empty text.
    EXPECT_EQ(StampToDisplayText("20210304101112"), "2021-03-04 10:11:12");
    EXPECT_EQ(StampToDisplayText("202103"), "2021-03-00 00:00:00");
    EXPECT_EQ(StampToDisplayText("2021030410111299"), "");
    // The result is a day number whose fraction is the time of day, .5 for noon; an incomplete
    // date gives 0.
    EXPECT_DOUBLE_EQ(ParseIsoDateTime("2021-03-04 12:00:00"), 44259.5);
    EXPECT_EQ(ParseIsoDateTime("2021-03"), 0);
    TKeyValueArrayObj pairs;
    pairs.Add("Title", "a");
    pairs.Add("Title", "b");
    // Both values stay under one key: GetValue returns the first, compares keys with case, and
    // falls back to the default.
    EXPECT_EQ(pairs.GetValue("Title", "-"), "a");
    EXPECT_EQ(pairs.GetValue("title", "-"), "-");
    TBloomFilter bloom(1024);
    bloom.Add("/a/b.txt");
    EXPECT_TRUE(bloom.MayContain("/a/b.txt"));
    EXPECT_EQ(bloom.CountItemsAdded(), 1);
}

TEST(ReaderServices, DocumentTreeQueries)
{
    TDocDOM dom;
    dom.ParseText("<p><m x=\"1\">one</m><m x=\"2\">two<i> more</i></m><s a=\" 5 \"/><s a=\"x\"/></p>");
    std::string text;
    // Each query overwrites text. A matched element without text gives an empty string, no match
    // gives the default, and names compare with case. The attribute query yields x, the value on
    // the second s element.
    dom.GetTextBySelector("m[x=1]", true, "-", text);
    EXPECT_EQ(text, "one");
    dom.GetTextBySelector("s", true, "-", text);
    EXPECT_EQ(text, "");
    dom.GetTextBySelector("q", true, "-", text);
    EXPECT_EQ(text, "-");
    dom.GetTextByName("m", true, "-", text);
    EXPECT_EQ(text, "one");
    dom.GetTextByName("M", true, "-", text);
    EXPECT_EQ(text, "-");
    dom.GetAttributeBySelector("s", "a", "-", false, text);
    EXPECT_EQ(text, "x");
    TDOMNodeArray nodes;
    dom.FindNodesByName("s", true, nodes);
    ASSERT_EQ(nodes.size(), 2u);
    // GetAttributeInt ignores the spaces around 5 and gives the default for x. GetIntByName gives
    // 7 because one is no number.
    EXPECT_EQ(nodes[0]->GetAttributeInt("a", -1), 5);
    EXPECT_EQ(nodes[1]->GetAttributeInt("a", -1), -1);
    EXPECT_EQ(dom.GetIntByName("m", 7), 7);
}

} // namespace
} // namespace zarnic
