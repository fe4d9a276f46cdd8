// One frame of a busy scene: World::Step, then sorting and building the draw list (no output);
// and the check that decides whether a composed frame differs from the last one presented.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/FrameComposer.h"

using namespace engine;

namespace {

// Circles around its start, so its renderer's transform changes every frame.
struct Orbit : Component {
    Vec3 centre;
    float phase = 0;
    void Update(float dt) override {
        phase += dt * 2;
        GetNode().SetLocalPosition(centre +
                                   Vec3{std::cos(phase) * 0.3f, std::sin(phase) * 0.3f, 0});
    }
};

// 2000 sprites over 8 textures, a quarter of them moving.
void BuildBusyScene(World& world) {
    Node& camNode = world.CreateNode("camera");
    camNode.SetPosition({0, 0, -10});
    camNode.AddComponent<Camera>().orthographicSize = 9.6f;
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 8; ++i) {
        auto s = std::make_shared<Sprite>();
        s->texture =
            std::make_shared<Texture>(Bitmap{64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)});
        s->rect = {0, 0, 64, 64};
        sprites.push_back(s);
    }
    for (int i = 0; i < 2000; ++i) {
        Node& parent = world.CreateNode("cell");
        Node& n = parent.CreateChild("sprite");
        Vec3 at{static_cast<float>(i % 50) * 0.2f - 5, static_cast<float>(i / 50) * 0.45f - 9,
                static_cast<float>(i % 7)};
        n.SetLocalPosition(at);
        auto& r = n.AddComponent<SpriteRenderer>();
        r.sprite = sprites[i % sprites.size()];
        r.sortingOrder = (i * 37) % 100;
        if (i % 4 == 0) n.AddComponent<Orbit>().centre = at;  // a quarter of them move
    }
}

void BM_RenderFrame2000Sprites(benchmark::State& state) {
    World world;
    BuildBusyScene(world);
    FrameComposer composer;
    world.Step(1.0f / 60);
    composer.Compose(world);
    for (auto _ : state) {
        world.Step(1.0f / 60);
        benchmark::DoNotOptimize(composer.Compose(world).Vertices().data());
    }
}
BENCHMARK(BM_RenderFrame2000Sprites)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The unchanged-frame check on the same scene's list against an equal copy (its worst case).
void BM_UnchangedFrameCheck2000Sprites(benchmark::State& state) {
    World world;
    BuildBusyScene(world);
    FrameComposer composer;
    world.Step(1.0f / 60);
    const DrawList& list = composer.Compose(world);
    DrawList presented = list;
    for (auto _ : state) benchmark::DoNotOptimize(list.SameFrame(presented));
}
BENCHMARK(BM_UnchangedFrameCheck2000Sprites)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
