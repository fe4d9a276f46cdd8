// Commit cost of the key-value store on a real file (WAL, synchronous=FULL): the game-status save
// writes a dozen keys in one batch; records and flags are written one key at a time.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

// A database file in a fresh folder, removed afterwards.
struct BenchDb {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pipsaw-bench-store-" + std::to_string(getpid()));
    BenchDb() { std::filesystem::create_directories(dir); }
    ~BenchDb() { std::filesystem::remove_all(dir); }
    std::string Path() const { return (dir / "game.db").string(); }
};

void BM_GameStatusBatchCommit(benchmark::State& state) {
    BenchDb db;
    engine::KeyValueStore store(db.Path());
    const std::string board = "[[1,2,3,0,0],[0,0,4,5,6],[1,1,0,0,2],[3,3,0,0,0],[6,5,4,3,2]]";
    int score = 0;
    for (auto _ : state) {
        ++score;
        engine::KeyValueBatch batch;
        batch.SetInt("CurrentScore", score)
            .SetInt("CurrentMaxDicNum", 6)
            .SetInt("ReviveCount", 0)
            .SetInt("SingleBombCount", 3)
            .SetInt("NextPigScore", score + 400)
            .SetString("CurrenDiceNumGroup", "[2,5]")
            .SetString("NextDiceNumGroup", "[3]")
            .SetString("CurrenDiceNumArray", board)
            .SetInt("GameStep", score / 3)
            .SetFloat("GameTime", static_cast<float>(score) * 1.5f)
            .SetInt("RotateRecord", 4)
            .SetInt("BoomRecord", 1);
        if (!store.Commit(batch)) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_GameStatusBatchCommit)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_SingleKeyCommit(benchmark::State& state) {
    BenchDb db;
    engine::KeyValueStore store(db.Path());
    int n = 0;
    for (auto _ : state)
        if (!store.SetInt("HighestScore", ++n)) state.SkipWithError("commit failed");
}
BENCHMARK(BM_SingleKeyCommit)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
