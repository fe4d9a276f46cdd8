// Start-up of the real program: process start to its first frame (headless) and to its first
// screenshot, and the peak memory of a running main menu.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_binary;

// Runs the game with `args`; returns its peak resident set in KiB, or -1 when it failed.
long RunGame(std::vector<std::string> args) {
    static const std::string data = std::filesystem::temp_directory_path() / "pipsaw-bench-data";
    args.insert(args.begin(), {g_binary, "--data-dir", data});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, g_binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    for (auto _ : state)
        if (RunGame({"--headless", "--frames", "1"}) < 0) state.SkipWithError("pipsaw failed");
}
BENCHMARK(BM_StartToFirstFrameHeadless)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StartToFirstScreenshot(benchmark::State& state) {
    std::string png = std::filesystem::temp_directory_path() / "pipsaw-bench.png";
    for (auto _ : state)
        if (RunGame({"--screenshot", png, "--frames", "1"}) < 0)
            state.SkipWithError("pipsaw failed");
}
BENCHMARK(BM_StartToFirstScreenshot)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Ten seconds of the main menu (600 frames) with its peak memory as a counter.
void BM_MenuPeakMemory(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        peak = RunGame({"--headless", "--frames", "600"});
        if (peak < 0) state.SkipWithError("pipsaw failed");
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_MenuPeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The programs sit in <build>/bin, the benchmarks in <build>/bench.
    auto self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]));
    g_binary = (self.parent_path().parent_path() / "bin" / "pipsaw").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
