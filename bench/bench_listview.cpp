// The list view with a million items: filling it in one bulk update, its first paint,
// painting a page after a jump into the middle, sorting by a text and a number column (the
// natural sort by byte keys beside the same sort comparing the texts) and applying a text filter.
#include "CommandBench.h"
#include "base/GuardedSort.h"
#include "controls/VirtualListView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

using namespace zarnic;

namespace {

constexpr int32_t kItems = 1000000;

// Adds two text columns and two integer columns, then gives the list a fixed size so that each
// paint covers the same page.
std::unique_ptr<TVirtualListView> makeList()
{
    auto list = std::make_unique<TVirtualListView>();
    list->AddColumn(vlvColCustomStr, 0, "Name", 200);
    list->AddColumn(vlvColCustomStr, 1, "Kind", 120);
    list->AddColumn(vlvColCustomInt, 0, "Size", 100, 0, taRightJustify, vlvEditNone,
                    vlvFormatFileSize);
    list->AddColumn(vlvColCustomInt, 1, "Time", 100, 0, taRightJustify, vlvEditNone,
                    vlvFormatSecToHMS);
    list->resize(800, 600);
    return list;
}

// All adds sit between BeginUpdate and EndUpdate, as one bulk update. The largest size, 999,999
// times 37, is about 37 million and fits in int32_t; the time value stays below 86,400.
void fill(TVirtualListView &AList, int32_t ACount = kItems)
{
    AList.BeginUpdate();
    for (int32_t i = 0; i < ACount; ++i)
        AList.AddItem(i, false, {"Item " + std::to_string(i), "text"}, {i * 37, i % 86400});
    AList.EndUpdate();
}

QImage paint(TVirtualListView &AList)
{
    QImage image(AList.size(), QImage::Format_ARGB32);
    AList.render(&image);
    return image;
}

void BM_BulkAdd(benchmark::State &AState)
{
    const auto count = static_cast<int32_t>(AState.range(0));
    // Creating and destroying the list are paused, so only the fill is timed.
    for (auto _ : AState) {
        AState.PauseTiming();
        auto list = makeList();
        AState.ResumeTiming();
        fill(*list, count);
        benchmark::DoNotOptimize(list->GetItemCount());
        AState.PauseTiming();
        list.reset();
        AState.ResumeTiming();
    }
    AState.SetItemsProcessed(AState.iterations() * count);
}
BENCHMARK(BM_BulkAdd)->Arg(10000)->Arg(kItems)->Unit(benchmark::kMillisecond)->Iterations(3);

// Should not grow with the number of items.
void BM_FirstPaint(benchmark::State &AState)
{
    const auto count = static_cast<int32_t>(AState.range(0));
    // The list is built and filled untimed; only the first render of a freshly filled list is
    // timed.
    for (auto _ : AState) {
        AState.PauseTiming();
        auto list = makeList();
        fill(*list, count);
        AState.ResumeTiming();
        benchmark::DoNotOptimize(paint(*list));
        AState.PauseTiming();
        list.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint)->Arg(10000)->Arg(kItems)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of scrolling: a jump to another place and the paint of the page shown there.
void BM_ScrollAndPaintPage(benchmark::State &AState)
{
    auto list = makeList();
    fill(*list);
    paint(*list);
    QScrollBar *bar = list->verticalScrollBar();
    int step = 0;
    for (auto _ : AState) {
        // The step multiplies by 7919 and wraps at maximum plus one, so each step jumps to a
        // scattered position from 0 through the maximum.
        bar->setValue((step++ * 7919) % (bar->maximum() + 1));
        benchmark::DoNotOptimize(paint(*list));
    }
}
BENCHMARK(BM_ScrollAndPaintPage)->Unit(benchmark::kMillisecond);

// Names such as "File 4711 b" in a shuffled order, sizes shuffled as well.
void fillShuffled(TVirtualListView &AList)
{
    std::vector<int32_t> order(kItems);
    for (int32_t i = 0; i < kItems; ++i)
        order[static_cast<size_t>(i)] = i;
    // The fixed seed 42 gives the same shuffled order on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    AList.BeginUpdate();
    // The list is reused across iterations, so the previous million items are cleared before
    // refilling.
    AList.ClearItems();
    for (int32_t i = 0; i < kItems; ++i) {
        const int32_t n = order[static_cast<size_t>(i)];
        // Because 50,000 is even, n modulo 50,000 has the same parity as n, so each name keeps one
        // suffix. That gives 50,000 distinct names, each used by 20 items.
        AList.AddItem(i, false, {"File " + std::to_string(n % 50000) + (n % 2 ? " b" : " a"), "x"},
                      {n * 37, n % 86400});
    }
    AList.EndUpdate();
}

void sortBenchmark(benchmark::State &AState, TVirtualListViewColumnType AType)
{
    auto list = makeList();
    for (auto _ : AState) {
        AState.PauseTiming();
        fillShuffled(*list);
        AState.ResumeTiming();
        // The refill is untimed, so only the ascending sort on the first column of the given type
        // is measured.
        list->SortAscending(AType, 0);
    }
    AState.SetItemsProcessed(AState.iterations() * kItems);
}

void BM_SortMillionByTextNatural(benchmark::State &AState)
{
    sortBenchmark(AState, vlvColCustomStr);
}
BENCHMARK(BM_SortMillionByTextNatural)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same sort as the list's natural one (upper-cased texts, a stable sort of references to
// them, every item moved once), but comparing the texts themselves instead of byte keys.
void sortByComparingTexts(TVirtualListView &AList)
{
    // The references hold offsets into one shared buffer rather than pointers, so they stay valid
    // while the buffer grows during the loop.
    struct TextRef
    {
        uint64_t Offset;
        uint64_t Length;
        int32_t Index;
    };
    std::string buffer;
    std::vector<TextRef> refs;
    refs.reserve(AList.Items.size());
    for (size_t i = 0; i < AList.Items.size(); ++i) {
        TVirtualListViewItem &item = AList.Items[i];
        item.SortText = item.StrCells[0];
        // Only ASCII a to z are upper-cased; other bytes stay as they are.
        for (char &ch : item.SortText)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        refs.push_back({buffer.size(), item.SortText.size(), static_cast<int32_t>(i)});
        buffer += item.SortText;
    }
    auto view = [&buffer](const TextRef &A) {
        return std::string_view(buffer.data() + A.Offset, A.Length);
    };
    // A stable sort keeps the 20 items that share each name in their shuffled order.
    GuardedStableSort(refs.begin(), refs.end(), [&view](const TextRef &A, const TextRef &B) {
        return CompareTextNatural(view(A), view(B), false, false) < 0;
    });
    // The items are moved into a new vector in sorted order, so each one moves exactly once.
    TVirtualListViewItems sorted;
    sorted.reserve(AList.Items.size());
    for (const TextRef &ref : refs)
        sorted.push_back(std::move(AList.Items[static_cast<size_t>(ref.Index)]));
    AList.Items = std::move(sorted);
}

void BM_SortMillionByTextNaturalComparingTexts(benchmark::State &AState)
{
    auto list = makeList();
    for (auto _ : AState) {
        AState.PauseTiming();
        fillShuffled(*list);
        AState.ResumeTiming();
        sortByComparingTexts(*list);
    }
    AState.SetItemsProcessed(AState.iterations() * kItems);
}
BENCHMARK(BM_SortMillionByTextNaturalComparingTexts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_SortMillionByInteger(benchmark::State &AState)
{
    sortBenchmark(AState, vlvColCustomInt);
}
BENCHMARK(BM_SortMillionByInteger)->Unit(benchmark::kMillisecond)->Iterations(3);

// A "contains" filter that shows about one row in ten.
void BM_TextFilterMillion(benchmark::State &AState)
{
    auto list = makeList();
    fillShuffled(*list);
    // Names whose number ends in 7 contain "7 ", which is one number in ten.
    list->AddTextFilter(vlvColCustomStr, 0, "7 ", 2);
    for (auto _ : AState) {
        // Only switching the filter on is timed; switching it off is paused, so each iteration
        // filters the full million again.
        list->SetFilterOn(true);
        benchmark::DoNotOptimize(list->RowCount());
        AState.PauseTiming();
        list->SetFilterOn(false);
        AState.ResumeTiming();
    }
    AState.SetItemsProcessed(AState.iterations() * kItems);
}
BENCHMARK(BM_TextFilterMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The reporter keeps the times it receives, so they can be compared once all benchmarks have
    // run.
    zarnic::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double keys = 0;
    double texts = 0;
    // The ratio is printed only when both sort times were found; a value below 1 means the
    // byte-key sort was faster.
    if (reporter.TimeOf("BM_SortMillionByTextNatural/iterations:3", keys) &&
        reporter.TimeOf("BM_SortMillionByTextNaturalComparingTexts/iterations:3", texts))
        std::printf("\nnatural sort of 1,000,000 items: byte keys %.0f ms, texts %.0f ms "
                    "(keys / texts %.2f)\n",
                    keys, texts, keys / texts);
    return 0;
}
