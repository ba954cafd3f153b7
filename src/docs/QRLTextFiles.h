#pragma once

#include "base/QRLBasic.h"

#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarnic {

// Raised when an existing file cannot be read, or when writing fails after the file was opened.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// ---- Code pages ----

std::string CodePageToText(int32_t ID, bool Long);
std::string CodePageToID(int32_t ID);
std::string CodePageToCharsetName(int32_t ID, bool UpperCase, bool WithHyphens);
// Text that names no code page gives 65001.
int32_t CodePageFromText(std::string_view Text);
TIntArray GetCodePageIDList();
bool CodePageIsUnicode(int32_t ID, bool UTF7IsNotUnicode);
// True when every character of Text fits the code page. MaxCount -1: no limit.
bool FindUnencodableChars(int32_t CodePage, std::string_view Text, TStrArray &Chars,
                          int32_t MaxCount);
// A missing file gives 0; with ReportBOM a result found through a byte-order mark is id + 100000.
int32_t DetectFileCodePage(const std::string &FileName, bool ReportBOM, int64_t Limit);
bool DetectFileCodePageAndBOM(const std::string &FileName, int32_t &CodePage, bool &HasBOM);
// The detection on bytes already in memory; FileSize is the size of the whole file.
int32_t DetectCodePageOfBytes(std::string_view Bytes, int64_t FileSize, bool ReportBOM);
// The content test of the code-page detection fed piece by piece, so a file of any size is
// judged on all its bytes without holding them (no byte-order mark is looked at).
class TextCodePageScan final
{
public:
    void Add(std::string_view Bytes);
    // The code page of the bytes added so far; Truncated: more bytes of the file follow.
    int32_t CodePage(bool Truncated) const;
    // True once zero bytes sit where no UTF-16 or UTF-32 text has them, so they are NUL
    // characters whatever follows.
    bool ZerosRuleOutWideText() const;

private:
    int zeroMask() const;

    int64_t m_zeros[4] = {0, 0, 0, 0};
    int64_t m_offset = 0;
    bool m_allAscii = true;
    bool m_invalidUtf8 = false;
    int m_pendingFollow = 0;
};

// Swaps the two bytes of every unit of the text (big-endian <-> little-endian).
void SwapWideCharBytes(std::u16string &Text16);
std::string Windows1252ToUTF8(std::string_view Bytes, int64_t HighIndex);
std::string UTF7EncodeWide(std::u16string_view Text16);
std::u16string UTF7DecodeToWide(std::string_view Bytes);
std::u16string CodePointToWideText(uint32_t CodePoint);

// Bytes of a file in the code page to UTF-8, skipping the code page's byte-order mark.
std::string CodePageBytesToText(std::string_view Bytes, int32_t CodePage);
// UTF-8 text to the bytes of a code page, with its byte-order mark first when WithBOM.
std::string TextToCodePageBytes(std::string_view Text, int32_t CodePage, bool WithBOM);
// The byte-order mark WriteTextFile puts first; empty for code pages without one.
std::string CodePageBOM(int32_t CodePage);

// ---- Text files ----

std::string LoadTextFile(const std::string &FileName);
std::string LoadTextFileEx(const std::string &FileName, int64_t Offset, int64_t ReadLimit,
                           int64_t DetectLimit);
// Empty text for a missing file; raises EFileError when the file exists but cannot be read.
std::string ReadTextFile(const std::string &FileName, int32_t CodePage, int64_t Offset = 0,
                         int64_t Limit = 0);
// False when the file could not be created or replaced (the old file then stays as it was);
// raises EFileError when appending to an existing file fails part-way.
bool WriteTextFile(std::string_view Text, const std::string &FileName, int32_t CodePage,
                   bool WithBOM = false, bool Append = false,
                   std::string_view Replacement = kNulText);
bool IsBinaryFile(const std::string &FileName, int64_t ReadLimit, int64_t DetectLimit);
// The control-character test of IsBinaryFile on text already read; Limited: the text is the
// start of a longer file, so its last 10 bytes may hold a cut character and are not examined.
bool IsBinaryText(std::string_view Text, bool Limited);

// ---- Line breaks ----

int32_t DetectLineBreak(std::string_view Text);
// The ids DetectLineBreak can return, the one it prefers first.
TIntArray DetectableLineBreakIDs();
std::string LineBreakIDToString(int32_t ID);
std::string DetectLineBreakString(std::string_view Text);
int32_t LineBreakIDFromString(std::string_view Text, int32_t Default);
std::string LineBreakToText(int32_t ID, bool Long);
int32_t LineBreakIDFromKey(std::string_view Key);
TIntArray GetLineBreakIDList(bool Extended);
int32_t SplitTextLines(TStrArray &Lines, std::string_view Text);
int32_t CountLineBreaks(std::string_view Text, int32_t ID);

struct TLineBreakParamItem
{
    int32_t ID = 0;
    std::string Key;
    std::string Caption;
    bool TakesParameter = false;
};
using TLineBreakParamArray = std::vector<TLineBreakParamItem>;

void GetLineBreakParamItems(bool ShowAuto, bool ShowKeep, bool ShowSystem, bool ShowStandard,
                            bool ShowExtended, bool ShowTab, bool ShowCustomStr,
                            bool ShowCustomStrs, bool ShowCustomCP, bool ShowCustomCPs,
                            bool ShowFixedLength, bool ShowNoChar, TLineBreakParamArray &Items);
bool LineBreakParamFromKey(std::string_view Key, int32_t &ID, std::string &Param, int32_t &Length);
bool LineBreakParamToKey(int32_t ID, std::string_view Param, int32_t Length, std::string &Key);
// Line-break and CSV parameter ids with a meaning of their own.
inline constexpr int32_t kParamIDKeep = 2;
inline constexpr int32_t kLineBreakIDFixedLength = 130;
inline constexpr int32_t kCSVParamIDCustomStrings = 31;
inline constexpr int32_t kCSVParamIDCustomCodePoints = 33;
inline constexpr int32_t kCSVParamIDFixedLength = 40;

class TLineBreakParamObj final
{
public:
    TLineBreakParamObj(int32_t AID, std::string AParam, int32_t ALength);

    void SetFromKey(std::string_view Key);
    std::string GetKey() const;
    int32_t ResolveID(int32_t DetectedID) const;
    std::string GetLineBreakString(int32_t DetectedID) const;
    bool IsAuto() const { return ID == 1; }
    bool IsKeep() const { return ID == 2; }
    void UpdateCharSet();

    int32_t ID = 0;
    std::string Param;
    int32_t Length = 0;
    TStrArray Strings;
    std::bitset<256> CharSet;
    bool AllSingleChars = false;
};

class TLineBreakManagerObj final
{
public:
    TLineBreakManagerObj(int32_t ReadID, int32_t WriteID);

    int32_t GetWriteID() const;
    int32_t GetCurrentID() const;
    std::string GetWriteLineBreak() const;
    std::string GetLineBreak(bool SwitchAfter);
    void GetLineBreaks(bool SwitchAfter, TStrArray &List);
    bool IsSingleLineBreak() const;
    bool HasSeveralLineBreaks() const;

    TLineBreakParamObj ReadParam;
    TLineBreakParamObj WriteParam;
    int32_t DetectedID = 0;
    bool Switched = false;
};

// ---- CSV separators, quotes and their detection ----

struct TCSVParamItem
{
    int32_t ID = 0;
    std::string Key;
    std::string Caption;
    std::string Character; // the separator or quote of the item; empty for the others
    bool TakesParameter = false;
};
using TCSVParamArray = std::vector<TCSVParamItem>;

// ";" when the decimal separator is ",", else ",".
std::string SystemCSVSeparator();

void GetCSVParamItems(bool ShowAuto, bool ShowKeep, bool ShowSystem, bool ShowSeparators,
                      bool ShowQuotes, bool ShowCustomStr, bool ShowCustomStrs, bool ShowCustomCP,
                      bool ShowCustomCPs, bool ShowFixedLength, bool ShowNoChar,
                      TCSVParamArray &Items);
// Ids without a text of their own give the system separator (Kind 0) or the double quote
// (Kind 1); with another Kind, Text keeps what it held.
void CSVParamIDToText(int32_t ID, int32_t Kind, std::string &Text);
// The key is lower-cased but not trimmed.
bool CSVParamFromKey(std::string_view Key, int32_t &ID, std::string &Param, int32_t &Length);
bool CSVParamToKey(int32_t ID, std::string_view Param, int32_t Length, std::string &Key);

class TCSVParamObj final
{
public:
    TCSVParamObj(int32_t AID, int32_t AKind, std::string AParam, int32_t ALength);

    void SetFromKey(std::string_view Key);
    std::string GetKey() const;
    std::string GetText() const;
    bool IsAuto() const { return ID == 1; }
    bool IsKeep() const { return ID == 2; }

    int32_t ID = 0;
    int32_t Kind = 0; // 0 field separator, 1 quote
    std::string Param;
    int32_t Length = 0;
    std::string CurrentText;
    TStrArray Strings;
};

class TCSVParamSetObj final
{
public:
    TCSVParamSetObj(int32_t ReadID, int32_t WriteID, int32_t Kind);

    int32_t GetWriteID() const;
    int32_t GetCurrentID() const;
    std::string GetWriteText() const;
    std::string GetText(bool SwitchAfter);
    void GetTexts(bool SwitchAfter, TStrArray &List);
    bool IsSingle() const;
    bool IsSingleWrite() const;
    bool HasSeveral() const;
    void SetDetected(std::string_view Text);

    std::string CurrentText;
    TCSVParamObj ReadParam;
    TCSVParamObj WriteParam;
    bool Switched = false;
};

// The delimiters met while splitting, so that "keep" can write them back.
class TStoredMixedCSVSeparatorsObj final
{
public:
    int32_t ExplodeLine(TStrArray &Fields, std::string_view Text, std::string_view Quote,
                        const TStrArray &Separators);
    // FieldDelimiters receives the row delimiters met, in order; RowDelimiters the column
    // delimiters met in each row.
    int32_t Explode2D(TStrArray2D &Cells, std::string_view Text, std::string_view Quote,
                      const TStrArray &ColumnSeparators, const TStrArray &RowSeparators);
    int32_t ExplodeChunks(TStrArray2D &Cells, std::string_view Text, std::string_view Quote,
                          const TStrArray &Separators, int32_t ChunkSize);
    bool HasData() const { return !FieldDelimiters.empty() || !RowDelimiters.empty(); }
    void Clear();

    TStrArray FieldDelimiters;
    TStrArray2D RowDelimiters;
};

// Works on the first 25 lines and the first quote events only; False for an empty Text.
bool DetectCSVParams(std::string_view Text, bool DetectLineBreak, bool DetectSeparator,
                     bool DetectQuote, std::string &LineBreak, std::string &Separator,
                     std::string &Quote, const TStrArray &LineBreaks, const TStrArray &Separators);
bool IsFullyQuotedCSVText(std::string_view Text, char QuoteChar, std::string_view Separator);

} // namespace zarnic
