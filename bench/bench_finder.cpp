// A recursive search with an extension filter over a tree of 200,000 files, against `find`
// with the same filter. The tree is made once in /tmp and reused by later runs.

#include "base/QRLFileFilterObjects.h"
#include "base/QRLFileFinderObjects.h"
#include "CommandBench.h"
#include "FinderTree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
    std::vector<std::string> args = {"find", kRoot, "-type", "f", "-iname", "*.txt"};
    if (Details) {
        args.push_back("-printf");
        args.push_back("%s %T@ %p\\n");
    }
    std::string output;
    if (!RunCommand(args, output))
        return 0;
    return static_cast<size_t>(std::count(output.begin(), output.end(), '\n'));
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
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, 5, reporter);

    std::map<std::string, double> counters;
    auto timeOf = [&](const std::string &Name, double &Ms, double &Found) {
        if (!reporter.TimeOf(Name, Ms, &counters))
            return false;
        Found = counters["found"];
        return true;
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
