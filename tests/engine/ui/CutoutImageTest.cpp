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
