// Loads HotKey files of growing size as the program does at start: the time per section should
// stay flat from 1,000 to 100,000 sections.
#include "engine/KeyCombinationTexts.h"
#include "engine/QRLHotKeyActions.h"
#include "HotKeyBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using namespace zarnic;

using bench::AcceptingHotKeyObj;
using bench::NoCharsLayout;

// Every combination of the modifier sets with letters, digits, numpad digits and F1..F24.
std::vector<std::pair<int32_t, int32_t>> keyCombinations()
{
    std::vector<int32_t> keys;
    for (int32_t vk = 0x41; vk <= 0x5A; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x30; vk <= 0x39; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x60; vk <= 0x69; ++vk)
        keys.push_back(vk);
    for (int32_t vk = 0x70; vk <= 0x87; ++vk)
        keys.push_back(vk);
    std::vector<std::pair<int32_t, int32_t>> combinations;
    for (int32_t mods : {2, 1, 4, 8, 3, 6, 10, 5, 9, 7, 11, 13, 15})
        for (int32_t vk : keys)
            combinations.emplace_back(mods, vk);
    return combinations;
}

struct WrittenFile
{
    int32_t hotKeys;
    int64_t sections;
};

// A file of about `sections` sections: one HotKey for every eight sections (as many as there
// are combinations), the rest its action lists with three actions each. Whole HotKeys only, so
// the file may hold a few sections less than asked for.
WrittenFile writeHotKeyFile(const std::string &file, int64_t sections)
{
    const NoCharsLayout layout;
    const auto combinations = keyCombinations();
    const int64_t hotKeys =
        std::min<int64_t>(sections / 8, static_cast<int64_t>(combinations.size()));
    const int64_t listsPerHotKey = sections / hotKeys - 1;
    std::string text;
    text.reserve(static_cast<size_t>(sections) * 160);
    for (int64_t h = 0; h < hotKeys; ++h) {
        const auto [mods, vk] = combinations[static_cast<size_t>(h)];
        const std::string token = GetHotKeyToken(layout, mods, vk);
        text += "[" + token + "]\r\nname=HotKey " + std::to_string(h) +
                "\r\nactive=1\r\ntype=multiple\r\n";
        for (int64_t l = 1; l <= listsPerHotKey; ++l) {
            text += "[" + token + "|AL" + std::to_string(l) + "]\r\nname=List " +
                    std::to_string(l) + "\r\nactive=1\r\n";
            text += "actions|0=OPEN_FILEORDIR|A|/home/user/notes" + std::to_string(l) +
                    ".txt\r\n";
            text += "actions|1=COPY_FILEORDIR|A-FEO|/home/user/a.txt > %TARGETDIR%\r\n";
            text += "actions|2=OPEN_URL|A|http://example.org/\r\n";
        }
    }
    std::ofstream(file, std::ios::binary) << text;
    return {static_cast<int32_t>(hotKeys), hotKeys * (listsPerHotKey + 1)};
}

void BM_LoadHotKeyFile(benchmark::State &state)
{
    const int64_t asked = state.range(0);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const std::string file = folder + "/hotkeys.hk";
    const auto [hotKeys, sections] = writeHotKeyFile(file, asked);
    const NoCharsLayout layout;
    for (auto _ : state) {
        AcceptingHotKeyObj system;
        QRLHotKeyActions::THotKeyActionsObj engine(system, layout);
        engine.SetHotKeyStorageLocations({folder});
        engine.LoadFromStorageLocations();
        if (engine.Count() != hotKeys)
            state.SkipWithError(("loaded " + std::to_string(engine.Count()) + " of " +
                                 std::to_string(hotKeys))
                                    .c_str());
        benchmark::DoNotOptimize(engine.HotKeys.data());
    }
    state.counters["sections"] = static_cast<double>(sections);
    state.counters["per_section"] = benchmark::Counter(
        static_cast<double>(sections), benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadHotKeyFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
