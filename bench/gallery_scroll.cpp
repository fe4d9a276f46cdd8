// The main menu's gallery dragged by a finger across all 30 pictures and back (a catalogue of
// 30, all unlocked, every package and preview already in the cache): the main thread's CPU time
// of each frame (the world's step and building its draw list), as the median and the slowest
// frame. Previews and pictures are decoded on the cache's worker thread; under the headless
// stepped clock a frame waits for that work without spending the main thread's CPU.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/data/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameApp.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/MainMenu.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 30;
fs::path g_build;
fs::path g_data;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Id(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "jigsaw_%03d", n);
    return id;
}

// The catalogue as the store keeps it after a refresh; the addresses are never asked for.
std::string Catalogue() {
    engine::json::Json list = engine::json::Json::array();
    for (int n = 1; n <= kPictures; ++n)
        list.push_back({{"id", Id(n)},
                        {"chapterId", Id(n)},
                        {"previewImage", "https://content.invalid/" + Id(n) + "_preview.jpg"},
                        {"chapterIdInt", n},
                        {"androidAsset", "https://content.invalid/" + Id(n)},
                        {"iosAsset", ""},
                        {"modifyTime", 0}});
    return engine::json::Dump(list);
}

ZEPT::GalleryScroll* Gallery(engine::World& world) {
    auto* ui = ZEPT::UIManager::Instance(world);
    auto* menu =
        ui ? dynamic_cast<ZEPT::MainMenu*>(ui->getUiBase(ZEPT::UIType::MainMenu)) : nullptr;
    return menu ? menu->galleryScroll : nullptr;
}

void BM_GalleryScrollAcross30Pictures(benchmark::State& state) {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = g_data.string();
    engine::HeadlessHost host(options);
    game::GameApp game(host.GetApp(), {g_build / "assets", g_build / "config"},
                       engine::KeyValueStore::kInMemory);
    game.Store().SetString("jigsawChapterLst", Catalogue());
    game.Store().SetInt("dataCount", kPictures);
    game.Store().SetInt("current_lock_index", kPictures);
    game.Store().SetInt("jigsaw_tutorial", 1);
    game.Start();
    host.Advance(2);
    ZEPT::GalleryScroll* gallery = Gallery(host.GetWorld());
    if (!gallery || gallery->ContentWidth() < kPictures * ZEPT::GalleryScroll::picWidth) {
        state.SkipWithError("the gallery does not show 30 pictures");
        return;
    }
    auto* view = gallery->scrollRect->GetComponent<engine::RectTransform>();
    const float scale = view->GetNode().GetComponentInParent<engine::Canvas>()->ScaleFactor();
    engine::FrameComposer composer;
    composer.Compose(host.GetWorld());  // the app's composer has composed frames before
    std::vector<double> frames;
    auto frame = [&] {
        const double start = ThreadCpuMs();
        host.Frames(1);
        composer.Compose(host.GetWorld());
        frames.push_back(ThreadCpuMs() - start);
    };
    // A brisk finger: 45 reference units a frame, lifted and pressed again every two pages.
    const float step = 45 * scale;
    const int strokeFrames = static_cast<int>(2 * ZEPT::GalleryScroll::picWidth / 45);
    auto sweep = [&](float direction) {
        const engine::Vec2 centre = host.ScreenPointOf(*view);
        for (int stroke = 0; stroke < (kPictures - 1) / 2 + 1; ++stroke) {
            engine::Vec2 finger = centre;
            host.PointerDown(finger);
            frame();
            for (int i = 0; i < strokeFrames; ++i) {
                finger.x -= direction * step;
                host.PointerMove(finger);
                frame();
            }
            host.PointerUp(finger);
            frame();
        }
        for (int i = 0; i < 30; ++i) frame();  // it settles on the end page
    };
    for (auto _ : state) {
        gallery->FreshAt(0);
        host.Frames(2);
        sweep(1);
        sweep(-1);
    }
    if (gallery->TargetPage() != 0) state.SkipWithError("the drags did not come back");
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
}
BENCHMARK(BM_GalleryScrollAcross30Pictures)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The benchmark sits in <build>/bench; the published pictures in <build>/content.
    g_build = fs::weakly_canonical(fs::absolute(argv[0])).parent_path().parent_path();
    std::string pattern = (fs::temp_directory_path() / "pipsaw-bench-gallery-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    g_data = pattern;
    fs::create_directories(g_data / "cache");
    std::error_code ec;
    for (int n = 1; n <= kPictures; ++n)
        for (const std::string& name : {Id(n), Id(n) + "_preview.jpg"})
            fs::copy_file(g_build / "content" / name, g_data / "cache" / name, ec);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_data, ec);
    return 0;
}
