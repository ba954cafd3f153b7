// The check window's file-system work: how long the path and printer checks take per action,
// which is what the window spends off the GUI thread.
#include "app/u_dialog_check.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zarnic;

std::vector<TCheckItem> items(size_t count, const std::string &folder)
{
    std::vector<TCheckItem> list(count);
    for (size_t i = 0; i < count; ++i) {
        TCheckItem &item = list[i];
        item.HotKey = "HotKey";
        item.ActionList = "List";
        item.Action = "Copy File or Folder";
        item.Param = folder + "/file" + std::to_string(i) + ".txt > %TARGETDIR%";
        item.CheckPaths = true;
        // Every second entry exists.
        item.Paths = {{i % 2 ? folder : folder + "/missing" + std::to_string(i) + ".txt", 3},
                      {"%TARGETDIR%", 2}};
        if (i % 10 == 0)
            item.Printer = "Printer " + std::to_string(i % 30);
    }
    return list;
}

void BM_EvaluateCheckItems(benchmark::State &state)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::vector<TCheckItem> list = items(static_cast<size_t>(state.range(0)), folder);
    const TStrArray printers = {"Printer 0", "Printer 10"};
    for (auto _ : state) {
        TCheckResult result = EvaluateCheckItems(list, TCheckKinds{}, printers, true);
        benchmark::DoNotOptimize(result.ErrorCount);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateCheckItems)->Arg(1000)->Arg(20000);

} // namespace

BENCHMARK_MAIN();
