/*
 * Checks how a canvas fits the screen and what geometry its images produce, without drawing a
 * pixel. Tests set the Screen size, make a canvas, and then either ask it for its scale and
 * coordinate conversions or compose a frame and inspect the resulting triangles. Composing also
 * brings layout up to date, so positions and vertices are read after it whenever the screen or
 * canvas settings have changed. The expected numbers follow from the scale, which turns canvas
 * units into pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameComposer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The Screen has to be resized before this call, since some tests read the canvas size straight
// afterwards without composing a frame. Settings changed on the returned canvas come after its
// activation and need a later fit.
Canvas& MakeCanvas(World& world) {
    Node& n = world.CreateNode("canvas", false);
    auto& c = n.AddComponent<Canvas>();
    n.SetActive(true);
    return c;
}

Image& MakeImage(Node& parent, Vec2 size) {
    Node& n = parent.CreateChild("image");
    n.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size, {0, 0});
    return n.AddComponent<Image>();
}

// Area and bounds of the triangles in a draw list.
struct Shape {
    float area = 0;
    Rect bounds;
};
// Sums half the cross product of two edges per triangle, made positive so that winding does not
// matter: (0,0), (100,0), (100,100) gives 5000. Overlapping triangles count twice. An empty list
// leaves the bounds at their inverted start values, so they mean something only when the area is
// above zero.
Shape Measure(const DrawList& list) {
    Shape s;
    float x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        s.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        for (Vec2 p : {a, b, c})
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
            y1 = std::max(y1, p.y);
    }
    s.bounds = {x0, y0, x1 - x0, y1 - y0};
    return s;
}

}  // namespace

TEST(RenderCanvas, ScaleFitsTheReferenceLayoutOnAnyWindow) {
    struct Case {
        int w, h;
        float scale;
        Vec2 size;  // canvas units
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
    // screen divided by it. At 1920 x 1080 that is min(1.778, 0.5625) = 0.5625, giving 1920 /
    // 0.5625 = 3413.33 by 1080 / 0.5625 = 1920.
    const Case cases[] = {
        {1080, 1920, 1, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2400, 1, {1080, 2400}},            // taller phone: extra height
        {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape: letterboxed sides
    };
    for (const Case& c : cases) {
        World world;
        world.Get<Screen>().Resize(c.w, c.h);
        Canvas& canvas = MakeCanvas(world);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        Vec2 size = canvas.GetComponent<RectTransform>()->Size();
        EXPECT_NEAR(size.x, c.size.x, 0.01f);
        EXPECT_NEAR(size.y, c.size.y, 0.01f);
    }
    World world;
    world.Get<Screen>().Resize(1920, 1080);
    Canvas& canvas = MakeCanvas(world);
    canvas.scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
    // The two ratios multiply to 1, so their logarithms cancel out and the scale is 1; a plain
    // average would give about 1.17.
    EXPECT_NEAR(canvas.ScaleFactor(), 1, 1e-4) << "half way between 16/9 and 9/16, in log terms";
}

TEST(RenderCanvas, ResizeRefitsAnchoredChildren) {
    World world;
    world.Get<Screen>().Resize(540, 960);
    Canvas& canvas = MakeCanvas(world);
    Node& corner = canvas.GetNode().CreateChild("corner");
    // Anchored to the top-left, so the offset scales with the canvas: at scale 0.5, (35, -45)
    // lands 17.5 from the left and 22.5 below the top.
    corner.AddComponent<RectTransform>().Place({0, 1}, {130, 130}, {35, -45});
    FrameComposer composer;
    composer.Compose(world);
    Vec2 s = canvas.WorldToScreen(corner.Position());
    EXPECT_NEAR(s.x, 17.5f, 1e-3);
    EXPECT_NEAR(s.y, 960 - 22.5f, 1e-3);
    world.Get<Screen>().Resize(1080, 2400);
    // The new screen size reaches the child's position through this call, so it has to come before
    // the position is read again.
    composer.Compose(world);
    s = canvas.WorldToScreen(corner.Position());
    EXPECT_NEAR(s.x, 35, 1e-3);
    EXPECT_NEAR(s.y, 2400 - 45, 1e-3) << "stays anchored to the top-left";
}

TEST(RenderCanvas, ScreenWorldRoundTripAndHitTestInBothModes) {
    for (bool cameraSpace : {false, true}) {
        World world;
        world.Get<Screen>().Resize(540, 960);
        Node& camNode = world.CreateNode("cam");
        camNode.SetPosition({3, 1, -10});
        auto& cam = camNode.AddComponent<Camera>();
        cam.orthographicSize = 9.6f;
        Canvas& canvas = MakeCanvas(world);
        if (cameraSpace) {
            canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
            canvas.worldCamera = &cam;
            canvas.planeDistance = 25;
            // MakeCanvas has already activated the canvas as an overlay, so the new mode, camera
            // and distance need an explicit fit before any conversion.
            canvas.Fit();
        }
        Image& img = MakeImage(canvas.GetNode(), {200, 100});  // 100 x 50 pixels at the centre
        auto* rt = img.GetComponent<RectTransform>();
        for (Vec2 p : {Vec2{270, 480}, Vec2{0, 0}, Vec2{539, 17}}) {
            Vec3 w = canvas.ScreenToWorld(p);
            Vec2 back = canvas.WorldToScreen(w);
            EXPECT_NEAR(back.x, p.x, 1e-2) << cameraSpace;
            EXPECT_NEAR(back.y, p.y, 1e-2) << cameraSpace;
        }
        if (cameraSpace) {
            // The camera stands at z = -10 and the plane lies 25 in front of it.
            EXPECT_FLOAT_EQ(canvas.ScreenToWorld({0, 0}).z, 15);
        }
        // At scale 0.5 the image covers x 220 to 320 and y 455 to 505 on screen. The first point
        // is one pixel inside both far edges; the other two miss by two pixels, one to the right
        // and one above.
        EXPECT_TRUE(rt->ContainsWorldPoint(canvas.ScreenToWorld({319, 504}))) << cameraSpace;
        EXPECT_FALSE(rt->ContainsWorldPoint(canvas.ScreenToWorld({322, 480}))) << cameraSpace;
        EXPECT_FALSE(rt->ContainsWorldPoint(canvas.ScreenToWorld({270, 507}))) << cameraSpace;
    }
}

TEST(RenderCanvas, ImageFillCoversTheFilledShare) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;   // share of the rectangle
        Rect bounds;  // in pixels: the 100 x 100 image spans 0..100 on a 100 x 100 screen
    };
    using F = Image::FillMethod;
    // Origin 1 starts at the right or the top: 0.25 from the right keeps x 75 to 100. For the
    // radial fill 0 is the bottom, 2 the top and 3 the left. An eighth from the top is the
    // triangle from the centre to the top middle and the corner, 50 * 50 / 2 = 1250 of 10000. The
    // radial amounts are multiples of an eighth because on a square the share of the angle equals
    // the share of the area there.
    const Case cases[] = {
        {F::Horizontal, 0, true, 0.5f, 0.5f, {0, 0, 50, 100}},
        {F::Horizontal, 1, true, 0.25f, 0.25f, {75, 0, 25, 100}},
        {F::Vertical, 1, true, 0.3f, 0.3f, {0, 70, 100, 30}},
        {F::Radial360, 0, true, 0.25f, 0.25f, {0, 0, 50, 50}},    // bottom, clockwise: bottom-left
        {F::Radial360, 0, false, 0.25f, 0.25f, {50, 0, 50, 50}},  // counter-clockwise: bottom-right
        {F::Radial360, 2, true, 0.125f, 0.125f, {50, 50, 50, 50}},
        {F::Radial360, 3, true, 0.625f, 0.625f, {0, 0, 100, 100}},  // left, up, over the top, to a
                                                                    // corner
        {F::Horizontal, 0, true, 0, 0, {}},
    };
    for (const Case& c : cases) {
        World world;
        world.Get<Screen>().Resize(100, 100);
        Canvas& canvas = MakeCanvas(world);
        // Makes one canvas unit one pixel, so the bounds can be compared directly; the fit to it
        // happens when the frame is composed.
        canvas.referenceResolution = {100, 100};
        Image& img = MakeImage(canvas.GetNode(), {100, 100});
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        FrameComposer composer;
        Shape s = Measure(composer.Compose(world));
        EXPECT_NEAR(s.area, c.area * 10000, 1) << static_cast<int>(c.method) << " " << c.amount;
        // A zero amount yields no triangles, which leaves no bounds to compare.
        if (c.area > 0) {
            EXPECT_NEAR(s.bounds.x, c.bounds.x, 1e-3);
            EXPECT_NEAR(s.bounds.y, c.bounds.y, 1e-3);
            EXPECT_NEAR(s.bounds.w, c.bounds.w, 1e-3);
            EXPECT_NEAR(s.bounds.h, c.bounds.h, 1e-3);
        }
    }
}

TEST(RenderCanvas, SlicedKeepsBordersAndGroupAlphaMultipliesDown) {
    World world;
    world.Get<Screen>().Resize(1080, 1920);
    Canvas& canvas = MakeCanvas(world);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture =
        std::make_shared<Texture>(Bitmap{40, 40, std::vector<uint8_t>(40 * 40 * 4, 255)});
    sprite->rect = {0, 0, 40, 40};
    // Borders of 10 on a 40 pixel sprite cut it into three columns and three rows, hence nine
    // quads of four vertices.
    sprite->border = {10, 10, 10, 10};
    Node& outer = canvas.GetNode().CreateChild("outer");
    outer.AddComponent<RectTransform>();
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    Node& inner = outer.CreateChild("inner");
    inner.AddComponent<RectTransform>();
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& img = MakeImage(inner, {300, 100});
    img.sprite = sprite;
    img.type = Image::Type::Sliced;
    FrameComposer composer;
    const DrawList& list = composer.Compose(world);
    ASSERT_EQ(list.Vertices().size(), 36u) << "nine quads";
    // First quad: the bottom-left corner keeps its 10 x 10 size and uv 0..0.25.
    Vec2 bl = list.Vertices()[0].pos, tr = list.Vertices()[2].pos;
    EXPECT_NEAR(tr.x - bl.x, 10, 1e-3);
    EXPECT_NEAR(tr.y - bl.y, 10, 1e-3);
    EXPECT_NEAR(list.Vertices()[2].uv.x, 0.25f, 1e-6);
    // Texture v runs downwards, so a point 10 above the bottom of 40 reads 30 / 40.
    EXPECT_NEAR(list.Vertices()[2].uv.y, 0.75f, 1e-6);
    EXPECT_FLOAT_EQ(list.Vertices()[0].color.a, 0.25f);

    // Cuts the chain above inner: alpha goes from 0.5 * 0.5 = 0.25 to its own 0.5.
    inner.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(composer.Compose(world).Vertices()[0].color.a, 0.5f);
    // The inner group still ignores its parents here, so this shows that a parent alpha of zero
    // hides the subtree regardless of that flag.
    outer.GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(composer.Compose(world).Vertices().empty()) << "a hidden group hides its subtree";
}
