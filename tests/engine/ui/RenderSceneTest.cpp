/*
 * Builds small worlds with an orthographic camera and one-pixel sprites, composes them and checks
 * what is drawn, in which order and where. The order tests read the composer's draw list and turn
 * its batches back into sprite numbers by texture pointer; one test renders into a software frame
 * and reads pixels instead. On the 100 x 100 screen a half height of 5 units makes one unit 10
 * pixels, and the world origin lands at (50, 50).
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Makes a new opaque texture on each call, so two sprites of the same colour still differ by
// texture pointer. The side in world units is 1 / ppu: 1 by default, and 2 for a ppu of 0.5.
SpritePtr SolidSprite(uint8_t r, uint8_t g, uint8_t b, float ppu = 1) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>(Bitmap{1, 1, {r, g, b, 255}});
    s->rect = {0, 0, 1, 1};
    s->pixelsPerUnit = ppu;
    return s;
}

struct Scene {
    World world;
    Camera* camera;
    explicit Scene(int w = 100, int h = 100) {
        world.Get<Screen>().Resize(w, h);
        Node& n = world.CreateNode("camera");
        // Standing at z = -10, the camera sees a larger z as farther away, which the depth cases
        // depend on.
        n.SetPosition({0, 0, -10});
        camera = &n.AddComponent<Camera>();
        camera->clearColor = false;
        camera->orthographicSize = 5;
    }
    SpriteRenderer& Sprite(const char* name, SpritePtr s, Vec3 at, Node* parent = nullptr) {
        Node& n = parent ? parent->CreateChild(name) : world.CreateNode(name);
        n.SetPosition(at);
        auto& r = n.AddComponent<SpriteRenderer>();
        r.sprite = std::move(s);
        return r;
    }
};

// The drawn textures in drawing order, as indexes into `known`.
std::vector<int> DrawOrder(const DrawList& list, const std::vector<SpritePtr>& known) {
    // Gives one index per batch with a known texture and skips other batches, so a hidden sprite
    // is simply absent from the result.
    std::vector<int> out;
    for (const auto& b : list.Batches())
        for (size_t i = 0; i < known.size(); ++i)
            if (b.texture == known[i]->texture.get()) out.push_back(static_cast<int>(i));
    return out;
}

}  // namespace

TEST(RenderScene, SortsByLayerOrderDepthThenHierarchy) {
    struct Spec {
        int layer, order;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Spec> sprites;  // created in this hierarchy order
        std::vector<int> expected;
    };
    // In the mixed case sprite 1 leads by its layer of -1 in spite of order 100, and sprite 3
    // follows with order -3. Of the two with order 5, sprite 2 at z = 2 is drawn before sprite 0
    // at z = 0.
    const Case cases[] = {
        {"sorting layer beats order", {{1, 0, 0}, {0, 9, 0}}, {1, 0}},
        {"order beats depth", {{0, 2, 5}, {0, 1, 0}}, {1, 0}},
        {"farther first", {{0, 0, 1}, {0, 0, 3}}, {1, 0}},
        {"hierarchy breaks ties", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2}},
        {"mixed", {{0, 5, 0}, {-1, 100, 0}, {0, 5, 2}, {0, -3, 0}}, {1, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        Scene s;
        std::vector<SpritePtr> known;
        for (const Spec& sp : c.sprites) {
            known.push_back(SolidSprite(255, 0, 0));
            auto& r = s.Sprite("s", known.back(), {0, 0, sp.z});
            r.sortingLayer = sp.layer;
            r.sortingOrder = sp.order;
        }
        FrameComposer composer;
        EXPECT_EQ(DrawOrder(composer.Compose(s.world), known), c.expected) << c.what;
    }
}

// The group enters the outer sort with its own order 5, so both members fall between the sprites
// at 4 and 6. Their orders of 100 and -100 only decide that sprite 1 precedes sprite 0 inside the
// group.
TEST(RenderScene, SortingGroupSortsItsSubtreeAsOneUnit) {
    Scene s;
    std::vector<SpritePtr> k;
    for (int i = 0; i < 4; ++i) k.push_back(SolidSprite(1, 2, 3));
    Node& groupNode = s.world.CreateNode("group");
    groupNode.AddComponent<SortingGroup>().sortingOrder = 5;
    s.Sprite("in-high", k[0], {}, &groupNode).sortingOrder = 100;
    s.Sprite("in-low", k[1], {}, &groupNode).sortingOrder = -100;
    s.Sprite("out-6", k[2], {}).sortingOrder = 6;
    s.Sprite("out-4", k[3], {}).sortingOrder = 4;
    FrameComposer composer;
    EXPECT_EQ(DrawOrder(composer.Compose(s.world), k), (std::vector<int>{3, 1, 0, 2}));
}

TEST(RenderScene, CullingMaskAndInactiveNodesHideRenderers) {
    Scene s;
    std::vector<SpritePtr> k{SolidSprite(1, 1, 1), SolidSprite(2, 2, 2), SolidSprite(3, 3, 3)};
    s.Sprite("a", k[0], {});
    s.Sprite("b", k[1], {}).GetNode().SetLayer(5);
    s.Sprite("c", k[2], {}).GetNode().SetActive(false);
    // Only the bit of layer 0 is set, so b on layer 5 is culled; c keeps its layer and is dropped
    // for being inactive.
    s.camera->cullingMask = 1u << 0;
    FrameComposer composer;
    EXPECT_EQ(DrawOrder(composer.Compose(s.world), k), (std::vector<int>{0}));
}

TEST(RenderScene, CameraSpaceCanvasSortsWithTheCamerasSprites) {
    Scene s;
    std::vector<SpritePtr> k{SolidSprite(1, 1, 1), SolidSprite(2, 2, 2), SolidSprite(3, 3, 3)};
    s.Sprite("back", k[0], {}).sortingOrder = 1;
    s.Sprite("front", k[2], {}).sortingOrder = 30;
    // The canvas node starts inactive and is switched on once its mode, camera and child are set,
    // so it never becomes active half configured.
    Node& cn = s.world.CreateNode("canvas", false);
    auto& canvas = cn.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = s.camera;
    canvas.sortingOrder = 25;
    Node& img = cn.CreateChild("img");
    img.AddComponent<RectTransform>().Stretch();
    img.AddComponent<Image>().sprite = k[1];
    cn.SetActive(true);
    FrameComposer composer;
    const DrawList& list = composer.Compose(s.world);
    EXPECT_EQ(DrawOrder(list, k), (std::vector<int>{0, 1, 2}));
    // The stretched image fills the camera's view: the whole 100 x 100 screen.
    const auto& b = list.Batches()[1];
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < b.indexCount; ++i) {
        Vec2 p = list.Vertices()[list.Indices()[b.firstIndex + i]].pos;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0, 1e-3);
    EXPECT_NEAR(maxX, 100, 1e-3);
    EXPECT_NEAR(minY, 0, 1e-3);
    EXPECT_NEAR(maxY, 100, 1e-3);
}

TEST(RenderScene, SoftwareFrameShowsARedSpriteOnBlue) {
    Scene s(100, 100);
    s.camera->clearColor = true;
    s.camera->background = {0, 0, 1, 1};
    // 2 x 2 units at (2.5, 2.5): screen pixels 65..85 in x and y (10 px per unit).
    s.Sprite("red", SolidSprite(255, 0, 0, 0.5f), {2.5f, 2.5f, 0});
    SoftwareOutput out(100, 100);
    FrameComposer composer;
    composer.Render(s.world, out);
    // Frame rows run from the top down, so the y-up coordinate is flipped: (75, 75) is row 24, at
    // byte (24 * 100 + 75) * 4 = 9900.
    auto px = [&](int x, int yUp) {
        const uint8_t* p = &out.Frame().rgba[((99 - yUp) * 100 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(75, 75), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(px(66, 84), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(px(64, 75), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(px(75, 86), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(px(10, 10), (std::array<int, 3>{0, 0, 255}));
}

TEST(RenderScene, MissingSpriteLogsOnceAndDrawsNothing) {
    Scene s;
    // The capture starts before both lookups so that it sees what they log; two lookups of one
    // name must add up to one message.
    Log::Capture log;
    auto& r = s.Sprite("ghost", s.world.Get<Assets>().GetSprite("no_such_sprite"), {});
    s.Sprite("ghost2", s.world.Get<Assets>().GetSprite("no_such_sprite"), {});
    FrameComposer composer;
    EXPECT_EQ(r.sprite, nullptr);
    EXPECT_TRUE(composer.Compose(s.world).Batches().empty());
    EXPECT_EQ(log.Count("Missing sprite: no_such_sprite"), 1);
}

TEST(RenderScene, SpriteMaskClipsRenderersThatReadIt) {
    Scene s;
    std::vector<SpritePtr> k{SolidSprite(1, 1, 1), SolidSprite(2, 2, 2)};
    auto& inside = s.Sprite("inside", k[0], {});
    inside.size = {8, 8};
    inside.maskInteraction = MaskInteraction::VisibleInsideMask;
    s.Sprite("plain", k[1], {});
    FrameComposer composer;
    EXPECT_EQ(DrawOrder(composer.Compose(s.world), k), (std::vector<int>{1})) << "no mask: hidden";

    Node& m = s.world.CreateNode("mask");
    m.SetPosition({1, 1, 0});
    auto& mask = m.AddComponent<SpriteMask>();
    mask.sprite = SolidSprite(0, 0, 0, 0.5f);  // 2 x 2 units
    const DrawList& list = composer.Compose(s.world);
    ASSERT_EQ(DrawOrder(list, k), (std::vector<int>{0, 1}));
    // The 2 x 2 mask centred on (1, 1) covers units 0 to 2, which is 50 to 70 on screen in x and
    // y. The 8 x 8 sprite reaches past it on all sides, so the clip is what limits it.
    EXPECT_EQ(list.Batches()[0].clip, (Rect{50, 50, 20, 20}));
    EXPECT_LE(list.Batches()[1].clip.w, 0) << "others are not clipped";

    // The mask now applies to orders from 1 to 3. The renderer left at its default order lies
    // outside, so it is hidden just as it was without a mask.
    mask.customRange = true;
    mask.backSortingOrder = 1;
    mask.frontSortingOrder = 3;
    EXPECT_EQ(DrawOrder(composer.Compose(s.world), k), (std::vector<int>{1}))
        << "out of the mask's range";
}
