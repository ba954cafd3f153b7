/*
 * Maps numbered line-break kinds to their byte sequences, captions and setting keys, finds which
 * break a text uses, and turns chooser keys such as "fixedlength-80" into an ID plus a parameter
 * and back. The free functions all read the constant tables kKinds, kDetectOrder, kSimpleParamKeys
 * and kParamPrefixes. TLineBreakParamObj holds one parsed setting and derives from it a list of
 * custom strings and a byte set. TLineBreakManagerObj pairs a read setting with a write setting
 * and a DetectedID, which its methods read but never set. A Switched flag decides which side
 * answers: GetLineBreak returns the read break until a call with SwitchAfter, and the write break
 * on every call after that.
 */
#include "docs/QRLTextFiles.h"

#include <charconv>

namespace zarnic {

namespace {

using namespace std::string_literals;

// One row of kKinds. kindOf finds a row by ID, and that ID is the number every other function and
// object here passes around.
struct LineBreakKind
{
    int32_t ID;
    // These are the bytes written or searched for this kind; an empty string (kind 7) means there
    // is no separator at all.
    const char *Sequence;
    // This is the full caption, which LineBreakToText also uses when Short is nullptr.
    const char *Long;
    const char *Short; // nullptr: the same as Long
    const char *Key;   // nullptr: none
};

// LineBreakIDToString returns this sequence for any ID not found in kKinds.
const std::string kCrLf = "\r\n";

// Sequences stay plain C strings; the one kind whose sequence is a NUL-free byte needs no more.
constexpr LineBreakKind kKinds[] = {
    {0, "\r\n", "Unknown", "UNKOWN", nullptr},
    {1, "\r\n", "Auto Detect", "AUTO", "auto"},
    {2, "\r\n", "Keep", "KEEP", "keep"},
    {3, "\r\n", "System", "SYSTEM", "system"},
    {4, "\r\n", "BINARY", nullptr, "binary"},
    {6, "\x06", "RNL - EBCDIC Require New Line (U+0006)", nullptr, "rnl"},
    {7, "", "No Linebreak Character", "NO LINEBREAK", "nochar"},
    {9, "\t", "TAB - Horizontal Tab (U+0009)", nullptr, "tab"},
    {10, "\n", "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)", nullptr, "lf"},
    {11, "\x0B", "VT - Vertical Tab (U+000B)", nullptr, "vt"},
    {12, "\x0C", "FF - Unicode Form Feed (U+000C)", nullptr, "ff"},
    {13, "\r", "CR - Classic Mac OS, Apple II, Commodore C64, OS-9 (U+000D)", nullptr, "cr"},
    {21, "\x15", "NL - EBCDIC New Line - IBM Mainframe Systems (U+0015)", nullptr, "nl"},
    {29, "\x1D", "GS - Group Separator (U+001D)", nullptr, "gs"},
    {30, "\x1E", "RS - Record Separator (U+001E)", nullptr, "rs"},
    {31, "\x1F", "US - Unit Separator (U+001F)", nullptr, "us"},
    {37, "%", "LF - EBCDIC Line Feed (U+0025)", nullptr, "lf_ebcdic"},
    {85, "\xC2\x85", "NEL - Unicode Next Line (U+0085)", nullptr, "nel"},
    {155, "\x9B", "EOL - ATASCII End Of Line (U+009B)", nullptr, "eol"},
    {1310, "\r\n", "CRLF - Windows, DOS, OS/2, CP/M, Symbian, Palm, Atari (U+000D + U+000A)",
     nullptr, "crlf"},
    {2028, "\xE2\x80\xA8", "LS - Unicode Line Separator (U+2028)", nullptr, "ls"},
    {2029, "\xE2\x80\xA9", "PS - Unicode Paragraph Separator (U+2029)", nullptr, "ps"},
};

// Searches kKinds linearly and returns nullptr for an unknown ID, so callers that dereference the
// result directly, like addKinds below, must pass IDs that are in the table.
const LineBreakKind *kindOf(int32_t id)
{
    for (const LineBreakKind &k : kKinds)
        if (k.ID == id)
            return &k;
    return nullptr;
}

struct KeyID
{
    const char *Key;
    int32_t ID;
};

// The keys a chooser setting may hold for a line break without a parameter.
constexpr KeyID kSimpleParamKeys[] = {
    {"vt", 11},   {"us", 31},    {"tab", 9},   {"system", 3}, {"rs", 30},   {"rnl", 6},
    {"ps", 2029}, {"nochar", 7}, {"nl", 21},   {"nel", 85},   {"ls", 2028}, {"lf_ebcdic", 37},
    {"lf", 10},   {"keep", 2},   {"gs", 29},   {"ff", 12},    {"eol", 155}, {"crlf", 1310},
    {"cr", 13},   {"auto", 1},   {"%tab%", 9},
};

struct PrefixID
{
    const char *Prefix;
    int32_t ID;
};

// These keys carry a parameter after the dash. LineBreakParamFromKey compares the text up to and
// including the first dash, so "customstr-" and "customstrs-" never match each other's keys.
constexpr PrefixID kParamPrefixes[] = {
    {"fixedlength-", 130}, {"customstrs-", 111}, {"customstr-", 110},
    {"customcps-", 121},   {"customcp-", 120},
};

// Drops every leading and trailing byte at or below 32 (space and control characters) and
// lowercases ASCII letters only; bytes of 128 and above pass unchanged. Example: "  AUTO\n"
// becomes "auto".
std::string trimLower(std::string_view s)
{
    while (!s.empty() && static_cast<uint8_t>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<uint8_t>(s.back()) <= 32)
        s.remove_suffix(1);
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// The line breaks DetectLineBreak looks for, the one it prefers first.
constexpr std::pair<std::string_view, int32_t> kDetectOrder[] = {
    {"\r\n", 1310},
    {"\n", 10},
    {"\r", 13},
    {"\x15", 21},
    {"\x0C", 12},
    {"\xC2\x85", 85},
    {"\xE2\x80\xA8", 2028},
    {"\xE2\x80\xA9", 2029},
    {"\x0B", 11},
};

} // namespace

// Returns the ID of the first kDetectOrder entry that occurs anywhere in Text, not the most
// frequent one. Because "\r\n" is tried before "\n" and "\r", "a\nb\r\nc" gives 1310. Returns 0
// when none occurs, which includes empty text.
int32_t DetectLineBreak(std::string_view Text)
{
    for (const auto &[seq, id] : kDetectOrder)
        if (Text.find(seq) != std::string_view::npos)
            return id;
    return 0;
}

// Lists the detectable IDs in the same preference order that DetectLineBreak uses.
TIntArray DetectableLineBreakIDs()
{
    TIntArray ids;
    for (const auto &entry : kDetectOrder)
        ids.push_back(entry.second);
    return ids;
}

// Kind 130 (fixedlength-) and kind 7 both yield an empty string. IDs 0 to 4 yield "\r\n" from
// their rows, and an ID missing from kKinds gets kCrLf. So a text with no break at all, detected
// as 0, is still given "\r\n".
std::string LineBreakIDToString(int32_t ID)
{
    if (ID == 130)
        return {};
    const LineBreakKind *k = kindOf(ID);
    return k ? k->Sequence : kCrLf;
}

std::string DetectLineBreakString(std::string_view Text)
{
    return LineBreakIDToString(DetectLineBreak(Text));
}

// Only an exact match of the whole text counts: "\r\n" gives 1310, but "\n\n" or "x\n" returns
// Default. Empty text means kind 7, no separator character.
int32_t LineBreakIDFromString(std::string_view Text, int32_t Default)
{
    if (Text.empty())
        return 7;
    static const std::pair<std::string_view, int32_t> kExact[] = {
        {"\xE2\x80\xA9", 2029},
        {"\xE2\x80\xA8", 2028},
        {"\xC2\x85", 85},
        {"\x9B", 155},
        {"%", 37},
        {"\x1F", 31},
        {"\x1E", 30},
        {"\x1D", 29},
        {"\x15", 21},
        {"\r\n", 1310},
        {"\r", 13},
        {"\x0C", 12},
        {"\x0B", 11},
        {"\n", 10},
        {"\t", 9},
        {"\x06", 6},
    };
    for (const auto &[seq, id] : kExact)
        if (Text == seq)
            return id;
    return Default;
}

// An unknown ID is shown as row 0. The short form falls back to Long when Short is nullptr, so
// LineBreakToText(10, false) still returns the long LF caption, while LineBreakToText(1, false)
// returns "AUTO".
std::string LineBreakToText(int32_t ID, bool Long)
{
    const LineBreakKind *k = kindOf(ID);
    if (k == nullptr)
        k = kindOf(0);
    return Long || k->Short == nullptr ? k->Long : k->Short;
}

// Accepts any kKinds key after trimming and lowercasing, plus the alias "autodetect"; "binary"
// gives 4. The key "nochar" is excluded, so it, an empty key and any unknown key all give 3
// (System).
int32_t LineBreakIDFromKey(std::string_view Key)
{
    const std::string key = trimLower(Key);
    if (key == "autodetect")
        return 1;
    for (const LineBreakKind &k : kKinds)
        if (k.Key != nullptr && key == k.Key && k.ID != 7)
            return k.ID;
    return 3;
}

TIntArray GetLineBreakIDList(bool Extended)
{
    // CRLF, LF and CR are the standard kinds. The twelve extended ones follow in the same order
    // that GetLineBreakParamItems uses.
    TIntArray ids = {1310, 10, 13};
    if (Extended)
        ids.insert(ids.end(), {21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11});
    return ids;
}

int32_t SplitTextLines(TStrArray &Lines, std::string_view Text)
{
    // Splits on the single detected sequence. A text without any known break is split on "\r\n",
    // because detection then returns 0. The result is the number of pieces Explode leaves in
    // Lines.
    Explode(Lines, DetectLineBreakString(Text), Text);
    return static_cast<int32_t>(Lines.size());
}

int32_t CountLineBreaks(std::string_view Text, int32_t ID)
{
    const std::string seq = LineBreakIDToString(ID);
    // Kinds with an empty sequence (7 and 130) count as zero rather than matching everywhere.
    if (seq.empty())
        return 0;
    int32_t count = 0;
    size_t pos = Text.find(seq);
    while (pos != std::string_view::npos) {
        ++count;
        // Searching again from pos + 1 counts each occurrence: "\r\n\r\n" with ID 1310 finds
        // positions 0 and 2, giving 2.
        pos = Text.find(seq, pos + 1);
    }
    return count;
}

void GetLineBreakParamItems(bool ShowAuto, bool ShowKeep, bool ShowSystem, bool ShowStandard,
                            bool ShowExtended, bool ShowTab, bool ShowCustomStr,
                            bool ShowCustomStrs, bool ShowCustomCP, bool ShowCustomCPs,
                            bool ShowFixedLength, bool ShowNoChar, TLineBreakParamArray &Items)
{
    // Items is rebuilt from scratch, and entries appear in this fixed order whatever combination
    // of flags is set.
    Items.clear();
    // The last field marks the five prefixed kinds, whose key must be completed with a parameter
    // before LineBreakParamFromKey can read it.
    auto add = [&](int32_t id, const char *key, std::string caption, bool param) {
        Items.push_back({id, key, std::move(caption), param});
    };
    auto addKinds = [&](std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            add(id, kindOf(id)->Key, LineBreakToText(id, false), false);
    };
    if (ShowAuto)
        add(1, "auto", "AUTO", false);
    if (ShowKeep)
        add(2, "keep", "KEEP", false);
    if (ShowSystem)
        add(3, "system", "SYSTEM", false);
    if (ShowStandard)
        addKinds({1310, 10, 13});
    if (ShowExtended)
        addKinds({21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11});
    if (ShowTab)
        add(9, "tab", "Tab", false);
    if (ShowCustomStr)
        add(110, "customstr-", "Custom String", true);
    if (ShowCustomCP)
        add(120, "customcp-", "Code Point(s)", true);
    if (ShowCustomStrs)
        add(111, "customstrs-", "Custom Strings", true);
    if (ShowCustomCPs)
        add(121, "customcps-", "Code Points", true);
    if (ShowFixedLength)
        add(130, "fixedlength-", "Fixed Line Length", true);
    if (ShowNoChar)
        add(7, "nochar", "No Linebreak Character", false);
}

bool LineBreakParamFromKey(std::string_view Key, int32_t &ID, std::string &Param, int32_t &Length)
{
    // All outputs are reset first, so a false return leaves ID 0, an empty Param and a Length of
    // 0.
    ID = 0;
    Param.clear();
    Length = 0;
    // Simple keys are matched after trimming and lowercasing against kSimpleParamKeys, which
    // includes "%tab%" but not "binary".
    const std::string simple = trimLower(Key);
    for (const KeyID &k : kSimpleParamKeys) {
        if (simple == k.Key) {
            ID = k.ID;
            return true;
        }
    }
    // Only the first dash splits the key. The prefix part is lowercased but not trimmed, and the
    // parameter after it keeps its case and spacing.
    const size_t dash = Key.find('-');
    if (dash == std::string_view::npos)
        return false;
    std::string prefix(Key.substr(0, dash + 1));
    for (char &c : prefix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    for (const PrefixID &p : kParamPrefixes) {
        if (prefix != p.Prefix)
            continue;
        ID = p.ID;
        Param = std::string(Key.substr(dash + 1));
        if (ID == 130) {
            int32_t n = 0;
            // Length takes the number only when the whole parameter parses as an int32_t.
            // "fixedlength-80" gives 80, while "FixedLength-8x" or an out-of-range value gives 0;
            // ID 130 and Param are still set in both cases.
            const auto r = std::from_chars(Param.data(), Param.data() + Param.size(), n);
            Length = r.ec == std::errc() && r.ptr == Param.data() + Param.size() ? n : 0;
        }
        return true;
    }
    return false;
}

// Inverse of LineBreakParamFromKey. Prefixed kinds become the prefix plus Param, or plus the
// decimal Length for 130, so ID 130 with Length 80 gives "fixedlength-80". Other IDs use their
// kKinds key. ID 4, unknown IDs and the keyless row 0 return false with Key left empty.
bool LineBreakParamToKey(int32_t ID, std::string_view Param, int32_t Length, std::string &Key)
{
    Key.clear();
    for (const PrefixID &p : kParamPrefixes) {
        if (p.ID != ID)
            continue;
        Key = p.Prefix;
        Key += ID == 130 ? std::to_string(Length) : std::string(Param);
        return true;
    }
    const LineBreakKind *k = kindOf(ID);
    if (k == nullptr || k->Key == nullptr || ID == 4)
        return false;
    Key = k->Key;
    return true;
}

// ---- TLineBreakParamObj ----

TLineBreakParamObj::TLineBreakParamObj(int32_t AID, std::string AParam, int32_t ALength)
    : ID(AID), Param(std::move(AParam)), Length(ALength)
{
}

void TLineBreakParamObj::SetFromKey(std::string_view Key)
{
    int32_t id = 0;
    std::string param;
    int32_t length = 0;
    // A key that LineBreakParamFromKey rejects leaves the object unchanged.
    if (!LineBreakParamFromKey(Key, id, param, length))
        return;
    ID = id;
    Param = std::move(param);
    Length = length;
    // Strings is cleared for every kind and refilled only for the several-strings kinds 111 and
    // 121.
    Strings.clear();
    if (ID == 111 || ID == 121) {
        // The parameter is split on commas, with double quotes able to keep a comma inside a
        // piece. For 121, each piece is then converted by CodePointsToText.
        ExplodeQuoted(Strings, Param, ",", "\"");
        if (ID == 121)
            for (std::string &s : Strings)
                s = CodePointsToText(s);
    }
    UpdateCharSet();
}

// CharSet gets a bit for each string's byte only when every string is exactly one byte long.
// Strings {";", "|"} sets bits 59 and 124, while an empty list or any longer string leaves the set
// empty and AllSingleChars false.
void TLineBreakParamObj::UpdateCharSet()
{
    CharSet.reset();
    AllSingleChars = !Strings.empty();
    for (const std::string &s : Strings)
        AllSingleChars = AllSingleChars && s.size() == 1;
    if (AllSingleChars)
        for (const std::string &s : Strings)
            CharSet.set(static_cast<uint8_t>(s[0]));
}

// Returns an empty key when LineBreakParamToKey refuses the ID.
std::string TLineBreakParamObj::GetKey() const
{
    std::string key;
    LineBreakParamToKey(ID, Param, Length, key);
    return key;
}

// Auto detect (1) and Keep (2) take the detected ID; every other setting stands for itself.
int32_t TLineBreakParamObj::ResolveID(int32_t DetectedID) const
{
    return ID == 1 || ID == 2 ? DetectedID : ID;
}

// Auto detect and Keep use the detected break, and kinds 7 and 130 have no separator.
// Custom-string kinds return the Param text, and code-point kinds return its CodePointsToText
// conversion. Everything else uses its table sequence.
std::string TLineBreakParamObj::GetLineBreakString(int32_t DetectedID) const
{
    switch (ID) {
    case 1:
    case 2:
        return LineBreakIDToString(DetectedID);
    case 7:
    case 130:
        return {};
    case 110:
    case 111:
        return Param;
    case 120:
    case 121:
        return CodePointsToText(Param);
    default:
        return LineBreakIDToString(ID);
    }
}

// ---- TLineBreakManagerObj ----

TLineBreakManagerObj::TLineBreakManagerObj(int32_t ReadID, int32_t WriteID)
    : ReadParam(ReadID, {}, 0), WriteParam(WriteID, {}, 0)
{
}

// The write side follows the read side only when it is set to Keep and the read side is not Auto
// detect. Example: read 10 with write 2 gives 10; read 1 with write 2 gives the detected ID
// through WriteParam.
int32_t TLineBreakManagerObj::GetWriteID() const
{
    if (WriteParam.ID != 2 || ReadParam.ID == 1)
        return WriteParam.ResolveID(DetectedID);
    return ReadParam.ResolveID(DetectedID);
}

int32_t TLineBreakManagerObj::GetCurrentID() const
{
    // Before the switch the read setting is current; after it, the write setting is current, as
    // resolved by GetWriteID.
    return Switched ? GetWriteID() : ReadParam.ResolveID(DetectedID);
}

std::string TLineBreakManagerObj::GetWriteLineBreak() const
{
    // Chooses the side the same way GetWriteID does, but the Keep branch passes ReadParam.ID
    // rather than DetectedID to the read setting.
    if (WriteParam.ID != 2 || ReadParam.ID == 1)
        return WriteParam.GetLineBreakString(DetectedID);
    return ReadParam.GetLineBreakString(ReadParam.ID);
}

std::string TLineBreakManagerObj::GetLineBreak(bool SwitchAfter)
{
    // The call that sets Switched still returns the read break. Every later call returns the write
    // break, and nothing here clears Switched.
    if (Switched)
        return GetWriteLineBreak();
    std::string lb = ReadParam.GetLineBreakString(DetectedID);
    if (SwitchAfter)
        Switched = true;
    return lb;
}

void TLineBreakManagerObj::GetLineBreaks(bool SwitchAfter, TStrArray &List)
{
    const int32_t current = GetCurrentID();
    // Several-string kinds answer with the list parsed on the read setting. Switched is assigned
    // directly, so a false SwitchAfter also undoes an earlier switch.
    if (current == 111 || current == 121) {
        List = ReadParam.Strings;
        Switched = SwitchAfter;
        return;
    }
    List = {GetLineBreak(SwitchAfter)};
}

bool TLineBreakManagerObj::IsSingleLineBreak() const
{
    const int32_t current = GetCurrentID();
    // A fixed-length read setting makes the answer false even after switching to a write kind that
    // has a separator.
    return !(ReadParam.ID == 130 || current == 111 || current == 121 || current == 130);
}

bool TLineBreakManagerObj::HasSeveralLineBreaks() const
{
    const int32_t current = GetCurrentID();
    return current == 111 || current == 121;
}

} // namespace zarnic
