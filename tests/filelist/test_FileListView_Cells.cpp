/*
 * Tests the text the list shows in each cell: sizes by unit and decimals, folder statistics, names
 * and paths, dates under formats and locales, text statistics and checksums. It also tests how the
 * filter maps visible rows to entries. Most checks go through a helper that builds a column info
 * with only its kind set, so each check depends on the entry and the list settings alone. The
 * fixture pins the separators and the date format and adds one entry.
 */
#include "FileListTestSupport.h"

#include "../common/RowPrinter.h"
#include "../common/ScopedLocale.h"
#include "base/RegionalSettings.h"
#include "docs/QRLTextFiles.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Only ColumnType is set; caption, width and the other column fields keep their defaults.
std::string cell(const TFileListView &AList, int32_t AIndex, TFileListViewColumnType AKind)
{
    TFileListViewColumnInfo column;
    column.ColumnType = AKind;
    return AList.CellText(AIndex, column);
}

class FileListCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Regional separators are fixed so that size texts do not depend on the machine's locale.
        RegionalSettings().ThousandSeparator = ",";
        RegionalSettings().DecimalSeparator = ".";
        list.DateFormat = "dd.mm.yyyy hh:nn:ss";
        AddTestEntry(list, "/data/music/song.mp3");
    }

    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

// KB is 1024 bytes and MB 1048576. So 1536 gives 1.500 KB, 123456789 gives 117.738 MB, and 1023
// stays in bytes with a thousands separator. 1300 with no decimals shows as 1 KB. A negative size
// stays in bytes.
TEST_F(FileListCells, SizesFollowTheUnitAndDecimalSettings)
{
    const struct
    {
        int64_t size;
        TSizeType type;
        int32_t decimals;
        bool unit;
        const char *text;
    } cases[] = {
        {500, sizeTypeBestUnit, 3, true, "500 Byte"},
        {1023, sizeTypeBestUnit, 3, true, "1,023 Byte"},
        {1024, sizeTypeBestUnit, 3, true, "1.000 KB"},
        {1536, sizeTypeBestUnit, 3, true, "1.500 KB"},
        {123456789, sizeTypeBestUnit, 3, true, "117.738 MB"},
        {123456789, sizeTypeByte, 3, true, "123,456,789 Byte"},
        {1300, sizeTypeBestUnit, 0, true, "1 KB"},
        {1536, sizeTypeBestUnit, 3, false, "1.500"},
        {-5000, sizeTypeBestUnit, 3, true, "-5,000 Byte"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        list.Items[0].FileSize = c.size;
        list.FileSizeType = c.type;
        list.FileSizeDecimalPlaces = c.decimals;
        list.FileSizeIncludeUnit = c.unit;
        EXPECT_EQ(cell(list, 0, flvColSize), c.text);
    }
}

TEST_F(FileListCells, FolderStatisticsAreBlankWithoutARecord)
{
    const TFileListViewColumnType kinds[] = {flvColFileCountDirect, flvColFolderCountDirect,
                                             flvColFileCountAll,    flvColFolderCountAll,
                                             flvColFolderDeepness,  flvColFolderSizeDirect};
    // Both -1 and -2 count as no folder record, and every statistics column then shows a single
    // space.
    for (int32_t missing : {-1, -2}) {
        list.Items[0].FolderInfoIndex = missing;
        for (TFileListViewColumnType kind : kinds)
            EXPECT_EQ(cell(list, 0, kind), " ") << kind;
    }
    // The values map to all files 7, direct files 3, all folders 2, direct folders 1, depth 4 and
    // direct size 2048, which shows as 2.000 KB.
    list.FolderInfos.push_back({7, 3, 2, 1, 4, 2048});
    list.Items[0].FolderInfoIndex = 0;
    EXPECT_EQ(cell(list, 0, flvColFileCountAll), "7");
    EXPECT_EQ(cell(list, 0, flvColFileCountDirect), "3");
    EXPECT_EQ(cell(list, 0, flvColFolderCountAll), "2");
    EXPECT_EQ(cell(list, 0, flvColFolderCountDirect), "1");
    EXPECT_EQ(cell(list, 0, flvColFolderDeepness), "4");
    EXPECT_EQ(cell(list, 0, flvColFolderSizeDirect), "2.000 KB");
}

TEST_F(FileListCells, NamesPathsAndStatus)
{
    TFileListViewItem &item = list.Items[0];
    item.FileExt = "MP3";
    item.FileCategory = 3;
    item.PathLength = 20;
    item.FolderLevel = 3;
    EXPECT_EQ(cell(list, 0, flvColName), "song.mp3");
    EXPECT_EQ(cell(list, 0, flvColExt), "MP3");
    EXPECT_EQ(cell(list, 0, flvColType), list.Texts.CategoryNames[3]);
    EXPECT_EQ(cell(list, 0, flvColPath), "/data/music/song.mp3");
    // The folder column shows the entry's parent folder. FolderIndex 1 goes one level further up,
    // from "music" to "data".
    EXPECT_EQ(cell(list, 0, flvColFolder), "music");
    list.ExportFormat.FolderIndex = 1;
    EXPECT_EQ(cell(list, 0, flvColFolder), "data");
    EXPECT_EQ(cell(list, 0, flvColPathLength), "20");
    EXPECT_EQ(cell(list, 0, flvColFolderLevel), "3");
    EXPECT_EQ(cell(list, 0, flvColVolumeName), " ");
    // Both -1 and one past the last status text are out of range and show "?".
    for (int32_t status : {-1, static_cast<int32_t>(list.StatusTexts.size())}) {
        item.Status = status;
        EXPECT_EQ(cell(list, 0, flvColStatus), "?");
    }
    item.Status = 1;
    EXPECT_EQ(cell(list, 0, flvColStatus), list.StatusTexts[1]);
}

TEST_F(FileListCells, DatesUseTheDateFormat)
{
    TFileListViewItem &item = list.Items[0];
    // An unset date is day 0, which formats as 30 December 1899 at midnight.
    EXPECT_EQ(cell(list, 0, flvColDateModified), "30.12.1899 00:00:00");
    EXPECT_EQ(cell(list, 0, flvColDateCreated), "30.12.1899 00:00:00");
    // 2 March 2024, 13:05:09
    item.FileDate = 45353 + (13 * 3600 + 5 * 60 + 9) / 86400.0;
    EXPECT_EQ(cell(list, 0, flvColDate), "02.03.2024 13:05:09");
    // Single letters give unpadded fields, so 2 March at 13:05:09 becomes 2/3/24 13:5:9.
    list.DateFormat = "d/m/yy h:n:s";
    EXPECT_EQ(cell(list, 0, flvColDate), "2/3/24 13:5:9");
    // dddd and mmmm take the full day and month names from Qt's system locale. Qt numbers Saturday
    // as day 6.
    list.DateFormat = "dddd d mmmm yyyy";
    const QLocale locale = QLocale::system();
    EXPECT_EQ(cell(list, 0, flvColDate),
              (locale.dayName(6) + " 2 " + locale.monthName(3) + " 2024").toStdString())
        << "2 March 2024 is a Saturday";
}

// A list made while the platform runs under a locale: the C library's and Qt's.
struct DateLocaleRow
{
    const char *tag;
    const char *locale;
    const char *afterMidnight; // 7 March 2025, 00:05:04
    const char *evening;       // 7 March 2025, 21:45:30
};

class FileListDateLocale : public ::testing::TestWithParam<DateLocaleRow>
{
protected:
    // Turns a 2025 calendar date and seconds after midnight into the list's day count by shifting
    // the Julian day to day 0.
    static double dateValue(int AMonth, int ADay, int ASeconds)
    {
        return static_cast<double>(QDate(2025, AMonth, ADay).toJulianDay() -
                                   kJulianDayOfDateZero) +
               ASeconds / 86400.0;
    }
    // The C library locale is reset by ScopedLocale; this resets Qt's default locale, which the
    // test changes separately.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// The list keeps its default date format here, so the cell text follows the locale each row names.
TEST_P(FileListDateLocale, DateCellsHoldNoPatternLettersAndFitTheirColumn)
{
    const DateLocaleRow &row = GetParam();
    if (!zarnic::testing::ScopedLocale::Available(row.locale))
        GTEST_SKIP() << row.locale << " is not generated here; scripts/deps generates it";
    zarnic::testing::ScopedLocale locale(row.locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    // One entry per month, each dated late on the 28th, so the date column's width has to fit the
    // longest month and time text.
    for (int month = 1; month <= 12; ++month) {
        AddTestEntry(list, "/d/" + std::to_string(month));
        list.Items.back().FileDate = dateValue(month, 28, 22 * 3600 + 58 * 60 + 58);
    }
    TFileListViewItem &item = list.Items[0];
    item.FileDate = dateValue(3, 7, 5 * 60 + 4);
    EXPECT_EQ(cell(list, 0, flvColDate), row.afterMidnight);
    item.FileDate = dateValue(3, 7, 21 * 3600 + 45 * 60 + 30);
    EXPECT_EQ(cell(list, 0, flvColDate), row.evening);
    item.DateModified = item.FileDate;
    EXPECT_EQ(cell(list, 0, flvColDateModified), row.evening);

    ASSERT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "Date");
    const QAbstractItemView &view = list; // the tree view keeps the size hint protected
    // The column must be at least as wide as the view's hint for its widest date text.
    EXPECT_GE(list.columnWidth(1), view.sizeHintForColumn(1)) << "the widest date is clipped";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FileListDateLocale,
    ::testing::Values(
        DateLocaleRow{"C", "C", "07 Mar 2025 00:05:04", "07 Mar 2025 21:45:30"},
        DateLocaleRow{"en_US", "en_US.UTF-8", "03/07/2025 12:05:04 AM", "03/07/2025 9:45:30 PM"},
        DateLocaleRow{"de_DE", "de_DE.UTF-8", "07.03.2025 00:05:04", "07.03.2025 21:45:30"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

struct DatePatternRow
{
    const char *tag;
    const char *format;
    const char *expected; // 7 March 2025, 12:05:04 and 23:45:30
};

class FileListDatePattern : public ::testing::TestWithParam<DatePatternRow>
{
};

// Qt's default locale is set to US English only while formatting, and restored before the check so
// a failure cannot leave it changed.
TEST_P(FileListDatePattern, TwelveHourMarkersAndQuotedText)
{
    const DatePatternRow &row = GetParam();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const double day = static_cast<double>(QDate(2025, 3, 7).toJulianDay() - kJulianDayOfDateZero);
    // 12:05 is noon and so shows PM. 23:45 shows as 11 in twelve-hour mode and as 23 when the
    // format has no marker.
    const std::string noon = FormatFileListDate(day + (12 * 3600 + 5 * 60 + 4) / 86400.0, row.format);
    const std::string night =
        FormatFileListDate(day + (23 * 3600 + 45 * 60 + 30) / 86400.0, row.format);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(noon + " | " + night, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FileListDatePattern,
    ::testing::Values(
        DatePatternRow{"ampm", "h:nn ampm", "12:05 PM | 11:45 PM"},
        DatePatternRow{"am_pm_as_written", "hh:nn AM/PM", "12:05 PM | 11:45 PM"},
        DatePatternRow{"a_p", "h a/p", "12 p | 11 p"},
        DatePatternRow{"no_marker", "hh:nn", "12:05 | 23:45"},
        DatePatternRow{"quoted", "'at' h \"o'clock\"", "at 12 o'clock | at 23 o'clock"},
        DatePatternRow{"quoted_marker", "h 'ampm'", "12 ampm | 23 ampm"}),
    [](const auto &AInfo) { return std::string(AInfo.param.tag); });

// Without a text record, each text column shows its own fallback.
TEST_F(FileListCells, TextStatistics)
{
    const TFileListViewColumnType kinds[] = {
        flvColTextEncoding,  flvColTextBOM,       flvColTextEncodingWithBOM, flvColTextLineBreakType,
        flvColTextLineCount, flvColTextCharCount, flvColTextWordCount,       flvColTextFirstChars};
    const char *fallbacks[] = {"BINARY", "0", "BINARY", "UNKNOWN", "0", "0", "0", " "};
    for (size_t k = 0; k < std::size(kinds); ++k)
        EXPECT_EQ(cell(list, 0, kinds[k]), fallbacks[k]) << kinds[k];

    TFileListViewTextInfo ascii;
    ascii.Encoding = 0;
    ascii.LineBreak = 1310;
    TFileListViewTextInfo utf8;
    utf8.Encoding = 65001;
    utf8.HasBOM = true;
    utf8.LineBreak = 5;
    utf8.FirstChars = "\t  Hello\r\n\r\n  wörld  and more\n";
    list.TextInfos = {ascii, utf8};
    list.Items[0].TextInfoIndex = 0;
    EXPECT_EQ(cell(list, 0, flvColTextEncoding), CodePageToCharsetName(0, true, true));
    EXPECT_EQ(cell(list, 0, flvColTextLineBreakType), "CRLF");
    EXPECT_EQ(cell(list, 0, flvColTextBOM), "No");
    // With alternatives shown, the ASCII record is reported as both US-ASCII and UTF-8.
    list.ShowEncodingAlternatives = true;
    EXPECT_EQ(cell(list, 0, flvColTextEncoding), "US-ASCII/UTF-8");

    list.Items[0].TextInfoIndex = 1;
    EXPECT_EQ(cell(list, 0, flvColTextEncoding), "UTF-8");
    EXPECT_EQ(cell(list, 0, flvColTextEncodingWithBOM), "UTF-8 BOM");
    EXPECT_EQ(cell(list, 0, flvColTextBOM), "Yes");
    EXPECT_EQ(cell(list, 0, flvColTextLineBreakType), "UNKNOWN");
    // With EncodingWithBOM set in the export format, the plain encoding column gets the BOM suffix
    // too.
    list.ExportFormat.EncodingWithBOM = true;
    EXPECT_EQ(cell(list, 0, flvColTextEncoding), "UTF-8 BOM");
    // Tabs, spaces and line breaks collapse to single spaces and both ends are trimmed. The first
    // 8 characters then end in "wö", counting ö as one character. With 6 the result "Hello " loses
    // its trailing space.
    EXPECT_EQ(cell(list, 0, flvColTextFirstChars), "Hello wörld and more");
    list.ExportFormat.FirstCharsCount = 8;
    EXPECT_EQ(cell(list, 0, flvColTextFirstChars), "Hello wö");
    list.ExportFormat.FirstCharsCount = 6;
    EXPECT_EQ(cell(list, 0, flvColTextFirstChars), "Hello") << "trimmed after shortening";
}

// Slot 3 holds the SHA1 sum. Without a record the cell shows a single space, while an empty slot
// in an existing record shows an empty string.
TEST_F(FileListCells, ChecksumsShowTheirSlot)
{
    EXPECT_EQ(cell(list, 0, flvColCheckSumSHA1), " ");
    TFileListViewCheckSumInfo sums;
    sums[3] = "DA39A3EE";
    list.CheckSumInfos.push_back(sums);
    list.Items[0].CheckSumInfoIndex = 0;
    EXPECT_EQ(cell(list, 0, flvColCheckSumSHA1), "DA39A3EE");
    EXPECT_EQ(cell(list, 0, flvColCheckSumMD5), "");
}

// FilteredRows maps the three visible rows to entries 0, 5 and 9. The numbering column shows the
// entry number, which is one more than its index, so row 2 shows "10".
TEST_F(FileListCells, RowsFollowTheFilterAndTheVisibleColumns)
{
    for (int i = 1; i < 10; ++i)
        AddTestEntry(list, "/data/f" + std::to_string(i));
    list.SetVisibleColumnTypes({flvColNumbering, flvColName, flvColPath});
    list.FilteredRows = {0, 5, 9};
    list.FilterOn = true;
    list.UpdateItemCount();
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.model()->index(2, 0).data().toString(), "10");
    EXPECT_EQ(list.model()->index(1, 1).data().toString(), "f5");

    TFileListViewRowTexts row;
    list.Items[9].CheckMark = true;
    // FillListItem puts the first visible column into Caption and the others into SubItems. The
    // entry's check mark only reaches Checked once Checkboxes is on.
    ASSERT_TRUE(list.FillListItem(2, row));
    EXPECT_EQ(row.Caption, "10");
    EXPECT_EQ(row.SubItems, (TStrArray{"f9", "/data/f9"}));
    EXPECT_FALSE(row.Checked) << "check marks stay alone without checkboxes";
    list.Checkboxes = true;
    ASSERT_TRUE(list.FillListItem(2, row));
    EXPECT_TRUE(row.Checked);
    EXPECT_FALSE(list.FillListItem(3, row)) << "a row outside the filter fills nothing";
}

} // namespace
} // namespace zarnic
