// Start-up and memory of the real programs, each run as a whole process: a normal launch (the
// data folder's cache already filled) to the interactive main menu, headless, with its CPU time;
// process start to the first screenshot; the peak memory of a running main menu and of whole
// games played by the simulator. The window's frame times and memory are bench/window.sh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path g_bin;
std::string g_data;

struct Usage {
    bool ok = false;
    double cpuMs = 0;
    double peakMiB = 0;
};

// Runs one of the programs with `args`; its CPU time and peak resident set.
Usage Run(const std::string& program, std::vector<std::string> args) {
    std::string path = (g_bin / program).string();
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // What the programs print (the simulator's summary) is not the benchmark's output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {true, ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

Usage RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", g_data});
    return Run("pipsaw", std::move(args));
}

// Reports the last run's figures as counters.
void Report(benchmark::State& state, const Usage& u) {
    if (!u.ok) state.SkipWithError("the program failed");
    state.counters["cpu_ms"] = u.cpuMs;
    state.counters["peak_MiB"] = u.peakMiB;
}

// The main menu takes input 1.2 s (72 frames) after start.
void BM_NormalLaunchToMenuHeadless(benchmark::State& state) {
    Usage u;
    for (auto _ : state) u = RunGame({"--headless", "--frames", "72"});
    Report(state, u);
}
BENCHMARK(BM_NormalLaunchToMenuHeadless)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StartToFirstScreenshot(benchmark::State& state) {
    std::string png = g_data + "/bench.png";
    Usage u;
    for (auto _ : state) u = RunGame({"--screenshot", png, "--frames", "1"});
    Report(state, u);
}
BENCHMARK(BM_StartToFirstScreenshot)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Ten seconds of the main menu (600 frames).
void BM_MenuPeakMemory(benchmark::State& state) {
    Usage u;
    for (auto _ : state) u = RunGame({"--headless", "--frames", "600"});
    Report(state, u);
}
BENCHMARK(BM_MenuPeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Five whole dice games played through the player's input.
void BM_GamePeakMemory(benchmark::State& state) {
    Usage u;
    for (auto _ : state)
        u = Run("pipsaw-sim", {"autoplay", "--games", "5", "--seed", "1", "--policy", "greedy"});
    Report(state, u);
}
BENCHMARK(BM_GamePeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The programs sit in <build>/bin, the benchmarks in <build>/bench.
    auto self = fs::weakly_canonical(fs::absolute(argv[0]));
    fs::path build = self.parent_path().parent_path();
    g_bin = build / "bin";
    // A data folder of its own whose cache holds the built-in pictures, as after a first launch.
    std::string pattern = (fs::temp_directory_path() / "pipsaw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    g_data = pattern;
    fs::create_directories(g_data + "/cache");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(build / "assets" / "builtin", ec))
        if (entry.path().filename().string().starts_with("jigsaw_"))
            fs::copy_file(entry.path(), g_data + "/cache/" + entry.path().filename().string(), ec);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_data, ec);
    return 0;
}
