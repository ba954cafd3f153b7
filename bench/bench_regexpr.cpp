// Search and replace over a few MB of mixed text: our engine against PCRE2 without JIT.
// Prints a table of the time ratios after the benchmark runs.

#include "base/QRLRegExprA.h"
#include "base/QRLRegExprW.h"
#include "base/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zarnic;

const std::string &corpus()
{
    static const std::string text = [] {
        const char *words[] = {"the",      "quick",   "brown",   "fox",      "jumps",  "over",
                               "lazy",     "dog",     "apple",   "banana",   "cherry", "running",
                               "working",  "HotKey",  "manager", "folder",   "file",   "Warning",
                               "settings", "program", "window",  "keyboard", "mouse",  "action"};
        std::mt19937 rng(12345);
        std::string out;
        out.reserve(4 << 20);
        int line = 0;
        while (out.size() < (4u << 20)) {
            const int kind = int(rng() % 10);
            if (line % 17 == 0)
                out += "Error: ";
            for (int w = 0; w < 12; ++w) {
                out += words[rng() % (sizeof(words) / sizeof(words[0]))];
                out += ' ';
            }
            if (kind == 0)
                out += "user" + std::to_string(rng() % 1000) + "@example.com ";
            if (kind == 1)
                out += "2024-" + std::to_string(10 + rng() % 3) + "-" +
                       std::to_string(10 + rng() % 18) + " ";
            if (kind == 2)
                out += std::to_string(rng() % 100000) + "  ";
            if (kind == 3)
                out += "WARNING  value\t" + std::to_string(rng() % 100) + ' ';
            out += "\r\n";
            ++line;
        }
        return out;
    }();
    return text;
}

struct Case
{
    const char *name;
    const char *ours;
    const char *pcre;
    const char *replacement; // nullptr: count matches only
};

const std::vector<Case> kCases = {
    {"literal_rare", "Zarnic", "Zarnic", nullptr},
    {"literal_common", "keyboard", "keyboard", nullptr},
    {"class_digits", "[0-9]+", "[0-9]+", nullptr},
    {"date", "\\d{4}-\\d{2}-\\d{2}", "\\d{4}-\\d{2}-\\d{2}", nullptr},
    {"alternation", "apple|banana|cherry", "apple|banana|cherry", nullptr},
    {"alternation_group", "(fox|dog)s?", "(fox|dog)s?", nullptr},
    {"anchored_lines", "(?m)^Error", "(?m)^Error", nullptr},
    {"word_suffix", "[a-z]+ing\\b", "[a-z]+ing\\b", nullptr},
    {"nocase_literal", "(?i)warning", "(?i)warning", nullptr},
    {"email", "[a-z0-9]+@[a-z]+\\.com", "[a-z0-9]+@[a-z]+\\.com", nullptr},
    {"line_dot_star", "(?m-s)Error.*$", "(?m)Error.*$", nullptr},
    {"replace_spaces", "[ \\t]+", "[ \\t]+", " "},
    {"replace_groups", "([a-z0-9]+)@([a-z]+)", "([a-z0-9]+)@([a-z]+)", "$2 at $1"},
    {"replace_line_breaks", "\\r\\n", "\\r\\n", "<br>"},
};

// ours ---------------------------------------------------------------------------------------

int64_t oursCount(TRegExprA &re, const std::string &text)
{
    int64_t n = 0;
    for (bool ok = re.Exec(text); ok; ok = re.ExecNext())
        ++n;
    return n;
}

void BM_Ours(benchmark::State &state, const Case &c)
{
    const std::string &text = corpus();
    int64_t result = 0;
    TRegExprA re;
    re.SetExpression(c.ours);
    for (auto _ : state) {
        if (c.replacement)
            result = int64_t(RegexReplace(text, c.ours, c.replacement).size());
        else
            result = oursCount(re, text);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = double(result);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_OursWide(benchmark::State &state, const Case &c)
{
    const std::u16string text = utf8::ToUtf16(corpus());
    TRegExprW re;
    re.SetExpression(utf8::ToUtf16(c.ours));
    int64_t n = 0;
    for (auto _ : state) {
        n = 0;
        for (bool ok = re.Exec(text); ok; ok = re.ExecNext())
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["result"] = double(n);
}

// PCRE2 --------------------------------------------------------------------------------------

struct Pcre
{
    pcre2_code *code = nullptr;
    pcre2_match_data *md = nullptr;
    explicit Pcre(const char *pattern)
    {
        int err = 0;
        PCRE2_SIZE off = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &err,
                             &off, nullptr);
        md = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~Pcre()
    {
        pcre2_match_data_free(md);
        pcre2_code_free(code);
    }
};

int64_t pcreCount(Pcre &re, const std::string &text)
{
    int64_t n = 0;
    PCRE2_SIZE off = 0;
    const auto *subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    while (off <= text.size()) {
        const int rc = pcre2_match(re.code, subject, text.size(), off, 0, re.md, nullptr);
        if (rc < 0)
            break;
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer(re.md);
        ++n;
        off = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    }
    return n;
}

int64_t pcreReplace(Pcre &re, const std::string &text, const char *replacement,
                    std::vector<PCRE2_UCHAR> &buffer)
{
    for (;;) {
        PCRE2_SIZE outLen = buffer.size();
        const int rc =
            pcre2_substitute(re.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                             PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, re.md,
                             nullptr, reinterpret_cast<PCRE2_SPTR>(replacement),
                             PCRE2_ZERO_TERMINATED, buffer.data(), &outLen);
        if (rc == PCRE2_ERROR_NOMEMORY) {
            buffer.resize(outLen + 1);
            continue;
        }
        return int64_t(outLen);
    }
}

void BM_Pcre(benchmark::State &state, const Case &c)
{
    const std::string &text = corpus();
    Pcre re(c.pcre);
    std::vector<PCRE2_UCHAR> buffer(text.size() * 2);
    int64_t result = 0;
    for (auto _ : state) {
        if (c.replacement)
            result = pcreReplace(re, text, c.replacement, buffer);
        else
            result = pcreCount(re, text);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = double(result);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Keeps the time per iteration of every run for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    std::map<std::string, double> results;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("result");
            if (it != r.counters.end())
                results[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    for (const Case &c : kCases) {
        benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), BM_Ours, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("pcre2/") + c.name).c_str(), BM_Pcre, c)
            ->Unit(benchmark::kMillisecond);
        if (!c.replacement)
            benchmark::RegisterBenchmark((std::string("ours16/") + c.name).c_str(), BM_OursWide, c)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-22s %10s %10s %8s %10s %12s %12s\n", "case", "ours ms", "pcre2 ms", "ratio",
                "16-bit ms", "ours result", "pcre2 result");
    std::vector<double> ratios;
    for (const Case &c : kCases) {
        const std::string o = std::string("ours/") + c.name;
        const std::string p = std::string("pcre2/") + c.name;
        const std::string w = std::string("ours16/") + c.name;
        if (!reporter.times.count(o) || !reporter.times.count(p))
            continue;
        const double ratio = reporter.times[o] / reporter.times[p];
        ratios.push_back(ratio);
        std::printf("%-22s %10.2f %10.2f %8.2f %10s %12.0f %12.0f\n", c.name, reporter.times[o],
                    reporter.times[p], ratio,
                    reporter.times.count(w) ? std::to_string(reporter.times[w]).substr(0, 8).c_str()
                                            : "-",
                    reporter.results[o], reporter.results[p]);
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2.0;
        std::printf("median ratio (ours / pcre2): %.2f over %zu cases\n", median, n);
    }
    return 0;
}
