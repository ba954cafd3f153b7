// Load, change one value and save INI documents of growing size: the time should grow about
// linearly with the number of keys (10 keys per section).
#include "docs/QRLDocINI.h"
#include "docs/QRLTextFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using zarnic::TDocINI;

// Builds the INI text: one comment line, then a section header before every tenth key, all with
// CRLF endings. For example, 25 keys give HotKey0 and HotKey1 with Key0 to Key9 each, then HotKey2
// with Key0 to Key4. Reserving 40 bytes per key is a rough size so the string seldom grows.
std::string makeText(int64_t keys)
{
    std::string text;
    text.reserve(static_cast<size_t>(keys) * 40);
    text += "# generated for the benchmark\r\n";
    for (int64_t k = 0; k < keys; ++k) {
        if (k % 10 == 0)
            text += "[HotKey" + std::to_string(k / 10) + "]\r\n";
        text += "Key" + std::to_string(k % 10) + "=value number " + std::to_string(k) + "\r\n";
    }
    return text;
}

std::string tempFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
    // std::string buffer and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

void BM_LoadChangeSave(benchmark::State &state)
{
    const int64_t keys = state.range(0);
    const std::string folder = tempFolder();
    const std::string file = folder + "/hotkeys.ini";
    zarnic::WriteTextFile(makeText(keys), file, 65001);
    // The key count divided by 20 is half the number of sections, so the change lands in the
    // middle of the file; 10,000 keys give HotKey500 of 1,000 sections.
    const std::string middle = "HotKey" + std::to_string(keys / 20);
    // Every iteration reads the file the previous one saved; after the first save "changed" is
    // already there, so the file keeps about the same size.
    for (auto _ : state) {
        TDocINI doc;
        doc.LoadFromFile(file);
        doc.WriteString(middle, "Key5", "changed");
        if (!doc.SaveToFile(file))
            state.SkipWithError("save failed");
    }
    // The key count is the N that the linear (oN) complexity fit is computed against.
    state.SetComplexityN(keys);
    state.counters["keys"] = static_cast<double>(keys);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadChangeSave)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same without the disk: parse, change, build the file text.
void BM_ParseChangeText(benchmark::State &state)
{
    const int64_t keys = state.range(0);
    const std::string text = makeText(keys);
    const std::string middle = "HotKey" + std::to_string(keys / 20);
    for (auto _ : state) {
        TDocINI doc;
        doc.ParseText(text);
        doc.WriteString(middle, "Key5", "changed");
        benchmark::DoNotOptimize(doc.GetText());
    }
    state.SetComplexityN(keys);
    // Only the parsed input text is counted as processed bytes, not the rebuilt text.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseChangeText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Reads of every key: hash look-ups keep this flat per key.
void BM_ReadEveryKey(benchmark::State &state)
{
    const int64_t keys = state.range(0);
    TDocINI doc;
    doc.ParseText(makeText(keys));
    for (auto _ : state) {
        size_t total = 0;
        // The names are built the same way makeText builds them, so every read finds its key; the
        // empty default is never returned here.
        for (int64_t k = 0; k < keys; ++k)
            total += doc.ReadString("HotKey" + std::to_string(k / 10),
                                    "Key" + std::to_string(k % 10), "")
                         .size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(keys);
}
BENCHMARK(BM_ReadEveryKey)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
