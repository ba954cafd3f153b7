#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// ---- Shared arrays, enumerations and simple conversions ----

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;
using TIntArray = std::vector<int32_t>;
using TIntArray2D = std::vector<TIntArray>;
using TBooleanArray = std::vector<uint8_t>; // one byte per element, as stored
using TBooleanArray2D = std::vector<TBooleanArray>;
using TInt64Array = std::vector<int64_t>;

struct TIntStr
{
    int32_t Int = 0;
    std::string Str;
};
using TIntStrArray = std::vector<TIntStr>;

struct TIntInt
{
    int32_t Int1 = 0;
    int32_t Int2 = 0;
};
using TIntIntArray = std::vector<TIntInt>;

struct TStrStr
{
    std::string Str1;
    std::string Str2;
};
using TStrStrArray = std::vector<TStrStr>;

struct TIntIDParent
{
    int32_t ID = 0;
    int32_t ParentID = -1;
};
using TIntIDParentArray = std::vector<TIntIDParent>;

struct TOldNewStr
{
    std::string OldStr;
    std::string NewStr;
};
using TOldNewStrArray = std::vector<TOldNewStr>;

// The library's value for a text that was not given: the one-character text of byte 0.
inline const std::string kNulText(1, '\0');

enum TSizeType : int32_t {
    sizeTypeBestUnit,
    sizeTypeByte,
    sizeTypeKB,
    sizeTypeMB,
    sizeTypeGB,
    sizeTypeTB
};

enum TResolutionUnit : int32_t {
    resolutionUnitUnknown,
    resolutionUnitInch,
    resolutionUnitCentimeter
};

enum TAlwaysNeverAskOption : int32_t { anaOptAlways, anaOptNever, anaOptAsk };

enum TAlignmentVertical : int32_t { tavTop, tavCenter, tavBottom };

int32_t BoolToInt(bool Value);
std::string BoolToStr01(bool Value);
std::string SizeTypeToStr(TSizeType Value);
TSizeType StrToSizeType(std::string_view Text, TSizeType Default);

// Every argument that is not the NUL text, in order; an empty text is an element.
TStrArray StrArrayOf(const std::string &S1, const std::string &S2 = kNulText,
                     const std::string &S3 = kNulText, const std::string &S4 = kNulText,
                     const std::string &S5 = kNulText, const std::string &S6 = kNulText,
                     const std::string &S7 = kNulText, const std::string &S8 = kNulText,
                     const std::string &S9 = kNulText, const std::string &S10 = kNulText,
                     const std::string &S11 = kNulText, const std::string &S12 = kNulText,
                     const std::string &S13 = kNulText, const std::string &S14 = kNulText,
                     const std::string &S15 = kNulText, const std::string &S16 = kNulText,
                     const std::string &S17 = kNulText, const std::string &S18 = kNulText,
                     const std::string &S19 = kNulText, const std::string &S20 = kNulText,
                     const std::string &S21 = kNulText, const std::string &S22 = kNulText,
                     const std::string &S23 = kNulText, const std::string &S24 = kNulText,
                     const std::string &S25 = kNulText, const std::string &S26 = kNulText,
                     const std::string &S27 = kNulText, const std::string &S28 = kNulText,
                     const std::string &S29 = kNulText, const std::string &S30 = kNulText);
void IntArrayOfOne(int32_t Value, TIntArray &IntArr);
void FillIntArray(int32_t Count, int32_t Value, TIntArray &IntArr);
void FillIntArray2D(int32_t Rows, int32_t Cols, int32_t Value, TIntArray2D &IntArr2D);
void FillBooleanArray(int32_t Count, bool Value, TBooleanArray &BoolArr);
int32_t AppendStr(TStrArray &Arr, const std::string &S);
int32_t AppendInt(TIntArray &IntArr, int32_t Value);
int32_t AppendRowWithCell(TStrArray2D &Arr2D, const std::string &S);
int32_t AppendStrRepeated(TStrArray &Arr, const std::string &S, int32_t Count);
bool AppendRow2D(TStrArray2D &Arr2D, const TStrArray &Row);
bool AddToPositiveValues(TIntArray &IntArr, int32_t Delta);
bool AddToNegativeValues(TIntArray &IntArr, int32_t Delta);

// A set of byte values; it matches single bytes, so only ASCII characters as characters.
using TCharSet = std::bitset<256>;
TCharSet CharSetOf(std::string_view Chars);

// ---- Splitting texts into arrays ----

// The splitters append to Arr. Where they split they return the new length; where they append
// the text whole (empty text, empty delimiter, no line break) they return its index.
int32_t Explode(TStrArray &Arr, std::string_view Delimiter, std::string_view Text);
int32_t ExplodeByChar(TStrArray &Arr, char Delimiter, std::string_view Text);
int32_t ExplodeByTwoChars(TStrArray &Arr, std::string_view Delimiter, std::string_view Text);
int32_t ExplodeUTF8Chars(TStrArray &Arr, std::string_view Delimiter, std::string_view Text);
int32_t ExplodeByPos(TStrArray &Arr, std::string_view Delimiter, std::string_view Text);
// Splits at CR LF when the text holds one, else at LF, else at CR.
int32_t ExplodeLines(TStrArray &Arr, std::string_view Text);
int32_t ExplodeByCharSet(TStrArray &Arr, const TCharSet &CharSet, std::string_view Text);
// Appends the parts that read as integers; returns how many it appended.
int32_t ExplodeToIntArray(TIntArray &IntArr, std::string_view Delimiter, std::string_view Text);
// One element per character, combining marks joined to the character before; NULs left out.
int32_t SplitIntoCharacters(TStrArray &Arr, std::string_view Text);
// A negative ChunkChars aligns the chunks to the end of the text.
void SplitIntoChunks(std::string_view Text, TStrArray &Arr, int32_t ChunkChars);
void SplitIntoChunks2D(std::string_view Text, TStrArray2D &Arr2D, int32_t RowChars,
                       int32_t CellChars);
void WrapLines(int32_t MaxChars, const TCharSet &BreakChars, TStrArray &Result,
               const TStrArray &Lines);
// Returns the index of the last row of Arr2D.
int32_t Explode2D(TStrArray2D &Arr2D, std::string_view Text, std::string_view RowDelimiter,
                  std::string_view ColDelimiter);

// ---- Quoted splitting and joining of table text ----

// A quote anywhere in a field protects delimiters up to the next quote; an opening quote at
// the start of a field and a closing quote at its end are dropped, and doubled quotes become
// one. The splitters append and return the index of the last element or row.
int32_t ExplodeQuoted(TStrArray &Arr, std::string_view Text, std::string_view Delimiter,
                      std::string_view Quote);
int32_t ExplodeQuotedChar(TStrArray &Arr, std::string_view Text, char Delimiter, char Quote);
int32_t ExplodeQuotedStr(TStrArray &Arr, std::string_view Text, std::string_view Delimiter,
                         std::string_view Quote);
// The first entry of Delimiters (empty ones skipped) that lies at a position ends the field.
int32_t ExplodeQuotedMulti(TStrArray &Arr, std::string_view Text, std::string_view Quote,
                           const TStrArray &Delimiters);
// Raw fields (quotes kept as they stand); FoundDelimiters gets the entry that ended each field.
int32_t ExplodeQuotedMultiEx(TStrArray &Arr, std::string_view Text, std::string_view Quote,
                             const TStrArray &Delimiters, TStrArray &FoundDelimiters);
// Tables: the column delimiter is tested before the row delimiter. Pass an empty table.
int32_t Explode2DQuoted(TStrArray2D &Arr2D, std::string_view Text, std::string_view RowDelimiter,
                        std::string_view ColDelimiter, std::string_view Quote);
int32_t Explode2DQuotedChar(TStrArray2D &Arr2D, std::string_view Text,
                            std::string_view RowDelimiter, char ColDelimiter, char Quote);
int32_t Explode2DQuotedCharQuote(TStrArray2D &Arr2D, std::string_view Text,
                                 std::string_view RowDelimiter, std::string_view ColDelimiter,
                                 char Quote);
int32_t Explode2DQuotedStr(TStrArray2D &Arr2D, std::string_view Text,
                           std::string_view RowDelimiter, std::string_view ColDelimiter,
                           std::string_view Quote);
int32_t Explode2DQuotedMulti(TStrArray2D &Arr2D, std::string_view Text, std::string_view Quote,
                             const TStrArray &RowDelimiters, const TStrArray &ColDelimiters);
// FoundColDelimiters stays empty when no delimiter ended a field; otherwise row r lists the
// column delimiters met in table row r.
int32_t Explode2DQuotedMultiEx(TStrArray2D &Arr2D, std::string_view Text, std::string_view Quote,
                               const TStrArray &RowDelimiters, const TStrArray &ColDelimiters,
                               TStrArray &FoundRowDelimiters, TStrArray2D &FoundColDelimiters);
// Quotes cells that hold the quote (doubling it) or a delimiter, and empty ones on request.
std::string ImplodeQuoted(char Delimiter, char Quote, bool QuoteEmpty, const TStrArray &Arr);
// Rows without cells add nothing, not even a row delimiter.
std::string Implode2DQuoted(std::string_view RowDelimiter, std::string_view ColDelimiter,
                            char Quote, const TStrArray2D &Arr2D, bool QuoteEmpty);

// ---- Array search, uniqueness and sorting ----

// The first element that equals S (ExactMatch) or contains S; AlsoReverse then looks for an
// element that S contains. IgnoreCase compares the UTF-8 upper-cased forms. -1 when none.
int32_t IndexOfStr(std::string_view S, bool ExactMatch, bool IgnoreCase, const TStrArray &Arr,
                   bool AlsoReverse);
// "*" stands for any run of bytes, "?" for one byte.
int32_t IndexOfWildMatch(std::string_view S, bool IgnoreCase, bool ArrayHoldsPatterns,
                         const TStrArray &Arr);
// A new list owned by the caller, with every element in order.
TStrArray StrArrayToStringList(const TStrArray &Arr);
// Below 75 elements the order of first occurrence is kept; from 75 on the result is sorted.
TIntArray UniqueIntArray(const TIntArray &IntArr);
TIntArray UniqueIntArraySmall(const TIntArray &IntArr);
TIntArray UniqueIntArraySorted(const TIntArray &IntArr);
void ReplaceAllInArray(TStrArray &Arr, std::string_view Old, std::string_view New);
void TrimArray(TStrArray &Arr);
// In-place quicksorts by unsigned byte order (shorter first on a common start); not stable.
void SortStrArray(TStrArray &Arr, bool IgnoreCase);
void SortStrArrayDesc(TStrArray &Arr, bool IgnoreCase);
void SortIntArray(TIntArray &IntArr);
// By the upper-cased text of each pair.
void SortIntStrArrayByStr(TIntStrArray &Arr);
void SortStrArrayRange(TStrArray &Arr, bool IgnoreCase, int32_t L, int32_t R);
void SortStrArrayDescRange(TStrArray &Arr, bool IgnoreCase, int32_t L, int32_t R);
void SortIntArrayRange(TIntArray &IntArr, int32_t L, int32_t R);
void SortIntStrArrayByStrRange(TIntStrArray &Arr, int32_t L, int32_t R);
TStrArray ExplodeByCharSetEx(std::string_view Text, bool TrimText, bool TrimParts, bool SkipEmpty,
                             const TCharSet &CharSet);
// Wraps around on overflow.
int32_t SumIntArray(const TIntArray &IntArr);
// Reads a number list such as "1,3;5-9" (ranges in either direction, never with a negative
// end); items that are neither integers nor ranges are skipped, and so is a range that would
// take the list past a million values.
TIntArray ParseIntList(std::string_view Text, bool Sort, bool Unique, int32_t PositiveOffset,
                       int32_t NegativeOffset);
// FillDown copies the cell above into empty cells; otherwise cells equal to the one above are
// emptied. Row 0 never changes.
void FillDownEmptyCells2D(TStrArray2D &Arr2D, bool FillDown);

// ---- Text transformations and replacement ----

// The integer syntax of every text-to-integer conversion: optional leading spaces and tabs,
// an optional sign, an optional base prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%"
// binary, "&" octal), then digits up to the end; 32-bit range. False for anything else and
// for texts of 256 bytes or more.
bool TryStrToIntEx(std::string_view Text, int32_t &Value);
int32_t StrToIntDefEx(std::string_view Text, int32_t Default);

std::string ReplaceAll(std::string_view Text, std::string_view Old, std::string_view New);
// Flags: 1 replaces every occurrence (else the first only), 2 ignores case.
std::string ReplaceTextEx(std::string_view Text, std::string_view Old, std::string_view New,
                          int32_t Flags);
// One name of ReplacePlaceholdersInTurn: "%NAME%" in upper case, without a "%" inside. Value
// is asked for once, at the name's first match; a step without one only looks for its name.
struct TPlaceholderStep
{
    std::string_view Name;
    std::function<std::string()> Value;
    bool Found = false; // set by the pass: the name was in the text its step saw
};
// Gives what ReplaceTextEx (every occurrence, ignoring case) with each step's name in turn
// gives, each step on the text the steps before it left, in one pass over Text. False, with
// Result untouched, when the text stays as it is.
bool ReplacePlaceholdersInTurn(std::string_view Text, std::vector<TPlaceholderStep> &Steps,
                               std::string &Result);
// Characters up to the end or the first NUL; combining marks after a counted character
// do not count.
int64_t UTF8CharCount(std::string_view Text);
bool IsCombiningMark(uint32_t CodePoint);
std::string TrimCharSet(std::string_view Text, const TCharSet &CharSet);
std::string TrimRightCharSet(std::string_view Text, const TCharSet &CharSet);
// Removes the characters below 33 (spaces, tabs, line breaks, other control characters) at
// both ends: the one trim of the program.
std::string TrimControlAndSpace(std::string_view Text);
// The same as a view into Text, for parsers that keep no copy.
std::string_view TrimmedView(std::string_view Text);
// 0 to 15 for a hexadecimal digit of either case, -1 for any other byte.
int32_t HexDigitValue(char C);
std::string CollapseWhitespace(std::string_view Text);
std::string CollapseSpaces(std::string_view Text);
// Only the letters a to z change case; every other byte stays as it is.
std::string AsciiUpperCase(std::string_view Text);
std::string AsciiLowerCase(std::string_view Text);
std::string CollapseRepeatedChar(std::string_view Text, char Ch);
std::string NormalizeWhitespace(std::string_view Text, bool LineBreaks, bool Spaces, bool Tabs);
std::string ReplaceCharsAbove(std::string_view Text, uint32_t MaxCodePoint,
                              std::string_view Replacement);
std::string RemoveDigits(std::string_view Text);
std::string FilterChars(std::string_view Text, bool KeepDigits, bool KeepUpper, bool KeepLower,
                        bool ToUpper);
std::string ExtractFirstNumber(std::string_view Text);
std::string PadLeft(std::string_view Text, char PadChar, int32_t Width);
std::string FirstChar(std::string_view Text);
std::string LastChar(std::string_view Text);
int32_t CountWords(std::string_view Text);
// A and B are always written; both stay 0 when the result is false.
bool SplitIntPair(std::string_view Text, std::string_view Separator, int32_t &A, int32_t &B);
// The outputs are always written; all empty when the result is false.
bool SplitAtMarkers(std::string_view Text, std::string_view OpenMarker,
                    std::string_view CloseMarker, std::string &Before, std::string &Inside,
                    std::string &After, bool TrimParts);
std::string EscapeLineBreaks(std::string_view Text);
std::string WrapText(std::string_view Text, int32_t MaxChars, const TCharSet &BreakChars,
                     std::string_view LineBreak);
std::string CodePointsToText(std::string_view Text);
// Compares sizes first, then content from position 0; moves both positions. A stream whose
// size cannot be told, or that stops delivering bytes early, compares unequal.
bool StreamsEqual(std::istream &StreamA, std::istream &StreamB);

// ---- Numbers, sizes and ratios ----

// Number texts follow RegionalSettings(); every rounding is to the last decimal written, with
// halves away from zero.

// Either decimal separator; with AllowFraction also "a/b". Default when Text is neither.
long double StrToFloatDefEx(std::string_view Text, bool AllowFraction, long double Default);
// False with Value 0 when Text is no decimal number.
bool TryStrToFloatEx(std::string_view Text, long double &Value);
// Column letters and row, e.g. C7.
std::string CellName(int32_t Col, int32_t Row);
// A..Z, AA..ZZ, AAA..XFD (16384) and on; empty below 1.
std::string ColumnLetters(int32_t Col);
// A byte below 32 other than 9 to 13, 21 and 26.
bool ContainsBinaryChars(std::string_view Text);
// The unit follows the count of decimal digits, the division is binary.
std::string FormatByteSizeAuto(int64_t Size);
std::string FormatByteSize(int64_t Size, TSizeType SizeType, int32_t Decimals, bool IncludeUnit,
                           bool ThousandSeparators);
// Value with exactly Decimals decimals and the regional separator, no thousands separators
// (2 decimals: 10 gives "10.00", 0.125 gives "0.13").
std::string FormatFixedDecimals(long double Value, int32_t Decimals);
// Mode 1 the quotient, Mode 2 the reduced ratio, other Modes the ratio unless both reduced
// terms are 20 or more. Empty when a term is 0.
std::string FormatRatio(int32_t A, int32_t B, int32_t Mode, bool LargerFirst,
                        std::string_view Separator);
int32_t GreatestCommonDivisor(int32_t A, int32_t B);

// ---- Paths, file names and the program folder ----

// POSIX paths: "/" is the one delimiter, the name part follows the last "/". A name whose only
// dot leads it (".profile") is hidden and has no dotted extension.

// The dotted extension of FileName equals Ext, dots removed and ASCII case ignored.
bool HasFileExt(std::string_view FileName, std::string_view Ext);
bool FileNameHasNoDot(std::string_view Path);
// The name part up to its last dot.
std::string GetFileNameWithoutExt(std::string_view FileName);
std::string GetFileNameBeforeFirstDot(std::string_view FileName);
// The text after the last dot of the name part (".profile" gives "profile").
std::string ExtractFileExtNoDot(std::string_view FileName);
// One folder of the path holding FileName: 0 is the first part (empty for an absolute path),
// -1 the folder that holds the file; the empty text beyond either end.
std::string GetPathFolder(std::string_view FileName, int32_t Index);
int32_t GetPathDepth(std::string_view Path);
// The folder of the running executable with a trailing "/"; empty when it cannot be read.
std::string GetProgramDir();
std::string GetExeDir();
bool IsRunningFromZip();
// The parameters of this process after the program itself.
TStrArray CommandLineParameters();
// Exact, case-sensitive comparison with each parameter.
bool HasCommandLineSwitch(std::string_view Switch);
bool HasCommandLineSwitch(std::string_view Switch, const TStrArray &Params);
bool SplitFileNameExt(std::string_view FileName, std::string &PathAndName, std::string &Ext);
// Splits at the last dot of the whole text, then at the last "/" before it; Dir never ends in
// "/". True only when both were found.
bool SplitPathNameExt(std::string_view FileName, std::string &Dir, std::string &Name,
                      std::string &Ext);
std::string InsertBeforeExt(std::string_view FileName, std::string_view Suffix);
TStrArray GetInvalidFileNameChars();
std::string InvalidFileNameCharsText(std::string_view Separator);
bool IsValidFileName(std::string_view Name);
// IsPath keeps "/" and "\"; tabs and line breaks become single spaces; the result is trimmed.
std::string ReplaceInvalidFileNameChars(std::string_view Text, std::string_view Replacement,
                                        bool IsPath);
// A path with "*" or "?" that names nothing literally is answered by its first match.
bool IsExistingDirectory(std::string_view Path);

// ---- Date placeholders, time stamps and durations ----

// Date-time values are doubles counting days since 30 December 1899 00:00; the fraction is the
// time of day.

// Replaces the date placeholders ("%YYYY%", "%DATE%", ...; any ASCII case) by the parts of
// DateTime. ForFileName leaves out the placeholders whose text holds the time separator.
std::string ExpandDatePlaceholders(std::string_view Text, bool ForFileName, double DateTime);
// The same in place; a text without date placeholders is not copied.
void ExpandDatePlaceholdersIn(std::string &Text, bool ForFileName, double DateTime);
// "yyyymmddhhnnss".
std::string DateTimeToStamp(double DateTime);
// Reads a stamp of up to 14 digits (padded with "0" on the right); Default when it is no valid
// date and time.
double StampToDateTime(std::string_view Stamp, double Default);
// "yyyy-mm-dd hh:nn:ss" from the digits of a stamp, unvalidated; empty for no stamp.
std::string StampToDisplayText(std::string_view Stamp);
// "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss"; 0 when no date can be read.
double ParseIsoDateTime(std::string_view Text);
// Pairs the digit groups of Text with the field letters (y m d h n s) of Format; Default when
// they do not pair up or give no valid date and time.
double ParseDateTimeByFormat(std::string_view Text, std::string_view Format, double Default);
bool IsValidIsoDate(std::string_view Text, std::string_view Separator);
// "h<sep>m<sep>s", "m<sep>s" or "s"; 0 for more than three parts.
int32_t DurationTextToSeconds(std::string_view Text, std::string_view Separator);
// A named format ("v", "s", "mm:ss", "h:mm:ss", "H:Mm:ss", ...) or a pattern of the field
// letters D H M S V (lower case pads, upper case leads off only when not 0; ' quotes).
std::string FormatDuration(std::string_view Format, double Seconds);
std::string FormatSecondsHMS(int64_t Seconds, std::string_view Separator);
// As FormatSecondsHMS, without the hours when they are 0.
std::string FormatSecondsHMSShort(int64_t Seconds, std::string_view Separator);

} // namespace zarnic
