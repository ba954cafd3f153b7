#include "controls/VirtualListView.h"

#include "base/GuardedSort.h"
#include "base/SmallHelpers.h"
#include "base/Utf8.h"
#include "platform/QtText.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <iterator>
#include <numeric>

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace zarnic {

namespace {

int sign(int AValue)
{
    return (AValue > 0) - (AValue < 0);
}

// Unsigned bytes, a text that is the start of the other first. The runs are short, so a plain
// loop beats a library call.
int compareBytes(std::string_view A, std::string_view B)
{
    const size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(A[i]);
        const auto b = static_cast<unsigned char>(B[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// Digit runs of any length compare by value without overflowing.
int compareDigitRuns(std::string_view A, std::string_view B)
{
    const size_t a = std::min(A.find_first_not_of('0'), A.size());
    const size_t b = std::min(B.find_first_not_of('0'), B.size());
    A.remove_prefix(a);
    B.remove_prefix(b);
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    return compareBytes(A, B);
}

// One collator pair per thread: the file list compares on a worker while this thread may sort too.
int collate(std::string_view A, std::string_view B, bool AIgnoreCase)
{
    static thread_local QCollator caseSensitive = [] {
        QCollator collator(QLocale::system());
        collator.setCaseSensitivity(Qt::CaseSensitive);
        return collator;
    }();
    static thread_local QCollator caseInsensitive = [] {
        QCollator collator(QLocale::system());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    const QString a = QString::fromUtf8(A.data(), static_cast<qsizetype>(A.size()));
    const QString b = QString::fromUtf8(B.data(), static_cast<qsizetype>(B.size()));
    return sign((AIgnoreCase ? caseInsensitive : caseSensitive).compare(a, b));
}

size_t skipBlanks(std::string_view AText, size_t &APos)
{
    const size_t start = APos;
    while (APos < AText.size() && AText[APos] == ' ')
        ++APos;
    return APos - start;
}

// The upper-case key of a text; plain ASCII, the common case, without the Unicode tables.
std::string upperKey(std::string_view AText)
{
    std::string key(AText);
    for (char &ch : key) {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return utf8::UpperCase(AText);
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return key;
}

size_t runEnd(std::string_view AText, size_t APos, bool ADigits)
{
    while (APos < AText.size() && IsAsciiDigit(AText[APos]) == ADigits)
        ++APos;
    return APos;
}

void appendBigEndian(std::string &AOut, uint64_t AValue, int ABytes)
{
    for (int shift = (ABytes - 1) * 8; shift >= 0; shift -= 8)
        AOut.push_back(static_cast<char>((AValue >> shift) & 0xFF));
}

// The end mark and the text's length close every key.
constexpr size_t kKeyTail = 9;

// Where the first byte differs, or the shorter size when one is the start of the other. Eight
// bytes at a time: keys share long starts in a sorted neighbourhood.
size_t firstDifference(std::string_view A, std::string_view B)
{
    const size_t n = std::min(A.size(), B.size());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, A.data() + i, 8);
        std::memcpy(&b, B.data() + i, 8);
        if (a != b) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<size_t>(__builtin_ctzll(a ^ b)) / 8;
            else
                return i + static_cast<size_t>(__builtin_clzll(a ^ b)) / 8;
        }
    }
    while (i < n && A[i] == B[i])
        ++i;
    return i;
}

} // namespace

// Each step of the walk becomes: a text run with every byte raised by two (the three highest
// bytes as 0xFF and a second byte) and the end mark 0x01; or a digit run as 0x01, the number
// of its significant digits, the digits and the blank-and-digit count inverted (more first).
// The key ends with 0x00 and the text's length.
void AppendNaturalSortKey(std::string &AOut, std::string_view AText)
{
    size_t pos = 0;
    for (;;) {
        const size_t blanks = skipBlanks(AText, pos);
        if (pos >= AText.size())
            break;
        const bool digits = IsAsciiDigit(AText[pos]);
        const size_t end = runEnd(AText, pos, digits);
        const std::string_view run = AText.substr(pos, end - pos);
        pos = end;
        if (digits) {
            const size_t zeros = std::min(run.find_first_not_of('0'), run.size());
            AOut.push_back('\x01');
            appendBigEndian(AOut, run.size() - zeros, 4);
            AOut.append(run.substr(zeros));
            appendBigEndian(AOut, 0xFFFFFFFFu - (blanks + run.size()), 4);
            continue;
        }
        for (char ch : run) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte <= 0xFC) {
                AOut.push_back(static_cast<char>(byte + 2));
            } else {
                AOut.push_back('\xFF');
                AOut.push_back(static_cast<char>(byte - 0xFD));
            }
        }
        AOut.push_back('\x01');
    }
    AOut.push_back('\x00');
    appendBigEndian(AOut, AText.size(), 8);
}

// Equal steps give equal bytes, and the first differing step orders by its first differing
// byte, except where one walk ended: there the comparison goes by the texts' lengths, which
// the walk's last steps cannot express as bytes.
int32_t CompareNaturalSortKeys(std::string_view A, std::string_view B)
{
    const size_t at = firstDifference(A, B);
    const size_t endA = A.size() - kKeyTail;
    const size_t endB = B.size() - kKeyTail;
    if (at >= endA || at >= endB)
        return sign(std::memcmp(A.data() + endA + 1, B.data() + endB + 1, kKeyTail - 1));
    return static_cast<unsigned char>(A[at]) < static_cast<unsigned char>(B[at]) ? -1 : 1;
}

// Each text splits on its own into digit runs and other runs, and the two run lists compare
// element by element: a run that differs only in case (with AIgnoreCase) is equal. The walk
// ends with the shorter run list, and texts without a difference until then sort by their
// length in bytes, so blanks skipped before a run can put a text after one with more runs.
int32_t CompareTextNatural(std::string_view A, std::string_view B, bool AUseSystemCollation,
                           bool AIgnoreCase)
{
    if (A.empty() || B.empty())
        return A.empty() && B.empty() ? 0 : (A.empty() ? -1 : 1);
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        const size_t blanksA = skipBlanks(A, i);
        const size_t blanksB = skipBlanks(B, j);
        const bool endA = i >= A.size();
        const bool endB = j >= B.size();
        // The walk ends with either text; then only the lengths tell them apart.
        if (endA || endB)
            break;
        const bool digitA = IsAsciiDigit(A[i]);
        const bool digitB = IsAsciiDigit(B[j]);
        if (digitA != digitB)
            return digitA ? -1 : 1;
        const size_t endRunA = runEnd(A, i, digitA);
        const size_t endRunB = runEnd(B, j, digitB);
        const std::string_view runA = A.substr(i, endRunA - i);
        const std::string_view runB = B.substr(j, endRunB - j);
        i = endRunA;
        j = endRunB;
        if (digitA) {
            const int byValue = compareDigitRuns(runA, runB);
            if (byValue != 0)
                return byValue;
            // 007 before 7: more blanks and digits for the same number come first.
            const size_t countA = blanksA + runA.size();
            const size_t countB = blanksB + runB.size();
            if (countA != countB)
                return countA > countB ? -1 : 1;
            continue;
        }
        int result = compareBytes(runA, runB);
        if (result == 0)
            continue;
        if (AUseSystemCollation)
            result = collate(runA, runB, AIgnoreCase);
        else if (AIgnoreCase)
            result = sign(upperKey(runA).compare(upperKey(runB)));
        if (result != 0)
            return result;
    }
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    return 0;
}

// ---- Sorting ----

void TVirtualListView::SortAscending(TVirtualListViewColumnType AColumnType, int32_t ADataIndex)
{
    SortItems(AColumnType, ADataIndex, false);
}

void TVirtualListView::SortDescending(TVirtualListViewColumnType AColumnType, int32_t ADataIndex)
{
    SortItems(AColumnType, ADataIndex, true);
}

void TVirtualListView::fillSortKeys(TVirtualListViewColumnType AColumnType, int32_t ADataIndex)
{
    const auto cell = static_cast<size_t>(std::max(ADataIndex, 0));
    const bool upper = m_sortIgnoreCase &&
                       (m_sortType == vlvSortTypeAlphabetical || m_sortType == vlvSortTypeNatural);
    for (size_t i = 0; i < Items.size(); ++i) {
        TVirtualListViewItem &item = Items[i];
        if (AColumnType == vlvColCustomInt) {
            item.SortNumber = cell < item.IntCells.size() ? item.IntCells[cell] : 0;
        } else {
            const std::string_view text =
                cell < item.StrCells.size() ? std::string_view(item.StrCells[cell]) : "";
            item.SortText = upper ? upperKey(text) : std::string(text);
        }
        if (m_sortStable)
            item.SortOrder = static_cast<int32_t>(i);
    }
}

namespace {

template <typename TKey, typename TCompare>
std::vector<int32_t> sortedOrder(std::vector<std::pair<TKey, int32_t>> &AKeys, bool ADescending,
                                 TCompare ACompare)
{
    auto before = [&](const std::pair<TKey, int32_t> &A, const std::pair<TKey, int32_t> &B) {
        return ADescending ? ACompare(B.first, A.first) < 0 : ACompare(A.first, B.first) < 0;
    };
    // Stable either way: the natural order may contradict itself, see GuardedStableSort.
    GuardedStableSort(AKeys.begin(), AKeys.end(), before);
    std::vector<int32_t> order;
    order.reserve(AKeys.size());
    for (const auto &key : AKeys)
        order.push_back(key.second);
    return order;
}

} // namespace

// Sorts the first ACount items by copies of their keys held side by side (the items are far
// too large to be visited at random in a big list), then moves every item once. Equal keys
// keep their order when the sort is to be stable.
void TVirtualListView::sortRange(bool AIsInt, bool ADescending, size_t ACount)
{
    if (AIsInt) {
        std::vector<std::pair<int64_t, int32_t>> keys;
        keys.reserve(ACount);
        for (size_t i = 0; i < ACount; ++i)
            keys.emplace_back(Items[i].SortNumber, static_cast<int32_t>(i));
        applyOrder(sortedOrder(keys, ADescending,
                               [](int64_t A, int64_t B) { return (A > B) - (A < B); }));
        return;
    }
    // Byte keys end to end in one buffer; the sort moves only small references to them.
    struct KeyRef
    {
        uint64_t Offset;
        uint64_t Length;
    };
    const bool byCollation = m_sortType == vlvSortTypeSystem;
    const bool natural = m_sortType != vlvSortTypeAlphabetical && !byCollation;
    std::string buffer;
    std::vector<std::pair<KeyRef, int32_t>> keys;
    keys.reserve(ACount);
    for (size_t i = 0; i < ACount; ++i) {
        const size_t start = buffer.size();
        if (natural)
            AppendNaturalSortKey(buffer, Items[i].SortText);
        else
            buffer += Items[i].SortText;
        keys.push_back({{start, buffer.size() - start}, static_cast<int32_t>(i)});
    }
    auto view = [&buffer](const KeyRef &AKey) {
        return std::string_view(buffer.data() + AKey.Offset, AKey.Length);
    };
    if (natural) {
        applyOrder(sortedOrder(keys, ADescending, [&view](const KeyRef &A, const KeyRef &B) {
            return CompareNaturalSortKeys(view(A), view(B));
        }));
        return;
    }
    if (byCollation) {
        const bool ignoreCase = m_sortIgnoreCase;
        applyOrder(sortedOrder(keys, ADescending, [&view, ignoreCase](const KeyRef &A, const KeyRef &B) {
            return CompareTextNatural(view(A), view(B), true, ignoreCase);
        }));
        return;
    }
    applyOrder(
        sortedOrder(keys, ADescending, [&view](const KeyRef &A, const KeyRef &B) {
            return sign(view(A).compare(view(B)));
        }));
}

// New item k is old item AOrder[k]; the items after the order's end stay. The items are read
// in a random order, so the ones a few steps ahead are fetched while one is moved.
void TVirtualListView::applyOrder(const std::vector<int32_t> &AOrder)
{
    constexpr size_t kAhead = 16;
    TVirtualListViewItems sorted;
    sorted.reserve(Items.size());
    for (size_t k = 0; k < AOrder.size(); ++k) {
        if (k + kAhead < AOrder.size()) {
            const char *ahead =
                reinterpret_cast<const char *>(&Items[static_cast<size_t>(AOrder[k + kAhead])]);
            for (size_t offset = 0; offset < sizeof(TVirtualListViewItem); offset += 64)
                __builtin_prefetch(ahead + offset);
        }
        sorted.push_back(std::move(Items[static_cast<size_t>(AOrder[k])]));
    }
    std::move(Items.begin() + static_cast<ptrdiff_t>(AOrder.size()), Items.end(),
              std::back_inserter(sorted));
    Items = std::move(sorted);
    // An open editor stays with the item it was opened on.
    if (m_editing && m_editCell.ItemIndex >= 0 &&
        static_cast<size_t>(m_editCell.ItemIndex) < AOrder.size()) {
        const auto moved = std::find(AOrder.begin(), AOrder.end(), m_editCell.ItemIndex);
        m_editCell.ItemIndex = static_cast<int32_t>(moved - AOrder.begin());
    }
}

void TVirtualListView::sortRandomly()
{
    if (!m_randomSeeded) {
        m_randomState =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        m_randomSeeded = true;
    }
    for (TVirtualListViewItem &item : Items) {
        // splitmix64
        uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        item.SortOrder = static_cast<int32_t>((z ^ (z >> 31)) % 1000000);
    }
    std::vector<int32_t> order(Items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int32_t A, int32_t B) {
        return Items[static_cast<size_t>(A)].SortOrder < Items[static_cast<size_t>(B)].SortOrder;
    });
    applyOrder(order);
}

void TVirtualListView::SortItems(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                 bool ADescending)
{
    if (Items.size() < 2)
        return;
    if (m_sortType == vlvSortTypeRandom) {
        sortRandomly();
    } else {
        if (AColumnType != vlvColCustomStr && AColumnType != vlvColCustomInt)
            return;
        fillSortKeys(AColumnType, ADataIndex);
        const size_t fixed =
            std::min(static_cast<size_t>(std::max(m_fixedRowsBottom, 0)), Items.size());
        sortRange(AColumnType == vlvColCustomInt, ADescending, Items.size() - fixed);
    }
    if (m_filterOn)
        ApplyFilter();
    else
        repaintRows();
    placeEditor();
    if (OnSortingDone)
        OnSortingDone(this);
    if (OnChange)
        OnChange(this);
}

void TVirtualListView::handleHeaderClick(int ASection)
{
    if (selectionModel())
        selectionModel()->clearSelection();
    if (ASection < 0 || static_cast<size_t>(ASection) >= m_visibleColumns.size() ||
        !m_allowSortingColumnHeaders)
        return;
    const TVirtualListViewColumnInfo &info =
        m_columnInfos[static_cast<size_t>(m_visibleColumns[static_cast<size_t>(ASection)])];
    if (info.ColumnType == vlvColNone)
        return;
    const bool descending = !m_sortAscendingNext;
    m_sortAscendingNext = descending;
    SortItems(info.ColumnType, info.DataIndex, descending);
}

// ---- Filtering ----

int32_t TVirtualListView::AddTextFilter(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                        const std::string &AValue, int32_t ACompareMode, bool AFlag)
{
    return AddFilter(AColumnType, ADataIndex, AValue, 0, ACompareMode, 0, AFlag);
}

int32_t TVirtualListView::AddFilter(TVirtualListViewColumnType AColumnType, int32_t ADataIndex,
                                    const std::string &AValue, int32_t AIntValue,
                                    int32_t ACompareMode, int32_t AValueKind, bool AFlag)
{
    TVirtualListViewFilterRec filter;
    filter.ColumnType = AColumnType;
    filter.DataIndex = ADataIndex;
    filter.TextValue = AValue;
    filter.IntValue = AIntValue;
    filter.CompareMode = ACompareMode;
    filter.FilterFlag = AFlag;
    filter.ValueKind = AValueKind;
    m_filters.push_back(std::move(filter));
    return static_cast<int32_t>(m_filters.size()) - 1;
}

void TVirtualListView::EndFilterUpdate()
{
    m_filterUpdate = false;
    ApplyFilter();
}

void TVirtualListView::ClearFilters()
{
    if (selectionModel())
        selectionModel()->clearSelection();
    m_filterOn = false;
    m_filters.clear();
    FilteredIndexes.clear();
    syncRowCount();
    placeEditor();
}

// The last filter that applies to the item decides; no applicable filter hides it.
bool TVirtualListView::filterShows(const TVirtualListViewFilterRec &AFilter,
                                   const TVirtualListViewItem &AItem, bool AShown) const
{
    if (AFilter.DataIndex < 0)
        return AShown;
    const auto cell = static_cast<size_t>(AFilter.DataIndex);
    if (AFilter.ValueKind == 1 && AFilter.ColumnType == vlvColCustomInt) {
        if (cell >= AItem.IntCells.size())
            return AShown;
        const int64_t value = AItem.IntCells[cell];
        if (AFilter.CompareMode == 0)
            return value == int64_t(AFilter.IntValue);
        if (AFilter.CompareMode == 1)
            return value != int64_t(AFilter.IntValue);
        return AShown;
    }
    if (AFilter.ValueKind != 0 || AFilter.ColumnType != vlvColCustomStr ||
        cell >= AItem.StrCells.size())
        return AShown;
    const std::string &text = AItem.StrCells[cell];
    const std::string &value = AFilter.TextValue;
    switch (AFilter.CompareMode) {
    case 0:
        return text == value;
    case 1:
        return text != value;
    case 2:
        return !value.empty() && text.find(value) != std::string::npos;
    case 3:
        return !value.empty() && text.compare(0, value.size(), value) == 0;
    default:
        return AShown;
    }
}

void TVirtualListView::ApplyFilter()
{
    if (m_filterUpdate)
        return;
    FilteredIndexes.clear();
    for (size_t i = 0; i < Items.size(); ++i) {
        bool shown = false;
        for (const TVirtualListViewFilterRec &filter : m_filters)
            shown = filterShows(filter, Items[i], shown);
        if (shown)
            FilteredIndexes.push_back(static_cast<int32_t>(i));
    }
    if (!m_filterOn)
        return;
    if (selectionModel())
        selectionModel()->clearSelection();
    syncRowCount();
    placeEditor();
}

} // namespace zarnic
