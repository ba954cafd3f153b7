/*
 * Tests TDocODSMinimal, a minimal ODS spreadsheet reader and writer. BuildParts output is compared
 * with golden files. Loading is tested on zip packages built by WriteZipPackage and on a fixture:
 * repeated cells and rows are expanded, text markup becomes plain text, empty filler at the end is
 * dropped, and the size caps end hostile input with an error. Saving must put an uncompressed
 * mimetype entry first, and stored fuzz inputs are replayed.
 */
#include "docs/QRLDocODSMinimal.h"

#include "docs/QRLDocXLSXMinimal.h"
#include "docs/QRLZIPObjects.h"

#include "../common/FuzzSheetInput.h"
#include "../common/FuzzReplay.h"
#include "SheetTestHelpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Wraps the row XML in a package with a mimetype entry and content.xml, holding a single table
// named S. Each call writes to the same in.ods, so the next call overwrites it.
std::string contentFile(const TempFolder &Dir, const std::string &Rows)
{
    const std::string file = Dir.path("in.ods");
    const std::string content =
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content><office:body>)"
        R"(<office:spreadsheet><table:table table:name="S">)" +
        Rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    std::string error;
    EXPECT_TRUE(WriteZipPackage(
        file,
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}},
        true, error))
        << error;
    return file;
}

TEST(DocODS, DefaultPartsMatchGolden)
{
    TDocODSMinimal doc;
    doc.SetRows({{"x", "a & <b>"}, {"12", "line\none"}});
    TStrStrArray parts;
    doc.BuildParts(parts);
    std::string names;
    for (const TStrStr &part : parts) {
        names += part.Str1 + ";";
        testing::expectGolden("ods-default/" + part.Str1, part.Str2);
    }
    // Part order is fixed: the mimetype first, then content.xml, the manifest and the settings.
    EXPECT_EQ(names, "mimetype;content.xml;META-INF/manifest.xml;settings.xml;");
}

TEST(DocODS, StyledPartsMatchGolden)
{
    TDocODSMinimal doc;
    doc.SetRows({{"12", "1", "2020-02-28", "Link", "50%"},
                 {"x", "yes", "2020-02-30", R"(go <a href="C:\d\f.txt">file</a> now)", "?"}});
    doc.ColumnSpecification.Columns = {{csWidthFixed, 3.5, csAlignRight, csDataNumber},
                                       {csWidthDefault, 0, csAlignDefault, csDataBoolean},
                                       {csWidthDynamic, 0, csAlignJustify, csDataDate},
                                       {csWidthDefault, 0, csAlignDefault, csDataDefault},
                                       {csWidthDefault, 0, csAlignDefault, csDataPercentage}};
    doc.Hyperlinks = true;
    doc.FrozenColumns = 1;
    doc.Zoom = 80;
    doc.SheetName = "<Q&A>";
    TStrStrArray parts;
    doc.BuildParts(parts);
    for (const TStrStr &part : parts)
        testing::expectGolden("ods-styled/" + part.Str1, part.Str2);
    // content.xml is the second part, as the order above shows.
    const std::string content = parts[1].Str2;
    // Each cell type follows its column. A number is a float and "1" in a boolean column is true.
    // "yes" and the invalid 2020-02-30 do not fit their columns, so they stay strings with
    // string-value.
    EXPECT_NE(content.find(R"(office:value-type="float" office:value="12")"), std::string::npos);
    EXPECT_NE(content.find(R"(office:value-type="boolean" office:boolean-value="true")"),
              std::string::npos);
    EXPECT_NE(content.find(R"(office:value-type="string" office:string-value="yes")"),
              std::string::npos);
    EXPECT_NE(content.find(R"(office:date-value="2020-02-28")"), std::string::npos);
    EXPECT_NE(content.find(R"(office:string-value="2020-02-30")"), std::string::npos);
}

TEST(DocODS, ReadsRepeatsParagraphsAndValues)
{
    TempFolder dir;
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(contentFile(
        dir,
        R"(<table:table-row><table:table-cell table:number-columns-repeated="3"><text:p>x</text:p></table:table-cell>)"
        R"(<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row>)"
        R"(<table:table-row><table:table-cell><text:p>A<text:s/>B<text:s text:c="2"/>C<text:tab/>D</text:p>)"
        R"(<text:p>E<text:line-break/><text:span>F &amp;amp; &lt;</text:span></text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="float" office:value="4.5"/>)"
        R"(<table:table-cell office:string-value="a&#10;b"/><table:table-cell/></table:table-row>)")));
    // A repeat of 3 gives three x cells. <text:s/> is one space and c="2" is two. A tab and a
    // line-break become \t and \n, and paragraphs are joined with \n. Entities are decoded once,
    // so &amp;amp; gives &amp;. A cell without paragraphs uses office:value or string-value, and
    // an empty cell is "".
    const TStrArray2D expected{{"x", "x", "x", "y"},
                               {"A B  C\tD\nE\nF &amp; <", "4.5", "a\nb", ""}};
    EXPECT_EQ(doc.Rows, expected);
}

TEST(DocODS, SpreadsheetProgramFileKeepsRepeatedRowsAndMergedCells)
{
    TDocODSMinimal doc;
    ASSERT_TRUE(doc.LoadFromFile(std::string(ZARNIC_FIXTURES_DIR) +
                                 "/ods_merged_cell_and_repeated_blank_rows.ods"));
    // A merged cell is followed by its covered cell, read as "". The blank rows stay because text
    // follows them.
    const TStrArray2D expected{{"A1", "B1", "C1"}, {"merged A2:B2", "", "C after merge"},
                               {"", "", ""},       {"", "", ""},
                               {"", "", ""},       {"A6 after blanks", "", "C6"}};
    EXPECT_EQ(doc.Rows, expected);
}

TEST(DocODS, RepeatedRowsAndTheSheetFillingBlankRow)
{
    TempFolder dir;
    TDocODSMinimal doc;
    const std::string xRow =
        R"(<table:table-row table:number-rows-repeated="2"><table:table-cell><text:p>x</text:p></table:table-cell>)"
        R"(<table:covered-table-cell table:number-columns-repeated="2"><text:p>hidden</text:p></table:covered-table-cell>)"
        R"(<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row>)";
    const std::string blank = R"(<table:table-row><table:table-cell/></table:table-row>)";
    const std::string filler =
        R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>)";
    ASSERT_TRUE(doc.LoadFromFile(contentFile(dir, xRow + blank + filler)));
    // A row repeated twice gives two rows, and covered cells give "" so their hidden text is
    // dropped. The one blank row is kept as {""}, while the huge filler at the end is dropped.
    const TStrArray2D expected{{"x", "", "", "y"}, {"x", "", "", "y"}, {""}};
    EXPECT_EQ(doc.Rows, expected);

    // The same blank rows before text are rows of the table, within the caps.
    doc.MaxCellCount = 1000;
    // The same filler placed before text must be kept as rows, which passes the cap of 1000 cells,
    // so the load fails, sets LastError and clears Rows.
    EXPECT_FALSE(doc.LoadFromFile(contentFile(dir, filler + xRow)));
    EXPECT_FALSE(doc.LastError.empty());
    EXPECT_TRUE(doc.Rows.empty());
}

TEST(DocODS, HostileRepeatsEndQuicklyWithAnError)
{
    TempFolder dir;
    std::string rows;
    // Three hundred rows, each with 2147483647 repeated cells, must hit the cap instead of being
    // expanded.
    for (int i = 0; i < 300; ++i)
        rows +=
            R"(<table:table-row><table:table-cell table:number-columns-repeated="2147483647"><text:p>x</text:p></table:table-cell></table:table-row>)";
    TDocODSMinimal doc;
    EXPECT_FALSE(doc.LoadFromFile(contentFile(dir, rows)));
    EXPECT_FALSE(doc.LastError.empty());
    EXPECT_TRUE(doc.Rows.empty());

    // One row alone is clipped at the widest sheet.
    ASSERT_TRUE(doc.LoadFromFile(contentFile(
        dir,
        R"(<table:table-row><table:table-cell table:number-columns-repeated="99999999"/></table:table-row>)")));
    ASSERT_EQ(doc.Rows.size(), 1u);
    // A single row of repeated empty cells is clipped to MaxColumnCount cells.
    EXPECT_EQ(doc.Rows[0].size(), size_t(doc.MaxColumnCount));
}

TEST(DocODS, MissingPartsAreFailures)
{
    TempFolder dir;
    TDocODSMinimal doc;
    EXPECT_FALSE(doc.LoadFromFile(dir.path("missing.ods")));
    std::string error;
    ASSERT_TRUE(
        WriteZipPackage(dir.path("x.ods"), {{"content.xml", "<office:body/>"}}, true, error));
    // A package without a mimetype entry fails to load.
    EXPECT_FALSE(doc.LoadFromFile(dir.path("x.ods")));
}

TEST(DocODS, SavesWithMimetypeFirstAndStored)
{
    TempFolder dir;
    const std::string target = dir.path("t.ods");
    // An existing directory named like a temporary file must neither block the save nor be removed
    // by it.
    fs::create_directory(target + ".temp");
    TDocODSMinimal doc;
    doc.SetRows({{"a", "b & c"}});
    ASSERT_TRUE(doc.SaveToFile(target));
    EXPECT_TRUE(fs::is_directory(target + ".temp"));
    const std::string bytes = testing::readBytes(target);
    ASSERT_GT(bytes.size(), 38u + 46u);
    // In a ZIP local header, the file name starts at offset 30 and the method sits at offset 8,
    // where 0 means stored. The 8-byte name has no extra field, so the data starts at 38.
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes[8], 0); // stored
    EXPECT_EQ(bytes.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet");
    TDocODSMinimal back;
    ASSERT_TRUE(back.LoadFromFile(target));
    EXPECT_EQ(back.Rows, TStrArray2D({{"a", "b & c"}}));
    // Unlike the INI save, this save does not create missing folders.
    EXPECT_FALSE(doc.SaveToFile(dir.path("no/such/t.ods")));
}

TEST(OdsFuzzInputs, ReplayWithoutFault)
{
    const std::vector<std::string> files = testing::fuzzInputs("ods");
    // An empty corpus fails here; each input only has to run without a fault.
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunSheetInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), true);
    }
}

} // namespace
} // namespace zarnic
