#include "engine/ui/CutoutImage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UIRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameComposer.h"

using namespace engine;

namespace {

// A dimming over the whole screen with windows placed by their bottom-left corner.
struct CutoutRig : UIRig {
    Node& dimNode = Rect(*canvasNode, "dim", {0, 0}, {1080, 1920});
    CutoutImage& dim = dimNode.AddComponent<CutoutImage>();
    FrameComposer composer;

    Node& Window(Vec2 corner, Vec2 size, float radius) {
        Node& n = Rect(*canvasNode, "window", corner, size);
        dim.windows.push_back({n.GetComponent<RectTransform>(), radius});
        return n;
    }
    // The screen area the dimming's triangles cover.
    float Covered() {
        const DrawList& list = composer.Compose(world);
        float area = 0;
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }
    // How dark the dimming draws at screen point p: its triangles over p blended on each other.
    float Darkness(Vec2 p) {
        const DrawList& list = composer.Compose(world);
        const auto& v = list.Vertices();
        const auto& idx = list.Indices();
        float clear = 1;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
            auto side = [&](Vec2 u, Vec2 w) {
                return (w.x - u.x) * (p.y - u.y) - (p.x - u.x) * (w.y - u.y);
            };
            const float s0 = side(a.pos, b.pos), s1 = side(b.pos, c.pos), s2 = side(c.pos, a.pos);
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                clear *= 1 - a.color.a;
        }
        return 1 - clear;
    }
};

constexpr float kScreen = 1080.0f * 1920.0f;

TEST(CutoutImage, CoversAllButItsWindowsAndOverlappingWindowsOpenOnce) {
    CutoutRig rig;
    EXPECT_FLOAT_EQ(rig.Covered(), kScreen) << "no window: the whole rectangle";

    rig.Window({100, 100}, {200, 100}, 0);
    EXPECT_NEAR(rig.Covered(), kScreen - 200 * 100, 1);
    // Overlapping the first by 50 x 100: the opening grows by the part outside it only.
    rig.Window({250, 100}, {200, 100}, 0);
    EXPECT_NEAR(rig.Covered(), kScreen - 350 * 100, 1);
    // Partly off the screen: only its part on the rectangle opens.
    rig.Window({1000, 1800}, {200, 200}, 0);
    EXPECT_NEAR(rig.Covered(), kScreen - 350 * 100 - 80 * 120, 1);
}

TEST(CutoutImage, RoundWindowsOpenTheirRoundedShapeAndHiddenOnesNone) {
    CutoutRig rig;
    Node& circle = rig.Window({400, 800}, {200, 200}, 100);
    const float circleArea = kPi * 100 * 100;
    EXPECT_NEAR(rig.Covered(), kScreen - circleArea, circleArea * 0.01f);
    // A radius beyond half the side is a circle still.
    rig.dim.windows[0].radius = 500;
    EXPECT_NEAR(rig.Covered(), kScreen - circleArea, circleArea * 0.01f);
    circle.SetActive(false);
    EXPECT_FLOAT_EQ(rig.Covered(), kScreen);
}

TEST(CutoutImage, BoundsKeepTheWindowsAndTheirPressesInside) {
    CutoutRig rig;
    rig.Window({100, 100}, {200, 200}, 0);
    // The screen's left 200 units lie outside the bounds.
    const Rect area = rig.dimNode.GetComponent<RectTransform>()->LocalRect();
    rig.dim.bounds = {area.x + 200, area.y, 1000, 1000};
    EXPECT_NEAR(rig.Covered(), kScreen - 100 * 200, 1);

    Node& below = rig.Rect(*rig.canvasNode, "below", {0, 0}, {1080, 1920});
    below.SetAsFirstSibling();
    below.AddComponent<Image>();
    int clicks = 0;
    below.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    rig.Tap({150, 200});  // in the window but outside the bounds
    EXPECT_EQ(clicks, 0);
    rig.Tap({250, 200});
    EXPECT_EQ(clicks, 1);
}

TEST(CutoutImage, AFeatheredEdgeDarkensAcrossTheOutlineAndKeepsTheColourElsewhere) {
    CutoutRig rig;
    rig.dim.color = {0, 0, 0, 0.6f};
    rig.dim.feather = 8;
    rig.Window({400, 800}, {200, 200}, 0);
    // Across the window's left edge at x = 400, from inside to outside: the ramp is centred on
    // the outline.
    struct Case {
        float x, low, high;
    } cases[] = {{500, 0, 0},        {405, 0, 0},       {402, 0.01f, 0.3f},
                 {398, 0.3f, 0.59f}, {395, 0.6f, 0.6f}, {100, 0.6f, 0.6f}};
    float last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const float d = rig.Darkness({c.x, 900});
        EXPECT_GE(d, c.low - 1e-4f);
        EXPECT_LE(d, c.high + 1e-4f);
        EXPECT_GE(d, last - 1e-4f) << "darker outwards";
        last = d;
    }
    // A second window over the first one's right edge: no soft edge shows inside either.
    rig.Window({560, 800}, {200, 200}, 0);
    for (float x : {556.0f, 600.0f, 604.0f}) EXPECT_FLOAT_EQ(rig.Darkness({x, 900}), 0) << x;
}

TEST(CutoutImage, PressesGoThroughAWindowToWhatLiesBelowAndNowhereElse) {
    CutoutRig rig;
    Node& below = rig.Rect(*rig.canvasNode, "below", {0, 0}, {1080, 1920});
    below.SetAsFirstSibling();
    below.AddComponent<Image>();
    int clicks = 0;
    below.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    rig.Window({400, 800}, {200, 200}, 100);

    rig.Tap({500, 900});  // the window's centre
    EXPECT_EQ(clicks, 1);
    rig.Tap({405, 805});  // inside the window's rectangle, outside its round corner
    rig.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    const auto hits = rig.Events().RaycastAll({100, 100});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic, &rig.dim);
}

}  // namespace
