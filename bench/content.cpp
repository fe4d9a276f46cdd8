// Content publishing and the download cache: publishing one full-size picture (package with its
// animation data, preview, catalogue), the cold fetch of a built-in picture (copy from the
// built-in folder into the cache, then load), the warm load from the cache after a restart, and
// the fetch of a loaded picture, each for a synthetic still picture (/0) and for the build's
// first generated picture (/1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Publisher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Settings.h"
#include "engine/render/ImageIO.h"
#include "engine/store/Files.h"
#include "jigsaw/content/JigsawDownloadCache.h"

namespace {

namespace fs = std::filesystem;

struct BenchDir {
    fs::path dir = fs::temp_directory_path() / ("pipsaw-bench-content-" + std::to_string(getpid()));
    BenchDir() { fs::create_directories(dir / "src"); }
    ~BenchDir() { fs::remove_all(dir); }
};

// A detailed full-size picture, so that encoding and decoding do real work.
void WritePicture(const fs::path& path) {
    engine::Bitmap b;
    b.width = content::kPictureWidth;
    b.height = content::kPictureHeight;
    b.rgba.resize(static_cast<size_t>(b.width) * b.height * 4);
    engine::Random random(11);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            int noise = static_cast<int>(random.Range(0.0f, 24.0f));
            p[0] = static_cast<uint8_t>((x * 255 / b.width + noise) & 0xFF);
            p[1] = static_cast<uint8_t>((y * 255 / b.height + noise) & 0xFF);
            p[2] = static_cast<uint8_t>(((x ^ y) & 0x3F) * 3);
            p[3] = 255;
        }
    engine::SavePng(b, path.string());
}

const std::string kKey = engine::Settings{}.scramblingKey;

void BM_PublishOnePicture(benchmark::State& state) {
    BenchDir dir;
    WritePicture(dir.dir / "src" / "picture.png");
    content::PublishOptions o{(dir.dir / "src").string(), "https://cdn.example",
                              (dir.dir / "out").string(), kKey};
    for (auto _ : state) {
        auto r = content::Publish(o);
        if (!r) state.SkipWithError(r.Error().c_str());
    }
}
BENCHMARK(BM_PublishOnePicture)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A world whose download cache reads the given built-in folder and keeps its cache under `data`.
struct CacheRun {
    engine::World world;
    ZEPT::JigsawDownloadCache& cache;
    CacheRun(const fs::path& data, const fs::path& builtin)
        : cache(world.Get<ZEPT::JigsawDownloadCache>()) {
        engine::AppFolders folders(data.string(), builtin.string());
        cache.Configure(engine::Settings{}, folders, engine::DeviceInfo{});
    }
    bool LoadFirstPicture() {
        bool done = false, loaded = false;
        cache.FetchViewData(0, "", [&](auto view) { done = true, loaded = view != nullptr; });
        for (int frames = 0; !done && frames < 1000000; ++frames) world.Step(1.0f / 60);
        return loaded;
    }
};

// The built-in folder: with range(0) 1 the build's own published pictures (the generated art,
// with its layered animation), else one synthetic still picture published here.
struct BuiltIn {
    BenchDir dir;
    fs::path builtin;
    explicit BuiltIn(bool generated) {
        fs::path own =
            fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets" / "builtin";
        if (generated) {
            builtin = own;
            return;
        }
        builtin = dir.dir / "builtin";
        WritePicture(dir.dir / "src" / "picture.png");
        content::Publish(
            {(dir.dir / "src").string(), "https://cdn.example", builtin.string(), kKey});
    }
    bool Ok() const { return fs::exists(builtin / "jigsaw_001"); }
    fs::path Builtin() const { return builtin; }
    fs::path Data() const { return dir.dir / "data"; }
};

void BM_ColdBuiltInFetch(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    BuiltIn b(state.range(0) == 1);
    if (!b.Ok()) return state.SkipWithError("no built-in pictures in the build tree");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(b.Data());
        state.ResumeTiming();
        CacheRun run(b.Data(), b.Builtin());
        if (!run.LoadFirstPicture()) state.SkipWithError("the built-in picture did not load");
    }
}
BENCHMARK(BM_ColdBuiltInFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_WarmCacheLoad(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    BuiltIn b(state.range(0) == 1);
    if (!b.Ok()) return state.SkipWithError("no built-in pictures in the build tree");
    {
        CacheRun first(b.Data(), b.Builtin());
        first.LoadFirstPicture();
    }
    for (auto _ : state) {
        CacheRun run(b.Data(), b.Builtin());
        if (!run.LoadFirstPicture()) state.SkipWithError("the cached picture did not load");
    }
}
BENCHMARK(BM_WarmCacheLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A fetch of a picture that is already loaded: with its textures kept (/0, answered from memory)
// and released (/1, as after the start-up prefetch: decoded again from the checked cache file).
void BM_FetchLoadedPicture(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    BuiltIn b(state.range(0) == 1);
    if (!b.Ok()) return state.SkipWithError("no built-in pictures in the build tree");
    CacheRun run(b.Data(), b.Builtin());
    if (!run.LoadFirstPicture()) return state.SkipWithError("the picture did not load");
    bool released = state.range(1) == 1;
    for (auto _ : state) {
        if (released) {
            state.PauseTiming();
            run.cache.ReleaseViewData();
            state.ResumeTiming();
        }
        bool loaded = false;
        run.cache.FetchViewData(0, "", [&](auto view) { loaded = view != nullptr; });
        if (!loaded) state.SkipWithError("the loaded picture did not answer at once");
    }
}
BENCHMARK(BM_FetchLoadedPicture)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
