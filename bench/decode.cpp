// Loading a picture and saving the jigsaw progress: decode of a full-size picture (1040 x 1387,
// the size the content server delivers) from JPEG and PNG files, and the save of a progress list
// of 48 records of 48 pieces each, serialised and committed to the store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../tests/engine/data/TestRecords.h"
#include "engine/core/Random.h"
#include "engine/data/Json.h"
#include "engine/render/ImageIO.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr int kWidth = 1040, kHeight = 1387;

// The process id in the folder name keeps two runs at the same time apart, while instances within
// one process name the same folder. The destructor deletes it with everything inside.
struct BenchDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pipsaw-bench-decode-" + std::to_string(getpid()));
    BenchDir() { std::filesystem::create_directories(dir); }
    ~BenchDir() { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

// Gradients, rings, fine stripes and noise: enough detail that neither format gets an easy ride.
engine::Bitmap DetailedPicture() {
    engine::Bitmap b;
    b.width = kWidth;
    b.height = kHeight;
    b.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    // The fixed seed gives the same noise on each run, so file sizes and timings stay comparable.
    engine::Random random(7);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Rows are stored top to bottom at four bytes a pixel: pixel (2, 1) starts at byte
            // (1040 + 2) * 4 = 4168.
            uint8_t* p = &b.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            float dx = x - kWidth * 0.5f, dy = y - kHeight * 0.4f;
            // The sine is shifted into 0..1, and a new ring starts about every 70 pixels (2 * pi /
            // 0.09) from the centre.
            float ring = 0.5f + 0.5f * std::sin(std::sqrt(dx * dx + dy * dy) * 0.09f);
            int noise = random.Range(0, 48);
            // The gradient ends at 1039 * 200 / 1040 = 199, which leaves room for the noise. The
            // clamp keeps a larger sum from wrapping to a dark value in the cast.
            p[0] = static_cast<uint8_t>(std::min(255, x * 200 / kWidth + noise));
            p[1] = static_cast<uint8_t>(std::min(255, static_cast<int>(ring * 180) + noise));
            // Blocks 3 pixels wide and 5 high alternate between 0 and 120. The vertical gradient
            // adds at most 99, so the sum stays within 219 and needs no clamp.
            p[2] = static_cast<uint8_t>(((x / 3 + y / 5) % 2) * 120 + y * 100 / kHeight);
            p[3] = 255;
        }
    }
    return b;
}

// Both files are written on the first call and then shared by the two decode benchmarks.
const BenchDir& Pictures() {
    static const BenchDir dir = [] {
        BenchDir d;
        engine::Bitmap b = DetailedPicture();
        engine::SavePng(b, d.Path("view.png"));
        engine::files::WriteAtomic(d.Path("view.jpg"), engine::EncodeJpeg(b, 90));
        return d;
    }();
    return dir;
}

void Decode(benchmark::State& state, const char* name) {
    // Fetching the path before the loop keeps drawing and encoding the picture out of the measured
    // time.
    std::string path = Pictures().Path(name);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        // Each pass opens the file again, so the time covers reading as well as decoding.
        engine::ImageLoad load = engine::LoadImageFile(path);
        if (!load.Ok() || load.image.width != kWidth) state.SkipWithError(load.error.c_str());
        benchmark::DoNotOptimize(load.image.rgba.data());
    }
}
void BM_DecodeJpeg(benchmark::State& state) {
    Decode(state, "view.jpg");
}
void BM_DecodePng(benchmark::State& state) {
    Decode(state, "view.png");
}

// 48 pictures played, each with a full list of pieces in every status.
std::vector<test_records::ProgressRecord> ProgressList() {
    std::vector<test_records::ProgressRecord> list;
    engine::Random random(3);
    for (int i = 0; i < 48; ++i) {
        test_records::ProgressRecord r;
        r.index = i;
        // Pads the number to three digits: i = 8 gives jigsaw_009 and i = 9 gives jigsaw_010. This
        // holds while the list stays below 100 records.
        r.id = "jigsaw_" + std::string(i < 9 ? "00" : "0") + std::to_string(i + 1);
        r.side = {6, 8};
        r.progress = 35;
        r.totalSpend = random.Range(0.0f, 2000.0f);
        // The piece list has to exist before the loop below can push into it.
        r.data.emplace();
        for (int k = 0; k < 48; ++k) {
            test_records::ClipRecord c;
            c.Index = k;
            // Status values 0, 1 and 2 each occur 16 times, and only Board pieces carry a
            // position, so the records vary in length.
            c.Status = static_cast<test_records::ClipStatus>(k % 3);
            if (c.Status == test_records::ClipStatus::Board)
                c.BoradPosition =
                    std::array{random.Range(-3.0f, 3.0f), random.Range(-4.0f, 4.0f), 0.0f};
            c.Group = k % 5;
            r.data->push_back(c);
        }
        list.push_back(std::move(r));
    }
    return list;
}

void BM_ProgressSerialise48(benchmark::State& state) {
    auto list = ProgressList();
    for (auto _ : state) {
        std::string text = engine::json::Write(list);
        benchmark::DoNotOptimize(text.data());
        state.counters["bytes"] = static_cast<double>(text.size());
    }
}

void BM_ProgressSave48(benchmark::State& state) {
    BenchDir dir;
    // Declared after the folder, so the store is destroyed before its directory is removed.
    engine::KeyValueStore store(dir.Path("game.db"));
    auto list = ProgressList();
    for (auto _ : state) {
        // Changing one record makes each pass save a different text from the one already stored.
        list[0].totalSpend += 1;
        if (!store.SetString("jigsawProgressDataLstV2", engine::json::Write(list)))
            state.SkipWithError("store write failed");
    }
}

}  // namespace

BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressSerialise48)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
// Wall time is reported because waiting for the disk during a commit would not show up as CPU
// time.
BENCHMARK(BM_ProgressSave48)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
