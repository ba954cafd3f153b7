#pragma once

#include "base/QRLArrayObjects.h"
#include "base/QRLBasic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarnic {

struct TDocINIKey
{
    std::string Name;
    std::string Value;    // stored escaped, as it stands in the file
    TStrArray OtherLines; // comment and other lines that follow the key line
};

struct TDocINISection
{
    std::string Name;
    std::vector<TDocINIKey> Keys;
    TStrArray OtherLines; // lines between the header and the first key line
};

// The INI document behind settings, HotKey and action-list files. Sections and keys keep file
// order; several sections may share a name and a section may hold a key twice. Comment and other
// non-key lines are kept so that a file edited by hand survives a load and save; they travel with
// the key line before them (or the header), so deleting a key keeps the lines around it.
class TDocINI
{
public:
    TDocINI() = default;
    TDocINI(const TDocINI &) = default;
    TDocINI(TDocINI &&) noexcept = default;
    TDocINI &operator=(const TDocINI &) = default;
    TDocINI &operator=(TDocINI &&) noexcept = default;
    virtual ~TDocINI() = default;

    static TDocINI CreateFromFile(const std::string &FileName);

    // False for a missing or empty file. Raises EFileError when the file exists but cannot be read.
    bool LoadFromFile(const std::string &FileName);
    // Replaces the file safely (temporary file, flush, rename); False when the folder cannot be
    // made or the file cannot be written, the old file then left as it was.
    bool SaveToFile(const std::string &FileName) const;
    std::string GetText() const;
    bool ParseText(std::string_view Text);
    // What ParseText takes one line for: Skipped lines are dropped, a Header names a section
    // (Name), a Key line gives Name and its stored Value; Other lines are kept as they stand.
    // InSection: a header came before the line.
    enum class TLineKind { Skipped, Header, Key, Other };
    static TLineKind ClassifyLine(std::string_view Line, bool InSection, char CommentChar,
                                  std::string_view &Name, std::string_view &Value);

    void WriteString(const std::string &Section, const std::string &Key, std::string_view Value);
    void WriteBool(const std::string &Section, const std::string &Key, bool Value);
    void WriteInteger(const std::string &Section, const std::string &Key, int64_t Value);
    void WriteStrArray(const std::string &Section, const std::string &Key, const TStrArray &Items);
    void WriteStrArray2D(const std::string &Section, const std::string &Key,
                         const TStrArray2D &Rows);

    std::string ReadString(const std::string &Section, const std::string &Key,
                           std::string_view Default) const;
    bool TryReadString(const std::string &Section, const std::string &Key,
                       std::string &Value) const;
    bool ReadBool(const std::string &Section, const std::string &Key, bool Default) const;
    bool TryReadBool(const std::string &Section, const std::string &Key, bool &Value) const;
    bool TryReadInteger(const std::string &Section, const std::string &Key, int32_t &Value) const;
    TStrArray ReadStrArray(const std::string &Section, const std::string &Key) const;
    TStrArray2D ReadStrArray2D(const std::string &Section, const std::string &Key) const;
    bool TryReadStrArray2D(const std::string &Section, const std::string &Key,
                           TStrArray2D &Rows) const;

    bool DeleteKey(const std::string &Section, const std::string &Key);
    bool DeleteKeysWithPrefix(const std::string &Section, std::string_view Prefix);

    TStrArray GetSectionNames() const;
    TStrArray GetPlainSectionNames() const;
    TStrArray GetSectionNamesWithPrefix(std::string_view Prefix, bool NumericOnly) const;
    TStrArray GetArraySectionNames(const std::string &Base, const std::string &Infix,
                                   bool NumericOnly) const;
    // As GetArraySectionNames, the sections' indexes instead of their names.
    std::vector<int32_t> GetArraySectionIndexes(const std::string &Base, const std::string &Infix,
                                                bool NumericOnly) const;

    // Reading from a section index reads as by the section's name, without looking the name up.
    std::string ReadString(int32_t SectionIndex, const std::string &Key,
                           std::string_view Default) const;
    bool ReadBool(int32_t SectionIndex, const std::string &Key, bool Default) const;
    TStrArray ReadStrArray(int32_t SectionIndex, const std::string &Key) const;

    // Sets a whole section from parsed pairs (values as they stand in a file, already escaped):
    // AlwaysNew appends a new section, otherwise the first section of the name (appended when
    // missing) gets exactly these keys. Returns the section's index.
    int32_t WriteSection(const std::string &Name, const TKeyValueArrayObj &Pairs, bool AlwaysNew);
    // Appends a copy of a section taken from another document, its lines unchanged.
    int32_t AppendSection(const TDocINISection &Section);
    // Index of the section (new or existing); Force appends even when the name exists.
    int32_t AddSection(const std::string &Name, bool Force);
    int32_t IndexOfSection(const std::string &Name) const;
    // The first section of the name of the section at SectionIndex; -1 for an invalid index.
    int32_t FirstSectionOfName(int32_t SectionIndex) const;
    int32_t IndexOfKey(int32_t SectionIndex, const std::string &Key) const;
    bool SectionExists(const std::string &Name) const;
    void RenumberArrayKeys(int32_t SectionIndex);

    const std::vector<TDocINISection> &Sections() const { return m_sections; }
    // Lines that stood before the first section header.
    const TStrArray &LeadingLines() const { return m_leadingLines; }
    void SetLeadingLines(const TStrArray &Lines) { m_leadingLines = Lines; }

    bool KeepOtherLines = true;
    char CommentChar = '#';

    static std::string EscapeValue(std::string_view Value);
    static std::string UnescapeValue(std::string_view Stored);

private:
    static void unescapeInPlace(std::string &value, char letter, char control);
    void reserveForHeaders(std::string_view text);
    void keepOtherLine(std::string_view line, bool seenHeader, std::vector<TDocINIKey> &pending,
                       TStrArray &pendingLead);
    int32_t writeSection(int32_t index, std::vector<TDocINIKey> &&keys, TStrArray &&otherLines);
    // A section appended without indexing its name waits for addToNameIndex(from).
    int32_t appendSection(const std::string &name, bool indexName);
    void addToNameIndex(int32_t section, uint32_t hash);
    void addToNameIndex(size_t from);
    void rebuildKeyIndex(int32_t section);
    void removeKeys(int32_t section, const std::vector<bool> &remove);
    const std::string *findStored(const std::string &section, const std::string &key,
                                  bool last) const;
    const std::string *findStoredFrom(int32_t section, const std::string &key, bool last) const;
    template <typename Take>
    void forEachSectionWithPrefix(std::string_view prefix, bool numericOnly, Take take) const;
    size_t nameSlotOf(std::string_view name, uint32_t hash) const;
    void growNameSlots(size_t names);

    std::vector<TDocINISection> m_sections;
    TStrArray m_leadingLines;
    // Hash indexes keep look-ups flat for large documents.
    // First and last section of each name, in an open-addressing table that holds no copy of the
    // names: a table of nodes and name copies costs large files an allocation and several cache
    // misses per section. m_nextSameName links the sections of a name in file order.
    struct TNameSlot
    {
        uint32_t Hash;
        int32_t First; // -1 for a free slot
        int32_t Last;
    };
    std::vector<TNameSlot> m_nameSlots;
    size_t m_nameCount = 0;
    std::vector<int32_t> m_firstSameName;
    std::vector<int32_t> m_nextSameName;
    // Sections named "Base|..." by their Base, so array sections of one base are found without
    // scanning the document (HotKey files hold one such group per HotKey).
    struct TNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const
        {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::vector<int32_t>, TNameHash, std::equal_to<>>
        m_arrayBaseIndex;
    std::vector<std::unordered_map<std::string, int32_t>>
        m_keyIndex; // first key of a name; empty for small sections
};

} // namespace zarnic
