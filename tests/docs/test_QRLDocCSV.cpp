/*
 * Tests the CSV document and the formats its SaveToFileAs writes: 0 is CSV, 1 BIFF records in
 * .xls, 2 XLSX, 3 ODS and 4 DIF, and 5 is refused. Round trips read the saved file back with the
 * matching reader class, and byte checks fix the DIF and BIFF output. The other tests cover
 * loading, separator detection, line breaks inside cells checked against a local RFC 4180 reader,
 * and the fill-down and blanking options.
 */
#include "docs/QRLDocCSV.h"

#include "docs/QRLDocODSMinimal.h"
#include "docs/QRLDocXLSXMinimal.h"

#include "TempFolder.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Each cell holds something a format must escape or quote: XML specials, double quotes, a line
// break, the separators and a tab.
const TStrArray2D kTable{{"Name", "Count", "Note"},
                         {"R&D", "12", "a <b> & \"quoted\""},
                         {"Line", "-3", "first\nsecond"},
                         {"It's", "0.5", "x;y,z\ttab"}};

struct FormatCase
{
    const char *Tag;
    int32_t Format;
    bool Dynamic;
};

class DocCSVRoundTrip : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DocCSVRoundTrip, ReadsBackWhatWasSaved)
{
    TempFolder dir;
    const std::string file = dir.path("table");
    TDocCSV doc;
    doc.AddRows(kTable);
    doc.DynamicDataTypes = GetParam().Dynamic;
    doc.DynamicColumnWidths = GetParam().Dynamic;
    // With Dynamic set, both dynamic data types and dynamic widths are on, yet every reader must
    // still return exactly the strings of kTable.
    ASSERT_TRUE(doc.SaveToFileAs(file, GetParam().Format));
    TStrArray2D rows;
    switch (GetParam().Format) {
    case 0: {
        TDocCSV back;
        ASSERT_TRUE(back.LoadFromFile(file));
        back.GetRows(rows);
        break;
    }
    case 2: {
        TDocXLSXMinimal back;
        ASSERT_TRUE(back.LoadFromFile(file));
        back.GetRows(rows);
        break;
    }
    case 3: {
        TDocODSMinimal back;
        ASSERT_TRUE(back.LoadFromFile(file));
        back.GetRows(rows);
        break;
    }
    }
    EXPECT_EQ(rows, kTable);
}

INSTANTIATE_TEST_SUITE_P(Formats, DocCSVRoundTrip,
                         ::testing::Values(FormatCase{"csv", 0, false},
                                           FormatCase{"xlsx", 2, false},
                                           FormatCase{"xlsxTyped", 2, true},
                                           FormatCase{"ods", 3, false},
                                           FormatCase{"odsTyped", 3, true}),
                         [](const auto &Info) { return std::string(Info.param.Tag); });

TEST(DocCSV, WritesDifWithEveryCell)
{
    TempFolder dir;
    TDocCSV doc;
    doc.AddRows(kTable);
    ASSERT_TRUE(doc.SaveToFileAs(dir.path("t.dif"), 4));
    const std::string text = readBytes(dir.path("t.dif"));
    // The file opens with the TABLE header, the quotes in the note are doubled, and the TUPLES
    // count is 4, one per row of kTable.
    EXPECT_EQ(text.rfind("TABLE\r\n0,1\r\n", 0), 0u);
    EXPECT_NE(text.find("\"a <b> & \"\"quoted\"\"\""), std::string::npos);
    EXPECT_NE(text.find("TUPLES\r\n0,4\r\n"), std::string::npos);
}

TEST(DocCSV, WritesBiffRecords)
{
    TempFolder dir;
    TDocCSV doc;
    ASSERT_TRUE(doc.SaveToFileAs(dir.path("empty.xls"), 1));
    // Compared byte for byte: first the file of an empty document, then the records of one row's
    // two cells, read at offsets 12 and 26.
    EXPECT_EQ(readBytes(dir.path("empty.xls")),
              std::string("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00\x0A\x00\x00\x00", 16));
    doc.AddRows({{"Ab", "\xC4\x8D"}});
    ASSERT_TRUE(doc.SaveToFileAs(dir.path("ab.xls"), 1));
    const std::string bytes = readBytes(dir.path("ab.xls"));
    EXPECT_EQ(bytes.substr(12, 14),
              std::string("\x04\x02\x0A\x00\x00\x00\x00\x00\x00\x00\x02\x00\x41\x62", 14));
    // c with caron is one byte in Windows-1250
    EXPECT_EQ(bytes.substr(26, 13),
              std::string("\x04\x02\x09\x00\x00\x00\x01\x00\x00\x00\x01\x00\xE8", 13));
}

TEST(DocCSV, BiffRefusesOrClipsWhatItsFieldsCannotHold)
{
    TempFolder dir;
    TDocCSV doc;
    doc.AddRows({{std::string(70000, 'x')}});
    ASSERT_TRUE(doc.SaveToFileAs(dir.path("long.xls"), 1));
    const std::string bytes = readBytes(dir.path("long.xls"));
    // A cell longer than the format can hold is still saved, and the file size is fixed exactly.
    EXPECT_EQ(bytes.size(), 12u + 12u + 65527u + 4u);
    EXPECT_EQ(bytes.substr(14, 2), "\xFF\xFF");

    writeBytes(dir.path("wide.xls"), "old");
    TDocCSV wide;
    wide.SetColumnCount(65537);
    wide.SetRowCount(1);
    // A table of 65537 columns is refused, and the file already there keeps its old content.
    EXPECT_FALSE(wide.SaveToFileAs(dir.path("wide.xls"), 1));
    EXPECT_EQ(readBytes(dir.path("wide.xls")), "old");
}

TEST(DocCSV, FailedWritesReportFailureAndKeepTheTarget)
{
    TempFolder dir;
    TDocCSV doc;
    doc.AddRows(kTable);
    for (int32_t format = 0; format <= 4; ++format) {
        SCOPED_TRACE(format);
        fs::create_directory(dir.path("target"));
        // A folder at the target path makes every format fail, and the folder is still there
        // afterwards.
        EXPECT_FALSE(doc.SaveToFileAs(dir.path("target"), format));
        EXPECT_TRUE(fs::is_directory(dir.path("target")));
    }
    // An unknown format fails without creating any file.
    EXPECT_FALSE(doc.SaveToFileAs(dir.path("five"), 5));
    EXPECT_FALSE(fs::exists(dir.path("five")));
}

TEST(DocCSV, LoadingWidensRowsAndAppends)
{
    TempFolder dir;
    writeBytes(dir.path("in.csv"), "a,b\n1,2,3,4,5\nx,y,z\n");
    TDocCSV doc;
    EXPECT_FALSE(doc.LoadFromFile(dir.path("none.csv")));
    ASSERT_TRUE(doc.LoadFromFile(dir.path("in.csv")));
    // Every row is widened to the five cells of the longest line.
    const TStrArray2D once{
        {"a", "b", "", "", ""}, {"1", "2", "3", "4", "5"}, {"x", "y", "z", "", ""}};
    EXPECT_EQ(doc.Cells, once);
    // A second load appends rather than replaces: six rows, with the first loaded row again at
    // index 3.
    ASSERT_TRUE(doc.LoadFromFile(dir.path("in.csv")));
    EXPECT_EQ(doc.Cells.size(), 6u);
    EXPECT_EQ(doc.Cells[3], once[0]);
}

TEST(DocCSV, DetectedSeparatorIsWrittenBack)
{
    TDocCSV doc;
    // The semicolon is detected as the separator, so the quoted "x;y" stays one cell.
    doc.ParseText("a;b;c\r\n1;\"x;y\";3\r\n");
    EXPECT_EQ(doc.Cells, TStrArray2D({{"a", "b", "c"}, {"1", "x;y", "3"}}));
    std::string text;
    doc.BuildCSVText(text);
    // The detected separator is reused on output, the cell holding it is quoted again, and no line
    // break follows the last row.
    EXPECT_EQ(text, "a;b;c\r\n1;\"x;y\";3");
    doc.Clear();
    doc.ParseText("one\n\n");
    // Only the final break is dropped, so the empty line between the two breaks stays as a row.
    EXPECT_EQ(doc.Cells, TStrArray2D({{"one"}, {""}}));
}

// The split of an empty text is one row holding one empty cell; only a line break after a row
// is dropped.
TEST(DocCSV, EmptyTextIsOneEmptyRow)
{
    TDocCSV doc;
    doc.ParseText("");
    EXPECT_EQ(doc.Cells, TStrArray2D({{""}}));
    TempFolder dir;
    writeBytes(dir.path("empty.csv"), "");
    TDocCSV loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.path("empty.csv")));
    EXPECT_EQ(loaded.Cells, TStrArray2D({{""}}));
}

// Reads CSV by the rules of RFC 4180 as other programs apply them: a quote opens a field only at
// its start, and CR, LF or CR LF outside quotes ends the record.
TStrArray2D readByRfc4180(std::string_view Text)
{
    TStrArray2D rows;
    TStrArray row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
    };
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character.
            if (c == '"' && i + 1 < Text.size() && Text[i + 1] == '"')
                field += Text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && !fieldStarted) {
            // A quote opens quoting only before any other character of the field; later it falls
            // through and is kept as text.
            quoted = fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one break, so it does not make an empty row.
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            endField();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A last row without a closing break is still kept. Text that ends with a break adds no empty
    // row, and empty text gives no rows at all.
    if (fieldStarted || !row.empty()) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(DocCSV, LineBreaksInCellsKeepTheRowCountForEveryReader)
{
    TStrArray2D table;
    const char *notes[] = {"line1\nline2", "old\rmac", "both\r\nkinds", "plain", "\n", "x\r"};
    // Rows cycle through six notes with LF, CR, CR LF and lone breaks, so any break left unquoted
    // would change the row count that either reader sees.
    for (int i = 0; i < 1000; ++i)
        table.push_back({std::to_string(i), notes[i % 6], "end"});
    struct WriteCase
    {
        const char *Tag;
        int32_t WriteID;
        std::string_view LineBreak;
    };
    for (const WriteCase &wc :
         {WriteCase{"crlf", 1310, "\r\n"}, WriteCase{"lf", 10, "\n"}, WriteCase{"cr", 13, "\r"}}) {
        SCOPED_TRACE(wc.Tag);
        TDocCSV doc;
        // WriteID picks the break written between rows; each case pairs it with the break the test
        // expects.
        doc.LineBreaks.WriteParam.ID = wc.WriteID;
        doc.AddRows(table);
        std::string text;
        doc.BuildCSVText(text);
        EXPECT_NE(text.find(std::string("\"line1\nline2\",")), std::string::npos);
        // The row separator itself must be the chosen break, found between a row's last cell and
        // the next row's number.
        EXPECT_NE(text.find(std::string("end") + std::string(wc.LineBreak) + "1,"),
                  std::string::npos);
        EXPECT_EQ(readByRfc4180(text), table);
        TDocCSV back;
        back.ParseText(text);
        EXPECT_EQ(back.Cells, table);
    }
}

TEST(DocCSV, BlankRepeatedValuesOnlyOnOutput)
{
    TDocCSV doc;
    doc.BlankRepeatedValues = true;
    doc.AddRows({{"a", "1"}, {"a", "2"}});
    TStrArray2D rows;
    doc.GetRows(rows);
    // Only the copy from GetRows is blanked where a cell repeats the one above; Cells keeps "a".
    EXPECT_EQ(rows, TStrArray2D({{"a", "1"}, {"", "2"}}));
    EXPECT_EQ(doc.Cells[1][0], "a");
}

TEST(DocCSV, ApplyFillDownFillsOrBlanksTheTableItself)
{
    TDocCSV doc;
    doc.AddRows({{"a", "1"}, {"", "1"}, {"b", ""}});
    doc.ApplyFillDown(true);
    EXPECT_EQ(doc.Cells, TStrArray2D({{"a", "1"}, {"a", "1"}, {"b", "1"}}));
    doc.ApplyFillDown(false);
    // Blanking compares against the values before blanking. Row 2's "1" equals row 1's original
    // "1" and is blanked, though row 1 now holds an empty cell.
    EXPECT_EQ(doc.Cells, TStrArray2D({{"a", "1"}, {"", ""}, {"b", ""}}));
}

TEST(DocCSV, FillDownAndCounts)
{
    TDocCSV doc;
    doc.FillDownEmptyCells = true;
    doc.AddRows({{"a", "1"}, {"", "2"}});
    EXPECT_EQ(doc.Cells[1][0], "a");
    doc.AddSingleCellRow("z");
    // The single-cell row is padded to the table width, and its empty second cell is filled from
    // the row above.
    EXPECT_EQ(doc.Cells[2], TStrArray({"z", "2"}));
    doc.SetColumnCount(1);
    doc.SetRowCount(4);
    EXPECT_EQ(doc.GetColumnCount(), 1);
    EXPECT_EQ(doc.Cells.size(), 4u);
    doc.Clear();
    // Clear removes the columns as well as the rows.
    EXPECT_EQ(doc.GetColumnCount(), 0);
}

} // namespace
} // namespace zarnic
