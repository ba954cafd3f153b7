/*
 * Maps CSV separator and quote settings between numeric IDs, stored text keys, captions and the
 * character text they stand for. Two lookup tables feed GetCSVParamItems, which builds option
 * lists, and the key pair CSVParamFromKey and CSVParamToKey, which TCSVParamObj uses to hold one
 * setting. TCSVParamSetObj pairs a read setting with a write setting. A write ID of 2 falls back
 * to the read setting, and a Switched flag moves text queries from the read side to the write side
 * once a caller asks for that. TStoredMixedCSVSeparatorsObj splits text where several separators
 * are allowed and keeps the delimiters it met.
 */
#include "docs/QRLTextFiles.h"

#include "base/RegionalSettings.h"

#include <charconv>

namespace zarnic {

namespace {

// One fixed setting: its ID, the character text it stands for (empty for 1, 2, 10 and 17), the
// lowercase key used when stored, and the caption shown in lists.
struct CSVKind
{
    int32_t ID;
    const char *Text;
    const char *Key;
    const char *Caption;
};

// Ids 10 and 17 have no fixed character; the text is filled in where it is asked for.
const CSVKind kKinds[] = {
    {1, "", "auto", "Auto Detect"},
    {2, "", "keep", "Keep"},
    {10, "", "system", "System"},
    {11, ",", "comma", "Comma"},
    {12, ";", "semicolon", "Semicolon"},
    {13, "|", "pipe", "Pipe"},
    {14, "-", "hyphen", "Hyphen"},
    {15, " ", "space", "Space"},
    {16, "\t", "tab", "Tab"},
    {17, "", "nochar", "No Char"},
    {20, "'", "squote", "Single Quote"},
    {21, "\"", "dquote", "Double Quote"},
};

// A setting whose key is a prefix followed by a user value, e.g. "customstr-;;" parses to ID 30
// with Param ";;".
struct PrefixKind
{
    int32_t ID;
    const char *Prefix;
    const char *Caption;
};

// Matching compares the whole text up to and including the first dash, so entry order does not
// decide between "customstr-" and "customstrs-"; "customstr-a-b" gives Param "a-b".
const PrefixKind kPrefixes[] = {
    {40, "fixedlength-", "Fixed Field Length"}, {31, "customstrs-", "Custom Strings"},
    {30, "customstr-", "Custom String"},        {33, "customcps-", "Custom Code Points"},
    {32, "customcp-", "Custom Code Point"},
};

// Linear search that returns nullptr for an unknown ID; GetCSVParamItems dereferences the result
// unchecked and passes only IDs that are in kKinds.
const CSVKind *kindOf(int32_t ID)
{
    for (const CSVKind &k : kKinds)
        if (k.ID == ID)
            return &k;
    return nullptr;
}

const PrefixKind *prefixOf(int32_t ID)
{
    for (const PrefixKind &p : kPrefixes)
        if (p.ID == ID)
            return &p;
    return nullptr;
}

// Lowercases only A to Z by adding 32, so key matching ignores case for ASCII letters alone and
// leaves UTF-8 bytes as they are.
std::string asciiLower(std::string_view Text)
{
    std::string out(Text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// Kind 1 starts from a double quote, every other Kind from the regional separator; used for the
// initial CurrentText and as the fallback in CSVParamIDToText.
std::string defaultTextOfKind(int32_t Kind)
{
    return Kind == 1 ? std::string("\"") : SystemCSVSeparator();
}

// IDs 31 and 33 carry several values in one Param; only they fill TCSVParamObj::Strings and make
// HasSeveral true.
bool isListID(int32_t ID)
{
    return ID == 31 || ID == 33;
}

} // namespace

// A comma separator would clash with decimal numbers such as 1,5 under a comma decimal separator,
// so ";" is used then.
std::string SystemCSVSeparator()
{
    return RegionalSettings().DecimalSeparator == "," ? ";" : ",";
}

// Clears Items and appends in a fixed order that differs from the flag order: auto, keep, system,
// six separators, double then single quote, custom string, custom code point, custom strings,
// custom code points, fixed length, no char. Fixed kinds carry their character only when WithChar
// is set and end with false; prefix kinds use the prefix as key, no text, and end with true.
void GetCSVParamItems(bool ShowAuto, bool ShowKeep, bool ShowSystem, bool ShowSeparators,
                      bool ShowQuotes, bool ShowCustomStr, bool ShowCustomStrs, bool ShowCustomCP,
                      bool ShowCustomCPs, bool ShowFixedLength, bool ShowNoChar,
                      TCSVParamArray &Items)
{
    Items.clear();
    auto addKind = [&](int32_t ID, bool WithChar) {
        const CSVKind *k = kindOf(ID);
        Items.push_back({ID, k->Key, k->Caption, WithChar ? k->Text : "", false});
    };
    auto addPrefix = [&](int32_t ID) {
        const PrefixKind *p = prefixOf(ID);
        Items.push_back({ID, p->Prefix, p->Caption, "", true});
    };
    if (ShowAuto)
        addKind(1, false);
    if (ShowKeep)
        addKind(2, false);
    if (ShowSystem)
        addKind(10, false);
    // IDs 11 to 16 in table order: comma, semicolon, pipe, hyphen, space, tab.
    if (ShowSeparators)
        for (int32_t id : {11, 12, 13, 14, 15, 16})
            addKind(id, true);
    if (ShowQuotes) {
        addKind(21, true);
        addKind(20, true);
    }
    if (ShowCustomStr)
        addPrefix(30);
    if (ShowCustomCP)
        addPrefix(32);
    if (ShowCustomStrs)
        addPrefix(31);
    if (ShowCustomCPs)
        addPrefix(33);
    if (ShowFixedLength)
        addPrefix(40);
    if (ShowNoChar)
        addKind(17, false);
}

// Text is left untouched when no rule applies, so it must be set beforehand; e.g. ID 2 with Kind 5
// keeps what Text held. ID 17 lies in 11..21 and yields an empty string, while 18 and 19 are not
// in kKinds and fall through.
void CSVParamIDToText(int32_t ID, int32_t Kind, std::string &Text)
{
    if (ID == 10) {
        Text = SystemCSVSeparator();
        return;
    }
    if (ID >= 11 && ID <= 21) {
        if (const CSVKind *k = kindOf(ID)) {
            Text = k->Text;
            return;
        }
    }
    if (Kind == 0 || Kind == 1)
        Text = defaultTextOfKind(Kind);
}

// All outputs are reset first, so a failed parse leaves ID 0, empty Param and Length 0. Fixed keys
// must match the whole text case-insensitively, with "%tab%" as an extra spelling of tab;
// otherwise the lowercased text up to the first dash must equal a prefix, and the rest becomes
// Param with its case kept.
bool CSVParamFromKey(std::string_view Key, int32_t &ID, std::string &Param, int32_t &Length)
{
    ID = 0;
    Param.clear();
    Length = 0;
    const std::string lower = asciiLower(Key);
    if (lower == "%tab%") {
        ID = 16;
        return true;
    }
    for (const CSVKind &k : kKinds) {
        if (lower == k.Key) {
            ID = k.ID;
            return true;
        }
    }
    const size_t dash = Key.find('-');
    if (dash == std::string_view::npos)
        return false;
    const std::string prefix = asciiLower(Key.substr(0, dash + 1));
    for (const PrefixKind &p : kPrefixes) {
        if (prefix != p.Prefix)
            continue;
        ID = p.ID;
        Param = std::string(Key.substr(dash + 1));
        // The whole remainder must parse as an int32: "fixedlength-12" gives 12, while
        // "fixedlength-12a", "fixedlength-" or an out-of-range number give 0 and still return
        // true.
        if (ID == 40) {
            int32_t n = 0;
            const auto r = std::from_chars(Param.data(), Param.data() + Param.size(), n);
            Length = r.ec == std::errc() && r.ptr == Param.data() + Param.size() ? n : 0;
        }
        return true;
    }
    return false;
}

// The inverse of CSVParamFromKey. ID 40 writes Length and ignores Param, and ID 16 writes "tab".
// An ID found in neither table leaves Key empty and returns false.
bool CSVParamToKey(int32_t ID, std::string_view Param, int32_t Length, std::string &Key)
{
    Key.clear();
    if (const PrefixKind *p = prefixOf(ID)) {
        Key = p->Prefix;
        Key += ID == 40 ? std::to_string(Length) : std::string(Param);
        return true;
    }
    if (const CSVKind *k = kindOf(ID)) {
        Key = k->Key;
        return true;
    }
    return false;
}

// ---- TCSVParamObj ----

TCSVParamObj::TCSVParamObj(int32_t AID, int32_t AKind, std::string AParam, int32_t ALength)
    : ID(AID), Kind(AKind), Param(std::move(AParam)), Length(ALength),
      CurrentText(defaultTextOfKind(AKind))
{
}

// A key that does not parse leaves the object unchanged. Otherwise ID, Param and Length are
// replaced and Strings is rebuilt, while Kind and CurrentText stay as they were. For 31 and 33
// Param is split by ExplodeQuoted at commas with a double quote as the quote, and for 33 each part
// is converted by CodePointsToText.
void TCSVParamObj::SetFromKey(std::string_view Key)
{
    int32_t id = 0;
    std::string param;
    int32_t length = 0;
    if (!CSVParamFromKey(Key, id, param, length))
        return;
    ID = id;
    Param = std::move(param);
    Length = length;
    Strings.clear();
    if (isListID(ID)) {
        ExplodeQuoted(Strings, Param, ",", "\"");
        if (ID == 33)
            for (std::string &s : Strings)
                s = CodePointsToText(s);
    }
}

// An ID that neither table knows gives an empty key.
std::string TCSVParamObj::GetKey() const
{
    std::string key;
    CSVParamToKey(ID, Param, Length, key);
    return key;
}

// Auto and keep report the last detected text. IDs 30, 31 and 33 return Param as typed, so the
// separate values of 31 and 33 are only in Strings. Fixed length has no text, and other IDs go
// through CSVParamIDToText from an empty string, so an unknown ID with a Kind other than 0 or 1
// yields "".
std::string TCSVParamObj::GetText() const
{
    switch (ID) {
    case 1:
    case 2:
        return CurrentText;
    case 30:
    case 31:
    case 33:
        return Param;
    case 32:
        return CodePointsToText(Param);
    case 40:
        return {};
    default: {
        std::string text;
        CSVParamIDToText(ID, Kind, text);
        return text;
    }
    }
}

// ---- TCSVParamSetObj ----

TCSVParamSetObj::TCSVParamSetObj(int32_t ReadID, int32_t WriteID, int32_t Kind)
    : CurrentText(defaultTextOfKind(Kind)), ReadParam(ReadID, Kind, "", 0),
      WriteParam(WriteID, Kind, "", 0)
{
}

// A write ID of 2 resolves to the read ID unless reading is auto (1); e.g. read 12 and write 2
// give 12, while read 1 and write 2 give 2.
int32_t TCSVParamSetObj::GetWriteID() const
{
    if (WriteParam.ID != 2 || ReadParam.ID == 1)
        return WriteParam.ID;
    return ReadParam.ID;
}

// Answers from the read side until GetText or GetTexts sets Switched.
int32_t TCSVParamSetObj::GetCurrentID() const
{
    return Switched ? GetWriteID() : ReadParam.ID;
}

// Uses the same rule as GetWriteID; with read 1 and write 2, WriteParam reports CurrentText, which
// SetDetected has made the detected text.
std::string TCSVParamSetObj::GetWriteText() const
{
    if (WriteParam.ID != 2 || ReadParam.ID == 1)
        return WriteParam.GetText();
    return ReadParam.GetText();
}

// The first call without Switched returns the read text and, with SwitchAfter, moves every later
// call to the write side; GetText never clears Switched.
std::string TCSVParamSetObj::GetText(bool SwitchAfter)
{
    if (Switched)
        return GetWriteText();
    std::string text = ReadParam.GetText();
    if (SwitchAfter)
        Switched = true;
    return text;
}

// For list IDs the list is always copied from ReadParam.Strings, and Switched is set straight to
// SwitchAfter, which can also reset it to false; other IDs give a one-element list from GetText.
void TCSVParamSetObj::GetTexts(bool SwitchAfter, TStrArray &List)
{
    if (isListID(GetCurrentID())) {
        List = ReadParam.Strings;
        Switched = SwitchAfter;
        return;
    }
    List.assign(1, GetText(SwitchAfter));
}

// Tests WriteParam.ID as stored, without the keep resolution of GetWriteID.
bool TCSVParamSetObj::IsSingleWrite() const
{
    return !isListID(WriteParam.ID) && WriteParam.ID != 40;
}

bool TCSVParamSetObj::IsSingle() const
{
    if (Switched)
        return IsSingleWrite();
    return !isListID(ReadParam.ID) && ReadParam.ID != 40;
}

bool TCSVParamSetObj::HasSeveral() const
{
    return isListID(GetCurrentID());
}

// Both params get the text, so IDs 1 and 2 report it from GetText on either side; the early return
// skips the copies when nothing changed.
void TCSVParamSetObj::SetDetected(std::string_view Text)
{
    if (Text == CurrentText)
        return;
    CurrentText = std::string(Text);
    ReadParam.CurrentText = CurrentText;
    WriteParam.CurrentText = CurrentText;
}

// ---- TStoredMixedCSVSeparatorsObj ----

int32_t TStoredMixedCSVSeparatorsObj::ExplodeLine(TStrArray &Fields, std::string_view Text,
                                                  std::string_view Quote,
                                                  const TStrArray &Separators)
{
    // Clearing first means the stored delimiters describe only the latest call; the result is the
    // number of fields.
    Clear();
    ExplodeQuotedMultiEx(Fields, Text, Quote, Separators, FieldDelimiters);
    return static_cast<int32_t>(Fields.size());
}

int32_t TStoredMixedCSVSeparatorsObj::Explode2D(TStrArray2D &Cells, std::string_view Text,
                                                std::string_view Quote,
                                                const TStrArray &ColumnSeparators,
                                                const TStrArray &RowSeparators)
{
    Clear();
    // The helper takes the row separators before the column separators, the reverse of this
    // method's parameter order; the result is the number of rows.
    Explode2DQuotedMultiEx(Cells, Text, Quote, RowSeparators, ColumnSeparators, FieldDelimiters,
                           RowDelimiters);
    return static_cast<int32_t>(Cells.size());
}

int32_t TStoredMixedCSVSeparatorsObj::ExplodeChunks(TStrArray2D &Cells, std::string_view Text,
                                                    std::string_view Quote,
                                                    const TStrArray &Separators, int32_t ChunkSize)
{
    // Cells is not cleared, so rows are appended after any it already holds and the count includes
    // them. Each chunk of ChunkSize becomes one row, and RowDelimiters gets that row's delimiters
    // while FieldDelimiters stays empty.
    Clear();
    TStrArray chunks;
    SplitIntoChunks(Text, chunks, ChunkSize);
    for (const std::string &chunk : chunks) {
        TStrArray row;
        TStrArray met;
        ExplodeQuotedMultiEx(row, chunk, Quote, Separators, met);
        Cells.push_back(std::move(row));
        RowDelimiters.push_back(std::move(met));
    }
    return static_cast<int32_t>(Cells.size());
}

void TStoredMixedCSVSeparatorsObj::Clear()
{
    FieldDelimiters.clear();
    RowDelimiters.clear();
}

} // namespace zarnic
