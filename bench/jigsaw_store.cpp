// The jigsaw store's own save and start-up load with 48 pictures played: closing a picture
// rewrites the whole progress list (48 records of 48 pieces) in one committed write, and the
// start-up load parses it back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "jigsaw/content/JigsawDataController.h"

namespace {

using ZEPT::ClipStatus;
using ZEPT::JigsawDataController;

struct BenchDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pipsaw-bench-jigsaw-store-" + std::to_string(getpid()));
    BenchDir() { std::filesystem::create_directories(dir); }
    ~BenchDir() { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

// A store in its own world, bound to `kv`.
struct StoreRun {
    explicit StoreRun(engine::KeyValueStore& kv) {
        JigsawDataController::Bind(kv);
        data = &world->CreateNode("_jigsaw_data").AddComponent<JigsawDataController>();
        data->Init();
    }
    ~StoreRun() {
        world.reset();
        JigsawDataController::Unbind();
    }
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    JigsawDataController* data = nullptr;
};

// Every picture played with its pieces spread over the three statuses and some groups.
void PlayAll(JigsawDataController& data) {
    for (int index = 0; index < 48; ++index) {
        data.InitData(index);
        for (int k = 0; k < 48; ++k) {
            ZEPT::JigsawClipState clip;
            clip.status = static_cast<ClipStatus>(k % 3);
            clip.rotateIndex = -1;
            if (k % 5) clip.group = 2000 + k % 5;
            clip.localPosition = {0.37f * (k % 6) - 1.1f, 0.53f * (k / 6) - 2.2f, -1};
            data.ChangeClipStatus(k, clip);
        }
        data.CloseSave();
    }
}

void BM_JigsawCloseSave48(benchmark::State& state) {
    BenchDir dir;
    engine::KeyValueStore kv(dir.Path("store.db"));
    StoreRun run(kv);
    PlayAll(*run.data);
    int piece = 0;
    for (auto _ : state) {
        run.data->InitData(47);
        run.data->ChangeClipStatus(piece++ % 48, {ClipStatus::Board, -1, 2001, {1, 2, -1}});
        run.data->CloseSave();
    }
    state.counters["bytes"] = static_cast<double>(kv.GetString("jigsawProgressDataLstV2").size());
}

void BM_JigsawInit48(benchmark::State& state) {
    BenchDir dir;
    engine::KeyValueStore kv(dir.Path("store.db"));
    {
        StoreRun played(kv);
        PlayAll(*played.data);
    }
    for (auto _ : state) {
        StoreRun run(kv);
        benchmark::DoNotOptimize(run.data->ProgressList().size());
    }
}

}  // namespace

BENCHMARK(BM_JigsawCloseSave48)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_JigsawInit48)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
