// The jigsaw game on the real main scene: opening a picture whose image is already decoded (the
// cut into 48 clips with their masked pictures baked, and the board laid out), and one frame of a
// board with 48 loose clips while a group of four is dragged (update and draw list), with the
// heap allocations made per dragged frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/FrameComposer.h"
#include "game/GameApp.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDataController.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipDrag.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"

namespace {

std::atomic<long> g_allocations{0};
std::filesystem::path g_build;

}  // namespace

// Every allocation of the program is counted. The replaced operators pair malloc with free, which
// the compiler cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using ZEPT::ClipStatus;
using ZEPT::JigsawManager;

constexpr int kPicture = 1;
constexpr float kCell = 10.4f / 6;

// The app at the reference size with picture 1 loaded, a fresh data folder each time.
struct Scene {
    std::string dataDir;
    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<game::GameApp> game;

    Scene() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipsaw-bench-XXXXXX");
        dataDir = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        host = std::make_unique<engine::HeadlessHost>(options);
        World().Get<engine::Screen>().Resize(1080, 1920);
        game = std::make_unique<game::GameApp>(
            host->GetApp(), game::GameFolders{g_build / "assets", g_build / "config"},
            dataDir + "/store.db");
        game->Start();
        StepUntil([&] { return JigsawManager::Instance(World()) != nullptr; });
        std::shared_ptr<const ZEPT::JigsawViewData> view;
        JigsawManager::FetchViewData(World(), kPicture, [&](auto v) { view = std::move(v); });
        StepUntil([&] { return view != nullptr; });
    }
    ~Scene() {
        game.reset();
        host.reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    engine::World& World() { return host->GetWorld(); }
    JigsawManager& M() { return *JigsawManager::Instance(World()); }
    void StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) host->Frames(1);
    }
    // Opens the picture with every piece loose on the board, 20, 21, 26 and 27 joined.
    void OpenAllLoose() {
        JigsawManager::GameOpen(World(), kPicture, [&](const std::string&) {
            auto& entries = *M().DataController()->ProgressData()->data;
            for (auto& e : entries) {
                int x = e.Index % 6, y = e.Index / 6;
                e.Status = ClipStatus::Board;
                e.RotateIndex = 0;
                // A loose grid a little off every piece's place, so nothing snaps or joins.
                e.BoradPosition =
                    std::array<float, 3>{(x - 2.5f) * kCell * 0.9f, (y - 3.5f) * kCell * 0.9f, -1};
                e.Group = 0;
            }
            for (int i : {20, 21, 26, 27}) {
                entries[i].Group = 2020;
                entries[i].BoradPosition =
                    std::array<float, 3>{(i % 6 - 2) * kCell, (i / 6 - 3) * kCell, -1};
            }
        });
        StepUntil(
            [&] { return !M().GameChangeAnim()->IsPlaying() && M().AllClips().size() == 48; });
    }
};

void BM_JigsawOpenLoadedPicture(benchmark::State& state) {
    Scene scene;
    scene.OpenAllLoose();
    JigsawManager& m = scene.M();
    ZEPT::JigsawProgressData& record = *m.DataController()->ProgressData();
    for (auto _ : state) {
        m.generateClips(record);
        m.BoardController()->Init(*record.data);
        m.BoardController()->SetMaxScale(1);
    }
}
BENCHMARK(BM_JigsawOpenLoadedPicture)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_JigsawDragFrame48Clips(benchmark::State& state) {
    Scene scene;
    scene.OpenAllLoose();
    JigsawManager& m = scene.M();
    engine::Camera& camera = *JigsawManager::JigsawCamera(scene.World());
    ZEPT::JigsawClip& held = *m.AllClips()[20];
    const engine::Vec2 from = camera.WorldToScreenPoint(held.GetNode().Position());
    engine::FrameComposer composer;
    scene.host->PointerDown(from);
    scene.host->Frames(1);
    for (int i = 1; i <= 4; ++i) {
        scene.host->PointerMove(from + engine::Vec2{6.0f * i, 0});
        scene.host->Frames(1);
    }
    composer.Compose(scene.World());
    long frames = 0, allocations = 0;
    float phase = 0;
    for (auto _ : state) {
        phase += 0.05f;
        const long before = g_allocations.load();
        scene.host->PointerMove(from +
                                engine::Vec2{24 + 60 * std::sin(phase), 40 * std::cos(phase)});
        scene.host->Frames(1);
        benchmark::DoNotOptimize(composer.Compose(scene.World()).Vertices().data());
        allocations += g_allocations.load() - before;
        ++frames;
    }
    if (!held.quickDrag || !held.quickDrag->IsOnDrag())
        state.SkipWithError("the group was not held");
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_JigsawDragFrame48Clips)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks sit in <build>/bench, the generated art and configuration next to it.
    auto self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]));
    g_build = self.parent_path().parent_path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
