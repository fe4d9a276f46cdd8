/*
 * Feeds pointer events into a World stepped by hand at 60 frames a second and checks which
 * gestures its receivers hear, in what order and with what values. The helpers queue an event in
 * Input and then step the world, so time in these tests is counted in frames and nothing waits on
 * a real clock. A recording component stores what arrives, and the tests compare it as a string of
 * words or inspect the gestures themselves.
 */
#include "engine/input/Gestures.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr Vec2 kCentre{270, 480};  // world (0, 0); 96 pixels per world unit

// Both vectors grow together, so seen[i] is the gesture behind the i-th word of Joined(). Gestures
// are stored as copies and can be read after the run.
struct Recorder : GestureReceiver {
    std::vector<std::string> log;
    std::vector<Gesture> seen;
    void Add(const char* what, const Gesture& g) {
        log.push_back(what);
        seen.push_back(g);
    }
    void OnDragStart(const Gesture& g) override { Add("start", g); }
    void OnDrag(const Gesture& g) override { Add("drag", g); }
    void OnDragEnd(const Gesture& g) override { Add("end", g); }
    void OnSimpleTap(const Gesture& g) override { Add("tap", g); }
    void OnDoubleTap(const Gesture& g) override { Add("double", g); }
    void OnPinch(const Gesture& g) override { Add("pinch", g); }
    void OnPinchEnd(const Gesture& g) override { Add("pinchend", g); }
    std::string Joined() const {
        std::string s;
        for (auto& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

struct Rig {
    // Must stay the first member: the two references below are initialised from it.
    World world;
    Input& input = world.Get<Input>();
    Gestures& gestures = world.Get<Gestures>();
    Recorder* rec = nullptr;
    Node* clip = nullptr;

    Rig() {
        Node& camNode = world.CreateNode("camera");
        camNode.SetPosition({0, 0, -20});
        gestures.SetCamera(&camNode.AddComponent<Camera>());
        clip = &world.CreateNode("clip");
        // With the clip at the world origin and 96 pixels per unit, the box covers 96 pixels to
        // each side of kCentre.
        clip->AddComponent<BoxCollider2D>().size = {2, 2};
        rec = &clip->AddComponent<Recorder>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Each pointer helper steps one frame after its event, so a Tap lasts two frames and its press
    // and release are seen in separate steps.
    void Down(Vec2 p, int id = 0) {
        input.PointerDown(p, id);
        Frames(1);
    }
    void Move(Vec2 p, int id = 0) {
        input.PointerMove(p, id);
        Frames(1);
    }
    void Up(Vec2 p, int id = 0) {
        input.PointerUp(p, id);
        Frames(1);
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
};

}  // namespace

TEST(Gestures, TapDoubleTapAndDragThresholds) {
    // Defaults: drag past 10 px, tap within 0.5 s, double tap within 0.3 s and 50 px.
    struct Case {
        const char* name;
        std::function<void(Rig&)> play;
        const char* want;
    } cases[] = {
        {"tap", [](Rig& r) { r.Tap(kCentre); }, "tap"},
        {"small wobble is still a tap",
         [](Rig& r) {
             r.Down(kCentre);
             // The distance is about 8.9 pixels, just under the 10 that begin a drag.
             r.Move(kCentre + Vec2{8, 4});
             r.Up(kCentre + Vec2{8, 4});
         },
         "tap"},
        {"moving past the threshold drags",
         [](Rig& r) {
             r.Down(kCentre);
             // Crossing the threshold gives only "start"; the next move gives the "drag".
             r.Move(kCentre + Vec2{11, 0});
             r.Move(kCentre + Vec2{30, 0});
             r.Frames(2);  // no movement, no drag event
             r.Up(kCentre + Vec2{30, 0});
         },
         "start drag end"},
        {"a long press is no tap",
         [](Rig& r) {
             r.Down(kCentre);
             // 31 frames are about 0.517 s, just over the tap limit.
             r.Frames(31);
             r.Up(kCentre);
         },
         ""},
        {"two quick taps",
         [](Rig& r) {
             r.Tap(kCentre);
             // The releases come 12 frames apart, 0.2 s, and 20 pixels from each other, inside
             // both double tap limits.
             r.Frames(10);
             r.Tap(kCentre + Vec2{20, 0});
         },
         "tap double"},
        {"taps too far apart in time",
         [](Rig& r) {
             r.Tap(kCentre);
             // 19 frames are about 0.317 s, just over the 0.3 s limit.
             r.Frames(17);  // releases 19 frames apart
             r.Tap(kCentre);
         },
         "tap tap"},
        {"taps too far apart in space",
         [](Rig& r) {
             r.Tap(kCentre);
             r.Tap(kCentre + Vec2{60, 0});
         },
         "tap tap"},
        {"a third quick tap starts a new pair",
         [](Rig& r) {
             r.Tap(kCentre);
             r.Tap(kCentre);
             // The double tap used up the first two taps; if the second still counted, this one
             // would make another double.
             r.Tap(kCentre);
         },
         "tap double tap"},
    };
    for (const Case& c : cases) {
        // A fresh rig per case keeps one case's last tap from pairing with the next one's first.
        Rig rig;
        c.play(rig);
        EXPECT_EQ(rig.rec->Joined(), c.want) << c.name;
    }
}

TEST(Gestures, DragCarriesPickedObjectAndScreenAndWorldDeltas) {
    Rig rig;
    Node& other = rig.world.CreateNode("other");
    auto& otherRec = other.AddComponent<Recorder>();
    // 48 pixels right of the centre is still on the clip, and the 12 pixel move that follows is
    // enough to start the drag.
    rig.Down(kCentre + Vec2{48, 0});
    rig.Move(kCentre + Vec2{60, 0});
    rig.Move(kCentre + Vec2{156, 48});
    rig.Up(kCentre + Vec2{156, 48});
    ASSERT_EQ(rig.rec->Joined(), "start drag end");
    const Gesture& start = rig.rec->seen[0];
    const Gesture& drag = rig.rec->seen[1];
    EXPECT_EQ(start.pickedObject, rig.clip);
    EXPECT_TRUE(rig.rec->IsOnMe(start));
    EXPECT_FALSE(otherRec.IsOnMe(start)) << "every receiver hears it; only the picked acts";
    EXPECT_EQ(otherRec.log.size(), 3u);
    EXPECT_EQ(start.startPosition, kCentre + Vec2(48, 0));
    // Measured from the previous position, not from the press: 156 - 60 = 96 across and 48 up,
    // which is 1 and 0.5 world units.
    EXPECT_EQ(drag.deltaPosition, Vec2(96, 48));
    EXPECT_NEAR(drag.WorldDelta().x, 1.0f, 1e-4f);
    EXPECT_NEAR(drag.WorldDelta().y, 0.5f, 1e-4f);
    // The position itself in world units, 156 / 96 = 1.625 and 48 / 96 = 0.5, on the plane whose z
    // is passed in.
    Vec3 w = drag.TouchToWorldPoint(-1);
    EXPECT_NEAR(w.x, 1.625f, 1e-4f);
    EXPECT_NEAR(w.y, 0.5f, 1e-4f);
    EXPECT_EQ(w.z, -1);
    EXPECT_NEAR(drag.actionTime, 2 * kFrame, 1e-6f);
}

TEST(Gestures, NothingIsPickedOffCollidersOrOverUIFlagged) {
    Rig rig;
    rig.input.SetUIHitTest([](Vec2 p) { return p.y < 100; });
    rig.Tap(kCentre + Vec2{200, 0});
    rig.Frames(30);
    rig.Tap({270, 50});
    // The tap on the UI strip is still delivered; Allowed is the check by which a receiver turns
    // it down, and allowOverUI changes its answer for the same gesture.
    ASSERT_EQ(rig.rec->Joined(), "tap tap");
    EXPECT_EQ(rig.rec->seen[0].pickedObject, nullptr);
    EXPECT_FALSE(rig.rec->Allowed(rig.rec->seen[1])) << "a press on UI is not for the world";
    rig.rec->allowOverUI = true;
    EXPECT_TRUE(rig.rec->Allowed(rig.rec->seen[1]));
    rig.rec->SetEnabled(false);
    rig.Frames(30);
    rig.Tap(kCentre);
    EXPECT_EQ(rig.rec->log.size(), 2u) << "a disabled receiver hears nothing";
}

TEST(Gestures, TwoFingersPinchAndEndAOneFingerDrag) {
    Rig rig;
    rig.Down(kCentre + Vec2{-100, 0}, 1);
    rig.Move(kCentre + Vec2{-80, 0}, 1);  // a one-finger drag begins
    rig.Down(kCentre + Vec2{100, 0}, 2);  // the second finger ends it and starts a pinch
    // Both fingers move before a single step, so they make one pinch event rather than two.
    rig.input.PointerMove(kCentre + Vec2{-150, 0}, 1);
    rig.input.PointerMove(kCentre + Vec2{150, 0}, 2);
    rig.Frames(1);
    rig.input.PointerMove(kCentre + Vec2{-120, 0}, 1);
    rig.Frames(1);
    // Lifting either finger ends the pinch; the release of the other one adds nothing to the log.
    rig.Up(kCentre + Vec2{150, 0}, 2);
    rig.Up(kCentre + Vec2{-120, 0}, 1);
    ASSERT_EQ(rig.rec->Joined(), "start end pinch pinch pinchend")
        << "the lone finger left after a pinch neither taps nor drags";
    const Gesture& out = rig.rec->seen[2];
    EXPECT_EQ(out.pickedObject, rig.clip) << "picked at the centre between the fingers";
    // The ratio is taken against the distance when the pinch began, 100 - (-80) = 180, while
    // deltaPinch compares with the previous distance: 300 - 180 = 120.
    EXPECT_FLOAT_EQ(out.pinchRatio, 300.0f / 180);
    EXPECT_FLOAT_EQ(out.deltaPinch, 120);
    EXPECT_EQ(out.position, kCentre);
    const Gesture& in = rig.rec->seen[3];
    // Only finger 1 moved, so the distance falls from 300 to 270 and the centre shifts to (-120 +
    // 150) / 2 = 15; the ratio still divides by 180.
    EXPECT_FLOAT_EQ(in.deltaPinch, -30);
    EXPECT_FLOAT_EQ(in.pinchRatio, 270.0f / 180);
    EXPECT_EQ(in.position, kCentre + Vec2(15, 0));
}
