/*
 * Searches, deduplicates and sorts the shared string and integer arrays, and builds integer lists
 * from text such as "1,3;5-9". Substring and wildcard lookups compare either the raw or the UTF-8
 * upper-cased forms of both sides. All four sort entry points funnel into one in-place quicksort
 * template, each supplying a pivot-key function and before/after tests. ParseIntList chains the
 * splitting, trimming, integer parsing, sorting, deduplication and offset helpers in that order.
 * FillDownEmptyCells2D fills or blanks each cell against the cell above it.
 */
#include "base/QRLBasic.h"

#include "base/Utf8.h"

#include <algorithm>
#include <utility>

namespace zarnic {

namespace {

// A number list never expands to more values than this; a range that would pass it is
// skipped, so a typo such as 1-2000000000 cannot exhaust memory.
constexpr size_t kMaxIntListValues = 1000000;

// Below this size UniqueIntArray uses the quadratic scan that keeps first-occurrence order; from
// here on it sorts first.
constexpr size_t kUniqueSortedFrom = 75;

// An empty needle never counts as contained, so empty search texts match nothing in substring
// mode.
bool contains(std::string_view haystack, std::string_view needle)
{
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

bool onlyStars(std::string_view pattern)
{
    return !pattern.empty() && pattern.find_first_not_of('*') == std::string_view::npos;
}

// "*" any run of bytes, "?" one byte; backtracks only to the last star, so it stays linear
// in practice and never recurses.
bool wildMatch(std::string_view text, std::string_view pattern)
{
    // An equal text or a pattern made only of stars matches at once, even when the text is empty.
    // Otherwise an empty side fails, so "" never matches "?".
    if (text == pattern || onlyStars(pattern))
        return true;
    if (text.empty() || pattern.empty())
        return false;
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::string_view::npos;
    size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing stars may match nothing, so "ab" matches "ab**".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int compareText(const std::string &a, const std::string &b)
{
    return a.compare(b);
}

// The one quicksort of the four sorts. Before(x, P) and After(x, P) compare an element with
// the pivot key, which Key copies before any exchange.
template <class Arr, class Key, class Before, class After>
void quickSortRange(Arr &arr, int32_t L, int32_t R, Key key, Before before, After after)
{
    while (true) {
        int32_t i = L;
        int32_t j = R;
        // The midpoint is computed in 64 bits so L + R cannot overflow. The key is copied because
        // the swaps below may move the pivot element.
        const auto pivot = key(arr[static_cast<size_t>((int64_t(L) + R) / 2)]);
        do {
            while (before(arr[static_cast<size_t>(i)], pivot))
                ++i;
            while (after(arr[static_cast<size_t>(j)], pivot))
                --j;
            if (i <= j) {
                std::swap(arr[static_cast<size_t>(i)], arr[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses only into the left part and loops on the right part, so only one side grows the
        // stack.
        if (L < j)
            quickSortRange(arr, L, j, key, before, after);
        L = i;
        if (i >= R)
            return;
    }
}

auto textKey(bool ignoreCase)
{
    // When ignoring case, the pivot key is stored upper-cased once. textCompare then upper-cases
    // only the element on each comparison.
    return [ignoreCase](const std::string &s) { return ignoreCase ? utf8::UpperCase(s) : s; };
}

auto textCompare(bool ignoreCase)
{
    return [ignoreCase](const std::string &element, const std::string &pivot) {
        return ignoreCase ? compareText(utf8::UpperCase(element), pivot)
                          : compareText(element, pivot);
    };
}

} // namespace

int32_t IndexOfStr(std::string_view S, bool ExactMatch, bool IgnoreCase, const TStrArray &Arr,
                   bool AlsoReverse)
{
    const std::string s = IgnoreCase ? utf8::UpperCase(S) : std::string(S);
    // Each element is converted again on every pass, so the reverse search below sees the same
    // forms as the forward search.
    auto form = [IgnoreCase](const std::string &e) { return IgnoreCase ? utf8::UpperCase(e) : e; };
    for (size_t i = 0; i < Arr.size(); ++i) {
        const std::string e = form(Arr[i]);
        if (ExactMatch ? e == s : contains(e, s))
            return static_cast<int32_t>(i);
    }
    // The reverse search, which looks for an element contained in S, runs only for substring mode
    // with AlsoReverse and only after no forward match was found.
    if (ExactMatch || !AlsoReverse)
        return -1;
    for (size_t i = 0; i < Arr.size(); ++i)
        if (contains(s, form(Arr[i])))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t IndexOfWildMatch(std::string_view S, bool IgnoreCase, bool ArrayHoldsPatterns,
                         const TStrArray &Arr)
{
    const std::string s = IgnoreCase ? utf8::UpperCase(S) : std::string(S);
    for (size_t i = 0; i < Arr.size(); ++i) {
        const std::string e = IgnoreCase ? utf8::UpperCase(Arr[i]) : Arr[i];
        // With ArrayHoldsPatterns each element is the pattern matched against S; otherwise S is
        // the pattern matched against each element.
        if (ArrayHoldsPatterns ? wildMatch(s, e) : wildMatch(e, s))
            return static_cast<int32_t>(i);
    }
    return -1;
}

TStrArray StrArrayToStringList(const TStrArray &Arr)
{
    return Arr;
}

TIntArray UniqueIntArray(const TIntArray &IntArr)
{
    return IntArr.size() < kUniqueSortedFrom ? UniqueIntArraySmall(IntArr)
                                             : UniqueIntArraySorted(IntArr);
}

TIntArray UniqueIntArraySmall(const TIntArray &IntArr)
{
    TIntArray out;
    for (int32_t v : IntArr)
        if (std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    return out;
}

TIntArray UniqueIntArraySorted(const TIntArray &IntArr)
{
    TIntArray sorted = IntArr;
    SortIntArray(sorted);
    TIntArray out;
    // After sorting, duplicates are adjacent, so comparing each value with its predecessor keeps
    // one of each in ascending order.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i == 0 || sorted[i] != sorted[i - 1])
            out.push_back(sorted[i]);
    return out;
}

void ReplaceAllInArray(TStrArray &Arr, std::string_view Old, std::string_view New)
{
    for (std::string &e : Arr)
        e = ReplaceAll(e, Old, New);
}

void TrimArray(TStrArray &Arr)
{
    for (std::string &e : Arr)
        e = TrimControlAndSpace(e);
}

void SortStrArray(TStrArray &Arr, bool IgnoreCase)
{
    if (Arr.size() >= 2)
        SortStrArrayRange(Arr, IgnoreCase, 0, static_cast<int32_t>(Arr.size()) - 1);
}

void SortStrArrayDesc(TStrArray &Arr, bool IgnoreCase)
{
    if (Arr.size() >= 2)
        SortStrArrayDescRange(Arr, IgnoreCase, 0, static_cast<int32_t>(Arr.size()) - 1);
}

void SortIntArray(TIntArray &IntArr)
{
    if (IntArr.size() >= 2)
        SortIntArrayRange(IntArr, 0, static_cast<int32_t>(IntArr.size()) - 1);
}

void SortIntStrArrayByStr(TIntStrArray &Arr)
{
    if (Arr.size() >= 2)
        SortIntStrArrayByStrRange(Arr, 0, static_cast<int32_t>(Arr.size()) - 1);
}

void SortStrArrayRange(TStrArray &Arr, bool IgnoreCase, int32_t L, int32_t R)
{
    const auto cmp = textCompare(IgnoreCase);
    quickSortRange(
        Arr, L, R, textKey(IgnoreCase),
        [&](const std::string &e, const std::string &p) { return cmp(e, p) < 0; },
        [&](const std::string &e, const std::string &p) { return cmp(e, p) > 0; });
}

void SortStrArrayDescRange(TStrArray &Arr, bool IgnoreCase, int32_t L, int32_t R)
{
    const auto cmp = textCompare(IgnoreCase);
    quickSortRange(
        Arr, L, R, textKey(IgnoreCase),
        [&](const std::string &e, const std::string &p) { return cmp(e, p) > 0; },
        [&](const std::string &e, const std::string &p) { return cmp(e, p) < 0; });
}

void SortIntArrayRange(TIntArray &IntArr, int32_t L, int32_t R)
{
    quickSortRange(
        IntArr, L, R, [](int32_t v) { return v; }, [](int32_t e, int32_t p) { return e < p; },
        [](int32_t e, int32_t p) { return e > p; });
}

void SortIntStrArrayByStrRange(TIntStrArray &Arr, int32_t L, int32_t R)
{
    const auto cmp = textCompare(true);
    quickSortRange(
        Arr, L, R, [](const TIntStr &e) { return utf8::UpperCase(e.Str); },
        [&](const TIntStr &e, const std::string &p) { return cmp(e.Str, p) < 0; },
        [&](const TIntStr &e, const std::string &p) { return cmp(e.Str, p) > 0; });
}

TStrArray ExplodeByCharSetEx(std::string_view Text, bool TrimText, bool TrimParts, bool SkipEmpty,
                             const TCharSet &CharSet)
{
    TStrArray out;
    const std::string text = TrimText ? TrimControlAndSpace(Text) : std::string(Text);
    // An empty text returns no parts here, whereas ExplodeByCharSet would append the whole empty
    // text as one element.
    if (text.empty())
        return out;
    TStrArray parts;
    ExplodeByCharSet(parts, CharSet, text);
    for (std::string &part : parts) {
        if (TrimParts)
            part = TrimControlAndSpace(part);
        if (!part.empty() || !SkipEmpty)
            out.push_back(std::move(part));
    }
    return out;
}

int32_t SumIntArray(const TIntArray &IntArr)
{
    // The sum is accumulated unsigned so overflow wraps, as the header states.
    uint32_t sum = 0;
    for (int32_t v : IntArr)
        sum += static_cast<uint32_t>(v);
    return static_cast<int32_t>(sum);
}

TIntArray ParseIntList(std::string_view Text, bool Sort, bool Unique, int32_t PositiveOffset,
                       int32_t NegativeOffset)
{
    // A semicolon counts as a comma, so "1;2,3" gives three items.
    const std::string text = ReplaceAll(Text, ";", ",");
    TStrArray items;
    if (text.find(',') == std::string::npos) {
        items.push_back(TrimControlAndSpace(text));
    } else {
        Explode(items, ",", text);
        TrimArray(items);
    }
    TIntArray out;
    for (const std::string &item : items) {
        int32_t value = 0;
        // A plain integer such as "-5" is taken before any attempt to read it as a range.
        if (!item.empty() && TryStrToIntEx(item, value)) {
            out.push_back(value);
            continue;
        }
        int32_t a = 0;
        int32_t b = 0;
        if (!SplitIntPair(item, "-", a, b))
            continue;
        // A reversed range works, since "9-5" and "5-9" both expand to 5 through 9.
        const int64_t lo = std::min(a, b);
        const int64_t hi = std::max(a, b);
        // The difference hi - lo is taken in 64 bits, so INT32_MIN..INT32_MAX cannot overflow.
        // With 999,990 values already collected, a 20-value range exceeds the 10 remaining and is
        // skipped whole.
        if (out.size() >= kMaxIntListValues ||
            static_cast<uint64_t>(hi - lo) + 1 > kMaxIntListValues - out.size())
            continue;
        for (int64_t v = lo; v <= hi; ++v)
            out.push_back(static_cast<int32_t>(v));
    }
    // Sorting and deduplication happen before the offsets are applied.
    if (Sort)
        SortIntArray(out);
    if (Unique)
        out = UniqueIntArray(out);
    // The offsets touch only values of their own sign, so 0 is never shifted.
    if (PositiveOffset != 0)
        AddToPositiveValues(out, PositiveOffset);
    if (NegativeOffset != 0)
        AddToNegativeValues(out, NegativeOffset);
    return out;
}

void FillDownEmptyCells2D(TStrArray2D &Arr2D, bool FillDown)
{
    if (Arr2D.size() < 2)
        return;
    if (FillDown) {
        // Filling runs top down, so a run of empty cells all take the value that stands above the
        // run.
        for (size_t r = 1; r < Arr2D.size(); ++r) {
            const TStrArray &above = Arr2D[r - 1];
            TStrArray &row = Arr2D[r];
            for (size_t c = 0; c < row.size() && c < above.size(); ++c)
                if (row[c].empty())
                    row[c] = above[c];
        }
        return;
    }
    // Blanking runs bottom up, so each row is compared with a row above that has not yet been
    // emptied.
    for (size_t r = Arr2D.size() - 1; r >= 1; --r) {
        const TStrArray &above = Arr2D[r - 1];
        TStrArray &row = Arr2D[r];
        for (size_t c = 0; c < row.size() && c < above.size(); ++c)
            if (row[c] == above[c])
                row[c].clear();
    }
}

} // namespace zarnic
