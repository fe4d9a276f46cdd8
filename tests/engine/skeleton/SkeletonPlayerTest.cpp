#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;

TexturePtr MakeTexture(int w, int h) {
    Bitmap image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)};
    return std::make_shared<Texture>(std::move(image), "view");
}

// A 200 x 100 picture: the sky fills it, a cloud (a 20 x 10 cut at the top-left) drifts 100 px
// right and back over 2 s, a star fades at half strength.
const char* kPicture = R"({
  "size": [200, 100], "pixelsPerUnit": 100,
  "layers": [
    {"name": "sky"},
    {"name": "cloud", "rect": [0, 0, 20, 10], "position": [10, 20]},
    {"name": "star", "image": "sparkle", "alpha": 0.5, "blend": "additive"}
  ],
  "animations": {
    "idle": {"length": 2, "tracks": [
      {"layer": "cloud", "property": "position",
       "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 0]}, {"t": 2, "v": [0, 0]}]},
      {"layer": "star", "property": "alpha", "keys": [{"t": 0, "v": 0.5}]}
    ]},
    "spin": {"tracks": [{"layer": "cloud", "property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]}
  }
})";

struct SkeletonFixture : ::testing::Test {
    TexturePtr view = MakeTexture(200, 100);
    TexturePtr sparkle = MakeTexture(8, 8);
    SkeletonData::ImageSource images = [this](const std::string& name) {
        return name == "view" ? view : name == "sparkle" ? sparkle : nullptr;
    };
    World world;
    Node& node = world.CreateNode("picture");
    SkeletonPlayer& player = node.AddComponent<SkeletonPlayer>();

    void SetUp() override {
        auto load = SkeletonData::Parse(kPicture, images);
        ASSERT_EQ(load.error, "");
        player.skeletonData = load.data;
        player.Initialize();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
    DrawList Draw() const {
        DrawList out;
        player.Emit(out);
        return out;
    }
    // The cloud's bottom-left corner: the second quad's first vertex.
    Vec2 CloudCorner() const { return Draw().Vertices()[4].pos; }
};

TEST_F(SkeletonFixture, LayersBecomeQuadsInWorldSpace) {
    node.SetLocalPosition({1, 2, 0});
    node.SetLocalScale({2, 2, 1});
    DrawList out = Draw();
    ASSERT_EQ(out.Vertices().size(), 12u);
    // Sky: 200 x 100 px centred on the node, at 100 px per unit, scaled by 2.
    EXPECT_EQ(out.Vertices()[0].pos, Vec2(-1, 1));
    EXPECT_EQ(out.Vertices()[2].pos, Vec2(3, 3));
    // Cloud: cut from the texture's top-left 20 x 10, pivot centred at (10, 20) px.
    const Vertex& cloud = out.Vertices()[4];
    EXPECT_NEAR(cloud.pos.x, 1 + 2 * 0.0f, 1e-5f);
    EXPECT_NEAR(cloud.pos.y, 2 + 2 * 0.15f, 1e-5f);
    EXPECT_EQ(cloud.uv, Vec2(0, 0.1f));
    EXPECT_EQ(out.Vertices()[6].uv, Vec2(0.1f, 0));
    ASSERT_EQ(out.Batches().size(), 2u);  // the additive star gets its own batch
    EXPECT_EQ(out.Batches()[1].blend, BlendMode::Additive);
    EXPECT_EQ(out.Batches()[1].texture, sparkle.get());
}

TEST_F(SkeletonFixture, IdleLoopsAndWraps) {
    Vec2 start = CloudCorner();
    Run(30);  // 0.5 s: halfway out
    EXPECT_NEAR(CloudCorner().x - start.x, 0.5f, 1e-3f);
    Run(90);  // 2 s: back at the start
    EXPECT_NEAR(CloudCorner().x - start.x, 0, 1e-3f);
    Run(30);  // 2.5 s wraps to 0.5 s
    EXPECT_NEAR(CloudCorner().x - start.x, 0.5f, 1e-3f);

    player.startingLoop = false;
    Run(120);  // 4.5 s without looping: held at the end
    EXPECT_NEAR(CloudCorner().x - start.x, 0, 1e-3f);
}

TEST_F(SkeletonFixture, FreezeHoldsThePoseUntilUnfrozen) {
    Run(30);
    Vec2 held = CloudCorner();
    player.freeze = true;
    Run(45);
    EXPECT_EQ(CloudCorner(), held);
    player.freeze = false;
    Run(15);
    EXPECT_NEAR(CloudCorner().x - held.x, 0.25f, 1e-3f);
    // Initialising again restarts the starting animation, here a different one.
    player.startingAnimation = "spin";
    player.Initialize();
    Run(60);
    DrawList out = Draw();
    EXPECT_NEAR(out.Vertices()[5].pos.x - out.Vertices()[4].pos.x, 0, 1e-4f);  // turned 90 degrees
}

TEST_F(SkeletonFixture, AlphaMultipliesThroughLayerTrackColourAndGroup) {
    player.SetColor({1, 0.5f, 1, 0.5f});
    DrawList out = Draw();
    EXPECT_FLOAT_EQ(out.Vertices()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(out.Vertices()[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(out.Vertices()[8].color.a, 0.5f * 0.5f * 0.5f);  // star: base, track, tint
    player.SetColor({1, 1, 1, 0});
    EXPECT_TRUE(Draw().Vertices().empty());  // fully faded out draws nothing

    // On a canvas: one pixel per canvas unit, and the canvas group alpha applies as well.
    Node& ui = world.CreateNode("ui");
    auto& graphic = ui.AddComponent<SkeletonGraphic>();
    graphic.skeletonData = player.skeletonData;
    graphic.Initialize();
    graphic.SetColor({1, 1, 1, 0.5f});
    DrawList canvas;
    graphic.EmitUI(canvas, 0.5f);
    EXPECT_EQ(canvas.Vertices()[2].pos, Vec2(100, 50));
    EXPECT_FLOAT_EQ(canvas.Vertices()[0].color.a, 0.25f);
}

TEST_F(SkeletonFixture, MissingStartingAnimationLogsAndDrawsTheBasePose) {
    Log::Capture log;
    player.startingAnimation = "wave";
    player.Initialize();
    EXPECT_TRUE(log.Contains("no animation \"wave\""));
    Vec2 base = CloudCorner();
    Run(30);
    EXPECT_EQ(CloudCorner(), base);
    player.skeletonData = nullptr;
    EXPECT_TRUE(Draw().Vertices().empty());
}

TEST_F(SkeletonFixture, BadDataIsAnErrorValue) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{\"layers\": [", "not valid JSON"},
        {R"({"layers": [], "animations": {"idle": {}}})", "non-empty \"layers\""},
        {R"({"layers": [{"name": "a", "image": "lost"}], "animations": {"idle": {}}})",
         "layer \"a\": no image \"lost\""},
        {R"({"layers": [{"name": "a", "rect": [190, 0, 20, 10]}], "animations": {"idle": {}}})",
         "rect lies outside"},
        {R"({"layers": [{"name": "a", "pivot": [1]}], "animations": {"idle": {}}})", "malformed"},
        {R"({"layers": [{"name": "a", "blend": "multiply"}], "animations": {"idle": {}}})",
         "blend must be"},
        {R"({"layers": [{"name": "a"}], "animations": {"wave": {}}})", "no \"idle\" animation"},
        {R"({"layers": [{"name": "a"}], "animations": {"idle": {"tracks": [
            {"layer": "b", "property": "alpha", "keys": [{"t": 0, "v": 1}]}]}}})",
         "unknown layer \"b\""},
        {R"({"layers": [{"name": "a"}], "animations": {"idle": {"tracks": [
            {"layer": "a", "property": "position", "keys": [{"t": 0, "v": 1}]}]}}})",
         "do not fit"},
        {R"({"layers": [{"name": "a"}], "animations": {"idle": {"tracks": [
            {"layer": "a", "property": "hue", "keys": [{"t": 0, "v": 1}]}]}}})",
         "unknown property \"hue\""},
        {R"({"layers": [{"name": "a"}], "animations": {"idle": {"tracks": [1]}}})",
         "unknown layer \"\""},
        {R"({"layers": [{"name": "a", "rect": [0, 0, 1e39, 1]}], "animations": {"idle": {}}})",
         "malformed"},
    };
    for (const auto& c : cases) {
        auto load = SkeletonData::Parse(c.json, images);
        EXPECT_EQ(load.data, nullptr) << c.json;
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }
    // Optional names of the wrong kind take their defaults, with a warning each.
    Log::Capture log;
    auto load = SkeletonData::Parse(
        R"({"image": 1, "layers": [{"name": "a", "blend": 2}], "animations": {"idle": {}}})",
        images);
    EXPECT_NE(load.data, nullptr) << load.error;
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
