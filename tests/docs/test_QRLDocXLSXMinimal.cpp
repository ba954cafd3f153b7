/*
 * Tests TDocXLSXMinimal in both directions: it builds the parts of a one-sheet workbook from rows
 * and compares them with golden files, and it loads packages back into a grid of strings. Small
 * packages are assembled in a temporary folder with WriteZipPackage, often holding just a
 * worksheet and shared strings. That lets the loader's sheet fallback, cell-reference parsing,
 * value types and size limit each be checked alone. Saving is checked for leaving neighbouring
 * paths alone, and stored fuzz inputs are replayed through the same reader.
 */
#include "docs/QRLDocXLSXMinimal.h"

#include "docs/QRLZIPObjects.h"

#include "../common/FuzzSheetInput.h"
#include "../common/FuzzReplay.h"
#include "SheetTestHelpers.h"
#include "TempFolder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using testing::TempFolder;

// Writes a package holding only the worksheet part and, when Strings is not empty, the
// shared-strings part. With no workbook or relationship parts, reading it relies on the fallback
// to sheet1.
std::string sheetFile(const TempFolder &Dir, const std::string &Sheet,
                      const std::string &Strings = {})
{
    const std::string file = Dir.path("in.xlsx");
    TStrStrArray parts{{"xl/worksheets/sheet1.xml", Sheet}};
    if (!Strings.empty())
        parts.push_back({"xl/sharedStrings.xml", Strings});
    std::string error;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value. The path is returned even on failure, and the load that follows then fails.
    EXPECT_TRUE(WriteZipPackage(file, parts, false, error)) << error;
    return file;
}

TEST(DocXLSX, DefaultPartsMatchGolden)
{
    TDocXLSXMinimal doc;
    // The cells hold '&', '<' and a line feed, so the golden sheet shows how each is escaped for
    // XML.
    doc.SetRows({{"x", "a & <b>"}, {"12", "line\none"}});
    TStrStrArray parts;
    doc.BuildParts(parts);
    std::string names;
    for (const TStrStr &part : parts) {
        names += part.Str1 + ";";
        testing::expectGolden("xlsx-default/" + part.Str1, part.Str2);
    }
    // The default build yields exactly these seven parts, in this order.
    EXPECT_EQ(names, "[Content_Types].xml;_rels/.rels;docProps/core.xml;docProps/app.xml;"
                     "xl/_rels/workbook.xml.rels;xl/workbook.xml;xl/worksheets/sheet1.xml;");
}

TEST(DocXLSX, StyledPartsMatchGolden)
{
    TDocXLSXMinimal doc;
    doc.SetRows({{"Name", "Share", "Ok", "Link"},
                 {"Anna", "12.5%", "true", R"(see <a href="http://x.org/a b">site</a>!)"}});
    doc.ColumnSpecification.Columns = {{csWidthFixed, 4, csAlignLeft, csDataStr},
                                       {csWidthDefault, 0, csAlignDefault, csDataPercentage},
                                       {csWidthDefault, 0, csAlignCenter, csDataBoolean}};
    doc.DynamicColumnWidths = true;
    doc.Hyperlinks = true;
    doc.FrozenRows = 1;
    // A sheet name holding '&' and double quotes, checked through the golden parts.
    doc.SheetName = "R&D \"1\"";
    TStrStrArray parts;
    doc.BuildParts(parts);
    // These options add two parts to the seven of the default build.
    ASSERT_EQ(parts.size(), 9u);
    for (const TStrStr &part : parts)
        testing::expectGolden("xlsx-styled/" + part.Str1, part.Str2);
}

TEST(DocXLSX, DynamicWidthsAndTypes)
{
    TDocXLSXMinimal doc;
    doc.SetRows({{std::string(20, 'w'), "12345", "$FF", "-7"}});
    doc.DynamicColumnWidths = true;
    doc.DynamicDataTypes = true;
    std::string sheet;
    doc.BuildSheetXml(sheet);
    // The 20-character column gets width 22 and the 5-character one gets 12, each marked
    // customWidth.
    EXPECT_NE(sheet.find(R"(<col min="1" max="1" width="22" customWidth="1"/>)"),
              std::string::npos);
    EXPECT_NE(sheet.find(R"(<col min="2" max="2" width="12" customWidth="1"/>)"),
              std::string::npos);
    EXPECT_NE(sheet.find(R"(<c r="B1" t="n"><v>12345</v></c>)"), std::string::npos);
    // With DynamicDataTypes, decimal integers, the negative one included, become numeric cells,
    // while "$FF" stays an inline string.
    EXPECT_NE(sheet.find(R"(<c r="C1" t="inlineStr"><is><t>$FF</t></is></c>)"), std::string::npos);
    EXPECT_NE(sheet.find(R"(<c r="D1" t="n"><v>-7</v></c>)"), std::string::npos);
}

// One cell reference with the zero-based column and row it should parse to; Col and Row are
// checked only when Ok.
struct CellRefCase
{
    const char *Ref;
    bool Ok;
    int32_t Col;
    int32_t Row;
};

void PrintTo(const CellRefCase &c, std::ostream *os)
{
    *os << "cell \"" << c.Ref << "\"";
}

class DocXLSXCellRefs : public ::testing::TestWithParam<CellRefCase>
{
};

TEST_P(DocXLSXCellRefs, Parses)
{
    // Seeded with -1, so a parse that reports success must have written both values.
    int32_t col = -1, row = -1;
    EXPECT_EQ(TDocXLSXMinimal::ParseCellRef(GetParam().Ref, col, row), GetParam().Ok);
    if (GetParam().Ok) {
        EXPECT_EQ(col, GetParam().Col);
        EXPECT_EQ(row, GetParam().Row);
    }
}

// Columns count like a bijective base-26 number: A..Z are 0..25 and AA..ZZ are 26..701, so AAA is
// 702 and XFD is 16383. A leading digit, a missing row, a fourth letter and row 0 are all
// rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocXLSXCellRefs,
    ::testing::Values(CellRefCase{"A1", true, 0, 0}, CellRefCase{"B12", true, 1, 11},
                      CellRefCase{"AA100", true, 26, 99}, CellRefCase{"AAA1", true, 702, 0},
                      CellRefCase{"XFD1048576", true, 16383, 1048575},
                      CellRefCase{"1A", false, 0, 0}, CellRefCase{"A", false, 0, 0},
                      CellRefCase{"AAAA1", false, 0, 0}, CellRefCase{"A0", false, 0, 0}));

TEST(DocXLSX, ReadsEveryValueTypeAndDecodesReferences)
{
    TempFolder dir;
    // Shared string 1 is the second entry. Its runs are joined, its phonetic run is left out and
    // entities are decoded, giving one "1".
    const std::string file = sheetFile(
        dir,
        R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="n"><v>12</v></c>)"
        R"(<c r="C1"><v>3.5</v></c><c r="D1" t="b"><v>1</v></c><c r="E1" t="str"><f>A1</f><v>x</v></c>)"
        R"(<c r="F1" t="e"><v>#N/A</v></c></row><row r="2"><c r="C2" t="inlineStr"><is><t>a &amp; &lt;b&gt;</t></is></c>)"
        R"(<c r="A2" t="weird"><v>dropped</v></c></row></sheetData></worksheet>)",
        R"(<sst><si><t>zero</t></si><si><r><t>on</t></r><r><t xml:space="preserve">e &quot;1&quot;</t></r><rPh><t>ph</t></rPh></si></sst>)");
    TDocXLSXMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(file));
    TStrArray2D rows;
    doc.GetRows(rows);
    // Boolean, formula and error cells keep the text of their <v>. The cell of unknown type is
    // dropped, so A2 stays empty, and row 2 is padded to the six columns of row 1.
    const TStrArray2D expected{{"one \"1\"", "12", "3.5", "1", "x", "#N/A"},
                               {"", "", "a & <b>", "", "", ""}};
    EXPECT_EQ(rows, expected);
}

TEST(DocXLSX, PlacesCellsByReference)
{
    TempFolder dir;
    TDocXLSXMinimal doc;
    // A row without r and no worksheet root element: the cell is still placed at C2, giving a 2 by
    // 3 grid with every other cell empty.
    ASSERT_TRUE(doc.LoadFromFile(sheetFile(
        dir,
        R"(<sheetData><row><c r="C2" t="inlineStr"><is><t>v</t></is></c></row></sheetData>)")));
    const TStrArray2D expected{{"", "", ""}, {"", "", "v"}};
    EXPECT_EQ(doc.Rows, expected);
}

struct FixtureCase
{
    const char *Tag;
    const char *File;
    TStrArray2D Expected;
};

class DocXLSXFixtures : public ::testing::TestWithParam<FixtureCase>
{
};

// Workbooks made by the rules other programs follow, read cell for cell as a spreadsheet
// program reads them.
TEST_P(DocXLSXFixtures, ReadsAsOtherProgramsDo)
{
    TDocXLSXMinimal doc;
    // ZARNIC_FIXTURES_DIR is a macro naming the folder that holds the fixture workbooks.
    ASSERT_TRUE(doc.LoadFromFile(std::string(ZARNIC_FIXTURES_DIR) + "/" + GetParam().File));
    TStrArray2D rows;
    doc.GetRows(rows);
    EXPECT_EQ(rows, GetParam().Expected);
}

// In the last fixture the merged range keeps its value in its first cell, A2, so B2 reads empty.
// Its blank rows stay as empty rows of full width.
INSTANTIATE_TEST_SUITE_P(
    Files, DocXLSXFixtures,
    ::testing::Values(FixtureCase{"FirstListedSheetIsSheet2",
                                  "xlsx_first_sheet_is_sheet2.xlsx",
                                  {{"first tab", "42"}, {"", "B2 & more"}}},
                      FixtureCase{"PrefixedElementsAndRootTargets",
                                  "xlsx_prefixed_x.xlsx",
                                  {{"rich text", "inline", ""}, {"", "", ""}, {"", "", "3.5"}}},
                      FixtureCase{"CellsAndRowsWithoutReference",
                                  "xlsx_cells_without_ref.xlsx",
                                  {{"a", "", "c", "", ""},
                                   {"1", "", "", "4", "5"},
                                   {"", "", "", "", ""},
                                   {"row 4", "", "", "", ""},
                                   {"2", "3", "", "", ""}}},
                      FixtureCase{"WrittenBySpreadsheetProgram",
                                  "xlsx_merged_cell_and_blank_rows.xlsx",
                                  {{"A1", "B1", "C1"},
                                   {"merged A2:B2", "", "C after merge"},
                                   {"", "", ""},
                                   {"", "", ""},
                                   {"", "", ""},
                                   {"A6 after blanks", "", "C6"}}}),
    [](const auto &Info) { return std::string(Info.param.Tag); });

TEST(DocXLSX, WorkbookWithoutUsableSheetFallsBackToSheet1)
{
    TempFolder dir;
    const std::string file = dir.path("in.xlsx");
    const std::string sheet =
        R"(<worksheet><sheetData><row><c t="inlineStr"><is><t>s1</t></is></c></row></sheetData></worksheet>)";
    std::string error;
    // Relationships without a workbook part, and a workbook naming an id nobody defines.
    for (
        const TStrStrArray &extra :
        {TStrStrArray{{"xl/_rels/workbook.xml.rels", "<Relationships/>"}},
         TStrStrArray{
             {"xl/workbook.xml", R"(<workbook><sheets><sheet r:id="rId9"/></sheets></workbook>)"},
             {"xl/_rels/workbook.xml.rels",
              R"(<Relationships><Relationship Id="rId1" Target="worksheets/other.xml"/></Relationships>)"}}}) {
        // Each case adds the worksheet under the default sheet1 name, which the load falls back to
        // when the workbook leads to no sheet.
        TStrStrArray parts = extra;
        parts.push_back({"xl/worksheets/sheet1.xml", sheet});
        // Removed first, so each pass starts without the previous pass's package.
        fs::remove(file);
        ASSERT_TRUE(WriteZipPackage(file, parts, false, error)) << error;
        TDocXLSXMinimal doc;
        ASSERT_TRUE(doc.LoadFromFile(file));
        EXPECT_EQ(doc.Rows, TStrArray2D{{"s1"}});
    }
}

TEST(DocXLSX, HostileSizesEndQuicklyWithAnError)
{
    TempFolder dir;
    TDocXLSXMinimal doc;
    // A1 and XFD1048576 together span 1048576 rows by 16384 columns. The load refuses such a grid,
    // sets LastError and leaves Rows empty.
    EXPECT_FALSE(doc.LoadFromFile(sheetFile(
        dir,
        R"(<sheetData><row><c r="A1"><v>1</v></c><c r="XFD1048576"><v>2</v></c></row></sheetData>)")));
    EXPECT_FALSE(doc.LastError.empty());
    EXPECT_TRUE(doc.Rows.empty());
}

TEST(DocXLSX, MissingPartsAreFailures)
{
    TempFolder dir;
    TDocXLSXMinimal doc;
    // A missing file and a sheet without sheetData return false, while bytes that are not a zip
    // archive raise EZipError.
    EXPECT_FALSE(doc.LoadFromFile(dir.path("missing.xlsx")));
    EXPECT_FALSE(doc.LoadFromFile(sheetFile(dir, "<worksheet><row/></worksheet>")));
    testing::writeBytes(dir.path("bad.xlsx"), "not a zip");
    EXPECT_THROW(doc.LoadFromFile(dir.path("bad.xlsx")), EZipError);
}

TEST(DocXLSX, WritingLeavesFoldersAloneAndFailuresUntouched)
{
    TempFolder dir;
    const std::string target = dir.path("t.xlsx");
    // A folder named like the target plus ".temp", holding a file of its own, must come through
    // the save untouched.
    fs::create_directory(target + ".temp");
    testing::writeBytes(target + ".temp/keep", "mine");
    testing::writeBytes(target, "old");
    TDocXLSXMinimal doc;
    doc.SetRows({{"a"}});
    ASSERT_TRUE(doc.SaveToFile(target));
    EXPECT_EQ(testing::readBytes(target + ".temp/keep"), "mine");
    TDocXLSXMinimal back;
    ASSERT_TRUE(back.LoadFromFile(target));
    EXPECT_EQ(back.Rows, TStrArray2D{{"a"}});

    // A target that is a folder cannot be replaced: failure, and the folder stays.
    fs::create_directory(dir.path("folder.xlsx"));
    EXPECT_FALSE(doc.SaveToFile(dir.path("folder.xlsx")));
    EXPECT_TRUE(fs::is_directory(dir.path("folder.xlsx")));
    // A target inside a folder that does not exist also fails.
    EXPECT_FALSE(doc.SaveToFile(dir.path("no/such/folder.xlsx")));
}

TEST(XlsxFuzzInputs, ReplayWithoutFault)
{
    // Stored fuzz inputs for the xlsx reader; an empty set would make the loop prove nothing.
    const std::vector<std::string> files = testing::fuzzInputs("xlsx");
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        // The outcome of each run is not checked; the test passes as long as every input runs to
        // its end.
        fuzzing::RunSheetInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                               false);
    }
}

} // namespace
} // namespace zarnic
