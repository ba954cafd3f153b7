/*
 * Tests TDocINI, an INI document that parses text or loads a file, reads typed values by section
 * name or section index, writes and deletes keys, and saves back as CRLF text. The saved text is
 * checked byte for byte. Lines that are not keys stay where they stood, mixed line breaks become
 * CRLF, and values holding CR or LF are escaped onto one line. Arrays are stored as numbered Key|n
 * keys and are renumbered on delete. A save that fails leaves the old file as it was. Stored fuzz
 * inputs are also replayed through the INI fuzz entry point.
 */
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"

#include "TempFolder.h"
#include "../common/FuzzIniInput.h"
#include "../common/FuzzReplay.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

using namespace std::string_literals;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Folder of fixture files such as hotkeys_lf.ini; every fixture path in this file is built from
// it.
const std::string kFixtures = ZARNIC_FIXTURES_DIR;

// Parses into a fresh document and ignores ParseText's result, which is false for empty text (see
// ParsingIntoAFilledDocumentMerges).
TDocINI parsed(std::string_view text)
{
    TDocINI doc;
    doc.ParseText(text);
    return doc;
}

TEST(DocINI, HandEditedFileSavesToTheExpectedBytes)
{
    TempFolder tmp;
    TDocINI doc;
    ASSERT_TRUE(doc.LoadFromFile(kFixtures + "/hotkeys_lf.ini"));
    // Section names keep file order and duplicates, so [HotKey1] appears twice.
    EXPECT_EQ(doc.GetSectionNames(), (TStrArray{"General", "HotKey1", "Empty", "HotKey1",
                                                "HotKey1|AL0", "Dropped at the end"}));
    EXPECT_EQ(doc.ReadString("HotKey1", "Text", ""), "line one\r\nline two\r\nC:\\reports");
    // Neither the key nor the value is trimmed: the line "Keys = Ctrl+Alt+N" gives the key "Keys "
    // and the value " Ctrl+Alt+N".
    EXPECT_EQ(doc.ReadString("HotKey1", "Keys ", ""), " Ctrl+Alt+N");
    // The first [HotKey1] has no Extra, so the lookup goes on to the second section of that name.
    EXPECT_EQ(doc.ReadString("HotKey1", "Extra", ""), "second section with the same name");
    // A line whose key starts with '#' is a comment and is not found, so the default comes back.
    EXPECT_EQ(doc.ReadString("HotKey1", "#Disabled", "none"), "none");
    EXPECT_EQ(doc.ReadStrArray("HotKey1|AL0", "Items"), (TStrArray{"a", "b", "c"}));

    ASSERT_TRUE(doc.SaveToFile(tmp.path("saved.ini")));
    const std::string expected = readBytes(kFixtures + "/hotkeys_saved.ini");
    // Compared byte for byte with a fixture, so any change in what a save writes shows up here.
    EXPECT_EQ(readBytes(tmp.path("saved.ini")), expected);

    // Loading the saved file again changes nothing.
    TDocINI again;
    ASSERT_TRUE(again.LoadFromFile(tmp.path("saved.ini")));
    EXPECT_EQ(again.GetText(), expected);
}

TEST(DocINI, ChangedValuesLandInPlace)
{
    TDocINI doc;
    ASSERT_TRUE(doc.LoadFromFile(kFixtures + "/hotkeys_lf.ini"));
    doc.WriteString("HotKey1", "Name", "Open journal");
    doc.WriteString("HotKey1", "Text", "two\r\nlines");
    doc.WriteBool("HotKey1", "Active", true);
    doc.WriteStrArray("HotKey1|AL0", "Items", {"z"});
    const std::string text = doc.GetText();
    // The edits land on their old lines, and Text is stored escaped. Active is new, so it is
    // appended at the end of the first [HotKey1], after "=orphan" and "[]": neither of those lines
    // starts a section.
    EXPECT_NE(text.find("[HotKey1]\r\nName=Open journal\r\nKeys = Ctrl+Alt+N\r\n#Disabled=1\r\n"
                        "Text=two\\r\\nlines\r\n=orphan\r\n[]\r\nActive=1\r\n[Empty]\r\n[HotKey1]\r\n"),
              std::string::npos)
        << text;
    // The old Items go and the new item is appended after the keys that remain, here M|0|0.
    EXPECT_NE(text.find("[HotKey1|AL0]\r\nM|0|0=cell\r\nItems|0=z\r\n"), std::string::npos) << text;
}

TEST(DocINI, CommentAfterKeyStaysThere)
{
    const TDocINI doc = parsed("[a]\nk=v\n# note\nx = y\n");
    EXPECT_EQ(doc.ReadString("a", "k", ""), "v");
    EXPECT_EQ(doc.ReadString("a", "x ", ""), " y");
    // The comment line keeps its place between the keys, and the spaces around '=' survive the
    // save.
    EXPECT_EQ(doc.GetText(), "[a]\r\nk=v\r\n# note\r\nx = y\r\n");
}

// Tag names the test instance, Input is parsed, and Saved is the GetText expected after that
// parse.
struct ParseRow
{
    const char *Tag;
    std::string Input;
    std::string Saved;
};

// Blank lines, whitespace-only lines and lines without '=' (such as "x") are dropped. "[]",
// "[a]b]" and "=v" are kept as plain lines. Keys before the first header stay as lines. An
// indented header loses its outer blanks but keeps the blanks inside the brackets, and a last line
// without a break gains CRLF.
const ParseRow kParseRows[] = {
    {"BlankAndShortLinesGo", "[a]\r\n\r\n   \r\nk=v\r\nx\r\n\t\r\n", "[a]\r\nk=v\r\n"},
    {"BracketsAloneAreNoHeader", "[a]\r\nk=v\r\n[]\r\n[a]b]\r\n", "[a]\r\nk=v\r\n[]\r\n[a]b]\r\n"},
    {"EqualsFirstIsNoKey", "[a]\r\n=v\r\nk=v\r\n", "[a]\r\n=v\r\nk=v\r\n"},
    {"HeaderWithoutKeysStays", "[a]\r\n[b]\r\nk=v\r\n[c]\r\n", "[a]\r\n[b]\r\nk=v\r\n[c]\r\n"},
    {"LinesAfterAHeaderWithoutKeysStayWithIt", "[a]\r\n; about a\r\n[b]\r\nk=v\r\n",
     "[a]\r\n; about a\r\n[b]\r\nk=v\r\n"},
    {"KeysBeforeFirstHeaderAreOtherLines", "k=v\r\n[s]\r\nx=1\r\n", "k=v\r\n[s]\r\nx=1\r\n"},
    {"CommentedKey", "[s]\r\n#k=v\r\nx=1\r\n", "[s]\r\n#k=v\r\nx=1\r\n"},
    {"DuplicateSectionsStay", "[s]\r\na=1\r\n[s]\r\nb=2\r\n", "[s]\r\na=1\r\n[s]\r\nb=2\r\n"},
    {"DuplicateKeysStay", "[s]\r\na=1\r\na=2\r\n", "[s]\r\na=1\r\na=2\r\n"},
    {"LfOnly", "[s]\na=1\n", "[s]\r\na=1\r\n"},
    {"CrOnly", "[s]\ra=1\r", "[s]\r\na=1\r\n"},
    {"IndentedHeader", "  [s]  \r\na=1\r\n", "[s]\r\na=1\r\n"},
    {"UntrimmedHeaderName", "[ s ]\r\na=1\r\n", "[ s ]\r\na=1\r\n"},
    {"NoLineBreakAtEnd", "[s]\r\na=1", "[s]\r\na=1\r\n"},
};

class DocINIParse : public ::testing::TestWithParam<ParseRow>
{
};

TEST_P(DocINIParse, LoadsAndSavesAsExpected)
{
    // Parses the row's input and compares the whole saved text.
    EXPECT_EQ(parsed(GetParam().Input).GetText(), GetParam().Saved);
}

// Each instance is named by the row's Tag, so Tags must be unique and valid gtest names; the other
// suites below follow the same rule.
INSTANTIATE_TEST_SUITE_P(Cases, DocINIParse, ::testing::ValuesIn(kParseRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(DocINI, LfAndCrLfFilesLoadAlike)
{
    const TDocINI lf = parsed("[s]\na=1\n# c\nb=2\n");
    const TDocINI crlf = parsed("[s]\r\na=1\r\n# c\r\nb=2\r\n");
    // LF input gives the same saved text as CRLF input.
    EXPECT_EQ(lf.GetText(), crlf.GetText());
    EXPECT_EQ(lf.ReadString("s", "b", ""), "2");
}

// Lines a shell or an editor appended with their own break: every one of them is a line, and a
// save writes them back as lines of the file.
struct MixedBreaksRow
{
    const char *Tag;
    std::string Input;
};

// Each row mixes LF, CRLF and lone CR breaks, and AllThreeAtEnd also ends without a break; all of
// them must give the same two sections.
const MixedBreaksRow kMixedBreaksRows[] = {
    {"CrLfWithAppendedLf", "[s]\r\na=1\r\nb=2\r\n[t]\nc=3\n# note\n"},
    {"LfWithOneCrLfLine", "[s]\na=1\nb=2\r\n[t]\nc=3\n# note\n"},
    {"LoneCrLines", "[s]\r\na=1\rb=2\r[t]\r\nc=3\r# note\r\n"},
    {"AllThreeAtEnd", "[s]\na=1\rb=2\r\n[t]\rc=3\n# note"},
};

class DocINIMixedBreaks : public ::testing::TestWithParam<MixedBreaksRow>
{
};

TEST_P(DocINIMixedBreaks, KeepEverySectionAndKeyThroughSaveAndLoad)
{
    // Every break becomes CRLF, and the comment line stays in [t].
    const std::string saved = "[s]\r\na=1\r\nb=2\r\n[t]\r\nc=3\r\n# note\r\n";
    // Runs after the first load and again after the save and reload, so a save must not change
    // what a load sees.
    const auto expectAll = [&](const TDocINI &doc) {
        EXPECT_EQ(doc.GetSectionNames(), (TStrArray{"s", "t"}));
        EXPECT_EQ(doc.ReadString("s", "a", "-"), "1");
        EXPECT_EQ(doc.ReadString("s", "b", "-"), "2");
        EXPECT_EQ(doc.ReadString("t", "c", "-"), "3");
        EXPECT_EQ(doc.GetText(), saved);
    };
    TempFolder folder;
    const std::string file = folder.path("mixed.ini");
    // Written as raw bytes so the file loader, not ParseText, meets the mixed breaks.
    writeBytes(file, GetParam().Input);
    TDocINI first;
    ASSERT_TRUE(first.LoadFromFile(file));
    expectAll(first);
    ASSERT_TRUE(first.SaveToFile(file));
    EXPECT_EQ(readBytes(file), saved);
    TDocINI second;
    ASSERT_TRUE(second.LoadFromFile(file));
    expectAll(second);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocINIMixedBreaks, ::testing::ValuesIn(kMixedBreaksRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

// Value is what is written, Stored the text after "k=" in the saved line, and ReadBack what
// ReadString returns.
struct EscapeRow
{
    const char *Tag;
    std::string Value;
    std::string Stored;
    std::string ReadBack;
};

// CR and LF become the two-character escapes \r and \n. A backslash is doubled only when a letter
// r or n follows it, so "C:\Program Files\x" is stored as it is while "C:\reports" gets two
// backslashes.
const EscapeRow kEscapeRows[] = {
    {"Plain", "C:\\Program Files\\x", "C:\\Program Files\\x", "C:\\Program Files\\x"},
    {"Empty", "", "", ""},
    {"CrLf", "a\r\nb", "a\\r\\nb", "a\r\nb"},
    {"BackslashR", "C:\\reports", "C:\\\\reports", "C:\\reports"},
    {"BackslashN", "C:\\new\\r", "C:\\\\new\\\\r", "C:\\new\\r"},
    {"BackslashBeforeCr", "C:\\\r", "C:\\\\r", "C:\\r"},
    {"OthersStay", "a=b [c] #d", "a=b [c] #d", "a=b [c] #d"},
    {"LoneCrAndLf", "\r\n\n\r", "\\r\\n\\n\\r", "\r\n\n\r"},
};

class DocINIEscape : public ::testing::TestWithParam<EscapeRow>
{
};

TEST_P(DocINIEscape, StoresOnOneLineAndReadsBack)
{
    const EscapeRow &r = GetParam();
    TDocINI doc;
    doc.WriteString("s", "k", r.Value);
    EXPECT_EQ(doc.GetText(), "[s]\r\nk=" + r.Stored + "\r\n");
    EXPECT_EQ(doc.ReadString("s", "k", "?"), r.ReadBack);
    // Reads again from freshly parsed text, so the escaping must survive a save and a load as well
    // as reads from memory.
    EXPECT_EQ(parsed(doc.GetText()).ReadString("s", "k", "?"), r.ReadBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocINIEscape, ::testing::ValuesIn(kEscapeRows),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(DocINI, TypedReads)
{
    const TDocINI doc =
        parsed("[s]\r\none=1\r\nzero=0\r\nword=yes\r\nesc=\\r\r\nnum= -42\r\nhex=$1F\r\n"
               "trail=12ab\r\nempty=\r\nbig=4294967296\r\n[s]\r\none=0\r\nmore=1\r\n");
    // The [s] section appears twice; the second one sets one=0 and adds more=1.
    EXPECT_TRUE(doc.ReadBool("s", "zero", true) == false);
    // From the last section of the name that holds the key.
    EXPECT_FALSE(doc.ReadBool("s", "one", true));
    // "yes" is not a boolean value, so each default comes back unchanged.
    EXPECT_TRUE(doc.ReadBool("s", "word", true));
    EXPECT_FALSE(doc.ReadBool("s", "word", false));
    // esc decodes to a CR, which is not a boolean either.
    EXPECT_TRUE(doc.ReadBool("s", "esc", true));
    EXPECT_TRUE(doc.ReadBool("s", "missing", true));
    // ReadString takes the first [s] that holds the key, here "1", while ReadBool above used the
    // last one.
    EXPECT_EQ(doc.ReadString("s", "one", ""), "1");
    EXPECT_EQ(doc.ReadString("s", "more", ""), "1");

    bool b = true;
    // TryReadBool reports "word" as found yet sets false, and for "one" it gives true from the
    // first [s]; for a missing key it returns false and clears the output.
    EXPECT_TRUE(doc.TryReadBool("s", "word", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(doc.TryReadBool("s", "one", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(doc.TryReadBool("s", "missing", b));
    EXPECT_FALSE(b);

    int32_t n = 7;
    // Leading blanks and a sign are accepted, and $1F is read as hexadecimal, giving 31.
    EXPECT_TRUE(doc.TryReadInteger("s", "num", n));
    EXPECT_EQ(n, -42);
    EXPECT_TRUE(doc.TryReadInteger("s", "hex", n));
    EXPECT_EQ(n, 31);
    // Trailing letters, an empty value, a word, 4294967296 (one past the uint32 range) and a
    // missing key all fail, and each one sets the output to 0.
    for (const char *key : {"trail", "empty", "word", "big", "missing"}) {
        n = 7;
        EXPECT_FALSE(doc.TryReadInteger("s", key, n)) << key;
        EXPECT_EQ(n, 0) << key;
    }
    std::string v = "x";
    // A missing key clears the output string too.
    EXPECT_FALSE(doc.TryReadString("s", "missing", v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(doc.ReadString("nosection", "k", kNulText), kNulText);
}

TEST(DocINI, WritesGoToTheFirstSectionOfTheName)
{
    TDocINI doc = parsed("[s]\r\na=1\r\n[s]\r\nb=2\r\n");
    EXPECT_EQ(doc.ReadString("s", "b", ""), "2");
    // The write edits the first [s], even though the read above found b in the second, so the next
    // read sees 3. A new section [t] is appended at the end.
    doc.WriteString("s", "b", "3");
    doc.WriteInteger("t", "n", -5);
    EXPECT_EQ(doc.GetText(), "[s]\r\na=1\r\nb=3\r\n[s]\r\nb=2\r\n[t]\r\nn=-5\r\n");
    EXPECT_EQ(doc.ReadString("s", "b", ""), "3");
}

TEST(DocINI, ArraysLeaveNoStaleItems)
{
    TDocINI doc;
    doc.WriteStrArray("s", "Items", {"a", "b", "c", "d", "e"});
    doc.WriteString("s", "Other|x", "kept");
    // Rewriting removes every old item, Items|2 to Items|4 included, and appends the new ones
    // after Other|x.
    doc.WriteStrArray("s", "Items", {"one", "two"});
    EXPECT_EQ(doc.GetText(), "[s]\r\nOther|x=kept\r\nItems|0=one\r\nItems|1=two\r\n");
    EXPECT_EQ(doc.ReadStrArray("s", "Items"), (TStrArray{"one", "two"}));
    // An empty array removes all items, and Other|x is not touched.
    doc.WriteStrArray("s", "Items", {});
    EXPECT_TRUE(doc.ReadStrArray("s", "Items").empty());
    EXPECT_EQ(doc.GetText(), "[s]\r\nOther|x=kept\r\n");
    // Items beyond a gap of a hand-edited file go too.
    doc = parsed("[s]\r\nL|0=a\r\nL|2=c\r\nL|x=keep\r\n");
    doc.WriteStrArray("s", "L", {"new"});
    EXPECT_EQ(doc.GetText(), "[s]\r\nL|x=keep\r\nL|0=new\r\n");
    // A leading zero or a sign makes no item number.
    doc = parsed("[s]\r\nL|01=keep\r\nL|+1=plus\r\nL|0=a\r\nL|1=b\r\n");
    doc.WriteStrArray("s", "L", {"new"});
    // "01" and "+1" are not item numbers, so those lines stay.
    EXPECT_EQ(doc.GetText(), "[s]\r\nL|01=keep\r\nL|+1=plus\r\nL|0=new\r\n");
}

TEST(DocINI, ArraysOfRows)
{
    TDocINI doc;
    // Cells are stored as M|row|col. An empty row writes nothing, so row 2 follows row 0 with no
    // row 1 between them.
    doc.WriteStrArray2D("s", "M", {{"a", "b"}, {}, {"c"}});
    EXPECT_EQ(doc.GetText(), "[s]\r\nM|0|0=a\r\nM|0|1=b\r\nM|2|0=c\r\n");
    // Reading stops at the first row without cell 0.
    EXPECT_EQ(doc.ReadStrArray2D("s", "M"), (TStrArray2D{{"a", "b"}}));
    // The new rows replace every old cell. If M|2|0 stayed, the read would give three rows. A CRLF
    // inside a cell round-trips through the escaping.
    doc.WriteStrArray2D("s", "M", {{"x"}, {"y", "z\r\n"}});
    TStrArray2D rows;
    EXPECT_TRUE(doc.TryReadStrArray2D("s", "M", rows));
    EXPECT_EQ(rows, (TStrArray2D{{"x"}, {"y", "z\r\n"}}));
    EXPECT_FALSE(doc.TryReadStrArray2D("s", "None", rows));
}

TEST(DocINI, DeletingRenumbersArrayItems)
{
    TDocINI doc = parsed("[s]\r\nItems|0=a\r\n; after a\r\nItems|1=b\r\n; after b\r\n"
                         "Items|2=c\r\nM|0|0=m\r\nM|0|1=n\r\nItems|3=d\r\n");
    // Items after the deleted one move down by one (2 becomes 1 and 3 becomes 2), and keys of
    // other prefixes keep their names.
    EXPECT_TRUE(doc.DeleteKey("s", "Items|1"));
    EXPECT_EQ(doc.ReadStrArray("s", "Items"), (TStrArray{"a", "c", "d"}));
    // The lines around a deleted key stay where they stood.
    EXPECT_EQ(doc.GetText(), "[s]\r\nItems|0=a\r\n; after a\r\n; after b\r\nItems|1=c\r\n"
                             "M|0|0=m\r\nM|0|1=n\r\nItems|2=d\r\n");
    // An item that does not exist, or a section that does not exist, gives false.
    EXPECT_FALSE(doc.DeleteKey("s", "Items|7"));
    EXPECT_FALSE(doc.DeleteKey("t", "Items|0"));

    EXPECT_TRUE(doc.DeleteKeysWithPrefix("s", "M|"));
    EXPECT_EQ(doc.GetText(), "[s]\r\nItems|0=a\r\n; after a\r\n; after b\r\nItems|1=c\r\n"
                             "Items|2=d\r\n");
    // An empty prefix returns true, yet the three items stay.
    EXPECT_TRUE(doc.DeleteKeysWithPrefix("s", ""));
    EXPECT_EQ(doc.ReadStrArray("s", "Items").size(), 3u);
    EXPECT_FALSE(doc.DeleteKeysWithPrefix("nosection", "I"));
    EXPECT_TRUE(doc.DeleteKey("s", "Items|0"));
    EXPECT_EQ(doc.GetText(), "[s]\r\n; after a\r\n; after b\r\nItems|0=c\r\nItems|1=d\r\n");
}

TEST(DocINI, LargeSectionsFindTheFirstKeyOfAName)
{
    TDocINI doc;
    // Forty keys make [s] large; the two ParseText calls then merge [t] and [big] into the same
    // document.
    for (int i = 0; i < 40; ++i)
        doc.WriteString("s", "k" + std::to_string(i), std::to_string(i));
    doc.ParseText("[t]\r\nk=first\r\n");
    std::string text = "[big]\r\n";
    // k0 to k19 are written, then k0 to k9 a second time with the values 20 to 29, so [big] holds
    // 30 key lines.
    for (int i = 0; i < 30; ++i)
        text += "k" + std::to_string(i % 20) + "=" + std::to_string(i) + "\r\n";
    doc.ParseText(text);
    EXPECT_EQ(doc.ReadString("s", "k39", ""), "39");
    EXPECT_EQ(doc.ReadString("big", "k5", ""), "5");
    // Only the first k5 goes, so the next read finds the later k5=25.
    EXPECT_TRUE(doc.DeleteKey("big", "k5"));
    EXPECT_EQ(doc.ReadString("big", "k5", ""), "25");
    doc.WriteStrArray("big", "A", TStrArray(20, "x"));
    doc.WriteStrArray("big", "A", {"y"});
    EXPECT_EQ(doc.ReadStrArray("big", "A"), (TStrArray{"y"}));
    EXPECT_EQ(doc.IndexOfKey(doc.IndexOfSection("big"), "A|0"), 29);
}

TEST(DocINI, SectionLists)
{
    const TDocINI doc =
        parsed("[H]\r\na=1\r\n[H|AL0]\r\na=1\r\n[H|AL1]\r\na=1\r\n[H|ALx]\r\na=1\r\n"
               "[H|AL]\r\na=1\r\n[G]\r\na=1\r\n");
    // A name containing '|' is not a plain section.
    EXPECT_EQ(doc.GetPlainSectionNames(), (TStrArray{"H", "G"}));
    // With true, only a prefix followed by digits counts, so H|ALx and H|AL are left out; with
    // false, every name starting with "H|AL" is returned.
    EXPECT_EQ(doc.GetArraySectionNames("H", "AL", true), (TStrArray{"H|AL0", "H|AL1"}));
    EXPECT_EQ(doc.GetArraySectionNames("H", "AL", false),
              (TStrArray{"H|AL0", "H|AL1", "H|ALx", "H|AL"}));
    // An empty prefix gives no names.
    EXPECT_TRUE(doc.GetSectionNamesWithPrefix("", false).empty());
    EXPECT_TRUE(doc.SectionExists("G"));
    // Section names are case-sensitive.
    EXPECT_FALSE(doc.SectionExists("g"));
}

TEST(DocINI, RepeatedAndLaterSectionsAreFound)
{
    TDocINI doc = parsed("[S]\r\na=1\r\n[H|AL0]\r\na=1\r\n[S]\r\nb=0\r\n[S]\r\nb=1\r\n"
                         "[S]\r\nc=x\r\n");
    EXPECT_EQ(doc.ReadString("S", "b", ""), "0"); // the first section holding the key
    EXPECT_TRUE(doc.ReadBool("S", "b", false));   // the last one
    EXPECT_EQ(doc.ReadString("S", "c", ""), "x");
    EXPECT_EQ(doc.IndexOfSection("S"), 0);
    // With true, a section is added even when its name already exists, so [S] becomes five
    // sections.
    doc.AddSection("H|AL1", true);
    doc.WriteString("S", "d", "y");
    doc.AddSection("S", true);
    EXPECT_EQ(doc.GetArraySectionNames("H", "AL", true), (TStrArray{"H|AL0", "H|AL1"}));
    EXPECT_EQ(doc.ReadString("S", "d", ""), "y");
    EXPECT_EQ(doc.GetSectionNamesWithPrefix("S", false), (TStrArray{"S", "S", "S", "S", "S"}));
    const TDocINI copy = doc;
    // The copy must still find H|AL1 by name, as the original does.
    EXPECT_EQ(copy.GetArraySectionNames("H", "AL", false), (TStrArray{"H|AL0", "H|AL1"}));
}

// Enough names to grow the name index several times, some repeated; every section reads as its
// name does.
TEST(DocINI, ReadsFromASectionIndexMatchReadsByName)
{
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const std::string hotKey = "H" + std::to_string(i / 3);
        // For i=0 to 2 the names are H0, H0|AL1 and H0|AL2. Every seventh i also repeats that name
        // right away, so sections 0 and 1 are both [H0].
        const std::string name = i % 3 == 0 ? hotKey : hotKey + "|AL" + std::to_string(i % 3);
        text += "[" + name + "]\r\nname=" + std::to_string(i) +
                "\r\nactive=" + std::to_string(i % 2) + "\r\nactions|0=a" + std::to_string(i) +
                "\r\n";
        if (i % 7 == 0)
            text += "[" + name + "]\r\nactive=" + std::to_string(1 - i % 2) +
                    "\r\nextra=x\r\nactions|1=b\r\n";
    }
    TDocINI doc = parsed(text);
    doc.AddSection("late", false);
    doc.AddSection("H0", true);
    const TDocINI copy = doc;
    // Runs over the document and over its copy, so the copy's name lookup must match reads by
    // name.
    for (const TDocINI *d : {static_cast<const TDocINI *>(&doc), &copy})
        for (int32_t index = 0; index < static_cast<int32_t>(d->Sections().size()); ++index) {
            const std::string &name = d->Sections()[static_cast<size_t>(index)].Name;
            EXPECT_EQ(d->FirstSectionOfName(index), d->IndexOfSection(name)) << name;
            for (const std::string key : {"name", "active", "extra", "none"})
                EXPECT_EQ(d->ReadString(index, key, "-"), d->ReadString(name, key, "-")) << name;
            EXPECT_EQ(d->ReadBool(index, "active", true), d->ReadBool(name, "active", true));
            EXPECT_EQ(d->ReadStrArray(index, "actions"), d->ReadStrArray(name, "actions"));
            TStrArray fromIndexes;
            for (const int32_t list : d->GetArraySectionIndexes(name, "AL", true))
                fromIndexes.push_back(d->Sections()[static_cast<size_t>(list)].Name);
            EXPECT_EQ(fromIndexes, d->GetArraySectionNames(name, "AL", true));
        }
    // Section 1 has no name key, so the read by index finds "0" in section 0, as a read by name
    // would.
    EXPECT_EQ(doc.ReadString(1, "name", ""), "0"); // the second [H0]
    // The last [H0] holding active is section 1, which has active=1.
    EXPECT_TRUE(doc.ReadBool(0, "active", false)); // the second [H0]
    // Items come from both [H0] sections: actions|0 from the first and actions|1 from the second.
    EXPECT_EQ(doc.ReadStrArray(1, "actions"), (TStrArray{"a0", "b"}));
    // "late" is second to last because AddSection("H0", true) was appended after it; that last
    // section's first section of the same name is 0.
    EXPECT_EQ(copy.IndexOfSection("late"), static_cast<int32_t>(copy.Sections().size()) - 2);
    EXPECT_EQ(copy.FirstSectionOfName(static_cast<int32_t>(copy.Sections().size()) - 1), 0);
    // "H" is only a prefix of names, never a name.
    EXPECT_EQ(copy.IndexOfSection("H"), -1);
    EXPECT_EQ(TDocINI().IndexOfSection("H0"), -1);
    // -1 and the section count both lie outside the sections, so each read returns its default or
    // an empty list.
    for (const int32_t outside : {-1, static_cast<int32_t>(doc.Sections().size())}) {
        EXPECT_EQ(doc.FirstSectionOfName(outside), -1);
        EXPECT_EQ(doc.ReadString(outside, "name", "-"), "-");
        EXPECT_TRUE(doc.ReadBool(outside, "active", true));
        EXPECT_TRUE(doc.ReadStrArray(outside, "actions").empty());
    }
}

TEST(DocINI, ALineStartingWithEqualsHasNoKey)
{
    const TDocINI doc = parsed("[a]\r\n=v\r\nk=w\r\n");
    // "=v" has no key, so an empty key is never found.
    EXPECT_EQ(doc.IndexOfKey(doc.IndexOfSection("a"), ""), -1);
    EXPECT_EQ(doc.ReadString("a", "", "none"), "none");
    EXPECT_EQ(doc.ReadString("a", "k", "none"), "w");
}

TEST(DocINI, OddKeyNamesDoNotReadBack)
{
    // A key holding '=', a line break or a leading '#' is saved, but the parsed text splits or
    // hides it, so the reparsed lookup misses.
    for (const std::string key : {"a=b", "line\r\nbreak", "#hidden"}) {
        TDocINI doc;
        doc.WriteString("s", key, "v");
        EXPECT_EQ(doc.ReadString("s", key, "v"), "v");
        EXPECT_EQ(parsed(doc.GetText()).ReadString("s", key, "missing"), "missing") << key;
    }
}

TEST(DocINI, ParsingIntoAFilledDocumentMerges)
{
    TDocINI doc = parsed("[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
    doc.ParseText("[a]\r\nx=9\r\n[c]\r\nw=4\r\n");
    // The parsed [a] replaces the existing [a] as a whole, so y=2 is gone. [b] stays, and the new
    // [c] is appended.
    EXPECT_EQ(doc.GetText(), "[a]\r\nx=9\r\n[b]\r\nz=3\r\n[c]\r\nw=4\r\n");
    EXPECT_FALSE(doc.ParseText(""));
}

TEST(DocINI, WholeSectionsFromPairs)
{
    TDocINI doc = parsed("[a]\r\nx=1\r\n; note\r\ny=2\r\n");
    TKeyValueArrayObj pairs;
    pairs.Add("z", "a\\r\\nb");
    // The pairs replace the keys of [a], but "; note" stays. The value is stored as it is given
    // and is decoded on read. The return value is the section index.
    EXPECT_EQ(doc.WriteSection("a", pairs, false), 0);
    EXPECT_EQ(doc.GetText(), "[a]\r\n; note\r\nz=a\\r\\nb\r\n");
    EXPECT_EQ(doc.ReadString("a", "z", ""), "a\r\nb");
    // With true, a new [a] is appended, and its index 1 comes back.
    EXPECT_EQ(doc.WriteSection("a", pairs, true), 1);
    EXPECT_EQ(doc.GetSectionNames(), (TStrArray{"a", "a"}));
}

// Gives each test its own temporary folder.
class DocINIFiles : public ::testing::Test
{
protected:
    TempFolder m_tmp;
};

TEST_F(DocINIFiles, LoadAndSaveRules)
{
    TDocINI doc;
    // A missing file and an empty file both fail to load.
    EXPECT_FALSE(doc.LoadFromFile(m_tmp.path("missing.ini")));
    writeBytes(m_tmp.path("empty.ini"), "");
    EXPECT_FALSE(doc.LoadFromFile(m_tmp.path("empty.ini")));
    // The byte-order mark is skipped, and the non-ASCII value bytes read back unchanged.
    writeBytes(m_tmp.path("bom.ini"), "\xEF\xBB\xBF[s]\r\nk=\xC3\xA9\r\n");
    ASSERT_TRUE(doc.LoadFromFile(m_tmp.path("bom.ini")));
    EXPECT_EQ(doc.ReadString("s", "k", ""), "\xC3\xA9");

    // Saved as UTF-8 without a byte-order mark, into a folder made on the way.
    ASSERT_TRUE(doc.SaveToFile(m_tmp.path("new/folder/out.ini")));
    EXPECT_EQ(readBytes(m_tmp.path("new/folder/out.ini")), "[s]\r\nk=\xC3\xA9\r\n");
    // CreateFromFile returns the loaded document by value.
    const TDocINI loaded = TDocINI::CreateFromFile(m_tmp.path("new/folder/out.ini"));
    EXPECT_EQ(loaded.ReadString("s", "k", ""), "\xC3\xA9");
}

TEST_F(DocINIFiles, FailedSaveKeepsTheOldFile)
{
    const std::string file = m_tmp.path("hotkeys.ini");
    writeBytes(file, "[HotKey1]\r\nName=keep me\r\n");
    TDocINI doc;
    ASSERT_TRUE(doc.LoadFromFile(file));
    // Two hundred sections make the text far longer than the 512-byte cap set below.
    for (int i = 0; i < 200; ++i)
        doc.WriteString("HotKey" + std::to_string(i), "Name", std::string(40, 'x'));

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so that a write over the cap fails with an error instead of ending the
    // process. The limit and the handler are restored before any check, so a failed expectation
    // cannot leave them changed.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512; // a full disk, for root as for anybody
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = doc.SaveToFile(file);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(file), "[HotKey1]\r\nName=keep me\r\n");
    // One entry left means the save left no temporary file behind.
    EXPECT_EQ(testing::countEntries(m_tmp.root()), 1u);

    // A folder that cannot exist: its parent is a regular file.
    EXPECT_FALSE(doc.SaveToFile(file + "/sub/x.ini"));
    EXPECT_EQ(readBytes(file), "[HotKey1]\r\nName=keep me\r\n");
}

TEST(IniFuzzInputs, ReplayStable)
{
    const std::vector<std::string> files = testing::fuzzInputs("ini");
    // An empty corpus fails here; the replay only checks that each input runs to its end.
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunIniInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace zarnic
