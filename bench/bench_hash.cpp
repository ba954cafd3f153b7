// Throughput of every hash algorithm on 64 MiB in memory, beside OpenSSL's digest of the same
// data where OpenSSL has the algorithm. Ends with a table of MB/s and the ratio to OpenSSL.
// The portable column is the code without CPU extensions; to hold it against OpenSSL's code
// for CPUs without AVX, run with OPENSSL_ia32cap="~0x1000000000000000:~0x128".

#include "hash/HashByAlgorithmId.h"
#include "hash/QRLHash64Funcs.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zarnic;

// One row of the table: the id handed to CreateHashByAlgorithmId, the name used in the benchmark
// names and the printed table, and the name EVP_MD_fetch looks up.
struct Algorithm
{
    int32_t id;
    const char *name;
    const char *openssl; // nullptr when OpenSSL has no such digest
};

// The order here is the order of the printed rows. Ids 5001 and 3001 get one iteration in main,
// and 7001 to 7005 also get a portable run.
const std::vector<Algorithm> kAlgorithms = {
    {1000, "Adler-32", nullptr},
    {2001, "CRC-32/BZIP2 rev", nullptr},
    {2002, "CRC-32", nullptr},
    {2003, "CRC-32 rev", nullptr},
    {5001, "MD2", nullptr},
    {5002, "MD4", "MD4"},
    {5003, "MD5", "MD5"},
    {6000, "RIPEMD", nullptr},
    {6001, "RIPEMD-128", nullptr},
    {6002, "RIPEMD-160", "RIPEMD160"},
    {6003, "RIPEMD-256", nullptr},
    {6004, "RIPEMD-320", nullptr},
    {7001, "SHA-1", "SHA1"},
    {7002, "SHA-224", "SHA224"},
    {7003, "SHA-256", "SHA256"},
    {7004, "SHA-384", "SHA384"},
    {7005, "SHA-512", "SHA512"},
    {7006, "SHA3-224", "SHA3-224"},
    {7007, "SHA3-256", "SHA3-256"},
    {7008, "SHA3-384", "SHA3-384"},
    {7009, "SHA3-512", "SHA3-512"},
    {1001, "Whirlpool", "WHIRLPOOL"},
    {3001, "GOST R 34.11-94", nullptr},
};

// Made once on the first call, from a fixed seed, so every benchmark hashes the same bytes. 64 MiB
// is a multiple of 8, so each memcpy stays inside the buffer.
const TBytes &data()
{
    static const TBytes bytes = [] {
        TBytes b(64u << 20);
        std::mt19937_64 random(42);
        for (size_t i = 0; i < b.size(); i += 8) {
            const uint64_t v = random();
            std::memcpy(b.data() + i, &v, 8);
        }
        return b;
    }();
    return bytes;
}

// The extension switch is set before the hash object is created. It is turned back on afterwards
// so the next benchmark runs with extensions. Bytes per iteration are 67,108,864, so 2 iterations
// report 134,217,728 bytes, from which the library derives bytes_per_second.
void zarnicDigest(benchmark::State &state, int32_t id, bool portable)
{
    setHashCpuExtensionsEnabled(!portable);
    auto hash = CreateHashByAlgorithmId(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(hash->ComputeBytes(data()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data().size()));
    setHashCpuExtensionsEnabled(true);
}

// Each iteration is one EVP_Digest call over the whole buffer. DoNotOptimize on out keeps the
// digest from being dropped.
void opensslDigest(benchmark::State &state, EVP_MD *md)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(data().data(), data().size(), out, &length, md, nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data().size()));
}

// Collects the best rate of each benchmark over its repetitions while the console shows the
// usual lines. The repetitions of all benchmarks are interleaved, so a busy moment of the
// machine does not favour one side of a comparison.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    // Only plain iteration runs that carry bytes_per_second are kept, so mean, median and stddev
    // aggregates are skipped. The "/iterations:N" suffix is cut so the key matches main's
    // "zarnic/MD5" lookups. The map starts a new entry at 0, so the first max takes the run's
    // rate, e.g. 650,000,000 bytes/s stores 650.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (run.run_type != Run::RT_Iteration || it == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/iterations:"));
            double &best = rates[name];
            best = std::max(best, it->second.value / 1e6);
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char **argv)
{
    // Loading a provider by hand stops OpenSSL from loading the default one on its own, so default
    // must be loaded as well.
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy"); // MD4 and Whirlpool
    std::map<std::string, EVP_MD *> digests;
    for (const Algorithm &a : kAlgorithms) {
        // Each iteration hashes 64 MiB; MD2 and GOST run once.
        const int iterations = (a.id == 5001 || a.id == 3001) ? 1 : 2;
        benchmark::RegisterBenchmark((std::string("zarnic/") + a.name).c_str(), zarnicDigest, a.id,
                                     false)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
        if (a.id >= 7001 && a.id <= 7005)
            benchmark::RegisterBenchmark((std::string("portable/") + a.name).c_str(), zarnicDigest,
                                         a.id, true)
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond);
        if (a.openssl == nullptr)
            continue;
        // A digest the loaded providers lack is not registered, and its row then shows "-".
        // Fetched digests are kept in digests to be freed at the end.
        EVP_MD *md = EVP_MD_fetch(nullptr, a.openssl, nullptr);
        if (md == nullptr)
            continue;
        digests[a.name] = md;
        benchmark::RegisterBenchmark((std::string("openssl/") + a.name).c_str(), opensslDigest, md)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    }
    // Repetitions and interleaving are added only when no argument is given. The strings outlive
    // args, whose pointers refer into them.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (argc == 1) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Builds the buffer before any timing, so its generation is not counted in the first
    // benchmark.
    data();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-18s %12s %13s %7s %14s\n", "algorithm", "zarnic MB/s", "OpenSSL MB/s", "ratio",
                "portable MB/s");
    // A name with no zarnic rate, e.g. one left out by a benchmark filter, prints no row. The
    // ratio is ours over OpenSSL's, so 500 against 1000 MB/s prints 0.50.
    for (const Algorithm &a : kAlgorithms) {
        const auto ours = reporter.rates.find(std::string("zarnic/") + a.name);
        if (ours == reporter.rates.end())
            continue;
        const auto theirs = reporter.rates.find(std::string("openssl/") + a.name);
        const auto portable = reporter.rates.find(std::string("portable/") + a.name);
        std::printf("%-18s %12.0f", a.name, ours->second);
        if (theirs != reporter.rates.end())
            std::printf(" %13.0f %7.2f", theirs->second, ours->second / theirs->second);
        else
            std::printf(" %13s %7s", "-", "-");
        if (portable != reporter.rates.end())
            std::printf(" %14.0f", portable->second);
        std::printf("\n");
    }
    // Releases each digest fetched by EVP_MD_fetch.
    for (auto &[name, md] : digests)
        EVP_MD_free(md);
    return 0;
}
