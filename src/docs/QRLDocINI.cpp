/*
 * Keeps an INI document as an ordered list of sections, each holding its keys and the non-key
 * lines that followed them, and writes it back as text with CR LF line ends. ParseText sorts each
 * line into header, key or other, gathers the keys of one header and flushes them into a section;
 * a fresh document indexes all section names in one pass at the end. Section names live in an
 * open-addressing hash table whose slots chain sections of the same name through m_firstSameName
 * and m_nextSameName, so reads walk every section of that name; sections with more than 16 keys
 * also get a key hash map. Arrays are stored as keys or sections named "base|n", and values are
 * escaped on write and unescaped on read so CR and LF stay within one line.
 */
#include "docs/QRLDocINI.h"
#include "base/QRLBasic.h"
#include "docs/QRLTextFiles.h"
#include "docs/TextLineReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace zarnic {

namespace {

// Every line GetText writes ends with CR LF, whatever line ends the parsed text used.
const std::string kCrLf = "\r\n";

// Small sections are searched directly; larger ones get a hash index.
constexpr size_t kKeysWithoutIndex = 16;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). Example: "é" is two bytes but
// one character, so it returns false and ClassifyLine skips the line.
bool hasAtLeastTwoChars(std::string_view line)
{
    int chars = 0;
    for (char c : line)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80 && ++chars >= 2)
            return true;
    return false;
}

// The first ']' must be the last byte, so "[a]b]" and "[a]x" are not headers; "[]" fails the size
// test, so a header never yields an empty name.
bool isHeader(std::string_view t)
{
    return t.size() > 2 && t.front() == '[' && t.find(']') == t.size() - 1;
}

// True only for key, then '|', then decimal digits without a leading zero. For key "Cols":
// "Cols|0" and "Cols|12" match; "Cols|", "Cols|01", "Cols|1|2" and "Columns|1" do not.
bool isArrayItemOf(std::string_view name, std::string_view key)
{
    if (name.size() <= key.size() + 1 || name.substr(0, key.size()) != key ||
        name[key.size()] != '|')
        return false;
    const std::string_view digits = name.substr(key.size() + 1);
    if (digits.size() > 1 && digits.front() == '0')
        return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Folds the high 32 bits of the library hash into the low 32, so the slot mask, which keeps only
// low bits, still depends on the whole hash.
uint32_t nameHash(std::string_view name)
{
    const size_t hash = std::hash<std::string_view>{}(name);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void appendLines(std::string &out, const TStrArray &lines)
{
    for (const std::string &l : lines) {
        out += l;
        out += kCrLf;
    }
}

} // namespace

// The result of LoadFromFile is dropped: a missing or unreadable file gives an empty document.
TDocINI TDocINI::CreateFromFile(const std::string &FileName)
{
    TDocINI doc;
    doc.LoadFromFile(FileName);
    return doc;
}

bool TDocINI::LoadFromFile(const std::string &FileName)
{
    std::error_code ec;
    // The error_code overload reports directories and missing paths as false instead of throwing.
    if (!std::filesystem::is_regular_file(FileName, ec))
        return false;
    // ParseText returns false for empty text, so an empty file also reports failure.
    return ParseText(ReadTextFile(FileName, 65001, 0, 0));
}

bool TDocINI::SaveToFile(const std::string &FileName) const
{
    // A bare file name has an empty parent path; it is then written to the current directory
    // without creating any folder.
    const std::filesystem::path folder = std::filesystem::path(FileName).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            std::filesystem::create_directories(folder, ec);
        // The error of create_directories is ignored; this second check alone decides whether
        // writing goes on.
        if (!std::filesystem::is_directory(folder, ec))
            return false;
    }
    return WriteTextFile(GetText(), FileName, 65001, false, false, kNulText);
}

std::string TDocINI::GetText() const
{
    std::string out;
    // Estimate: a header costs its name plus brackets and CR LF (4), a key its name and value plus
    // '=' and CR LF (3). Kept lines are not counted; the extra eighth leaves room for them.
    // Example: "[Main]" with "a=1" gives 8 + 5 = 13, reserving 14.
    size_t size = 0;
    for (const TDocINISection &s : m_sections) {
        size += s.Name.size() + 4;
        for (const TDocINIKey &k : s.Keys)
            size += k.Name.size() + k.Value.size() + 3;
    }
    out.reserve(size + size / 8);
    // Leading lines are those before the first header; with KeepOtherLines off, every non-key,
    // non-header line is dropped from the output.
    if (KeepOtherLines)
        appendLines(out, m_leadingLines);
    for (const TDocINISection &s : m_sections) {
        out += '[';
        out += s.Name;
        out += ']';
        out += kCrLf;
        if (KeepOtherLines)
            appendLines(out, s.OtherLines);
        // Values are written in their stored, escaped form; the lines kept after a key follow it
        // directly.
        for (const TDocINIKey &k : s.Keys) {
            out += k.Name;
            out += '=';
            out += k.Value;
            out += kCrLf;
            if (KeepOtherLines)
                appendLines(out, k.OtherLines);
        }
    }
    return out;
}

bool TDocINI::ParseText(std::string_view Text)
{
    // Empty text returns false and leaves the document as it was.
    if (Text.empty())
        return false;
    // Into a fresh document every header becomes its own section, repeats included, left unindexed
    // until the end. Into a filled one, AddSection reuses the first section of that name and
    // writeSection replaces its keys and kept lines.
    const bool alwaysNew = m_sections.empty();
    if (alwaysNew)
        reserveForHeaders(Text);

    bool seenHeader = false;
    // Until a header has been seen, ClassifyLine gets InSection false, so lines with '=' before
    // the first header are kept as leading lines rather than keys.
    bool haveName = false;
    std::string name;
    std::vector<TDocINIKey> pending;
    TStrArray pendingLead;
    // A fresh document indexes its names in one pass at the end: nothing looks a name up before.
    const auto flush = [&] {
        writeSection(alwaysNew ? appendSection(name, false) : AddSection(name, false),
                     std::move(pending), std::move(pendingLead));
    };
    // Walked as views to spare a copy of the text.
    TTextLineReader lines(Text);
    for (std::string_view line; lines.Next(line);) {
        std::string_view first, second;
        switch (ClassifyLine(line, haveName, CommentChar, first, second)) {
        case TLineKind::Skipped:
            break;
        case TLineKind::Header:
            // A header without keys stays too, so a hand-written file keeps what it showed.
            if (!pending.empty() || (alwaysNew && haveName)) {
                // The count is taken before flush moves pending away.
                const size_t keys = pending.size();
                flush();
                // A moved-from vector has an unspecified state; clearing makes it empty for the
                // next section.
                pending.clear();
                pendingLead.clear();
                // Sections of one file tend to hold alike numbers of keys.
                pending.reserve(keys);
            }
            seenHeader = true;
            haveName = true;
            // Copied because first points into Text.
            name = std::string(first);
            break;
        case TLineKind::Key:
            // Name and value are kept exactly as written, without trimming: "a = 1" gives the name
            // "a " and the value " 1".
            pending.push_back({std::string(first), std::string(second), {}});
            break;
        case TLineKind::Other:
            if (KeepOtherLines)
                keepOtherLine(line, seenHeader, pending, pendingLead);
            break;
        }
    }
    // Flushes the last section, which has no following header to trigger it.
    if (!pending.empty() || (alwaysNew && haveName))
        flush();
    // Indexes every section, the first included, now that all are appended.
    if (alwaysNew)
        addToNameIndex(0);
    return true;
}

TDocINI::TLineKind TDocINI::ClassifyLine(std::string_view Line, bool InSection, char CommentChar,
                                         std::string_view &Name, std::string_view &Value)
{
    // Two blanks pass this test and are then skipped once trimmed.
    if (!hasAtLeastTwoChars(Line))
        return TLineKind::Skipped;
    const std::string_view t = TrimmedView(Line);
    if (t.empty())
        return TLineKind::Skipped;
    // The header test uses the trimmed line, the key test the raw line. Only the raw first byte is
    // compared with CommentChar: with ';', ";a=1" is Other, and so is "=x", whose '=' stands at
    // position 0.
    if (isHeader(t)) {
        Name = t.substr(1, t.size() - 2);
        return TLineKind::Header;
    }
    const size_t eq = Line.find('=');
    if (eq != std::string_view::npos && eq >= 1 && InSection && Line.front() != CommentChar) {
        Name = Line.substr(0, eq);
        Value = Line.substr(eq + 1);
        return TLineKind::Key;
    }
    return TLineKind::Other;
}

// Room for every header at once: large HotKey files would otherwise rehash the indexes many
// times over.
void TDocINI::reserveForHeaders(std::string_view text)
{
    // Counts '[' at the start of the text or right after CR or LF; a '[' inside a line is not
    // counted. Lines that begin with '[' but are no header only inflate the reservation. Text must
    // not be empty; ParseText checks that first.
    size_t headers = text.front() == '[' ? 1 : 0;
    for (size_t at = text.find('[', 1); at != std::string_view::npos; at = text.find('[', at + 1))
        if (text[at - 1] == '\n' || text[at - 1] == '\r')
            ++headers;
    m_sections.reserve(headers);
    m_keyIndex.reserve(headers);
    m_firstSameName.reserve(headers);
    m_nextSameName.reserve(headers);
}

// A line that is neither header nor key stays with what stands before it.
void TDocINI::keepOtherLine(std::string_view line, bool seenHeader,
                            std::vector<TDocINIKey> &pending, TStrArray &pendingLead)
{
    // Before the first header a line is a leading line; after a header but before its first key it
    // belongs to the section; otherwise it follows the last key, so GetText puts it back in the
    // same place.
    if (!seenHeader)
        m_leadingLines.emplace_back(line);
    else if (pending.empty())
        pendingLead.emplace_back(line);
    else
        pending.back().OtherLines.emplace_back(line);
}

int32_t TDocINI::appendSection(const std::string &name, bool indexName)
{
    // The four per-section vectors each gain one entry here, so they stay as long as m_sections
    // and share its indexes.
    const int32_t index = static_cast<int32_t>(m_sections.size());
    m_sections.push_back({name, {}, {}});
    m_keyIndex.emplace_back();
    m_firstSameName.push_back(index);
    m_nextSameName.push_back(-1);
    // indexName is false only from a fresh ParseText, which indexes all names at once afterwards.
    if (indexName) {
        growNameSlots(m_nameCount + 1);
        addToNameIndex(index, nameHash(name));
    }
    // Names with a bar are listed under the part before the first bar, "Row|3" under "Row", so
    // forEachSectionWithPrefix can visit only those sections.
    const size_t bar = name.find('|');
    if (bar != std::string::npos) {
        const std::string_view base = std::string_view(name).substr(0, bar);
        auto group = m_arrayBaseIndex.find(base);
        if (group == m_arrayBaseIndex.end())
            group = m_arrayBaseIndex.try_emplace(std::string(base)).first;
        group->second.push_back(index);
    }
    return index;
}

void TDocINI::addToNameIndex(int32_t section, uint32_t hash)
{
    // Needs growNameSlots first so a free slot exists. A new name takes an empty slot and counts
    // once; a repeated name is appended to the tail of its chain, so the chain keeps insertion
    // order.
    TNameSlot &slot = m_nameSlots[nameSlotOf(m_sections[static_cast<size_t>(section)].Name, hash)];
    if (slot.First < 0) {
        slot = {hash, section, section};
        ++m_nameCount;
    } else {
        m_nextSameName[static_cast<size_t>(slot.Last)] = section;
        slot.Last = section;
    }
    // Example: sections A(0), B(1), A(2) give A's slot First 0 and Last 2, next[0] = 2 and
    // firstSame[2] = 0.
    m_firstSameName[static_cast<size_t>(section)] = slot.First;
}

// The names of the sections from `from` on, added in file order. Their slots lie anywhere in a
// table larger than the caches for large files: fetching a few ahead overlaps the misses.
void TDocINI::addToNameIndex(size_t from)
{
    const size_t count = m_sections.size() - from;
    growNameSlots(m_nameCount + count);
    // Hashes are computed before inserting so the loop can look eight sections ahead.
    std::vector<uint32_t> hashes(count);
    for (size_t i = 0; i < count; ++i)
        hashes[i] = nameHash(m_sections[from + i].Name);
    constexpr size_t kAhead = 8;
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(&m_nameSlots[hashes[i + kAhead] & mask]);
        addToNameIndex(static_cast<int32_t>(from + i), hashes[i]);
    }
}

// The slot that holds the name, or the free slot where it belongs.
size_t TDocINI::nameSlotOf(std::string_view name, uint32_t hash) const
{
    // The table size is a power of two, so the mask wraps the probe. The loop ends because at most
    // half the slots are used. Example: size 16, hash 0x25 starts at slot 5 and moves to 6 if 5
    // holds another name.
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const TNameSlot &slot = m_nameSlots[i];
        if (slot.First < 0 ||
            (slot.Hash == hash && m_sections[static_cast<size_t>(slot.First)].Name == name))
            return i;
    }
}

// At most half the slots in use keeps the probe runs short.
void TDocINI::growNameSlots(size_t names)
{
    // names counts distinct names, not sections. Example: 9 names need more than 16 slots, so the
    // table grows from 16 to 32.
    if (names * 2 <= m_nameSlots.size())
        return;
    size_t size = 16;
    while (size < names * 2)
        size *= 2;
    // The new empty table ends up in m_nameSlots after the swap, and old then holds the slots to
    // reinsert.
    std::vector<TNameSlot> old(size, TNameSlot{0, -1, -1});
    old.swap(m_nameSlots);
    const size_t mask = size - 1;
    for (const TNameSlot &slot : old) {
        if (slot.First < 0)
            continue;
        size_t i = slot.Hash & mask;
        // Names in the old table are distinct, so reinsertion needs no name comparison; First and
        // Last move as they are, keeping each chain.
        while (m_nameSlots[i].First >= 0)
            i = (i + 1) & mask;
        m_nameSlots[i] = slot;
    }
}

// Replaces the keys and kept lines of the section; the key index is rebuilt because positions
// change.
int32_t TDocINI::writeSection(int32_t index, std::vector<TDocINIKey> &&keys, TStrArray &&otherLines)
{
    TDocINISection &s = m_sections[index];
    s.Keys = std::move(keys);
    s.OtherLines = std::move(otherLines);
    rebuildKeyIndex(index);
    return index;
}

int32_t TDocINI::WriteSection(const std::string &Name, const TKeyValueArrayObj &Pairs,
                              bool AlwaysNew)
{
    std::vector<TDocINIKey> keys;
    keys.reserve(Pairs.Items.size());
    for (const TKeyValueArrayObjItem &p : Pairs.Items)
        keys.push_back({p.Key, p.Value, {}});
    // With AlwaysNew a further section of the same name is appended and chained; otherwise the
    // first section of that name gets the new keys. Values go in as given, without EscapeValue.
    const int32_t s = AlwaysNew ? -1 : IndexOfSection(Name);
    // Lines kept with the old keys stay, gathered after the section header.
    TStrArray lines;
    if (s >= 0) {
        // The section's own lines come first, then those of each old key in order, all placed
        // after the header since the old keys are gone.
        lines = m_sections[s].OtherLines;
        for (const TDocINIKey &k : m_sections[s].Keys)
            lines.insert(lines.end(), k.OtherLines.begin(), k.OtherLines.end());
    }
    return writeSection(AlwaysNew ? appendSection(Name, true) : AddSection(Name, false),
                        std::move(keys), std::move(lines));
}

void TDocINI::rebuildKeyIndex(int32_t section)
{
    // Sections of up to 16 keys keep an empty map and IndexOfKey scans them.
    auto &index = m_keyIndex[section];
    index.clear();
    const auto &keys = m_sections[section].Keys;
    if (keys.size() <= kKeysWithoutIndex)
        return;
    index.reserve(keys.size());
    for (int32_t i = 0; i < static_cast<int32_t>(keys.size()); ++i)
        index.try_emplace(keys[i].Name, i);
}

int32_t TDocINI::AppendSection(const TDocINISection &Section)
{
    // Always appends an indexed section, even if the name exists, with copies of the keys and
    // lines.
    return writeSection(appendSection(Section.Name, true), std::vector<TDocINIKey>(Section.Keys),
                        TStrArray(Section.OtherLines));
}

int32_t TDocINI::AddSection(const std::string &Name, bool Force)
{
    // With Force a same-named section is appended and chained.
    if (!Force) {
        const int32_t existing = IndexOfSection(Name);
        if (existing >= 0)
            return existing;
    }
    return appendSection(Name, true);
}

int32_t TDocINI::IndexOfSection(const std::string &Name) const
{
    // The empty check matters: nameSlotOf masks with size minus one and relies on a free slot. The
    // result is the first section of that name.
    if (m_nameSlots.empty())
        return -1;
    return m_nameSlots[nameSlotOf(Name, nameHash(Name))].First;
}

int32_t TDocINI::IndexOfKey(int32_t SectionIndex, const std::string &Key) const
{
    // The bounds check lets callers pass -1 from IndexOfSection directly.
    if (SectionIndex < 0 || SectionIndex >= static_cast<int32_t>(m_sections.size()))
        return -1;
    const auto &index = m_keyIndex[SectionIndex];
    if (index.empty()) {
        const auto &keys = m_sections[SectionIndex].Keys;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].Name == Key)
                return static_cast<int32_t>(i);
        return -1;
    }
    const auto it = index.find(Key);
    return it == index.end() ? -1 : it->second;
}

// Every section maps to the first of its name, so a read starting at any of them walks the whole
// chain.
int32_t TDocINI::FirstSectionOfName(int32_t SectionIndex) const
{
    if (SectionIndex < 0 || SectionIndex >= static_cast<int32_t>(m_sections.size()))
        return -1;
    return m_firstSameName[static_cast<size_t>(SectionIndex)];
}

bool TDocINI::SectionExists(const std::string &Name) const
{
    return IndexOfSection(Name) >= 0;
}

std::string TDocINI::EscapeValue(std::string_view Value)
{
    // Literal "\r" and "\n" sequences first get an extra backslash, then real CR and LF become
    // those sequences. Example: backslash-n becomes backslash-backslash-n; a real LF becomes
    // backslash-n. Other backslashes stay.
    if (Value.find_first_of("\\\r\n") == std::string_view::npos)
        return std::string(Value);
    std::string v = ReplaceAll(Value, "\\r", "\\\\r");
    v = ReplaceAll(v, "\\n", "\\\\n");
    v = ReplaceAll(v, "\r", "\\r");
    return ReplaceAll(v, "\n", "\\n");
}

std::string TDocINI::UnescapeValue(std::string_view Stored)
{
    std::string value(Stored);
    // Both steps only shorten the text, so they run in place: a huge value is never held twice.
    if (Stored.find('\\') != std::string_view::npos) {
        unescapeInPlace(value, 'r', '\r');
        unescapeInPlace(value, 'n', '\n');
    }
    return value;
}

// "\\<letter>" stands for "\<letter>" and "\<letter>" for the control character, read from
// the left; every other byte stays.
void TDocINI::unescapeInPlace(std::string &value, char letter, char control)
{
    char *const text = value.data();
    const size_t size = value.size();
    size_t to = 0;
    for (size_t from = 0; from < size;) {
        const void *found = std::memchr(text + from, '\\', size - from);
        const size_t slash = found ? static_cast<size_t>(static_cast<const char *>(found) - text)
                                   : size;
        if (to != from)
            std::memmove(text + to, text + from, slash - from);
        to += slash - from;
        from = slash;
        if (from == size)
            break;
        // Needs three bytes; a backslash not followed by a match is copied alone and the next byte
        // is looked at afresh.
        if (from + 2 < size && text[from + 1] == '\\' && text[from + 2] == letter) {
            text[to++] = '\\';
            text[to++] = letter;
            from += 3;
        } else if (from + 1 < size && text[from + 1] == letter) {
            text[to++] = control;
            from += 2;
        } else {
            text[to++] = text[from++];
        }
    }
    value.resize(to);
}

void TDocINI::WriteString(const std::string &Section, const std::string &Key,
                          std::string_view Value)
{
    // Creates the section if missing. Only the first section of the name is written, even if a
    // later one already holds the key.
    const int32_t s = AddSection(Section, false);
    const int32_t k = IndexOfKey(s, Key);
    if (k >= 0) {
        m_sections[s].Keys[k].Value = EscapeValue(Value);
        return;
    }
    auto &keys = m_sections[s].Keys;
    keys.push_back({Key, EscapeValue(Value), {}});
    // A new key extends an existing map; the 17th key of a section triggers the first build.
    if (!m_keyIndex[s].empty())
        m_keyIndex[s].try_emplace(Key, static_cast<int32_t>(keys.size() - 1));
    else if (keys.size() > kKeysWithoutIndex)
        rebuildKeyIndex(s);
}

void TDocINI::WriteBool(const std::string &Section, const std::string &Key, bool Value)
{
    // "1" and "0" are the only values ReadBool recognises.
    WriteString(Section, Key, Value ? "1" : "0");
}

void TDocINI::WriteInteger(const std::string &Section, const std::string &Key, int64_t Value)
{
    WriteString(Section, Key, std::to_string(Value));
}

void TDocINI::WriteStrArray(const std::string &Section, const std::string &Key,
                            const TStrArray &Items)
{
    // Every item of an earlier array goes first, in one pass and without renumbering, so a
    // shorter array never leaves items of a longer one behind.
    const int32_t s = IndexOfSection(Section);
    if (s >= 0) {
        const auto &keys = m_sections[s].Keys;
        std::vector<bool> remove(keys.size(), false);
        bool any = false;
        for (size_t i = 0; i < keys.size(); ++i)
            any |= remove[i] = isArrayItemOf(keys[i].Name, Key);
        if (any)
            removeKeys(s, remove);
    }
    for (size_t i = 0; i < Items.size(); ++i)
        WriteString(Section, Key + "|" + std::to_string(i), Items[i]);
}

void TDocINI::WriteStrArray2D(const std::string &Section, const std::string &Key,
                              const TStrArray2D &Rows)
{
    // Removes every key starting with "Key|". The renumbering this triggers touches only names
    // with one bar, so the new "Key|i|j" cells are not renamed.
    DeleteKeysWithPrefix(Section, Key + "|");
    for (size_t i = 0; i < Rows.size(); ++i)
        for (size_t j = 0; j < Rows[i].size(); ++j)
            WriteString(Section, Key + "|" + std::to_string(i) + "|" + std::to_string(j),
                        Rows[i][j]);
}

const std::string *TDocINI::findStored(const std::string &section, const std::string &key,
                                       bool last) const
{
    return findStoredFrom(IndexOfSection(section), key, last);
}

const std::string *TDocINI::findStoredFrom(int32_t section, const std::string &key, bool last) const
{
    // Walks the chain of same-named sections from the first; last false returns the first value
    // found, last true the last. An invalid section gives -1 from FirstSectionOfName and null
    // here.
    const std::string *found = nullptr;
    for (int32_t s = FirstSectionOfName(section); s >= 0;
         s = m_nextSameName[static_cast<size_t>(s)]) {
        const int32_t k = IndexOfKey(s, key);
        if (k < 0)
            continue;
        found = &m_sections[s].Keys[k].Value;
        if (!last)
            break;
    }
    return found;
}

std::string TDocINI::ReadString(const std::string &Section, const std::string &Key,
                                std::string_view Default) const
{
    return ReadString(IndexOfSection(Section), Key, Default);
}

std::string TDocINI::ReadString(int32_t SectionIndex, const std::string &Key,
                                std::string_view Default) const
{
    const std::string *stored = findStoredFrom(SectionIndex, Key, false);
    return stored ? UnescapeValue(*stored) : std::string(Default);
}

bool TDocINI::TryReadString(const std::string &Section, const std::string &Key,
                            std::string &Value) const
{
    const std::string *stored = findStored(Section, Key, false);
    // Value is cleared when the key is missing.
    Value = stored ? UnescapeValue(*stored) : std::string();
    return stored != nullptr;
}

bool TDocINI::ReadBool(const std::string &Section, const std::string &Key, bool Default) const
{
    return ReadBool(IndexOfSection(Section), Key, Default);
}

bool TDocINI::ReadBool(int32_t SectionIndex, const std::string &Key, bool Default) const
{
    // Takes the value from the last same-named section holding the key, unlike ReadString, which
    // takes the first. Only exactly "1" or "0" count; "true" gives Default.
    const std::string *stored = findStoredFrom(SectionIndex, Key, true);
    if (stored && *stored == "1")
        return true;
    if (stored && *stored == "0")
        return false;
    return Default;
}

bool TDocINI::TryReadBool(const std::string &Section, const std::string &Key, bool &Value) const
{
    std::string v;
    const bool found = TryReadString(Section, Key, v);
    // Any value but "1" gives false, while the return still reports that the key exists.
    Value = found && v == "1";
    return found;
}

bool TDocINI::TryReadInteger(const std::string &Section, const std::string &Key,
                             int32_t &Value) const
{
    // Value is 0 on every failure, an empty value included.
    Value = 0;
    std::string v;
    if (!TryReadString(Section, Key, v) || v.empty())
        return false;
    int32_t n = 0;
    if (!TryStrToIntEx(v, n))
        return false;
    Value = n;
    return true;
}

TStrArray TDocINI::ReadStrArray(const std::string &Section, const std::string &Key) const
{
    return ReadStrArray(IndexOfSection(Section), Key);
}

TStrArray TDocINI::ReadStrArray(int32_t SectionIndex, const std::string &Key) const
{
    TStrArray items;
    // Reads Key|0, Key|1 and so on up to the first missing index; items after a gap are not
    // reached, which is why deletions renumber.
    for (size_t i = 0;; ++i) {
        const std::string *stored =
            findStoredFrom(SectionIndex, Key + "|" + std::to_string(i), false);
        if (stored == nullptr)
            break;
        items.push_back(UnescapeValue(*stored));
    }
    return items;
}

TStrArray2D TDocINI::ReadStrArray2D(const std::string &Section, const std::string &Key) const
{
    TStrArray2D rows;
    // Rows end at the first row without a cell 0; each row ends at its first missing cell. Every
    // lookup resolves the section name again.
    for (size_t i = 0;; ++i) {
        const std::string row = Key + "|" + std::to_string(i) + "|";
        TStrArray cells;
        for (size_t j = 0;; ++j) {
            const std::string *stored = findStored(Section, row + std::to_string(j), false);
            if (stored == nullptr)
                break;
            cells.push_back(UnescapeValue(*stored));
        }
        if (cells.empty())
            break;
        rows.push_back(std::move(cells));
    }
    return rows;
}

bool TDocINI::TryReadStrArray2D(const std::string &Section, const std::string &Key,
                                TStrArray2D &Rows) const
{
    Rows = ReadStrArray2D(Section, Key);
    // True only when at least one row was read.
    return !Rows.empty();
}

// remove holds one flag per key of the section.
void TDocINI::removeKeys(int32_t section, const std::vector<bool> &remove)
{
    TDocINISection &s = m_sections[section];
    std::vector<TDocINIKey> kept;
    kept.reserve(s.Keys.size());
    for (size_t i = 0; i < s.Keys.size(); ++i) {
        TDocINIKey &k = s.Keys[i];
        if (!remove[i]) {
            kept.push_back(std::move(k));
            continue;
        }
        // The lines after a removed key stay where they stood: after the key before it.
        TStrArray &into = kept.empty() ? s.OtherLines : kept.back().OtherLines;
        into.insert(into.end(), std::make_move_iterator(k.OtherLines.begin()),
                    std::make_move_iterator(k.OtherLines.end()));
    }
    s.Keys = std::move(kept);
    // Kept keys shift down, so stored positions in the map are stale until rebuilt.
    rebuildKeyIndex(section);
}

bool TDocINI::DeleteKey(const std::string &Section, const std::string &Key)
{
    const int32_t s = IndexOfSection(Section);
    // Only the first matching key of the first section of the name is removed; IndexOfKey returns
    // -1 when s is -1.
    const int32_t k = IndexOfKey(s, Key);
    if (k < 0)
        return false;
    std::vector<bool> remove(m_sections[s].Keys.size(), false);
    remove[k] = true;
    removeKeys(s, remove);
    // Example: deleting "Col|1" from Col|0..2 renames Col|2 to Col|1, so ReadStrArray still
    // reaches it.
    if (Key.find('|') != std::string::npos)
        RenumberArrayKeys(s);
    return true;
}

bool TDocINI::DeleteKeysWithPrefix(const std::string &Section, std::string_view Prefix)
{
    const int32_t s = IndexOfSection(Section);
    if (s < 0)
        return false;
    // The section exists but an empty prefix removes nothing, rather than every key.
    if (Prefix.empty())
        return true;
    const auto &keys = m_sections[s].Keys;
    std::vector<bool> remove(keys.size(), false);
    bool any = false;
    bool renumber = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Names shorter than the prefix compare unequal and stay.
        if (keys[i].Name.compare(0, Prefix.size(), Prefix) != 0)
            continue;
        remove[i] = any = true;
        renumber |= keys[i].Name.find('|') != std::string::npos;
    }
    if (any)
        removeKeys(s, remove);
    if (renumber)
        RenumberArrayKeys(s);
    return true;
}

void TDocINI::RenumberArrayKeys(int32_t SectionIndex)
{
    if (SectionIndex < 0 || SectionIndex >= static_cast<int32_t>(m_sections.size()))
        return;
    // Only names with exactly one bar are renamed, numbered per base from 0 in the order they
    // stand; text after the bar is replaced. Example: "A|0", "A|5", "B|3" become "A|0", "A|1",
    // "B|0".
    std::unordered_map<std::string, int32_t> counters;
    for (TDocINIKey &k : m_sections[SectionIndex].Keys) {
        const size_t bar = k.Name.find('|');
        if (bar == std::string::npos || k.Name.find('|', bar + 1) != std::string::npos)
            continue;
        const std::string base = k.Name.substr(0, bar);
        const int32_t n = counters[base]++;
        k.Name = base + "|" + std::to_string(n);
    }
    rebuildKeyIndex(SectionIndex);
}

TStrArray TDocINI::GetSectionNames() const
{
    TStrArray names;
    // Same-named sections each appear, in file order.
    names.reserve(m_sections.size());
    for (const TDocINISection &s : m_sections)
        names.push_back(s.Name);
    return names;
}

TStrArray TDocINI::GetPlainSectionNames() const
{
    TStrArray names;
    for (const TDocINISection &s : m_sections)
        if (s.Name.find('|') == std::string::npos)
            names.push_back(s.Name);
    return names;
}

// Calls take with the index of every section whose name begins with prefix, in file order.
template <typename Take>
void TDocINI::forEachSectionWithPrefix(std::string_view prefix, bool numericOnly, Take take) const
{
    // With numericOnly, the part after the prefix must be non-empty and pass TryStrToIntEx. An
    // empty prefix yields nothing.
    if (prefix.empty())
        return;
    const auto check = [&](int32_t index) {
        const std::string_view name = m_sections[static_cast<size_t>(index)].Name;
        if (name.substr(0, prefix.size()) != prefix)
            return;
        int32_t n = 0;
        if (numericOnly &&
            (name.size() == prefix.size() || !TryStrToIntEx(name.substr(prefix.size()), n)))
            return;
        take(index);
    };
    // A prefix with a bar visits only sections listed under its base, kept in append order;
    // without a bar every section is checked.
    const size_t bar = prefix.find('|');
    if (bar == std::string_view::npos) {
        for (int32_t index = 0; index < static_cast<int32_t>(m_sections.size()); ++index)
            check(index);
        return;
    }
    const auto it = m_arrayBaseIndex.find(prefix.substr(0, bar));
    if (it != m_arrayBaseIndex.end())
        for (const int32_t index : it->second)
            check(index);
}

TStrArray TDocINI::GetSectionNamesWithPrefix(std::string_view Prefix, bool NumericOnly) const
{
    TStrArray names;
    forEachSectionWithPrefix(Prefix, NumericOnly, [&](int32_t index) {
        names.push_back(m_sections[static_cast<size_t>(index)].Name);
    });
    return names;
}

TStrArray TDocINI::GetArraySectionNames(const std::string &Base, const std::string &Infix,
                                        bool NumericOnly) const
{
    // Example: Base "Row", empty Infix and NumericOnly return "Row|0" and "Row|12" but not
    // "Row|x".
    return GetSectionNamesWithPrefix(Base + "|" + Infix, NumericOnly);
}

std::vector<int32_t> TDocINI::GetArraySectionIndexes(const std::string &Base,
                                                     const std::string &Infix,
                                                     bool NumericOnly) const
{
    std::vector<int32_t> indexes;
    forEachSectionWithPrefix(Base + "|" + Infix, NumericOnly,
                             [&](int32_t index) { indexes.push_back(index); });
    return indexes;
}

} // namespace zarnic
