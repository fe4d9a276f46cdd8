/*
 * Checks that a rectangle mask cuts what is drawn, what enters the draw list and what a press can
 * reach. The drawing tests build a MaskScene, render it in software and read single pixels or
 * column ranges back, so the scene has to be drawn again after a change before any pixel is read.
 * Nested masks are tested by their intersection, and graphics left with nothing visible by the
 * vertex count. The ray cast test uses a UIRig instead, since it needs events rather than pixels.
 */
#include "engine/ui/RectMask2D.h"

#include <gtest/gtest.h>

#include <array>

#include "UIRig.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/SoftwareOutput.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/Text.h"
#include "support/TestPaths.h"

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// A 100 x 100 screen whose canvas units are pixels, as an overlay or in front of a camera, drawn
// by the software output; rectangles are placed by their bottom-left corner in the parent.
struct MaskScene {
    World world;
    Canvas* canvas;
    // The size has to match the Screen size set in the constructor and the 99 and 100 written into
    // Px and the Lit helpers.
    SoftwareOutput out{100, 100};

    explicit MaskScene(bool cameraSpace = false) {
        world.Get<Screen>().Resize(100, 100);
        // Created inactive so that the reference resolution, render mode and camera are all set
        // before the canvas comes alive.
        Node& cn = world.CreateNode("canvas", false);
        canvas = &cn.AddComponent<Canvas>();
        canvas->referenceResolution = {100, 100};
        if (cameraSpace) {
            Node& camNode = world.CreateNode("camera");
            // Off the origin on purpose of the checks: the same pixels must come out although the
            // canvas now follows a camera at (3, 1).
            camNode.SetPosition({3, 1, -10});
            auto& cam = camNode.AddComponent<Camera>();
            cam.orthographicSize = 5;
            cam.background = {0, 0, 0, 1};
            canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = &cam;
        }
        cn.SetActive(true);
    }
    Node& Root() { return canvas->GetNode(); }
    Node& Rect(Node& parent, const char* name, Vec2 corner, Vec2 size) {
        Node& n = parent.CreateChild(name);
        n.AddComponent<RectTransform>().Place({0, 0}, size, corner);
        return n;
    }
    Node& Mask(Node& parent, const char* name, Vec2 corner, Vec2 size) {
        Node& n = Rect(parent, name, corner, size);
        n.AddComponent<RectMask2D>();
        return n;
    }
    Image& Fill(Node& parent, const char* name, Vec2 corner, Vec2 size, Color c) {
        auto& img = Rect(parent, name, corner, size).AddComponent<Image>();
        img.color = c;
        return img;
    }
    // Renders one frame into out, which Px and the Lit helpers then read. The returned reference
    // must not outlive the scene.
    const DrawList& Draw() {
        composer.Render(world, out);
        return composer.List();
    }
    // The pixel at column x, row y counted from the bottom.
    Rgb Px(int x, int y) const {
        // Frame rows are stored from the top with four bytes a pixel, so (0, 0) is row 99 and
        // starts at byte 9900 * 4 = 39600. Coordinates are not checked and must stay within 0..99.
        const uint8_t* p = &out.Frame().rgba[(static_cast<size_t>(99 - y) * 100 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Compares pixel centres: for 30 to 70, columns 29 (29.5) and 70 (70.5) count as outside, 30
    // and 69 do not. Lit means anything but black, so the background has to be black.
    bool LitOutside(float x0, float x1) const {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if ((x + 0.5f < x0 || x + 0.5f > x1) && Px(x, y) != kBlack) return true;
        return false;
    }
    bool LitInside(float x0, float x1) const {
        for (int y = 0; y < 100; ++y)
            for (int x = static_cast<int>(x0); x < x1; ++x)
                if (Px(x, y) != kBlack) return true;
        return false;
    }
    FrameComposer composer;
};

}  // namespace

TEST(RectMask, ImagesDrawInsideTheirMasksAndNestedMasksIntersect) {
    for (bool cameraSpace : {false, true}) {
        SCOPED_TRACE(cameraSpace ? "camera-space canvas" : "overlay canvas");
        MaskScene s(cameraSpace);
        // Outer keeps screen [20, 60)², inner asks for [40, 80)²: together [40, 60)².
        Node& outer = s.Mask(s.Root(), "outer", {20, 20}, {40, 40});
        // The negative corner undoes the mask's own offset, so red covers the full screen (20 - 20
        // = 0) and green does likewise below. Any edge seen in the picture therefore comes from a
        // mask, not from a graphic's own end.
        s.Fill(outer, "red", {-20, -20}, {100, 100}, {1, 0, 0, 1});
        Node& inner = s.Mask(outer, "inner", {20, 20}, {40, 40});
        s.Fill(inner, "green", {-40, -40}, {100, 100}, {0, 1, 0, 1});
        // A later sibling of the masked subtree draws unclipped.
        s.Fill(s.Root(), "blue", {80, 0}, {20, 20}, {0, 0, 1, 1});
        s.Draw();
        // The points sit right at the edges: columns 20 and 59 are the first and last that outer
        // keeps, 19 and 60 the first it cuts. (70, 70) lies inside inner's own rectangle but
        // outside outer, so it must stay black.
        const struct {
            int x, y;
            Rgb want;
        } cases[] = {
            {30, 30, kRed},   {20, 20, kRed},   {59, 30, kRed},   {30, 55, kRed},
            {19, 30, kBlack}, {60, 30, kBlack}, {30, 60, kBlack}, {10, 10, kBlack},
            {50, 50, kGreen}, {40, 59, kGreen}, {70, 70, kBlack}, {50, 60, kBlack},
            {90, 10, kBlue},  {99, 0, kBlue},
        };
        for (const auto& c : cases) EXPECT_EQ(s.Px(c.x, c.y), c.want) << c.x << ", " << c.y;
    }
}

TEST(RectMask, TextGlyphsAndInlineSpritesAreClipped) {
    testing_support::TempDir dir;
    // Opaque white, saved under the name that the text's sprite tag 3 loads from the assets
    // folder; dir has to live until the drawing is done.
    Bitmap digit{20, 40, std::vector<uint8_t>(20 * 40 * 4, 255)};
    ASSERT_TRUE(SavePng(digit, (dir / "digit_3.png").string()));
    MaskScene s;
    s.world.Get<Assets>().SetFolder(dir.Path());
    Node& mask = s.Mask(s.Root(), "mask", {30, 0}, {40, 100});
    Node& tn = s.Rect(mask, "text", {-30, 0}, {100, 100});
    auto& text = tn.AddComponent<Text>();
    text.text = "88<sprite=3>88";
    text.fontSize = 30;

    // Drawn unmasked first to prove that the text really reaches past columns 30 to 70. Without
    // this, text that was too short would pass the clipping check.
    mask.GetComponent<RectMask2D>()->SetEnabled(false);
    s.Draw();
    ASSERT_TRUE(s.LitOutside(30, 70)) << "the text is wider than the mask";

    mask.GetComponent<RectMask2D>()->SetEnabled(true);
    s.Draw();
    EXPECT_FALSE(s.LitOutside(30, 70));
    // Guards against a mask that passes the check above by hiding everything.
    EXPECT_TRUE(s.LitInside(30, 70));
    EXPECT_EQ(s.Px(50, 50), (Rgb{255, 255, 255})) << "the sprite at the centre stays";
}

TEST(RectMask, GraphicsWhollyOutsideAddNothingToTheList) {
    MaskScene s;
    Node& mask = s.Mask(s.Root(), "mask", {0, 0}, {50, 50});
    s.Fill(mask, "inside", {10, 10}, {20, 20}, {1, 0, 0, 1});
    s.Fill(mask, "across", {40, 40}, {20, 20}, {0, 1, 0, 1});
    s.Fill(mask, "outside", {60, 60}, {20, 20}, {0, 0, 1, 1});
    // Under a mask that leaves nothing of its parent's rectangle.
    Node& apart = s.Mask(mask, "apart", {70, 0}, {20, 20});
    // Reaches back over the whole screen (70 - 70 = 0), yet its mask spans x 70 to 90 while the
    // parent mask ends at 50, so their intersection is empty.
    s.Fill(apart, "hidden", {-70, 0}, {100, 100}, {0, 0, 1, 1});

    const DrawList& list = s.Draw();
    // Of the four graphics, inside is kept whole and across is cut from 40..60 to 40..50. Each is
    // one quad of 4 vertices and 6 indices, hence 8 and 12.
    EXPECT_EQ(list.Vertices().size(), 8u) << "two quads";
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].indexCount, 12) << "the dropped quad left its merged batch";
    EXPECT_EQ(s.Px(45, 45), kGreen);
    EXPECT_EQ(s.Px(55, 55), kBlack);

    // An empty mask area has to mean nothing visible, not no clipping.
    mask.SetLocalScale({0, 0, 1});
    EXPECT_TRUE(s.Draw().Vertices().empty()) << "a mask scaled to nothing hides everything";
}

TEST(RectMask, RayCastIgnoresTheHiddenPartOfAMaskedList) {
    UIRig rig;
    rig.Panel(*rig.canvasNode, "back", {0, 0}, {1080, 1920});
    Node& view = rig.Rect(*rig.canvasNode, "view", {100, 100}, {200, 200});
    view.AddComponent<RectMask2D>();
    // An item half scrolled out of the top of the view: screen y 250..450, view ends at 300.
    auto& item = rig.Panel(view, "item", {0, 150}, {200, 200}).AddComponent<Button>();
    int clicks = 0;
    item.onClick.AddListener([&] { ++clicks; });
    // The back panel fills the screen, so a point where the item is masked away answers "back"
    // rather than "none".
    auto top = [&](Vec2 p) {
        auto hits = rig.Events().RaycastAll(p);
        return hits.empty() ? std::string("none") : hits.front().node->Name();
    };

    EXPECT_EQ(top({200, 280}), "item");
    EXPECT_EQ(top({200, 400}), "back");
    rig.Tap({200, 400});
    EXPECT_EQ(clicks, 0) << "the hidden part takes no press";
    rig.Tap({200, 280});
    EXPECT_EQ(clicks, 1);

    view.GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(top({200, 400}), "item") << "a disabled mask hides nothing";
}
