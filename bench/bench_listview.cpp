// The list view with a million items: filling it in one bulk update, its first paint and
// painting a page after a jump into the middle.
#include "controls/VirtualListView.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

using namespace zarnic;

namespace {

constexpr int32_t kItems = 1000000;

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

void fill(TVirtualListView &AList)
{
    AList.BeginUpdate();
    for (int32_t i = 0; i < kItems; ++i)
        AList.AddItem(i, false, {"Item " + std::to_string(i), "text"}, {i * 37, i % 86400});
    AList.EndUpdate();
}

QImage paint(TVirtualListView &AList)
{
    QImage image(AList.size(), QImage::Format_ARGB32);
    AList.render(&image);
    return image;
}

void BM_BulkAddMillion(benchmark::State &AState)
{
    for (auto _ : AState) {
        AState.PauseTiming();
        auto list = makeList();
        AState.ResumeTiming();
        fill(*list);
        benchmark::DoNotOptimize(list->GetItemCount());
        AState.PauseTiming();
        list.reset();
        AState.ResumeTiming();
    }
    AState.SetItemsProcessed(AState.iterations() * kItems);
}
BENCHMARK(BM_BulkAddMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPaintMillion(benchmark::State &AState)
{
    for (auto _ : AState) {
        AState.PauseTiming();
        auto list = makeList();
        fill(*list);
        AState.ResumeTiming();
        benchmark::DoNotOptimize(paint(*list));
        AState.PauseTiming();
        list.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaintMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of scrolling: a jump to another place and the paint of the page shown there.
void BM_ScrollAndPaintPage(benchmark::State &AState)
{
    auto list = makeList();
    fill(*list);
    paint(*list);
    QScrollBar *bar = list->verticalScrollBar();
    int step = 0;
    for (auto _ : AState) {
        bar->setValue((step++ * 7919) % (bar->maximum() + 1));
        benchmark::DoNotOptimize(paint(*list));
    }
}
BENCHMARK(BM_ScrollAndPaintPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
