// Search and replace over a few MB of mixed text: our engine against PCRE2 without JIT.
// Prints a table of the time ratios after the benchmark runs (medians when run with
// --benchmark_repetitions). The second table runs the 16-bit engine on German and Chinese text
// against PCRE2's 16-bit library in UTF mode.

#include "base/QRLRegExprA.h"
#include "base/QRLRegExprW.h"
#include "base/Utf8.h"

// Width 0 makes pcre2.h declare no unsuffixed names, so this file calls the _8 and _16 functions
// by their full names and can use both libraries side by side.
#define PCRE2_CODE_UNIT_WIDTH 0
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

// Builds the 8-bit corpus on the first call and returns the same string afterwards; every
// benchmark of the first table reads it.
const std::string &corpus()
{
    static const std::string text = [] {
        const char *words[] = {"the",      "quick",   "brown",   "fox",      "jumps",  "over",
                               "lazy",     "dog",     "apple",   "banana",   "cherry", "running",
                               "working",  "HotKey",  "manager", "folder",   "file",   "Warning",
                               "settings", "program", "window",  "keyboard", "mouse",  "action"};
        // A fixed seed makes the text, and so the match counts in the result columns, the same on
        // every run.
        std::mt19937 rng(12345);
        std::string out;
        // The size is checked only between lines, so the text can end slightly past this reserve
        // and the last append may still grow the string.
        out.reserve(4 << 20);
        int line = 0;
        while (out.size() < (4u << 20)) {
            // Values 0 to 3 each add one extra token, so about six lines in ten carry words only.
            const int kind = int(rng() % 10);
            // The first line and every 17th after it start with this prefix, which anchored_lines
            // finds at line starts and line_dot_star takes to the end of the line.
            if (line % 17 == 0)
                out += "Error: ";
            for (int w = 0; w < 12; ++w) {
                out += words[rng() % (sizeof(words) / sizeof(words[0]))];
                out += ' ';
            }
            // Address-like tokens for the email count and for replace_groups, which swaps the two
            // captured parts.
            if (kind == 0)
                out += "user" + std::to_string(rng() % 1000) + "@example.com ";
            // Month and day come from 10 + rng() % 3 and 10 + rng() % 18, so they stay within
            // 10..12 and 10..27, always two digits as \d{2} needs.
            if (kind == 1)
                out += "2024-" + std::to_string(10 + rng() % 3) + "-" +
                       std::to_string(10 + rng() % 18) + " ";
            // A number and a double space, for the digit class and for runs that replace_spaces
            // collapses.
            if (kind == 2)
                out += std::to_string(rng() % 100000) + "  ";
            // Upper-case WARNING matches only the case-insensitive pattern, and the double space
            // plus tab give replace_spaces longer runs.
            if (kind == 3)
                out += "WARNING  value\t" + std::to_string(rng() % 100) + ' ';
            // Every line ends in CR LF, which replace_line_breaks rewrites.
            out += "\r\n";
            ++line;
        }
        return out;
    }();
    return text;
}

// Sentences from a word list, about 4 MB of UTF-16 units, with CR LF line breaks.
std::u16string wordText(const std::vector<const char *> &words, const char *gap, size_t units)
{
    // Each word is converted to UTF-16 once, before the loop, so building the text does no
    // per-word conversion.
    std::vector<std::u16string> wide;
    for (const char *w : words)
        wide.push_back(utf8::ToUtf16(w));
    const std::u16string space = utf8::ToUtf16(gap);
    // Fixed seed, so both wide texts are the same on every run.
    std::mt19937 rng(4711);
    std::u16string out;
    // The 256 spare units cover the last line, which may run past the target because the size is
    // checked only between lines.
    out.reserve(units + 256);
    while (out.size() < units) {
        for (int w = 0; w < 12; ++w) {
            out += wide[rng() % wide.size()];
            out += space;
        }
        // About one line in four ends in a number, which zh_digits counts.
        if (rng() % 4 == 0)
            out += utf8::ToUtf16(std::to_string(rng() % 100000));
        out += u"\r\n";
    }
    return out;
}

// German words with umlauts and sharp s, so patterns and classes reach past ASCII; built once, on
// the first call.
const std::u16string &germanText()
{
    static const std::u16string text =
        wordText({"der",         "die",     "das",     "Größe",         "Straße",  "über",
                  "Übung",       "schön",   "Müller",  "Äpfel",         "weiß",    "Tastenkürzel",
                  "Verknüpfung", "Ordner",  "Datei",   "Einstellungen", "Fenster", "Tastatur",
                  "Maus",        "Aktion",  "grün",    "Bäume",         "fließen", "Begrüßung",
                  "Öffnung",     "Prüfung", "Warnung", "Fehler",        "läuft"},
                 " ", 4u << 20);
    return text;
}

// Chinese words joined by a full-width comma instead of a space; built once, on the first call.
const std::u16string &chineseText()
{
    static const std::u16string text =
        wordText({"北京", "上海", "广州", "深圳", "快捷键", "管理器", "文件夹", "文件", "设置",
                  "程序", "窗口", "键盘", "鼠标", "动作",   "警告",   "错误",   "日期", "时间",
                  "我们", "他们", "工作", "运行", "打开",   "关闭",   "保存"},
                 "，", 4u << 20);
    return text;
}

// One row of the second table: a text and the same search written for each engine.
struct WideCase
{
    const char *name;
    // A function rather than the text, so a text is generated only when a benchmark of its case
    // first calls it.
    const std::u16string &(*text)();
    const char *ours;
    const char *pcre;
};

// The rare literals name words absent from the word lists, so they time a full scan with no match.
// Only the line cases differ: ours gets -s spelled out, while PCRE2's dot already excludes newline
// unless s is set.
const std::vector<WideCase> kWideCases = {
    {"de_literal", germanText, "Tastenkürzel", "Tastenkürzel"},
    {"de_literal_rare", germanText, "Zürich", "Zürich"},
    {"de_class_word", germanText, "[A-Za-zäöüßÄÖÜ]+ung", "[A-Za-zäöüßÄÖÜ]+ung"},
    {"de_alternation", germanText, "Größe|Straße|Bäume", "Größe|Straße|Bäume"},
    {"de_nocase", germanText, "(?i)warnung", "(?i)warnung"},
    {"de_line_dot_star", germanText, "(?m-s)Fehler.*$", "(?m)Fehler.*$"},
    {"zh_literal", chineseText, "快捷键", "快捷键"},
    {"zh_literal_rare", chineseText, "香港", "香港"},
    {"zh_class_run", chineseText, "[一-龥]+", "[一-龥]+"},
    {"zh_alternation", chineseText, "上海|广州|深圳", "上海|广州|深圳"},
    {"zh_digits", chineseText, "\\d+", "\\d+"},
    {"zh_line_dot_star", chineseText, "(?m-s)错误.*$", "(?m)错误.*$"},
};

struct Case
{
    const char *name;
    const char *ours;
    const char *pcre;
    const char *replacement; // nullptr: count matches only
};

// Both engines get the same text in every case but the line case; the replacements use $n for
// groups in both.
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

template <class Engine, class Text>
int64_t oursCount(Engine &re, const Text &text)
{
    // Exec searches from the start and each ExecNext continues after the previous match, so n ends
    // as the match count; the template serves both the 8- and 16-bit engines.
    int64_t n = 0;
    for (bool ok = re.Exec(text); ok; ok = re.ExecNext())
        ++n;
    return n;
}

void BM_Ours(benchmark::State &state, const Case &c)
{
    const std::string &text = corpus();
    int64_t result = 0;
    // Compiled once, outside the timed loop, so count cases time matching only; replace cases pass
    // the pattern text to RegexReplace on every iteration and do not use re.
    TRegExprA re;
    re.SetExpression(c.ours);
    for (auto _ : state) {
        // For replace cases the result is the output length, which the table sets beside the
        // length PCRE2 reports.
        if (c.replacement)
            result = int64_t(RegexReplace(text, c.ours, c.replacement).size());
        else
            result = oursCount(re, text);
        // Keeps the compiler from dropping the otherwise unused result.
        benchmark::DoNotOptimize(result);
    }
    // Value of the last iteration, picked up by RatioReporter for the result columns.
    state.counters["result"] = double(result);
    // Lets the console report throughput in bytes of corpus per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The 16-bit engine counting the matches of a pattern in a text of 16-bit units.
void countWide(benchmark::State &state, const std::u16string &text, const char *pattern)
{
    TRegExprW re;
    // The pattern is converted to UTF-16 and compiled once, before the timed loop.
    re.SetExpression(utf8::ToUtf16(pattern));
    int64_t n = 0;
    for (auto _ : state) {
        n = oursCount(re, text);
        benchmark::DoNotOptimize(n);
    }
    state.counters["result"] = double(n);
}

void BM_OursWide(benchmark::State &state, const Case &c)
{
    // The corpus is plain ASCII, so this copy has one unit per byte and the 16/8 column compares
    // equal amounts of text.
    static const std::u16string text = utf8::ToUtf16(corpus());
    countWide(state, text, c.ours);
}

// PCRE2 --------------------------------------------------------------------------------------

struct Pcre
{
    pcre2_code_8 *code = nullptr;
    pcre2_match_data_8 *md = nullptr;
    explicit Pcre(const char *pattern)
    {
        int err = 0;
        PCRE2_SIZE off = 0;
        code = pcre2_compile_8(reinterpret_cast<PCRE2_SPTR8>(pattern), PCRE2_ZERO_TERMINATED, 0,
                               &err, &off, nullptr);
        // Match data sized from the compiled pattern's groups; made once and reused by every
        // match.
        md = pcre2_match_data_create_from_pattern_8(code, nullptr);
    }
    ~Pcre()
    {
        // Match data is freed before the code it was made from.
        pcre2_match_data_free_8(md);
        pcre2_code_free_8(code);
    }
};

// PCRE2's 16-bit library in UTF mode; the subject is checked once, on the first call.
struct Pcre16
{
    pcre2_code_16 *code = nullptr;
    pcre2_match_data_16 *md = nullptr;
    explicit Pcre16(const std::u16string &pattern)
    {
        int err = 0;
        PCRE2_SIZE off = 0;
        // PCRE2_UTF makes the library read pattern and subject as UTF-16, so a surrogate pair
        // counts as one character.
        code = pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.c_str()),
                                PCRE2_ZERO_TERMINATED, PCRE2_UTF, &err, &off, nullptr);
        md = pcre2_match_data_create_from_pattern_16(code, nullptr);
    }
    ~Pcre16()
    {
        pcre2_match_data_free_16(md);
        pcre2_code_free_16(code);
    }
};

int64_t pcre16Count(Pcre16 &re, const std::u16string &text)
{
    int64_t n = 0;
    PCRE2_SIZE off = 0;
    uint32_t options = 0;
    const auto *subject = reinterpret_cast<PCRE2_SPTR16>(text.data());
    // The <= allows a last attempt that starts at the very end of the subject.
    while (off <= text.size()) {
        const int rc = pcre2_match_16(re.code, subject, text.size(), off, options, re.md, nullptr);
        // A negative code, no match or any other error, ends the count.
        if (rc < 0)
            break;
        // Once the first call has checked the subject, later calls skip the check rather than
        // validating the same text again.
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer_16(re.md);
        ++n;
        // Resume at the match end; an empty match would leave the offset unchanged, so it steps
        // one unit on, e.g. an empty match at 5 moves the start to 6.
        off = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    }
    return n;
}

// Same loop as the 16-bit count but without UTF mode, so no check flag is needed.
int64_t pcreCount(Pcre &re, const std::string &text)
{
    int64_t n = 0;
    PCRE2_SIZE off = 0;
    const auto *subject = reinterpret_cast<PCRE2_SPTR8>(text.data());
    while (off <= text.size()) {
        const int rc = pcre2_match_8(re.code, subject, text.size(), off, 0, re.md, nullptr);
        if (rc < 0)
            break;
        const PCRE2_SIZE *ov = pcre2_get_ovector_pointer_8(re.md);
        ++n;
        off = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    }
    return n;
}

int64_t pcreReplace(Pcre &re, const std::string &text, const char *replacement,
                    std::vector<PCRE2_UCHAR8> &buffer)
{
    for (;;) {
        PCRE2_SIZE outLen = buffer.size();
        // Global substitution over the whole subject; with the overflow flag, a buffer that is too
        // small makes PCRE2 return PCRE2_ERROR_NOMEMORY and put the needed length in outLen.
        const int rc =
            pcre2_substitute_8(re.code, reinterpret_cast<PCRE2_SPTR8>(text.data()), text.size(), 0,
                               PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, re.md,
                               nullptr, reinterpret_cast<PCRE2_SPTR8>(replacement),
                               PCRE2_ZERO_TERMINATED, buffer.data(), &outLen);
        if (rc == PCRE2_ERROR_NOMEMORY) {
            // The caller keeps the buffer, so once grown it fits later iterations over the same
            // text and the retry happens at most on the first.
            buffer.resize(outLen + 1);
            continue;
        }
        // On success outLen holds the length of the result.
        return int64_t(outLen);
    }
}

void BM_Pcre(benchmark::State &state, const Case &c)
{
    const std::string &text = corpus();
    // Compiled once per benchmark, outside the timed loop, like ours.
    Pcre re(c.pcre);
    // Starts at twice the corpus size, so pcreReplace has to grow it only for output larger than
    // that.
    std::vector<PCRE2_UCHAR8> buffer(text.size() * 2);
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

void BM_WideOurs(benchmark::State &state, const WideCase &c)
{
    countWide(state, c.text(), c.ours);
}

void BM_WidePcre(benchmark::State &state, const WideCase &c)
{
    const std::u16string &text = c.text();
    // The pattern is converted from UTF-8 to UTF-16 before compiling.
    Pcre16 re(utf8::ToUtf16(c.pcre));
    int64_t n = 0;
    for (auto _ : state) {
        n = pcre16Count(re, text);
        benchmark::DoNotOptimize(n);
    }
    state.counters["result"] = double(n);
}

// Keeps the time per iteration of every benchmark for the ratio tables: the median of the
// repetitions when there are several, else the one run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Time per iteration by run name, in the unit set at registration, milliseconds here.
    std::map<std::string, double> times;
    // The result counter by run name, for the result columns.
    std::map<std::string, double> results;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // Mean, standard deviation and any other aggregate are skipped; only the median is
            // kept.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            // With repetitions only the first repetition is stored, and the median, reported under
            // the same run name, later replaces it; a single run stays as it is.
            if (r.run_type == Run::RT_Iteration && times.count(r.run_name.str()) &&
                r.repetitions > 1)
                continue;
            times[r.run_name.str()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("result");
            if (it != r.counters.end())
                results[r.run_name.str()] = it->second.value;
        }
        // Still prints the usual console output.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    for (const Case &c : kCases) {
        // Registered before Initialize; a filter flag may leave some of these unrun, and the table
        // loops allow for that.
        benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), BM_Ours, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("pcre2/") + c.name).c_str(), BM_Pcre, c)
            ->Unit(benchmark::kMillisecond);
        // The 16-bit engine gets no replace run, so only the counting cases get an ours16 entry.
        if (!c.replacement)
            benchmark::RegisterBenchmark((std::string("ours16/") + c.name).c_str(), BM_OursWide, c)
                ->Unit(benchmark::kMillisecond);
    }
    for (const WideCase &c : kWideCases) {
        benchmark::RegisterBenchmark((std::string("wide_ours16/") + c.name).c_str(), BM_WideOurs, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("wide_pcre2utf/") + c.name).c_str(), BM_WidePcre,
                                     c)
            ->Unit(benchmark::kMillisecond);
    }
    // Parses flags such as --benchmark_repetitions before the runs.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Takes a copy, so sorting leaves the caller's vector alone; with an even count it averages
    // the middle two, e.g. {1, 2, 3, 4} gives 2.5.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    };
    auto &times = reporter.times;
    auto &results = reporter.results;

    std::printf("\n%-22s %10s %10s %8s %10s %8s %12s %12s\n", "case", "ours ms", "pcre2 ms",
                "ratio", "16-bit ms", "16/8", "ours result", "pcre2 result");
    std::vector<double> ratios;
    for (const Case &c : kCases) {
        const std::string o = std::string("ours/") + c.name;
        const std::string p = std::string("pcre2/") + c.name;
        const std::string w = std::string("ours16/") + c.name;
        // Rows whose benchmarks did not run are left out of both the table and the median.
        if (!times.count(o) || !times.count(p))
            continue;
        // Above 1 means ours took longer than PCRE2, e.g. 3 ms against 2 ms gives 1.50.
        const double ratio = times[o] / times[p];
        ratios.push_back(ratio);
        // The dashes stay for cases without an ours16 run, which are the replace cases.
        char wide[32] = "-";
        char wideRatio[32] = "-";
        if (times.count(w)) {
            std::snprintf(wide, sizeof wide, "%.2f", times[w]);
            // Time of the 16-bit engine against the 8-bit one on the same ASCII text.
            std::snprintf(wideRatio, sizeof wideRatio, "%.2f", times[w] / times[o]);
        }
        std::printf("%-22s %10.2f %10.2f %8.2f %10s %8s %12.0f %12.0f\n", c.name, times[o],
                    times[p], ratio, wide, wideRatio, results[o], results[p]);
    }
    if (!ratios.empty())
        std::printf("median ratio (ours / pcre2): %.2f over %zu cases\n", median(ratios),
                    ratios.size());

    std::printf("\n%-22s %10s %14s %8s %12s %12s\n", "16-bit case", "ours16 ms", "pcre2 utf ms",
                "ratio", "ours result", "pcre2 result");
    std::vector<double> wideRatios;
    for (const WideCase &c : kWideCases) {
        const std::string o = std::string("wide_ours16/") + c.name;
        const std::string p = std::string("wide_pcre2utf/") + c.name;
        if (!times.count(o) || !times.count(p))
            continue;
        // Above 1 means the 16-bit engine took longer than PCRE2 in UTF mode.
        const double ratio = times[o] / times[p];
        wideRatios.push_back(ratio);
        std::printf("%-22s %10.2f %14.2f %8.2f %12.0f %12.0f\n", c.name, times[o], times[p], ratio,
                    results[o], results[p]);
    }
    if (!wideRatios.empty())
        std::printf("median ratio (ours16 / pcre2 utf): %.2f over %zu cases\n", median(wideRatios),
                    wideRatios.size());
    return 0;
}
