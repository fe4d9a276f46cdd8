/*
 * Steps a world in fixed frames of a sixtieth of a second and compares nodes and components with
 * values worked out by hand for that frame. Tweens advance only when the world steps, so a test
 * creates them, runs a number of frames and then looks at positions, callback counts and how many
 * tweens still play. The tests go from timing, easing, delay and loops to stopping, chaining from
 * callbacks and the death of targets, and end with shaking.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// 30 frames are half a second and 60 are one second, the numbers most expectations below are built
// on.
constexpr float kFrame = 1.0f / 60;

class TweensTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // The world has to be declared first, because the two references after it are initialized from
    // it in declaration order. Each test gets a new fixture, so its frame count starts afresh.
    World world;
    Tweens& tweens = world.Get<Tweens>();
    Node& node = world.CreateNode("node");
};

TEST_F(TweensTest, MovesOverItsDurationAndCompletesOnTheLastFrame) {
    int completed = 0;
    tweens.LocalMove(node, {2, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(30);
    EXPECT_NEAR(node.LocalPosition().x, 1, 1e-4f);
    // Frame 59 of 60 must not complete the tween yet. The next frame does, and the position is
    // then compared exactly, since the end value must be reached and not just approached.
    Frames(29);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(node.LocalPosition(), (Vec3{2, 0, 0}));
    EXPECT_FALSE(tweens.IsTweening(node));
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, DefaultEaseIsOutQuadAndNamesSetTheEase) {
    Node& named = world.CreateNode("named");
    Log::Capture log;
    tweens.LocalMoveX(node, 1, 1);
    // The unknown name is logged and leaves the InQuad set just before it in place. Halfway
    // through, InQuad gives 0.5^2 = 0.25, and the default OutQuad of the other node gives 1 -
    // 0.5^2 = 0.75.
    tweens.LocalMoveX(named, 1, 1).SetEase("InQuad").SetEase("NoSuchEase");
    Frames(30);
    EXPECT_NEAR(node.LocalPosition().x, 0.75f, 1e-4f);
    EXPECT_NEAR(named.LocalPosition().x, 0.25f, 1e-4f);
    EXPECT_TRUE(log.Contains("NoSuchEase"));
}

TEST_F(TweensTest, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
    auto& t = tweens.LocalMoveX(node, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(15);
    node.SetLocalPosition({4, 0, 0});  // moved while the tween waits
    // The delay of 0.5 s lasts 30 frames, so after 15 + 14 = 29 the tween still waits and the next
    // frame starts it.
    Frames(14);
    EXPECT_FALSE(t.HasStarted());
    Frames(1);
    EXPECT_TRUE(t.HasStarted());
    EXPECT_NEAR(node.LocalPosition().x, 4, 1e-4f);
    Frames(15);
    // Halfway from 4 to 10 is 7. Had the start been read when the tween was made, at 0, this would
    // be 5.
    EXPECT_NEAR(node.LocalPosition().x, 7, 1e-3f);
    Frames(15);
    EXPECT_EQ(node.LocalPosition().x, 10);
}

TEST_F(TweensTest, SpeedBasedDurationIsDistanceOverSpeedAtTheStart) {
    // Moving back at 50 units per second over a distance of 5 (measured after the delay).
    node.SetLocalPosition({100, 100, 0});
    int completedAt = -1;
    // Held weakly because a tween goes away when it ends; the check after the first frame proves
    // it is still there before its duration is read.
    Weak<Tween> t =
        &tweens.Move(node, {0, 0, 0}, 50).SetSpeedBased().SetDelay(kFrame).OnComplete([&] {
            completedAt = static_cast<int>(world.GetTime().frameCount);
        });
    // Set after the tween was made, so only a distance measured at the start gives 5. Then 5 / 50
    // = 0.1 s, or 6 frames, and with one frame of delay the tween completes in frame 7.
    node.SetLocalPosition({3, 4, 0});
    Frames(1);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->Duration(), 0.1f);
    Frames(6);
    EXPECT_EQ(completedAt, 7);
    EXPECT_EQ(node.Position(), (Vec3{0, 0, 0}));
}

TEST_F(TweensTest, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at25, at75, end;  // x at 0.25 s, 0.75 s, and after 1 s (two loops of 0.5 s)
    };
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.5f, 0.5f, 0.0f},
        {2, LoopType::Restart, 0.5f, 0.5f, 1.0f},
        {3, LoopType::Yoyo, 0.5f, 0.5f, 0.0f},  // third loop on its way back out at 1 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        Node& n = world.CreateNode("loop");
        int completed = 0;
        tweens.LocalMoveX(n, 1, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completed; });
        Frames(15);
        EXPECT_NEAR(n.LocalPosition().x, c.at25, 1e-4f);
        Frames(15);
        // After exactly one loop, Yoyo stands at its far end 1, while Restart has already gone
        // back to 0 for its second loop.
        EXPECT_NEAR(n.LocalPosition().x, c.type == LoopType::Yoyo ? 1.0f : 0.0f, 1e-4f);
        Frames(15);
        EXPECT_NEAR(n.LocalPosition().x, c.at75, 1e-4f);
        Frames(15);
        EXPECT_NEAR(n.LocalPosition().x, c.end, 1e-4f);
        // After one second the two cases with two loops are done, and the one with three has a
        // loop left. The next 30 frames finish it at 1, while the others must neither move nor
        // call back again.
        EXPECT_EQ(completed, c.loops == 2 ? 1 : 0);
        Frames(30);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(n.LocalPosition().x, c.loops == 3 ? 1.0f : c.end, 1e-4f);
    }
}

TEST_F(TweensTest, EndlessYoyoNeverCompletesAndCompletingOnlyStopsIt) {
    Image& hint = world.CreateNode("hint").AddComponent<Image>();
    int completed = 0;
    tweens.Fade(hint, 0.6f, 0.425f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    float lowest = 1;
    // 600 frames are 10 s, or about 23 passes of 0.425 s, enough to show that the fade keeps
    // running and stays at or above 0.6.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        lowest = std::min(lowest, hint.color.a);
        ASSERT_GE(hint.color.a, 0.6f - 1e-4f);
    }
    EXPECT_NEAR(lowest, 0.6f, 0.01f);
    EXPECT_TRUE(tweens.IsTweening(hint));
    // An endless tween has no end to jump to: Complete counts it as one tween handled and removes
    // it, but the callback stays silent.
    EXPECT_EQ(tweens.Complete(hint), 1);
    EXPECT_FALSE(tweens.IsTweening(hint));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweensTest, KillStopsWithoutCallbackCompleteJumpsToTheEndAndCallsBack) {
    Node& other = world.CreateNode("other");
    int killedCalls = 0, completedCalls = 0;
    tweens.LocalMoveX(node, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++killedCalls; });
    tweens.Scale(node, 3, 1).OnComplete([&] { ++killedCalls; });
    tweens.LocalMoveX(other, 1, 1).SetRelative().SetDelay(2).OnComplete([&] { ++completedCalls; });
    // The move comes after the tween was made and during its delay of 2 s. The relative end is
    // therefore 5 + 1 = 6, not 0 + 1.
    other.SetLocalPosition({5, 0, 0});
    Frames(30);

    // Both the move and the scaling of the node are counted and stopped. The position stays where
    // frame 30 left it, at 0.5.
    EXPECT_EQ(tweens.Kill(node), 2);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);
    // Completing one still in its delay reads its start value first.
    EXPECT_EQ(tweens.Complete(other), 1);
    EXPECT_EQ(other.LocalPosition().x, 6);
    EXPECT_EQ(completedCalls, 1);

    // Runs past the time at which all three tweens would have ended, so a late callback would show
    // up in the counts.
    Frames(120);
    EXPECT_EQ(killedCalls, 0);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(tweens.Kill(node), 0);
    EXPECT_EQ(tweens.PlayingCount(), 0);
}

TEST_F(TweensTest, CompletionCallbackChainsANewTweenOnTheSameTarget) {
    // A landing in two legs: up in 0.1 s, then down in 0.09 s after 0.09 s. The second leg is
    // made inside the tween phase, so it takes its first step in the next frame.
    std::vector<int64_t> done;
    tweens.LocalMoveY(node, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        done.push_back(world.GetTime().frameCount);
        // The finished tween no longer counts when its callback runs, so the callback can start
        // the next one on the same node.
        EXPECT_FALSE(tweens.IsTweening(node));
        tweens.LocalMoveY(node, 0, 0.09f).SetDelay(0.09f).SetEase("OutSine").OnComplete([&] {
            done.push_back(world.GetTime().frameCount);
        });
        EXPECT_TRUE(tweens.IsTweening(node));
    });
    Frames(6);
    ASSERT_EQ(done, (std::vector<int64_t>{6}));
    EXPECT_EQ(node.LocalPosition().y, 1);
    Frames(5);  // first step in frame 7, delay over in frame 12
    EXPECT_EQ(node.LocalPosition().y, 1);
    Frames(5);
    EXPECT_GT(node.LocalPosition().y, 0);
    EXPECT_LT(node.LocalPosition().y, 1);
    Frames(1);
    // The second leg takes its first step in frame 7. Its delay and duration add up to 0.18 s, or
    // 10.8 frames, so it ends on its 11th step, in frame 17.
    EXPECT_EQ(done, (std::vector<int64_t>{6, 17}));
    EXPECT_EQ(node.LocalPosition().y, 0);
}

TEST_F(TweensTest, CompletingATargetLeavesTheTweensItsCallbacksStart) {
    int second = 0;
    tweens.LocalMoveX(node, 1, 1).OnComplete([&] {
        tweens.LocalMoveX(node, 2, 1).OnComplete([&] { ++second; });
    });
    // Only the tween that existed when Complete was called is finished. The one its callback
    // starts is neither counted nor completed, and runs its own 60 frames from 1 to 2.
    EXPECT_EQ(tweens.Complete(node), 1);
    EXPECT_EQ(node.LocalPosition().x, 1);
    EXPECT_TRUE(tweens.IsTweening(node));
    Frames(60);
    EXPECT_EQ(node.LocalPosition().x, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(TweensTest, KillingFromACallbackDuringTheTweenPhase) {
    Node& other = world.CreateNode("other");
    int otherDone = 0;
    // This fires in frame 30, while the tweens are being stepped, and removes another one that is
    // only halfway. The removal must not disturb the stepping, and the other node stops short of
    // 1.
    tweens.LocalMoveX(node, 1, 0.5f).OnComplete([&] { tweens.Kill(other); });
    tweens.LocalMoveX(other, 1, 1).OnComplete([&] { ++otherDone; });
    Frames(90);
    EXPECT_EQ(otherDone, 0);
    EXPECT_LT(other.LocalPosition().x, 1);
    EXPECT_EQ(tweens.PlayingCount(), 0);
}

TEST_F(TweensTest, TweensDieSilentlyWithTheirTarget) {
    Node& child = node.CreateChild("child");
    SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>();
    int calls = 0;
    float last = -1;
    tweens.LocalMove(child, {1, 1, 0}, 1).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    tweens.Fade(sprite, 0, 1).OnComplete([&] { ++calls; });
    // The last argument ties a tween that only calls a setter to the sprite, so it has to stop
    // when the sprite is destroyed.
    tweens.To([&](float v) { last = v; }, 0, 1, 1, &sprite).OnComplete([&] { ++calls; });
    Frames(10);
    // OnUpdate has already run during the first ten frames, so the count is cleared to see only
    // calls made after the target is gone.
    calls = 0;
    node.Destroy();  // the tweens' targets are a child node and its component
    Frames(70);
    EXPECT_EQ(calls, 0);
    // Ten of 60 frames with OutQuad give 1 - (5/6)^2, about 0.31. A tween that outlived its sprite
    // would have gone on to 1.
    EXPECT_LT(last, 0.5f);
    EXPECT_EQ(tweens.PlayingCount(), 0);
}

TEST_F(TweensTest, EveryKindOfTweenReachesItsEndValue) {
    Node& parent = world.CreateNode("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(30);
    Node& n = parent.CreateChild("n");
    SpriteRenderer& sprite = world.CreateNode("s").AddComponent<SpriteRenderer>();
    Image& image = world.CreateNode("i").AddComponent<Image>();
    CanvasGroup& group = image.GetNode().AddComponent<CanvasGroup>();
    float value = 0;

    // The parent is turned by 30 degrees, so a move along one world axis changes both local
    // coordinates. The two tweens must still leave each other's axis alone for the node to end at
    // (1, 2).
    tweens.MoveX(n, 1, 0.5f);
    tweens.MoveY(n, 2, 0.5f).SetEase(Ease::InQuad);
    tweens.Rotate(n, 120, 0.5f);
    tweens.Scale(n, Vec3{2, 3, 1}, 0.5f);
    tweens.ColorTo(sprite, {1, 0, 0, 1}, 0.5f);
    tweens.Fade(image, 0.25f, 0.5f);
    tweens.Fill(image, 0.4f, 0.5f);
    tweens.Fade(group, 0, 0.5f);
    // The null target means that no object's lifetime ends this tween; the getter supplies the
    // start value and the setter receives each new one.
    tweens.To(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.5f);
    Frames(30);

    EXPECT_NEAR(n.Position().x, 1, 1e-4f);
    EXPECT_NEAR(n.Position().y, 2, 1e-4f);
    EXPECT_NEAR(n.Rotation(), 120, 1e-4f);
    // A world rotation of 120 under a parent turned by 30 leaves 90 for the node itself.
    EXPECT_NEAR(n.LocalRotation(), 90, 1e-4f);
    EXPECT_EQ(n.LocalScale(), (Vec3{2, 3, 1}));
    EXPECT_EQ(sprite.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0.25f}));
    EXPECT_EQ(image.fillAmount, 0.4f);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(tweens.PlayingCount(), 0);
}

TEST_F(TweensTest, OneAxisTweensOfANodeCombine) {
    // A curved path: x with OutQuad and y with InQuad over the same time.
    tweens.LocalMoveX(node, 1, 1).SetEase(Ease::OutQuad);
    tweens.LocalMoveY(node, 1, 1).SetEase(Ease::InQuad);
    Frames(30);
    // Each tween may write only its own axis. If one of them wrote back a whole stored position,
    // it would undo the other's step.
    EXPECT_NEAR(node.LocalPosition().x, 0.75f, 1e-4f);
    EXPECT_NEAR(node.LocalPosition().y, 0.25f, 1e-4f);
}

TEST_F(TweensTest, ShakeStaysWithinStrengthAndReturnsToItsStart) {
    const Vec3 start{0, 0, -10}, strength{0.5f, 0.5f, 0};
    node.SetLocalPosition(start);
    bool ended = false;
    tweens.ShakePosition(node, 0.45f, strength, 10, 90).OnComplete([&] { ended = true; });
    float early = 0, late = 0;
    for (int frame = 1; !ended; ++frame) {
        // 0.45 s are 27 frames, so this both checks the duration and keeps the loop from running
        // forever if the callback is not called.
        ASSERT_LE(frame, 27);
        Frames(1);
        Vec3 d = node.LocalPosition() - start;
        ASSERT_LE(std::abs(d.x), strength.x + 1e-5f);
        ASSERT_LE(std::abs(d.y), strength.y + 1e-5f);
        // The strength on z is 0, so that axis must not move at all, and the comparison can be
        // exact.
        ASSERT_EQ(d.z, 0);
        (frame <= 9 ? early : late) = std::max(frame <= 9 ? early : late, d.Length());
    }
    EXPECT_EQ(node.LocalPosition(), start);
    EXPECT_GT(early, 0.1f);
    // The largest offset of the first 9 frames is compared with the largest of the other 18, so
    // the shake has to weaken and not merely stop.
    EXPECT_LT(late, early);  // fading out
}

TEST_F(TweensTest, ShakeFollowsTheWorldRandomSource) {
    auto path = [](uint64_t seed) {
        // Each call builds its own world, so the seed is the only thing that differs between two
        // runs. Equal seeds must repeat all 30 positions exactly.
        World w;
        w.GetRandom().Seed(seed);
        Node& n = w.CreateNode("n");
        w.Get<Tweens>().ShakePosition(n, 0.5f, {1, 1, 0});
        std::vector<float> xs;
        for (int i = 0; i < 30; ++i) {
            w.Step(kFrame);
            xs.push_back(n.LocalPosition().x);
        }
        return xs;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));
}

}  // namespace
}  // namespace engine
