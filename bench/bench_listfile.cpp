// Reading an action-list file whose list stands in its first bytes, followed by gigabytes that
// hold no list (a sparse file, so the disk is not touched): the heap peak should stay a small
// part of the file (a few slices), and the time about that of reading its bytes.
#include "engine/HotKeyFileSections.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

std::atomic<int64_t> g_heapInUse{0};
std::atomic<int64_t> g_heapPeak{0};

void *countedAlloc(size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const auto usable = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t now = g_heapInUse.fetch_add(usable) + usable;
    for (int64_t peak = g_heapPeak.load(); now > peak && !g_heapPeak.compare_exchange_weak(peak, now);)
        ;
    return block;
}

void countedFree(void *block)
{
    if (!block)
        return;
    g_heapInUse.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
    std::free(block);
}

} // namespace

void *operator new(size_t size) { return countedAlloc(size); }
void *operator new[](size_t size) { return countedAlloc(size); }
void operator delete(void *block) noexcept { countedFree(block); }
void operator delete[](void *block) noexcept { countedFree(block); }
void operator delete(void *block, size_t) noexcept { countedFree(block); }
void operator delete[](void *block, size_t) noexcept { countedFree(block); }

namespace {

using namespace zarnic;

// state.range(0): the file's size in MiB; range(1): 0 a file of NUL bytes (no line breaks), 1 a
// file of short lines without "=".
void BM_HugeListFile(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const std::string file = folder + "/big.znal";
    const auto size = static_cast<uintmax_t>(state.range(0)) << 20;
    {
        std::ofstream out(file, std::ios::binary);
        out << "[List]\r\nname=Big\r\nactive=1\r\nactions|0=WAIT|A|1\r\n";
        if (state.range(1) == 1) {
            const std::string lines(size_t{1} << 20, '\n');
            std::string text = lines;
            for (size_t i = 0; i < text.size(); i += 16)
                text.replace(i, 15, "no equal sign  ");
            for (uintmax_t written = 0; written < size; written += text.size())
                out << text;
        }
    }
    if (state.range(1) == 0)
        std::filesystem::resize_file(file, size);
    for (auto _ : state) {
        g_heapPeak = g_heapInUse.load();
        const int64_t before = g_heapInUse.load();
        std::vector<QRLHotKeyActions::TListFileSection> sections;
        QRLHotKeyActions::ReadListFileSections(file, sections);
        benchmark::DoNotOptimize(sections);
        state.counters["heap_peak_KiB"] = static_cast<double>(g_heapPeak - before) / 1024.0;
        state.counters["lists"] = static_cast<double>(sections.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_HugeListFile)
    ->Args({2048, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
