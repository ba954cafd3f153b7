/*
 * Filters file names on three axes. TFileExtensionFilterObj parses extension lists separated by
 * commas, slashes or semicolons into upper-case arrays; RebuildTables mirrors these into hash sets
 * and flags that IsExtensionAllowed reads, and a per-extension cache for the category test is
 * cleared by SetFilterFileType. TFileNameFilterObj splits a search text on slashes into plain
 * terms, wildcard patterns or compiled regular expressions, and Matches tests a name against them.
 * TFileSizeFilterObj checks a size against an inclusive range. Every setter here that changes a
 * list calls RebuildTables itself.
 */
#include "base/QRLFileFilterObjects.h"

#include "base/FileCategories.h"
#include "base/QRLFileExtensions.h"
#include "base/QRLRegExprW.h"
#include "base/Utf8.h"

#include <algorithm>

namespace zarnic {

namespace {

// Bytes 0 to 32, that is every ASCII control character plus the space; the set is built once, on
// first use.
const TCharSet &blankChars()
{
    static const TCharSet set = [] {
        TCharSet s;
        for (int c = 0; c < 33; ++c)
            s.set(c);
        return s;
    }();
    return set;
}

bool hasWildcards(const TStrArray &List)
{
    return std::any_of(List.begin(), List.end(), [](const std::string &s) {
        return s.find_first_of("*?") != std::string::npos;
    });
}

bool matchesAnyPattern(std::string_view Ext, const TStrArray &Patterns)
{
    return IndexOfWildMatch(Ext, false, true, Patterns) >= 0;
}

std::string join(const TStrArray &List, std::string_view Separator)
{
    std::string out;
    for (size_t i = 0; i < List.size(); ++i) {
        if (i > 0)
            out += Separator;
        out += List[i];
    }
    return out;
}

// Only the keys matter; the value 1 is just a marker for ContainsKey.
void fillSet(TStrIntHashTable &Set, const TStrArray &List)
{
    for (const std::string &item : List)
        Set.SetValue(item, 1);
}

// A lone "-" is taken as an ordinary item, not as an empty blacklist.
bool beginsBlacklist(std::string_view Text)
{
    return Text.size() > 1 && Text[0] == '-';
}

// Upper-cases the literal characters of a pattern and leaves its syntax alone, so escapes
// such as \d, modifier groups such as (?i) and classes such as [:alpha:] keep their meaning.
std::string upperCaseRegexLiterals(std::string_view Pattern)
{
    std::string out;
    size_t literalStart = 0;
    auto flushLiteral = [&](size_t end) {
        out += utf8::UpperCase(Pattern.substr(literalStart, end - literalStart));
    };
    size_t i = 0;
    bool inClass = false;
    // Trace: "a\dB[[:alpha:]x](?i)c" gives "A\dB[[:alpha:]X](?i)C". The escape, the class name and
    // the "(?i" run are copied as they stand, and everything between them is upper-cased.
    while (i < Pattern.size()) {
        size_t keepEnd = i;
        // An escape is kept together with the character after it. A \x{...} escape is kept through
        // its closing brace, or to the end of the pattern if there is none.
        if (Pattern[i] == '\\' && i + 1 < Pattern.size()) {
            keepEnd = i + 2;
            if (Pattern[i + 1] == 'x' && keepEnd < Pattern.size() && Pattern[keepEnd] == '{') {
                const size_t close = Pattern.find('}', keepEnd);
                keepEnd = close == std::string_view::npos ? Pattern.size() : close + 1;
            }
        } else if (!inClass && Pattern.compare(i, 2, "(?") == 0) {
            keepEnd = i + 2;
            while (keepEnd < Pattern.size() && Pattern[keepEnd] != ')' && Pattern[keepEnd] != ':')
                ++keepEnd;
        } else if (inClass && Pattern.compare(i, 2, "[:") == 0) {
            const size_t close = Pattern.find(":]", i + 2);
            if (close != std::string_view::npos)
                keepEnd = close + 2;
        } else if (Pattern[i] == '[' && !inClass) {
            inClass = true;
        } else if (Pattern[i] == ']' && inClass) {
            inClass = false;
        }
        // The literal run before a syntax piece is flushed first, so the output keeps the
        // pattern's order.
        if (keepEnd > i) {
            flushLiteral(i);
            out.append(Pattern.substr(i, keepEnd - i));
            i = keepEnd;
            literalStart = i;
        } else {
            ++i;
        }
    }
    flushLiteral(Pattern.size());
    return out;
}

std::unique_ptr<TRegExprW> compileTerm(const std::string &Term, bool MatchCase)
{
    auto re = std::make_unique<TRegExprW>();
    // Modifier 1 is set exactly when case is ignored. In that case the pattern's literals and the
    // subject are both upper case as well.
    re->SetModifier(1, !MatchCase);
    re->SetExpression(utf8::ToUtf16(Term));
    re->Compile();
    // A term that fails to compile yields nullptr and is dropped by the caller.
    if (!re->NoError())
        return nullptr;
    return re;
}

} // namespace

// ---- TFileExtensionFilterObj ----

TFileExtensionFilterObj::TFileExtensionFilterObj(std::string_view CurrentText,
                                                 std::string_view GeneralText,
                                                 std::string_view BlacklistText)
{
    SetExtensionLists(CurrentText, GeneralText, BlacklistText);
}

TFileExtensionFilterObj::~TFileExtensionFilterObj() = default;

void TFileExtensionFilterObj::SetExtensionLists(std::string_view CurrentText,
                                                std::string_view GeneralText,
                                                std::string_view BlacklistText)
{
    // The raw texts are kept so that ReapplyExtensionLists can parse them again later.
    InitialCurrentText = CurrentText;
    InitialGeneralText = GeneralText;
    InitialBlacklistText = BlacklistText;
    ParseExtensionLists(CurrentText, GeneralText, BlacklistText);
}

void TFileExtensionFilterObj::ParseExtensionLists(std::string_view CurrentText,
                                                  std::string_view GeneralText,
                                                  std::string_view BlacklistText)
{
    CurrentExtensions.clear();
    GeneralExtensions.clear();
    BlacklistedExtensions.clear();
    // A current text such as "-EXE,BAT" replaces the given blacklist text and leaves the current
    // list empty.
    if (beginsBlacklist(CurrentText)) {
        BlacklistText = CurrentText.substr(1);
        CurrentText = {};
    }
    // The general list must be parsed first, because parsing the current list with OnlyGeneral
    // drops items that are not in it.
    ParseExtensionList(GeneralText, GeneralExtensions, false);
    ParseExtensionList(CurrentText, CurrentExtensions, true);
    ParseExtensionList(BlacklistText, BlacklistedExtensions, false);
    RebuildTables();
}

void TFileExtensionFilterObj::ReapplyExtensionLists()
{
    ParseExtensionLists(InitialCurrentText, InitialGeneralText, InitialBlacklistText);
}

void TFileExtensionFilterObj::SetCurrentExtensions(std::string_view Text)
{
    // The general list is kept, so new current items are still bounded by it. A text starting with
    // "-" replaces the blacklist instead.
    CurrentExtensions.clear();
    BlacklistedExtensions.clear();
    if (beginsBlacklist(Text))
        ParseExtensionList(Text.substr(1), BlacklistedExtensions, false);
    else
        ParseExtensionList(Text, CurrentExtensions, true);
    RebuildTables();
}

void TFileExtensionFilterObj::AddCurrentExtensions(std::string_view Text,
                                                   std::string_view Separator, bool ClearFirst)
{
    if (ClearFirst)
        CurrentExtensions.clear();
    // Unlike SetCurrentExtensions, this does no normalising and no bounding by the general list.
    // Items must already be upper case without dots to match.
    Explode(CurrentExtensions, Separator, Text);
    RebuildTables();
}

void TFileExtensionFilterObj::AssignExtensionLists(const TFileExtensionFilterObj &Source)
{
    // Round-trips through text. A source with an empty current list but a blacklist yields "-..."
    // here, and ParseExtensionLists turns that back into the blacklist.
    const std::string current = Source.GetCurrentExtensionsText(",");
    const std::string general = Source.GetGeneralExtensionsText(",");
    const std::string blacklist = Source.GetBlacklistText(",");
    ParseExtensionLists(current, general, blacklist);
}

void TFileExtensionFilterObj::RebuildTables()
{
    AllowedExtensionSet.Clear();
    GeneralExtensionSet.Clear();
    BlacklistedExtensionSet.Clear();
    // The allowed set falls back to the general list when the current one is empty. So a current
    // selection narrows the general list, and an empty selection means all of it.
    fillSet(AllowedExtensionSet, CurrentExtensions.empty() ? GeneralExtensions : CurrentExtensions);
    fillSet(GeneralExtensionSet, GeneralExtensions);
    fillSet(BlacklistedExtensionSet, BlacklistedExtensions);
    // Extension tests are skipped altogether only when all three lists are empty.
    AllowAllExtensions =
        CurrentExtensions.empty() && GeneralExtensions.empty() && BlacklistedExtensions.empty();
    ContainsCurrentAllowedExtensions = !CurrentExtensions.empty();
    ContainsGeneralAllowedExtensions = !GeneralExtensions.empty();
    ContainsBlacklistedExtensions = !BlacklistedExtensions.empty();
    GeneralHasWildcards = hasWildcards(GeneralExtensions);
    CurrentHasWildcards = hasWildcards(CurrentExtensions);
    BlacklistHasWildcards = hasWildcards(BlacklistedExtensions);
}

void TFileExtensionFilterObj::ParseExtensionList(std::string_view Text, TStrArray &List,
                                                 bool OnlyGeneral)
{
    // Example: " .jpg; Png /, tif " gives {"JPG","PNG","TIF"}. The text is split on ",", "/" and
    // ";"; each item is trimmed, upper-cased and stripped of every dot, and empty items are
    // dropped.
    const std::string trimmed = TrimCharSet(Text, blankChars());
    if (trimmed.empty())
        return;
    TStrArray parts;
    ExplodeByCharSet(parts, CharSetOf(",/;"), trimmed);
    for (const std::string &part : parts) {
        std::string item = utf8::UpperCase(TrimCharSet(part, blankChars()));
        item.erase(std::remove(item.begin(), item.end(), '.'), item.end());
        if (item.empty())
            continue;
        // The bound is skipped when the general list is empty, so a current list with no general
        // list is taken in full.
        if (OnlyGeneral && !GeneralExtensions.empty() &&
            std::find(GeneralExtensions.begin(), GeneralExtensions.end(), item) ==
                GeneralExtensions.end())
            continue;
        List.push_back(std::move(item));
    }
}

void TFileExtensionFilterObj::SetFilterFileType(std::string_view Value)
{
    // An unchanged value returns early and keeps the cache filled.
    if (Value == FilterFileType)
        return;
    FilterFileType = Value;
    // Only the exact text "all" lifts the category test. Any other text is parsed as a
    // comma-separated list of category ids.
    AllowAllFileTypes = Value == "all";
    AllowedCategories.clear();
    // Cached answers depend on the allowed categories, so they must be dropped whenever those
    // change.
    FileTypeCache.Clear();
    if (!AllowAllFileTypes)
        AllowedCategories = ParseCategoryIdList(Value, ',');
}

bool TFileExtensionFilterObj::GetAllowAll() const
{
    return AllowAllExtensions && AllowAllFileTypes;
}

bool TFileExtensionFilterObj::IsExtensionAllowed(std::string_view Ext, bool OnlyGeneral)
{
    // Extensions pass by default, and each stage below can only turn the answer to false.
    bool allowed = true;
    if (!AllowAllExtensions) {
        if (!CurrentExtensions.empty() || !GeneralExtensions.empty()) {
            if (!OnlyGeneral) {
                // An exact lookup comes first. The wildcard patterns of the current list are tried
                // only on a miss.
                allowed = AllowedExtensionSet.ContainsKey(Ext);
                if (!allowed && CurrentHasWildcards)
                    allowed = matchesAnyPattern(Ext, CurrentExtensions);
            } else if (!GeneralExtensions.empty()) {
                allowed = GeneralExtensionSet.ContainsKey(Ext) ||
                          (GeneralHasWildcards && matchesAnyPattern(Ext, GeneralExtensions));
            }
        }
        // The blacklist wins over both allow lists: a current list "EXE,TXT" with blacklist "EXE"
        // rejects "EXE".
        if (allowed && ContainsBlacklistedExtensions)
            allowed = !BlacklistedExtensionSet.ContainsKey(Ext) &&
                      !(BlacklistHasWildcards && matchesAnyPattern(Ext, BlacklistedExtensions));
    }
    if (allowed && !AllowAllFileTypes) {
        int32_t cached = 0;
        // Keyed by the extension text, with 1 for allowed and 0 for rejected. Each extension's
        // category is looked up once per category setting.
        if (FileTypeCache.TryGetValue(Ext, cached)) {
            allowed = cached == 1;
        } else {
            const int32_t category = CategoryOfExtension(Ext);
            allowed = std::find(AllowedCategories.begin(), AllowedCategories.end(), category) !=
                      AllowedCategories.end();
            FileTypeCache.SetValue(Ext, allowed ? 1 : 0);
        }
    }
    return allowed;
}

std::string TFileExtensionFilterObj::GetOpenDialogFilter() const
{
    TStrArray entries;
    for (const TFileExtensionFileTypeRec &group : GroupExtensionsByFileType(GeneralExtensions)) {
        // Types without a caption of their own, such as 6 and 8, fall back to "Files"; types 4 and
        // 5 share "Documents".
        const std::string *caption = &StrFiles;
        switch (group.FileType) {
        case 0:
            caption = &StrTextFiles;
            break;
        case 1:
            caption = &StrImages;
            break;
        case 2:
            caption = &StrAudioFiles;
            break;
        case 3:
            caption = &StrVideos;
            break;
        case 4:
        case 5:
            caption = &StrDocuments;
            break;
        case 7:
            caption = &StrFonts;
            break;
        default:
            break;
        }
        // Example: general list {"JPG","MP3","PNG"} gives "Images (*.jpg;*.png)|*.jpg;*.png|Audio
        // Files (*.mp3)|*.mp3".
        entries.push_back(FileTypeFilterText(*caption, group.Extensions));
    }
    // AllowAllExtensions implies an empty general list, so this entry then stands alone as "All
    // Files|*.*".
    if (AllowAllExtensions)
        entries.push_back(StrAllFiles + "|*.*");
    return join(entries, "|");
}

std::string TFileExtensionFilterObj::GetCurrentExtensionsText(std::string_view Separator) const
{
    if (!CurrentExtensions.empty())
        return join(CurrentExtensions, Separator);
    // The "-" prefix lets ParseExtensionLists, and so AssignExtensionLists, read the text back as
    // a blacklist.
    if (!BlacklistedExtensions.empty())
        return "-" + join(BlacklistedExtensions, Separator);
    return {};
}

std::string TFileExtensionFilterObj::GetGeneralExtensionsText(std::string_view Separator) const
{
    return join(GeneralExtensions, Separator);
}

std::string TFileExtensionFilterObj::GetBlacklistText(std::string_view Separator) const
{
    return join(BlacklistedExtensions, Separator);
}

bool TFileExtensionFilterObj::CurrentEqualsGeneral() const
{
    // With no general list, any current list counts as equal.
    if (!ContainsGeneralAllowedExtensions)
        return true;
    if (CurrentExtensions.size() != GeneralExtensions.size())
        return false;
    // Order is ignored: {"PNG","JPG"} equals a general list {"JPG","PNG"}.
    return std::all_of(CurrentExtensions.begin(), CurrentExtensions.end(),
                       [this](const std::string &item) {
                           return std::find(GeneralExtensions.begin(), GeneralExtensions.end(),
                                            item) != GeneralExtensions.end();
                       });
}

// ---- TFileNameFilterObj ----

TFileNameFilterObj::TFileNameFilterObj(std::string_view Text, bool IsRegex, bool MatchCase,
                                       bool MatchAll)
{
    SetFilterText(Text, IsRegex, MatchCase, MatchAll);
}

TFileNameFilterObj::~TFileNameFilterObj() = default;

void TFileNameFilterObj::SetFilterText(std::string_view Text, bool IsRegex, bool MatchCase,
                                       bool MatchAll)
{
    InitialFilterStr = Text;
    SetFilter(Text, IsRegex, MatchCase, MatchAll);
}

void TFileNameFilterObj::SetFilter(std::string_view Text, bool IsRegex, bool MatchCase,
                                   bool MatchAll)
{
    std::string text(Text);
    // FilterStr keeps the text as given, including a leading "-", so Assign reproduces the same
    // filter.
    FilterStr = text;
    FilterInverse = false;
    Terms.clear();
    UpperTerms.clear();
    AllowAllNames = text.empty();
    if (!AllowAllNames) {
        // Example: "-foo//bar/" sets FilterInverse and reduces to "foo/bar", giving Terms
        // {"foo","bar"} and UpperTerms {"FOO","BAR"}. A lone "-" is an ordinary term.
        if (text.size() > 1 && text[0] == '-') {
            text.erase(0, 1);
            FilterInverse = true;
        }
        // Collapsing runs of slashes keeps empty terms out of the split.
        if (text.find("//") != std::string::npos)
            text = CollapseRepeatedChar(text, '/');
        text = TrimCharSet(text, CharSetOf("/"));
        if (!text.empty()) {
            if (text.find('/') == std::string::npos) {
                Terms.push_back(text);
                UpperTerms.push_back(utf8::UpperCase(text));
            } else {
                ExplodeByChar(Terms, '/', text);
                ExplodeByChar(UpperTerms, '/', utf8::UpperCase(text));
            }
        }
    }
    FilterStrIsRegex = IsRegex;
    FilterStrMatchCase = MatchCase;
    FilterStrMatchAll = MatchAll;
    // Text that reduces to nothing, such as "/" or "-/", leaves HasTerms false. Matches then
    // returns true, or false when inverted.
    HasTerms = !text.empty();
    // The regex list is built from the text after the "-" is removed and slashes are trimmed.
    // Otherwise earlier expressions are dropped, so a plain filter never uses stale ones.
    if (IsRegex && HasTerms)
        CompileRegexList(text);
    else
        FreeRegexList();
}

void TFileNameFilterObj::SetFilterStr(std::string_view Value)
{
    // Keeps the current regex, case and whole-match settings, and leaves InitialFilterStr
    // unchanged.
    SetFilter(Value, FilterStrIsRegex, FilterStrMatchCase, FilterStrMatchAll);
}

void TFileNameFilterObj::Assign(const TFileNameFilterObj &Source)
{
    if (&Source == this)
        return;
    SetFilter(Source.FilterStr, Source.FilterStrIsRegex, Source.FilterStrMatchCase,
              Source.FilterStrMatchAll);
}

bool TFileNameFilterObj::CompileRegexList(std::string_view Text)
{
    FreeRegexList();
    if (!Text.empty()) {
        // Only literal text is upper-cased, so that \d stays a digit and \s a blank.
        const std::string text =
            FilterStrMatchCase ? std::string(Text) : upperCaseRegexLiterals(Text);
        TStrArray parts;
        Explode(parts, "/", text);
        for (const std::string &part : parts) {
            if (part.empty())
                continue;
            if (auto re = compileTerm(part, FilterStrMatchCase))
                Expressions.push_back(std::move(re));
        }
    }
    // If no term compiles, IsRegex is switched off and Matches falls back to the plain terms.
    FilterStrIsRegex = !Expressions.empty();
    return FilterStrIsRegex;
}

void TFileNameFilterObj::FreeRegexList()
{
    Expressions.clear();
}

bool TFileNameFilterObj::Matches(std::string_view FileName)
{
    if (AllowAllNames)
        return true;
    bool result = true;
    if (HasTerms) {
        const std::string name = GetFileNameWithoutExt(FileName);
        result = FilterStrIsRegex && !Expressions.empty() ? matchesRegex(name) : matchesPlain(name);
    }
    return FilterInverse ? !result : result;
}

bool TFileNameFilterObj::matchesRegex(const std::string &Name)
{
    // Without MatchCase, the subject is upper-cased to meet the upper-cased literals of the
    // compiled expressions.
    const std::u16string subject = utf8::ToUtf16(FilterStrMatchCase ? Name : utf8::UpperCase(Name));
    for (const std::unique_ptr<TRegExprW> &re : Expressions) {
        if (!re->Exec(subject))
            continue;
        // With MatchAll, a hit counts only when its length equals the whole subject in UTF-16
        // units. Otherwise any hit in any expression is enough.
        if (!FilterStrMatchAll || re->GetMatchLen(0) == static_cast<int32_t>(subject.size()))
            return true;
    }
    return false;
}

bool TFileNameFilterObj::matchesPlain(const std::string &Name) const
{
    const std::string upperName = FilterStrMatchCase ? std::string() : utf8::UpperCase(Name);
    const std::string &subject = FilterStrMatchCase ? Name : upperName;
    // The shorter of the two lists bounds the loop, so every index is valid in both.
    const size_t count = std::min(Terms.size(), UpperTerms.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string &term = FilterStrMatchCase ? Terms[i] : UpperTerms[i];
        // The wildcard check reads the term as given, while the test itself uses the term chosen
        // for the case setting.
        if (Terms[i].find_first_of("*?") != std::string::npos) {
            if (IndexOfWildMatch(subject, false, true, TStrArray{term}) >= 0)
                return true;
        } else if (!term.empty()) {
            // MatchAll requires the name to equal the term; otherwise a substring is enough, so
            // "REP" matches "REPORT".
            if (FilterStrMatchAll ? subject == term : subject.find(term) != std::string::npos)
                return true;
        }
    }
    return false;
}

// ---- TFileSizeFilterObj ----

TFileSizeFilterObj::TFileSizeFilterObj(int64_t MinSize, int64_t MaxSize)
    : AllowAllSizes(MinSize <= 0 && MaxSize == -1), MinSize(MinSize), MaxSize(MaxSize)
{
}

bool TFileSizeFilterObj::IsSizeAllowed(int64_t Size) const
{
    // With MinSize 0 and MaxSize -1, everything passes without a comparison. With MinSize 100 and
    // MaxSize -1, a size of 50 is rejected and any size from 100 up passes.
    if (AllowAllSizes)
        return true;
    return MinSize <= Size && (MaxSize == -1 || Size <= MaxSize);
}

} // namespace zarnic
