// A recursive search with an extension filter over a tree of 200,000 files, against `find`
// with the same filter. The tree is made once in /tmp and reused by later runs.

#include "base/QRLFileFilterObjects.h"
#include "base/QRLFileFinderObjects.h"
#include "FinderTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace zarnic;
using namespace zarnic::bench;
void BM_Finder(benchmark::State &state)
{
    size_t found = 0;
    for (auto _ : state) {
        TFileFinderObj finder(kRoot, true);
        finder.ExtensionFilter->SetExtensionLists("txt", "", "");
        finder.Find();
        found = finder.FoundFiles.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

// `find` with the matching filter; its output is read and counted, as the finder lists paths.
// With Details it also prints size and time, which the finder keeps for every found file.
size_t runFind(bool Details)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> args = {"find", kRoot, "-type", "f", "-iname", "*.txt"};
    if (Details) {
        args.push_back("-printf");
        args.push_back("%s %T@ %p\\n");
    }
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    size_t found = 0;
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        for (ssize_t i = 0; i < got; ++i)
            found += buffer[i] == '\n';
    ::close(pipeFds[0]);
    if (rc != 0)
        return 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return found;
}

void BM_FindCommand(benchmark::State &state, bool Details)
{
    size_t found = 0;
    for (auto _ : state)
        found = runFind(Details);
    if (found == 0)
        state.SkipWithError("find found nothing or could not be started");
    state.counters["found"] = double(found);
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    std::map<std::string, double> found;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("found");
            if (it != r.counters.end())
                found[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    makeTree();
    benchmark::RegisterBenchmark("finder", BM_Finder)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("find", BM_FindCommand, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("find_size_time", BM_FindCommand, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Repeated and interleaved, so that a busy machine weighs on both sides alike; the
    // caller's own switches come later and win.
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The median of the repetitions, else the single run.
    auto timeOf = [&](const std::string &Name, double &Ms, double &Found) {
        for (const std::string &name : {Name + "/real_time_median", Name + "/real_time"})
            if (reporter.times.count(name)) {
                Ms = reporter.times[name];
                Found = reporter.found[name];
                return true;
            }
        return false;
    };
    double ours = 0, find = 0, findDetails = 0, foundOurs = 0, foundFind = 0, foundDetails = 0;
    if (timeOf("finder", ours, foundOurs) && timeOf("find", find, foundFind))
        std::printf("\nfinder %.1f ms, find %.1f ms: ratio (finder / find) %.2f; found %.0f and "
                    "%.0f files\n",
                    ours, find, ours / find, foundOurs, foundFind);
    if (timeOf("finder", ours, foundOurs) && timeOf("find_size_time", findDetails, foundDetails))
        std::printf("find printing size and time %.1f ms: ratio (finder / that) %.2f\n",
                    findDetails, ours / findDetails);
    return 0;
}
