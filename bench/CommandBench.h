#pragma once
// What the benchmarks that measure us against a command-line tool share: running the tool
// with its output read back, and a console reporter that keeps each run's time and counters
// so that main can print the ratio of the medians.

#include <benchmark/benchmark.h>

#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace zarnic::bench {

// Runs the program Args[0] (found on PATH, never through a shell) and collects what it writes
// to standard output; False when it cannot be started or does not exit with 0.
inline bool RunCommand(std::vector<std::string> Args, std::string &Output)
{
    Output.clear();
    int pipeFds[2];
    if (Args.empty() || ::pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char *> argv;
    for (std::string &a : Args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        Output.append(buffer, static_cast<size_t>(got));
    ::close(pipeFds[0]);
    if (rc != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto &[name, counter] : r.counters)
                m_counters[r.benchmark_name()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the repetitions, else the single run, of the benchmark Name; Timing is
    // "manual_time" for a benchmark that times itself.
    bool TimeOf(const std::string &Name, double &Ms,
                std::map<std::string, double> *Counters = nullptr,
                const std::string &Timing = "real_time")
    {
        for (const std::string &name : {Name + "/" + Timing + "_median", Name + "/" + Timing})
            if (m_times.count(name)) {
                Ms = m_times[name];
                if (Counters)
                    *Counters = m_counters[name];
                return true;
            }
        return false;
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, std::map<std::string, double>> m_counters;
};

// Repeated and interleaved, so that a busy machine weighs on both sides alike; the caller's
// own switches come later and win.
inline void RunRepeatedInterleaved(int argc, char **argv, int Repetitions, RatioReporter &Reporter)
{
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(Repetitions);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
}

} // namespace zarnic::bench
