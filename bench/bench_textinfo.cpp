// The text reader on one large generated text file (400 MB by default; ZARNIC_BENCH_TEXT_MB
// sets another size) against `wc -l -w` on the same file, warm cache, and on a file of random
// bytes of the same size, which must be judged binary at once. Prints the ratio of the medians
// and the peak memory of this process (the files are written in small pieces, so the peak is
// the reader's).

#include "CommandBench.h"
#include "fileinfo/QRLTextInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace zarnic;
using namespace zarnic::bench;
namespace fs = std::filesystem;

int64_t fileMegabytes()
{
    const char *value = std::getenv("ZARNIC_BENCH_TEXT_MB");
    const int64_t mb = value ? std::atoll(value) : 0;
    return mb > 0 ? mb : 400;
}

class BenchFiles
{
public:
    BenchFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "zarnic-bench-text-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        const int64_t size = fileMegabytes() * 1024 * 1024;
        writeText(text(), size);
        writeRandom(random(), size);
    }
    ~BenchFiles()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    std::string text() const { return m_root + "/log.txt"; }
    std::string random() const { return m_root + "/random.bin"; }

private:
    // Log-like lines with a few UTF-8 characters, so the file is read as UTF-8.
    static void writeText(const std::string &Name, int64_t Size)
    {
        std::ofstream out(Name, std::ios::binary);
        std::string line;
        for (int64_t written = 0, n = 0; written < Size; written += int64_t(line.size()), ++n) {
            line = "2026-12-13 04:" + std::to_string(n % 60) + " worker " +
                   std::to_string(n % 97) + " read entry " + std::to_string(n) +
                   (n % 7 == 0 ? " gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9." : " ok.") + "\n";
            out << line;
        }
    }
    static void writeRandom(const std::string &Name, int64_t Size)
    {
        std::ofstream out(Name, std::ios::binary);
        std::vector<uint64_t> block(8192);
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (int64_t written = 0; written < Size; written += int64_t(block.size() * 8)) {
            for (uint64_t &v : block) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                v = state;
            }
            out.write(reinterpret_cast<const char *>(block.data()),
                      std::streamsize(block.size() * 8));
        }
    }

    std::string m_root;
};

const BenchFiles &files()
{
    static const BenchFiles instance;
    return instance;
}

double peakMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_TextInfo(benchmark::State &State, bool Random)
{
    const std::string name = Random ? files().random() : files().text();
    TTextInfo info;
    for (auto _ : State) {
        info.ReadFile(name);
        benchmark::DoNotOptimize(info.Lines);
    }
    State.counters["lines"] = info.Lines;
    State.counters["words"] = info.Words;
    State.counters["binary"] = info.Encoding == 5 ? 1 : 0;
    State.counters["peak_MB"] = peakMegabytes();
}

void BM_Wc(benchmark::State &State)
{
    std::string output;
    for (auto _ : State) {
        if (!RunCommand({"wc", "-l", "-w", files().text()}, output)) {
            State.SkipWithError("wc could not be run");
            return;
        }
    }
    State.SetLabel(output.substr(0, output.find(files().text())));
}

} // namespace

int main(int argc, char **argv)
{
    files();
    benchmark::RegisterBenchmark("textinfo_text", BM_TextInfo, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("wc_text", BM_Wc)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("textinfo_random", BM_TextInfo, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 3, reporter);

    double ours = 0, wc = 0, random = 0;
    if (reporter.TimeOf("textinfo_text", ours) && reporter.TimeOf("wc_text", wc))
        std::printf("\n%lld MB of text: text reader %.0f ms, wc -l -w %.0f ms: ratio (reader / wc) "
                    "%.2f\n",
                    static_cast<long long>(fileMegabytes()), ours, wc, ours / wc);
    if (reporter.TimeOf("textinfo_random", random))
        std::printf("random bytes of the same size: %.3f ms\n", random);
    std::printf("peak memory of this process (wc runs in its own): %.1f MB\n", peakMegabytes());
    return 0;
}
