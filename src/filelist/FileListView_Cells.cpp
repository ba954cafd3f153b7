/*
 * Produces the text of each list cell. CellText maps a column type to an entry's own fields or to
 * its records in the folder, text, volume and checksum vectors, where a negative index means no
 * record, and hands other columns to mediaCellText. FillListItem and RowCellText turn a view row
 * into an entry index through FilteredRows while a filter is on. FormatFileListDate renders a
 * day-count date with a letter-based format, with quoted literal text and AM/PM markers.
 */
#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "docs/QRLTextFiles.h"
#include "platform/QtText.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zarnic {

namespace {

// The single space that stands for an empty cell.
const std::string kBlank = " ";

std::string lineBreakName(uint32_t AId)
{
    struct Name
    {
        uint32_t Id;
        const char *Text;
    };
    static constexpr Name kNames[] = {
        {1, "AUTO"},   {2, "KEEP"},   {3, "SYSTEM"},    {4, "BINARY"}, {6, "RNL"},   {7, "NOCHAR"},
        {9, "TAB"},    {10, "LF"},    {11, "VT"},       {12, "FF"},    {13, "CR"},   {21, "NL"},
        {29, "GS"},    {30, "RS"},    {31, "US"},       {37, "LF_EBCDIC"},           {85, "NEL"},
        {155, "EOL"},  {1310, "CRLF"}, {2028, "LS"},    {2029, "PS"},
    };
    for (const Name &name : kNames)
        if (name.Id == AId)
            return name.Text;
    // Any id not in the table gives "UNKNOWN".
    return "UNKNOWN";
}

// The first ACount code points of AText.
std::string firstCodePoints(std::string_view AText, int32_t ACount)
{
    // Steps over UTF-8 continuation bytes so a character is never cut; "héllo" with a count of 2
    // gives "hé", three bytes; a count of zero or less gives an empty string.
    size_t at = 0;
    for (int32_t n = 0; n < ACount && at < AText.size(); ++n) {
        ++at;
        while (at < AText.size() && (static_cast<unsigned char>(AText[at]) & 0xC0) == 0x80)
            ++at;
    }
    return std::string(AText.substr(0, at));
}

// The length of the AM/PM marker at AAt ("ampm" 4, "am/pm" 5, "a/p" 3, in any case), else 0.
size_t amPmTokenAt(std::string_view AFormat, size_t AAt)
{
    for (std::string_view token : {std::string_view("am/pm"), std::string_view("ampm"),
                                   std::string_view("a/p")})
        if (AFormat.size() - AAt >= token.size() &&
            AsciiLowerCase(AFormat.substr(AAt, token.size())) == token)
            return token.size();
    return 0;
}

// True when the format holds an AM/PM marker outside quoted text.
bool amPmPatternFound(std::string_view AFormat)
{
    for (size_t i = 0; i < AFormat.size(); ++i) {
        // Quoted text is skipped; an unclosed quote ends the search with false.
        if (AFormat[i] == '"' || AFormat[i] == '\'') {
            const size_t close = AFormat.find(AFormat[i], i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
        } else if (amPmTokenAt(AFormat, i) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Negative values floor to the earlier day, so their fraction still runs forward in the day.
std::string FormatFileListDate(double ADateTime, std::string_view AFormat)
{
    // Days since 30 December 1899; the fraction is the time of day.
    const double days = std::floor(ADateTime);
    // Rounding to whole seconds can reach 86400, which moves the time to 0 on the next day.
    int64_t seconds = std::llround((ADateTime - days) * 86400.0);
    int64_t julian = static_cast<int64_t>(days) + kJulianDayOfDateZero;
    if (seconds >= 86400) {
        seconds -= 86400;
        ++julian;
    }
    // Julian day number to the Gregorian calendar.
    const int64_t a = julian + 32044;
    const int64_t b = (4 * a + 3) / 146097;
    const int64_t c = a - 146097 * b / 4;
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    const int64_t day = e - (153 * m + 2) / 5 + 1;
    const int64_t month = m + 3 - 12 * (m / 10);
    const int64_t year = 100 * b + d - 4800 + m / 10;
    const int64_t hour = seconds / 3600;
    const bool twelveHour = amPmPatternFound(AFormat);
    // Hours 0 and 12 show as 12, and 13 shows as 1, when the format holds an AM/PM marker.
    const int64_t shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    // Ordered like "dmyhns": m is the month and n the minute.
    const int64_t values[] = {day, month, year, shownHour, seconds / 60 % 60, seconds % 60};
    const QLocale locale;

    std::string out;
    size_t i = 0;
    while (i < AFormat.size()) {
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (AFormat[i] == '"' || AFormat[i] == '\'') {
            const size_t close = AFormat.find(AFormat[i], i + 1);
            const size_t end = close == std::string_view::npos ? AFormat.size() : close;
            out += AFormat.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (const size_t length = amPmTokenAt(AFormat, i)) {
            const bool pm = hour >= 12;
            // "ampm" uses the locale's texts; "am/pm" and "a/p" copy their own first or second
            // half, so "AM/PM" at 15 hours gives "PM" and "a/p" gives "p".
            if (length == 4)
                out += fromQString(pm ? locale.pmText() : locale.amText());
            else if (length == 5)
                out += AFormat.substr(pm ? i + 3 : i, 2);
            else
                out += AFormat[pm ? i + 2 : i];
            i += length;
            continue;
        }
        // OR with 0x20 makes field letters match in either case; any other character, including
        // bytes of non-ASCII text, is copied unchanged.
        const char ch = static_cast<char>(AFormat[i] | 0x20);
        const char *fields = "dmyhns";
        const char *field = std::strchr(fields, ch);
        if (ch == 0x20 || field == nullptr || (AFormat[i] < 'A')) {
            out += AFormat[i++];
            continue;
        }
        // A run of the same letter in any case is one field, so "dd" or "Dd" is a two-digit day.
        size_t run = 1;
        while (i + run < AFormat.size() && (AFormat[i + run] | 0x20) == ch)
            ++run;
        i += run;
        int64_t value = values[field - fields];
        char buffer[24];
        // Three letters give the short month or weekday name and four or more the long one, so
        // "ddd" is a weekday name, not a number.
        if ((ch == 'm' || ch == 'd') && run >= 3) {
            const QLocale::FormatType type = run == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
            // Monday is 1 for the locale; the Julian day number counts Monday as 0.
            out += fromQString(ch == 'm' ? locale.monthName(static_cast<int>(month), type)
                                         : locale.dayName(static_cast<int>(julian % 7) + 1, type));
            continue;
        }
        if (ch == 'y') {
            // One or two y letters give two digits, 2024 giving "24"; three or more give at least
            // four.
            if (run <= 2)
                std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value % 100));
            else
                std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(value));
        } else {
            // A single letter is unpadded, "h" at 9 giving "9", while two or more give at least
            // two digits, "09".
            std::snprintf(buffer, sizeof buffer, run >= 2 ? "%02lld" : "%lld",
                          static_cast<long long>(value));
        }
        out += buffer;
    }
    return out;
}

std::string TFileListView::GetCategoryName(int32_t ACategory, bool APlural) const
{
    // Out-of-range categories give an empty text.
    if (ACategory < 0 || ACategory >= kFileListViewCategoryCount)
        return {};
    return APlural ? Texts.CategoryNamesPlural[ACategory] : Texts.CategoryNames[ACategory];
}

std::string TFileListView::GetStatusText(int32_t AStatus) const
{
    // A status without a text shows as "?".
    if (AStatus < 0 || AStatus >= static_cast<int32_t>(StatusTexts.size()))
        return "?";
    return StatusTexts[AStatus];
}

std::string TFileListView::SizeText(int64_t ASize) const
{
    return FormatByteSize(ASize, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit, true);
}

std::string TFileListView::EncodingName(const TFileListViewTextInfo &AInfo) const
{
    // With the option on, encoding 0 is shown as both ASCII and UTF-8.
    if (ShowEncodingAlternatives && AInfo.Encoding == 0)
        return "US-ASCII/UTF-8";
    return CodePageToCharsetName(static_cast<int32_t>(AInfo.Encoding), true, true);
}

std::string TFileListView::CellText(int32_t AIndex, const TFileListViewColumnInfo &AColumn) const
{
    const TFileListViewItem &item = Items[AIndex];
    // A negative index means the entry has no record, as with folder info on every file.
    const TFileListViewFolderInfo *folder =
        item.FolderInfoIndex >= 0 ? &FolderInfos[item.FolderInfoIndex] : nullptr;
    const TFileListViewTextInfo *text =
        item.TextInfoIndex >= 0 ? &TextInfos[item.TextInfoIndex] : nullptr;
    // Takes a pointer to a folder info member; entries without folder info get a blank.
    auto ofFolder = [folder](auto AField) {
        return folder ? std::to_string(folder->*AField) : kBlank;
    };
    switch (AColumn.ColumnType) {
    case flvColName:
        return item.Name;
    case flvColExt:
        return item.FileExt;
    case flvColType:
        return GetCategoryName(item.FileCategory, false);
    case flvColSize:
        return SizeText(item.FileSize);
    case flvColDate:
        return FormatFileListDate(item.FileDate, DateFormat);
    case flvColPath:
        return item.FileName;
    case flvColFolder:
        return GetPathFolder(item.FileName, ExportFormat.FolderIndex);
    case flvColNumbering:
        // Counts from the entry's place in Items, not from the view row, so a filter leaves gaps.
        return std::to_string(AIndex + 1);
    case flvColFileCountDirect:
        return ofFolder(&TFileListViewFolderInfo::FileCountDirect);
    case flvColFolderCountDirect:
        return ofFolder(&TFileListViewFolderInfo::FolderCountDirect);
    case flvColFileCountAll:
        return ofFolder(&TFileListViewFolderInfo::FileCountAll);
    case flvColFolderCountAll:
        return ofFolder(&TFileListViewFolderInfo::FolderCountAll);
    case flvColFolderSizeDirect:
        return folder ? SizeText(folder->FolderSizeDirect) : kBlank;
    case flvColPathLength:
        return std::to_string(item.PathLength);
    case flvColFolderLevel:
        return std::to_string(item.FolderLevel);
    case flvColFolderDeepness:
        return ofFolder(&TFileListViewFolderInfo::FolderDeepness);
    case flvColVolumeName:
        return item.VolumeInfoIndex >= 0 ? VolumeInfos[item.VolumeInfoIndex].VolumeName : kBlank;
    case flvColDateModified:
        return FormatFileListDate(item.DateModified, DateFormat);
    case flvColDateAccessed:
        return FormatFileListDate(item.DateAccessed, DateFormat);
    case flvColDateCreated:
        return FormatFileListDate(item.DateCreated, DateFormat);
    case flvColStatus:
        return GetStatusText(item.Status);
    case flvColTextEncoding:
        if (!text)
            return "BINARY";
        // This column adds " BOM" only when the export format asks for it; the column below always
        // does.
        return EncodingName(*text) + (ExportFormat.EncodingWithBOM && text->HasBOM ? " BOM" : "");
    case flvColTextBOM:
        if (!text)
            return "0";
        return text->HasBOM ? Texts.Text[fltYes] : Texts.Text[fltNo];
    case flvColTextEncodingWithBOM:
        if (!text)
            return "BINARY";
        return EncodingName(*text) + (text->HasBOM ? " BOM" : "");
    case flvColTextLineBreakType:
        return text ? lineBreakName(text->LineBreak) : "UNKNOWN";
    case flvColTextLineCount:
        return text ? std::to_string(text->LineCount) : "0";
    case flvColTextCharCount:
        return text ? std::to_string(text->CharCount) : "0";
    case flvColTextWordCount:
        return text ? std::to_string(text->WordCount) : "0";
    case flvColTextFirstChars:
        if (!text)
            return kBlank;
        // Whitespace is collapsed and trimmed, cut to the set number of code points, then trimmed
        // again in case the cut ends on a space.
        return TrimControlAndSpace(firstCodePoints(
            TrimControlAndSpace(CollapseWhitespace(text->FirstChars)), ExportFormat.FirstCharsCount));
    default:
        break;
    }
    // Checksum columns map to a slot in the entry's checksum record; every other column goes to
    // mediaCellText.
    const int32_t slot = CheckSumSlotOfColumn(AColumn.ColumnType);
    if (slot >= 0)
        return item.CheckSumInfoIndex >= 0 ? CheckSumInfos[item.CheckSumInfoIndex][slot] : kBlank;
    return mediaCellText(AIndex, AColumn);
}

int32_t TFileListView::ItemIndexOfRow(int32_t ARow) const
{
    if (ARow < 0)
        return -1;
    // With a filter on, the row is a position in FilteredRows; a row past its end gives -1.
    if (FilterOn)
        return ARow < static_cast<int32_t>(FilteredRows.size()) ? FilteredRows[ARow] : -1;
    return ARow;
}

bool TFileListView::FillListItem(int32_t ARow, TFileListViewRowTexts &ARowTexts) const
{
    const int32_t index = ItemIndexOfRow(ARow);
    // Unknown rows, and lists with no visible column, give false and leave ARowTexts untouched.
    if (index < 0 || index >= static_cast<int32_t>(Items.size()) || m_visibleColumns.empty())
        return false;
    const TFileListViewItem &item = Items[index];
    ARowTexts.ImageIndex = item.IconIndex;
    ARowTexts.SubItems.clear();
    bool first = true;
    // The first visible column fills the caption and the rest the sub-items; a column of type none
    // or max adds no sub-item, and as the first one leaves the caption as it was.
    for (int32_t column : m_visibleColumns) {
        const TFileListViewColumnInfo &info = m_columnInfos[column];
        const bool hasText = info.ColumnType != flvColNone && info.ColumnType != flvColMax;
        if (first) {
            if (hasText)
                ARowTexts.Caption = CellText(index, info);
            first = false;
        } else if (hasText) {
            ARowTexts.SubItems.push_back(CellText(index, info));
        }
    }
    if (Checkboxes)
        ARowTexts.Checked = item.CheckMark;
    return true;
}

std::string TFileListView::RowCellText(int32_t ARow, int32_t ASection) const
{
    const int32_t index = ItemIndexOfRow(ARow);
    if (index < 0 || index >= static_cast<int32_t>(Items.size()) || ASection < 0 ||
        ASection >= static_cast<int32_t>(m_visibleColumns.size()))
        return {};
    // ASection counts visible columns directly, so unlike FillListItem columns without text are
    // not skipped here.
    return CellText(index, m_columnInfos[m_visibleColumns[ASection]]);
}

} // namespace zarnic
