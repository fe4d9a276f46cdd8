/*
 * Feeds pointer events to a World's Input and checks what it reports after each Step. Events are
 * queued between steps, a step turns them into touches and pointer flags, and the queries then
 * read that state, so the order is queue, step, read. Each test builds its own World, so no touch
 * carries over from another.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Filled by position as down, held, up, so {true, true, false} is a press that also counts as
// held.
struct Frame {
    bool down, held, up;
};

Frame Read(const Input& in) {
    return {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()};
}

void ExpectFrame(const Input& in, Frame want, const char* what) {
    Frame got = Read(in);
    EXPECT_EQ(got.down, want.down) << what;
    EXPECT_EQ(got.held, want.held) << what;
    EXPECT_EQ(got.up, want.up) << what;
}

}  // namespace

TEST(Input, PointerIsDownThenHeldThenUpOnSeparateFrames) {
    World world;
    Input& in = world.Get<Input>();
    in.PointerDown({100, 200});
    world.Step(kFrame);
    ExpectFrame(in, {true, true, false}, "press frame");
    EXPECT_EQ(in.PointerPosition(), Vec2(100, 200));
    in.PointerMove({110, 190});
    world.Step(kFrame);
    ExpectFrame(in, {false, true, false}, "held frame");
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.Touches()[0].deltaPosition, Vec2(10, -10));
    // With nothing queued before this step the touch stays, but its phase and delta fall back to
    // rest.
    world.Step(kFrame);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.Touches()[0].deltaPosition, Vec2(0, 0));
    in.PointerUp({120, 180});
    world.Step(kFrame);
    ExpectFrame(in, {false, false, true}, "release frame");
    EXPECT_EQ(in.PointerPosition(), Vec2(120, 180));
    world.Step(kFrame);
    ExpectFrame(in, {false, false, false}, "after release");
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_EQ(in.PointerPosition(), Vec2(120, 180)) << "the last position stays known";
}

TEST(Input, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    World world;
    Input& in = world.Get<Input>();
    in.PointerDown({5, 5});
    in.PointerUp({5, 5});
    in.PointerDown({7, 7});  // a second click queued behind it
    // Each step lets one event of this finger through: press, release, press. Code that reads the
    // flags once per frame therefore sees both presses.
    world.Step(kFrame);
    ExpectFrame(in, {true, true, false}, "first press");
    world.Step(kFrame);
    ExpectFrame(in, {false, false, true}, "first release");
    world.Step(kFrame);
    ExpectFrame(in, {true, true, false}, "second press");
    EXPECT_EQ(in.PointerPosition(), Vec2(7, 7));
}

TEST(Input, MultiTouchSwitchDecidesWhetherASecondFingerCounts) {
    for (bool multi : {true, false}) {
        World world;
        Input& in = world.Get<Input>();
        in.multiTouchEnabled = multi;
        in.PointerDown({10, 10}, 1);
        in.PointerDown({50, 50}, 2);
        world.Step(kFrame);
        EXPECT_EQ(in.TouchCount(), multi ? 2 : 1) << "multi " << multi;
        in.PointerUp({10, 10}, 1);
        in.PointerMove({60, 60}, 2);
        // The first step takes in finger 1's release and the second drops the touch, so the count
        // is then 1 with multi-touch and 0 without.
        world.Step(kFrame);
        world.Step(kFrame);
        // The ignored finger stays ignored for its whole press.
        EXPECT_EQ(in.TouchCount(), multi ? 1 : 0) << "multi " << multi;
        EXPECT_EQ(in.GetPointer(), multi) << "the other finger becomes the primary pointer";
    }
}

TEST(Input, PointerWorldPointAndUIFlag) {
    World world;
    Node& camNode = world.CreateNode("camera");
    camNode.SetPosition({1, 2, -10});
    Camera& cam = camNode.AddComponent<Camera>();  // 540 x 960 screen, half height 5
    Input& in = world.Get<Input>();
    in.SetUIHitTest([](Vec2 p) { return p.y > 900; });
    // At 960 px for 10 units, 96 px is one unit: one right of and two below the centre gives world
    // (1 + 1, 2 - 2) = (2, 0). Its y of 288 is also under the 900 where the test's UI begins.
    in.PointerDown({270 + 96, 480 - 192});
    world.Step(kFrame);
    Vec3 w = in.PointerWorldPoint(cam, 3);
    EXPECT_NEAR(w.x, 2, 1e-5f);
    EXPECT_NEAR(w.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(w.z, 3);
    EXPECT_FALSE(in.Touches()[0].pressedOverUI);
    in.PointerUp({0, 0});
    world.Step(kFrame);
    in.PointerDown({270, 950});
    world.Step(kFrame);
    EXPECT_TRUE(in.Touches()[0].pressedOverUI);
    EXPECT_TRUE(in.IsPointerOverUI());
}
