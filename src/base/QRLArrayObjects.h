#pragma once

#include "base/QRLBasic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

class TStrIntHashTable;

// Integers with their count and wrapping 32-bit sum (column widths of the text-table writer).
class TIntArrayObj final
{
public:
    TIntArray Items;

    // Raises element Index to at least Value, growing the array with zeros; an element that is
    // 0 takes Value even when Value is negative.
    void SetMaxAt(int32_t Index, int32_t Value);
    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    int32_t GetSum() const;
    int32_t Count() const { return GetCount(); }
    int32_t Sum() const { return GetSum(); }
};

class TStrArrayObj final
{
public:
    TStrArray Items;

    // -1 when absent; IgnoreCase compares the UTF-8 upper-cased forms.
    int32_t IndexOf(std::string_view S, bool IgnoreCase) const;
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
};

// Hashed index helpers of TIntStrArrayObj: set replaces the integer of a present string.
void IntStrHashIndexSet(TStrIntHashTable &Index, std::string_view S, int32_t Value);
int32_t IntStrHashIndexGet(const TStrIntHashTable &Index, std::string_view S, int32_t Default);

// (integer, string) pairs, used as an occurrence counter of strings.
class TIntStrArrayObj final
{
public:
    TIntStrArray Items;
    // Built when first needed while UseHashIndex is true; it only learns of pairs that Add
    // appends while UseHashIndex is true.
    std::unique_ptr<TStrIntHashTable> HashIndex;
    bool UseHashIndex = false;

    TIntStrArrayObj();
    ~TIntStrArrayObj();
    TIntStrArrayObj(TIntStrArrayObj &&) noexcept;
    TIntStrArrayObj &operator=(TIntStrArrayObj &&) noexcept;

    // 0 when Index is not below the count.
    int32_t GetIntAt(int32_t Index) const;
    int32_t IndexOfStr(std::string_view S) const;
    int32_t GetIntOf(std::string_view S, int32_t Default) const;
    int32_t Add(int32_t Int, std::string_view S);
    void InsertAt(int32_t Index, int32_t Int, std::string_view S);
    void AddToIntAt(int32_t Index, int32_t Delta);
    void IncIntOf(std::string_view S, int32_t Delta);

private:
    TStrIntHashTable &hashIndex();
};

struct TKeyValueArrayObjItem
{
    std::string Key;
    std::string Value;
};
using TKeyValueArrayObjItems = std::vector<TKeyValueArrayObjItem>;

// Ordered key/value pairs, duplicate keys allowed; lookups find the first pair. The
// ignore-case variants compare the UTF-8 lower-cased forms.
class TKeyValueArrayObj final
{
public:
    TKeyValueArrayObjItems Items;

    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    int32_t Add(std::string_view Key, std::string_view Value);
    // Appends the pairs Other holds when the call starts (Other may be this object).
    void AddAll(const TKeyValueArrayObj &Other);
    int32_t SetValue(std::string_view Key, std::string_view Value);
    int32_t SetValueIgnoreCase(std::string_view Key, std::string_view Value);
    int32_t AppendToValue(std::string_view Key, std::string_view Value);
    // -1 and nothing added when the key is absent.
    int32_t ReplaceValue(std::string_view Key, std::string_view Value);
    int32_t IndexOfKey(std::string_view Key) const;
    int32_t IndexOfKeyIgnoreCase(std::string_view Key) const;
    bool ContainsKey(std::string_view Key) const;
    bool ContainsPair(std::string_view Key, std::string_view Value) const;
    std::string GetKeyAt(int32_t Index) const;
    std::string GetValueAt(int32_t Index) const;
    std::string GetValue(std::string_view Key, std::string_view Default) const;
    bool TryGetValue(std::string_view Key, std::string &Value, std::string_view Default) const;
    bool TryGetValueIgnoreCase(std::string_view Key, std::string &Value,
                               std::string_view Default) const;
    std::string GetKeyOfValue(std::string_view Value, std::string_view Default) const;
    // Reads items such as  a="1" b='x y'  and appends them; existing pairs stay.
    void AddFromAttributeText(std::string_view Text);
    // key="value" items separated by one blank. A value holding a double quote (and no
    // apostrophe) is put in apostrophes so that it reads back the same.
    std::string ToAttributeText() const;
};

// A table of strings whose rows can be kept at equal length.
class TStrArray2DObj final
{
public:
    TStrArray2D Lines;
    bool ExpandLinesToSameLength = true;

    void Clear();
    void EnsureCell(int32_t Row, int32_t Col);
    int32_t CountNonEmptyCells() const;
    int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
};

} // namespace zarnic
