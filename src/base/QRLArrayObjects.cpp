/*
 * Implements small list types: integer and string lists, a list of integer-string pairs with an
 * optional hashed index from string to position, a key-value list that reads and writes attribute
 * text of the form name="value", and a two-dimensional string grid. Lookups are linear scans
 * returning the first match or -1, except in pair lists with UseHashIndex set, where Add files
 * each new string's position in a hash table created on first use with a fixed number of buckets.
 * Out-of-range positions give 0, empty strings or -1 instead of failing.
 */
#include "base/QRLArrayObjects.h"

#include "base/QRLBasic.h"
#include "base/QRLHashTables.h"
#include "base/Utf8.h"

#include <algorithm>

namespace zarnic {

namespace {

// Buckets of the hashed string index; it serves counters of a few hundred strings.
constexpr uint32_t kHashIndexBuckets = 1021;

// Names lose the bytes up to 32 at both ends.
} // namespace

// ---- TIntArrayObj ----

void TIntArrayObj::SetMaxAt(int32_t Index, int32_t Value)
{
    if (Index < 0)
        return;
    const auto idx = static_cast<size_t>(Index);
    int32_t current = idx < Items.size() ? Items[idx] : 0;
    // A stored 0 counts as unset: the cell then takes Value outright. Example: cell 0 and Value -5
    // gives -5; cell 3 and Value -5 keeps 3. Growing pads new cells with 0.
    if (current == 0)
        current = Value;
    if (idx >= Items.size())
        Items.resize(idx + 1, 0);
    Items[idx] = std::max(current, Value);
}

int32_t TIntArrayObj::GetSum() const
{
    // Summed as uint32_t so overflow wraps modulo 2^32 instead of being undefined; example:
    // 2147483647 + 1 gives -2147483648.
    uint32_t sum = 0;
    for (int32_t v : Items)
        sum += static_cast<uint32_t>(v);
    return static_cast<int32_t>(sum);
}

// ---- TStrArrayObj ----

int32_t TStrArrayObj::IndexOf(std::string_view S, bool IgnoreCase) const
{
    if (!IgnoreCase) {
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i] == S)
                return static_cast<int32_t>(i);
        return -1;
    }
    // Each item is upper-cased anew for every comparison, so a case-blind search costs a
    // conversion per item.
    const std::string wanted = utf8::UpperCase(S);
    for (size_t i = 0; i < Items.size(); ++i)
        if (utf8::UpperCase(Items[i]) == wanted)
            return static_cast<int32_t>(i);
    return -1;
}

// ---- TIntStrArrayObj ----

void IntStrHashIndexSet(TStrIntHashTable &Index, std::string_view S, int32_t Value)
{
    Index.SetValue(S, Value);
}

int32_t IntStrHashIndexGet(const TStrIntHashTable &Index, std::string_view S, int32_t Default)
{
    return Index.GetValueDef(S, Default);
}

TIntStrArrayObj::TIntStrArrayObj() = default;
TIntStrArrayObj::~TIntStrArrayObj() = default;
TIntStrArrayObj::TIntStrArrayObj(TIntStrArrayObj &&) noexcept = default;
TIntStrArrayObj &TIntStrArrayObj::operator=(TIntStrArrayObj &&) noexcept = default;

TStrIntHashTable &TIntStrArrayObj::hashIndex()
{
    // Created only when first needed, with kHashIndexBuckets buckets.
    if (!HashIndex)
        HashIndex = std::make_unique<TStrIntHashTable>(kHashIndexBuckets);
    return *HashIndex;
}

int32_t TIntStrArrayObj::GetIntAt(int32_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= Items.size())
        return 0;
    return Items[static_cast<size_t>(Index)].Int;
}

int32_t TIntStrArrayObj::IndexOfStr(std::string_view S) const
{
    if (UseHashIndex) {
        // With no table yet nothing was filed, so the string counts as absent.
        if (!HashIndex)
            return -1;
        const int32_t pos = IntStrHashIndexGet(*HashIndex, S, -1);
        // A filed position is returned only while it still lies inside Items.
        return (pos >= 0 && static_cast<size_t>(pos) < Items.size()) ? pos : -1;
    }
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Str == S)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TIntStrArrayObj::GetIntOf(std::string_view S, int32_t Default) const
{
    if (Items.empty())
        return Default;
    const int32_t pos = IndexOfStr(S);
    return pos < 0 ? Default : Items[static_cast<size_t>(pos)].Int;
}

int32_t TIntStrArrayObj::Add(int32_t Int, std::string_view S)
{
    const auto pos = static_cast<int32_t>(Items.size());
    Items.push_back(TIntStr{Int, std::string(S)});
    if (UseHashIndex)
        IntStrHashIndexSet(hashIndex(), S, pos);
    return pos;
}

void TIntStrArrayObj::InsertAt(int32_t Index, int32_t Int, std::string_view S)
{
    if (Index < 0)
        return;
    const auto idx = static_cast<size_t>(Index);
    if (idx < Items.size()) {
        Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(idx),
                     TIntStr{Int, std::string(S)});
        return;
    }
    // Beyond the end the list grows with default pairs so the new pair lands exactly at Index.
    // Example: size 2 and Index 4 give size 5, with default pairs at 2 and 3.
    Items.resize(idx + 1);
    Items[idx] = TIntStr{Int, std::string(S)};
}

void TIntStrArrayObj::AddToIntAt(int32_t Index, int32_t Delta)
{
    if (Index >= 0 && static_cast<size_t>(Index) < Items.size()) {
        int32_t &v = Items[static_cast<size_t>(Index)].Int;
        // Unsigned addition wraps instead of overflowing.
        v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(Delta));
        return;
    }
    // An out-of-range Index inserts a pair with Delta and an empty string; a negative one changes
    // nothing.
    InsertAt(Index, Delta, "");
}

void TIntStrArrayObj::IncIntOf(std::string_view S, int32_t Delta)
{
    const int32_t pos = IndexOfStr(S);
    // Example: counting "a" twice with Delta 1 first adds the pair 1, "a" and then raises it to 2.
    if (pos >= 0)
        AddToIntAt(pos, Delta);
    else
        Add(Delta, S);
}

// ---- TKeyValueArrayObj ----

int32_t TKeyValueArrayObj::Add(std::string_view Key, std::string_view Value)
{
    Items.push_back(TKeyValueArrayObjItem{std::string(Key), std::string(Value)});
    return static_cast<int32_t>(Items.size() - 1);
}

void TKeyValueArrayObj::AddAll(const TKeyValueArrayObj &Other)
{
    // n is read first, so adding a list to itself copies only its original items and doubles it.
    const size_t n = Other.Items.size();
    Items.reserve(Items.size() + n);
    // Index access: with Other == *this the vector grows while we copy.
    for (size_t i = 0; i < n; ++i)
        Items.push_back(Other.Items[i]);
}

int32_t TKeyValueArrayObj::SetValue(std::string_view Key, std::string_view Value)
{
    // Only the first item with Key is changed; a missing key is appended.
    const int32_t i = IndexOfKey(Key);
    if (i < 0)
        return Add(Key, Value);
    Items[static_cast<size_t>(i)].Value = std::string(Value);
    return i;
}

int32_t TKeyValueArrayObj::SetValueIgnoreCase(std::string_view Key, std::string_view Value)
{
    const int32_t i = IndexOfKeyIgnoreCase(Key);
    if (i < 0)
        return Add(Key, Value);
    Items[static_cast<size_t>(i)].Value = std::string(Value);
    return i;
}

int32_t TKeyValueArrayObj::AppendToValue(std::string_view Key, std::string_view Value)
{
    const int32_t i = IndexOfKey(Key);
    if (i < 0)
        return Add(Key, Value);
    Items[static_cast<size_t>(i)].Value.append(Value);
    return i;
}

int32_t TKeyValueArrayObj::ReplaceValue(std::string_view Key, std::string_view Value)
{
    const int32_t i = IndexOfKey(Key);
    // Unlike SetValue, a missing key is not added; -1 is returned.
    if (i >= 0)
        Items[static_cast<size_t>(i)].Value = std::string(Value);
    return i;
}

int32_t TKeyValueArrayObj::IndexOfKey(std::string_view Key) const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Key == Key)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TKeyValueArrayObj::IndexOfKeyIgnoreCase(std::string_view Key) const
{
    // Keys compare after utf8::LowerCase, while TStrArrayObj::IndexOf upper-cases.
    const std::string wanted = utf8::LowerCase(Key);
    for (size_t i = 0; i < Items.size(); ++i)
        if (utf8::LowerCase(Items[i].Key) == wanted)
            return static_cast<int32_t>(i);
    return -1;
}

bool TKeyValueArrayObj::ContainsKey(std::string_view Key) const
{
    return IndexOfKey(Key) >= 0;
}

bool TKeyValueArrayObj::ContainsPair(std::string_view Key, std::string_view Value) const
{
    for (const TKeyValueArrayObjItem &item : Items)
        if (item.Key == Key && item.Value == Value)
            return true;
    return false;
}

std::string TKeyValueArrayObj::GetKeyAt(int32_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= Items.size())
        return {};
    return Items[static_cast<size_t>(Index)].Key;
}

std::string TKeyValueArrayObj::GetValueAt(int32_t Index) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= Items.size())
        return {};
    return Items[static_cast<size_t>(Index)].Value;
}

std::string TKeyValueArrayObj::GetValue(std::string_view Key, std::string_view Default) const
{
    const int32_t i = IndexOfKey(Key);
    return i < 0 ? std::string(Default) : Items[static_cast<size_t>(i)].Value;
}

bool TKeyValueArrayObj::TryGetValue(std::string_view Key, std::string &Value,
                                    std::string_view Default) const
{
    const int32_t i = IndexOfKey(Key);
    if (i < 0) {
        // Value receives Default when the key is missing, so the caller may read it either way.
        Value = std::string(Default);
        return false;
    }
    Value = Items[static_cast<size_t>(i)].Value;
    return true;
}

bool TKeyValueArrayObj::TryGetValueIgnoreCase(std::string_view Key, std::string &Value,
                                              std::string_view Default) const
{
    const int32_t i = IndexOfKeyIgnoreCase(Key);
    if (i < 0) {
        Value = std::string(Default);
        return false;
    }
    Value = Items[static_cast<size_t>(i)].Value;
    return true;
}

std::string TKeyValueArrayObj::GetKeyOfValue(std::string_view Value, std::string_view Default) const
{
    for (const TKeyValueArrayObjItem &item : Items)
        if (item.Value == Value)
            return item.Key;
    return std::string(Default);
}

void TKeyValueArrayObj::AddFromAttributeText(std::string_view Text)
{
    // A quote of either kind opens a value that only the same kind closes; the name is the trimmed
    // text from the end of the previous value up to the first '=' outside quotes. Example: a="1"
    // b='x"y' gives pair a with 1 and pair b with x"y; a quote seen before any '=' files its value
    // under the previous name, or an empty one.
    bool doubleOpen = false;
    bool singleOpen = false;
    bool nameStartSet = true;
    size_t nameStart = 0;
    size_t valueStart = 0;
    std::string currentName;

    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '"' && !singleOpen) {
            if (doubleOpen) {
                Add(currentName, Text.substr(valueStart, i - valueStart));
                nameStart = i + 1;
                nameStartSet = true;
            } else {
                valueStart = i + 1;
            }
            doubleOpen = !doubleOpen;
        } else if (c == '\'' && !doubleOpen) {
            if (singleOpen) {
                Add(currentName, Text.substr(valueStart, i - valueStart));
                nameStart = i + 1;
                nameStartSet = true;
            } else {
                valueStart = i + 1;
            }
            singleOpen = !singleOpen;
        } else if (c == '=' && !doubleOpen && !singleOpen && nameStartSet) {
            currentName = TrimControlAndSpace(Text.substr(nameStart, i - nameStart));
            nameStartSet = false;
        }
    }
    // An unclosed quote takes the rest of the text as the last value.
    if (doubleOpen || singleOpen)
        Add(currentName, Text.substr(valueStart));
}

std::string TKeyValueArrayObj::ToAttributeText() const
{
    std::string out;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TKeyValueArrayObjItem &item = Items[i];
        if (i > 0)
            out += ' ';
        // The reader knows no escapes but takes the other quote kind as an ordinary byte.
        const bool useApostrophes =
            item.Value.find('"') != std::string::npos && item.Value.find('\'') == std::string::npos;
        // Example: key k with value say "hi" is written as k='say "hi"'; any other value gets
        // double quotes.
        const char quote = useApostrophes ? '\'' : '"';
        out += item.Key;
        out += '=';
        out += quote;
        out += item.Value;
        out += quote;
    }
    return out;
}

// ---- TStrArray2DObj ----

void TStrArray2DObj::Clear()
{
    Lines.clear();
    // Also asks the vector to release its memory.
    Lines.shrink_to_fit();
}

void TStrArray2DObj::EnsureCell(int32_t Row, int32_t Col)
{
    if (Row < 0 || Col < 0)
        return;
    const auto row = static_cast<size_t>(Row);
    const size_t cells = static_cast<size_t>(Col) + 1;
    if (row >= Lines.size())
        Lines.resize(row + 1);
    if (ExpandLinesToSameLength) {
        for (TStrArray &line : Lines)
            if (line.size() < cells)
                line.resize(cells);
    } else if (Lines[row].size() < cells) {
        Lines[row].resize(cells);
    }
}

int32_t TStrArray2DObj::CountNonEmptyCells() const
{
    int32_t n = 0;
    for (const TStrArray &line : Lines)
        for (const std::string &cell : line)
            if (!cell.empty())
                ++n;
    return n;
}

} // namespace zarnic
