// The font list of the font dialog: loading and classifying every installed font (what the
// dialog's construction costs), the shape test of one font, a name filter over the list, and a
// paint of the font list box showing previews.
#include "controls/FontListBox.h"
#include "controls/QRLFontManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>

using namespace zarnic;

namespace {

void BM_LoadSystemFonts(benchmark::State &AState)
{
    int32_t count = 0;
    for (auto _ : AState) {
        TFontManager manager;
        manager.LoadSystemFonts();
        count = manager.GetVisibleCount();
    }
    AState.counters["fonts"] = count;
}
BENCHMARK(BM_LoadSystemFonts)->Unit(benchmark::kMillisecond);

void BM_AnalyzeOneFont(benchmark::State &AState)
{
    TFMFontShape shape;
    for (auto _ : AState)
        AnalyzeFont("DejaVu Serif", shape);
}
BENCHMARK(BM_AnalyzeOneFont)->Unit(benchmark::kMicrosecond);

void BM_FilterByName(benchmark::State &AState)
{
    TFontManager manager;
    manager.LoadSystemFonts();
    int step = 0;
    for (auto _ : AState)
        manager.SetFilterText(step++ % 2 == 0 ? "sans,-mono" : "serif");
}
BENCHMARK(BM_FilterByName)->Unit(benchmark::kMicrosecond);

void BM_PaintFontList(benchmark::State &AState)
{
    TFontManager manager;
    manager.LoadSystemFonts();
    TFontListBox box;
    box.resize(400, 600);
    box.SetOwnerData(true);
    box.SetShowSubTitle(true);
    box.SetFontSize(16);
    box.OnData = [&manager](QObject *, std::string &AName, std::string &AText, std::string &ASub,
                            TFontStyles &, int32_t AIndex) {
        AName = manager.GetVisibleFont(AIndex).Name;
        AText = AName;
        ASub = AName;
    };
    box.SetCount(manager.GetItemCount());
    QImage image(box.size(), QImage::Format_RGB32);
    for (auto _ : AState)
        box.render(&image);
}
BENCHMARK(BM_PaintFontList)->Unit(benchmark::kMillisecond);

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
