// Loading a HotKey file against a plain read of the same bytes split into lines, for many small
// sections and for one huge text: the load should cost at most 5 times the plain read, with a
// heap peak of at most 2.5 times the file.
#include "engine/QRLHotKeyActions.h"
#include "HotKeyBench.h"

#include <benchmark/benchmark.h>

#include <atomic>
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
    const int64_t now =
        g_heapInUse.fetch_add(static_cast<int64_t>(malloc_usable_size(block))) +
        static_cast<int64_t>(malloc_usable_size(block));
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

using bench::AcceptingHotKeyObj;
using bench::NoCharsLayout;

// What a load is measured against: the file's bytes read and split into one string per line.
std::vector<std::string> plainReadLines(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<std::string> lines;
    for (size_t from = 0; from < bytes.size();) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            end = bytes.size();
        lines.emplace_back(bytes, from, end - from - (end > from && bytes[end - 1] == '\r'));
        from = end + 1;
    }
    return lines;
}

const char *const kModifiers[] = {"CTRL-", "ALT-", "SHIFT-", "CTRLALT-", "CTRLSHIFT-"};

// Many small sections: HotKeys on letters and F-keys, each with lists of one short action.
std::string manySections(int64_t sections)
{
    std::vector<std::string> tokens;
    for (const char *modifier : kModifiers) {
        for (char c = 'A'; c <= 'Z'; ++c)
            tokens.push_back(std::string(modifier) + c);
        for (int f = 1; f <= 12; ++f)
            tokens.push_back(std::string(modifier) + "F" + std::to_string(f));
    }
    const int64_t listsPerHotKey = sections / static_cast<int64_t>(tokens.size());
    std::string text;
    text.reserve(static_cast<size_t>(sections) * 56);
    for (size_t h = 0; h < tokens.size(); ++h) {
        text += "[" + tokens[h] + "]\r\nname=HotKey " + std::to_string(h) +
                "\r\nactive=1\r\ntype=multiple\r\n";
        for (int64_t l = 1; l < listsPerHotKey; ++l)
            text += "[" + tokens[h] + "|AL" + std::to_string(l) + "]\r\nname=List " +
                    std::to_string(l) + "\r\nactions|0=WAIT|A|" + std::to_string(l) + "\r\n";
    }
    return text;
}

// One HotKey whose one action holds a text of about `bytes` bytes over many lines.
std::string oneHugeText(int64_t bytes)
{
    std::string text = "[CTRL-T]\r\nname=Huge text\r\nactive=1\r\ntype=multiple\r\n"
                       "[CTRL-T|AL1]\r\nname=Text\r\nactions|0=CLIPBOARD_TEXT|A|";
    const std::string line = "The quick brown fox jumps over the lazy dog, line after line.\\r\\n";
    text.reserve(static_cast<size_t>(bytes) + line.size() + 8);
    while (static_cast<int64_t>(text.size()) < bytes)
        text += line;
    return text + "\r\n";
}

// One HotKey whose name is a single line of about `bytes` bytes.
std::string oneHugeName(int64_t bytes)
{
    const std::string words = "The quick brown fox jumps over the lazy dog ";
    std::string text = "[CTRL-N]\r\nname=";
    text.reserve(static_cast<size_t>(bytes) + 128);
    while (static_cast<int64_t>(text.size()) < bytes)
        text += words;
    return text + "\r\nactive=1\r\ntype=multiple\r\n[CTRL-N|AL1]\r\nname=List\r\n";
}

enum Shape : int64_t { kTenThousandSections, kMillionSections, kHugeText, kHugeName };

std::string shapeText(int64_t shape)
{
    switch (shape) {
    case kTenThousandSections:
        return manySections(10'000);
    case kMillionSections:
        return manySections(1'000'000);
    case kHugeName:
        return oneHugeName(40'000'000);
    default:
        return oneHugeText(200'000'000);
    }
}

class ShapeFile
{
public:
    explicit ShapeFile(int64_t shape)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarnic-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        file = folder + "/hotkeys.znhk";
        std::ofstream(file, std::ios::binary) << shapeText(shape);
        bytes = static_cast<double>(std::filesystem::file_size(file));
    }
    ~ShapeFile() { std::filesystem::remove_all(folder); }
    ShapeFile(const ShapeFile &) = delete;
    ShapeFile &operator=(const ShapeFile &) = delete;

    std::string folder;
    std::string file;
    double bytes = 0;
};

// The heap peak above what was in use when the step began, per byte of the file.
template <typename Step>
double peakPerFileByte(const ShapeFile &shape, Step step)
{
    const int64_t before = g_heapInUse.load();
    g_heapPeak.store(before);
    step();
    return static_cast<double>(g_heapPeak.load() - before) / shape.bytes;
}

void BM_PlainReadLines(benchmark::State &state)
{
    const ShapeFile shape(state.range(0));
    double peak = 0;
    for (auto _ : state)
        peak = peakPerFileByte(shape, [&] {
            benchmark::DoNotOptimize(plainReadLines(shape.file).data());
        });
    state.counters["MB"] = shape.bytes / 1e6;
    state.counters["peak_x_file"] = peak;
}

void BM_LoadHotKeyFile(benchmark::State &state)
{
    const ShapeFile shape(state.range(0));
    const NoCharsLayout layout;
    double peak = 0;
    double held = 0;
    for (auto _ : state)
        peak = peakPerFileByte(shape, [&] {
            const int64_t before = g_heapInUse.load();
            AcceptingHotKeyObj system;
            QRLHotKeyActions::THotKeyActionsObj engine(system, layout);
            engine.SetFileExtensionHotKeys("znhk");
            engine.SetHotKeyStorageLocations({shape.folder});
            engine.LoadFromStorageLocations();
            if (engine.Count() == 0)
                state.SkipWithError("nothing loaded");
            benchmark::DoNotOptimize(engine.HotKeys.data());
            held = static_cast<double>(g_heapInUse.load() - before) / shape.bytes;
        });
    state.counters["MB"] = shape.bytes / 1e6;
    state.counters["peak_x_file"] = peak;
    // What the loaded HotKeys keep, of the peak.
    state.counters["held_x_file"] = held;
}

// 0: 10,000 sections, 1: 1,000,000 sections, 2: one text of 200 MB, 3: one name of 40 MB.
BENCHMARK(BM_PlainReadLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadHotKeyFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
