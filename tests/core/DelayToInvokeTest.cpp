/*
 * Checks that a delayed call belongs to the bound world's persistent host and not to the object
 * that asked for it. Time moves only through world.Step, so the tests count frames of 1/60 s to
 * know when a call is due.
 */
#include "core/DelayToInvoke.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class Asker : public engine::Component {};

engine::Sequence After(float seconds, bool& flag) {
    co_await engine::Wait(seconds);
    flag = true;
}

TEST(DelayToInvoke, DelayedCallSurvivesTheObjectThatAskedWhileItsOwnSequenceStops) {
    engine::World world;
    DelayToInvoke::Bind(world);
    engine::Node& node = world.CreateNode("board");
    Asker& asker = node.AddComponent<Asker>();
    bool ownStep = false, delayed = false;
    int64_t calledAt = -1;
    // Both delays are 0.5 s and start together, so the only difference is who owns them: this one
    // ends with its component.
    engine::StartSequence(asker, After(0.5f, ownStep));
    DelayToInvoke::DelayToInvokeBySecond(
        [&] {
            delayed = true;
            calledAt = world.GetTime().frameCount;
        },
        0.5f);
    world.Step(kFrame);
    node.Destroy();
    world.ResetScene();
    // With the step before the reset this makes 41 frames, past the due frame: 0.5 s at 60 frames
    // a second is frame 30.
    for (int i = 0; i < 40; ++i) world.Step(kFrame);
    EXPECT_FALSE(ownStep);
    EXPECT_TRUE(delayed);
    EXPECT_EQ(calledAt, 30);
}

TEST(DelayToInvoke, HandleStopsTheCall) {
    engine::World world;
    DelayToInvoke::Bind(world);
    DelayToInvoke::Bind(world);  // binding again keeps the one host
    EXPECT_EQ(world.PersistentRoot().ChildCount(), 1);
    bool called = false;
    engine::SequenceHandle h = DelayToInvoke::DelayToInvokeBySecond([&] { called = true; }, 0.1f);
    EXPECT_TRUE(h.IsRunning());
    world.Step(kFrame);
    h.Stop();
    // One frame before the stop and ten after it come to about 0.18 s, well past the 0.1 s delay.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_FALSE(called);
}

TEST(DelayToInvoke, WithoutABoundWorldTheCallLogsAnErrorAndIsDropped) {
    {
        auto world = std::make_unique<engine::World>();
        DelayToInvoke::Bind(*world);
    }  // the bound world is gone
    engine::Log::Capture log;
    bool called = false;
    engine::SequenceHandle h = DelayToInvoke::DelayToInvokeBySecond([&] { called = true; }, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("DelayToInvoke: no world bound"));
}

}  // namespace
