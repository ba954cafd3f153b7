// The HTML panel with 2,000 lines of help markup: the first layout of new markup, the layout
// after a width change, a repaint at the same size (no layout) and a resize step as the user
// drags a window edge.
#include "controls/HTMLPanel.h"

#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>
#include <QImage>

using namespace zarnic;

namespace {

constexpr int kLines = 2000;

std::string markup()
{
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i);
        text += "<b>Line " + n +
                "</b> explains a setting of the program in a few words, <a=link:" + n +
                ">opens its page</a> and <col=B57254>marks</col> a <i>term</i>.<br>";
    }
    return text;
}

void prepare(THTMLPanel &APanel, int AWidth)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    APanel.setFont(font);
    APanel.resize(AWidth, 600);
    APanel.SetHTML(markup());
}

QImage paint(THTMLPanel &APanel)
{
    QImage image(APanel.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    APanel.render(&image);
    return image;
}

// New markup: parsing and measuring every run for the first time.
void BM_FirstLayout2000Lines(benchmark::State &AState)
{
    THTMLPanel panel;
    prepare(panel, 700);
    const std::string text = markup();
    for (auto _ : AState) {
        panel.SetHTML(text);
        benchmark::DoNotOptimize(panel.ContentHeight());
    }
}
BENCHMARK(BM_FirstLayout2000Lines)->Unit(benchmark::kMillisecond);

void BM_Layout2000Lines(benchmark::State &AState)
{
    THTMLPanel panel;
    prepare(panel, 700);
    int width = 700;
    for (auto _ : AState) {
        width = width == 700 ? 701 : 700;
        panel.resize(width, 600);
        benchmark::DoNotOptimize(panel.ContentHeight());
    }
}
BENCHMARK(BM_Layout2000Lines)->Unit(benchmark::kMillisecond);

void BM_Repaint2000Lines(benchmark::State &AState)
{
    THTMLPanel panel;
    prepare(panel, 700);
    paint(panel);
    for (auto _ : AState)
        benchmark::DoNotOptimize(paint(panel));
    AState.counters["layouts"] = panel.LayoutCount();
}
BENCHMARK(BM_Repaint2000Lines)->Unit(benchmark::kMillisecond);

// One step of a drag on the window edge: a new width, its layout and the paint.
void BM_ResizeAndPaint2000Lines(benchmark::State &AState)
{
    THTMLPanel panel;
    prepare(panel, 700);
    int step = 0;
    for (auto _ : AState) {
        panel.resize(500 + (step++ % 300), 600);
        benchmark::DoNotOptimize(paint(panel));
    }
}
BENCHMARK(BM_ResizeAndPaint2000Lines)->Unit(benchmark::kMillisecond);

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
