/*
 * Tests coroutine sequences that are owned by a component and resumed by the world's step. The
 * fixture's coroutines note each step with its frame number, so one comparison of the log checks
 * both order and timing. Probes inside the coroutines count freed frames, which shows that a
 * stopped sequence is destroyed and not just left suspended. Time moves only through Frames, at 60
 * steps a second, so 0.1 s is 6 frames.
 */
#include "engine/sequence/Sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// Adds nothing to Component: a sequence just needs some component to belong to.
class Owner : public Component {};

// Counts the coroutine frames that have been freed. The counter must outlive every sequence that
// holds a probe: a frame still waiting when the world goes is freed then.
struct FrameProbe {
    int* freed;
    ~FrameProbe() { ++*freed; }
};

class SequenceTest : public ::testing::Test {
  public:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    int64_t Frame() const { return world.GetTime().frameCount; }
    // Entries read like "waited@15": the step, then the frame count when it ran.
    void Note(const std::string& step) { log.push_back(step + "@" + std::to_string(Frame())); }

    Sequence Steps() {
        Note("start");
        co_await Wait(0.2f);
        Note("waited");
        co_await NextFrame();
        Note("next");
        // A zero wait still gives up the current frame, so "zero" is noted one frame after "next".
        co_await Wait(0);
        Note("zero");
    }
    // The coroutine keeps a reference to the counter, not a copy. The probe is a local of the
    // body, so it counts both a normal end and the destruction of a suspended frame.
    Sequence Child(int& freed) {
        FrameProbe probe{&freed};
        Note("child");
        co_await Wait(0.1f);
        Note("child done");
    }
    Sequence Parent(int& freed) {
        FrameProbe probe{&freed};
        co_await Child(freed);
        Note("parent");
        co_await Wait(1);
        Note("parent done");
    }
    // Never ends by itself, so its probe fires only when the sequence is stopped or its world
    // goes. The first run up to NextFrame adds no tick; each later resume adds one.
    Sequence Forever(int& freed, int& ticks) {
        FrameProbe probe{&freed};
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }

    // Must stay the first of these members: the references below are initialised from it in
    // declaration order.
    World world;
    Sequences& sequences = world.Get<Sequences>();
    Node& node = world.CreateNode("owner");
    Owner& owner = node.AddComponent<Owner>();
    std::vector<std::string> log;
};

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenResumesOnTime) {
    Frames(3);
    SequenceHandle h = StartSequence(owner, Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"start@3"}));
    EXPECT_TRUE(h.IsRunning());
    // Eleven more frames reach frame 14, one short of the 12 that 0.2 s takes from frame 3.
    Frames(11);
    EXPECT_EQ(log.size(), 1u);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start@3", "waited@15", "next@16", "zero@17"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, AwaitedSequenceRunsAsOneStep) {
    int freed = 0;
    StartSequence(owner, Parent(freed));
    // The child's 0.1 s ends at frame 6, and the parent goes on within that same frame; its own 1
    // s wait then ends at 66.
    Frames(6);
    EXPECT_EQ(freed, 1);  // the child's frame is gone once it ends
    Frames(60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"child@0", "child done@6", "parent@6", "parent done@66"}));
    EXPECT_EQ(freed, 2);
}

TEST_F(SequenceTest, WaitUntilGoesOnAtOnceOrInTheFrameItHolds) {
    bool open = false;
    // The lambda captures nothing and takes what it needs as parameters, because captures live in
    // the lambda object and not in the coroutine frame.
    auto gate = [](SequenceTest& t, bool& flag) -> Sequence {
        // A condition that already holds does not suspend, hence "through" at frame 0.
        co_await WaitUntil([] { return true; });
        t.Note("through");
        co_await WaitUntil([&flag] { return flag; });
        t.Note("opened");
    };
    StartSequence(owner, gate(*this, open));
    EXPECT_EQ(log, (std::vector<std::string>{"through@0"}));
    Frames(5);
    open = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"through@0", "opened@6"}));
}

TEST_F(SequenceTest, WaitEndResumesOnceTheObjectIsDestroyed) {
    Node& effect = world.CreateNode("effect");
    auto watch = [](SequenceTest& t, Node& n) -> Sequence {
        co_await WaitEnd(n);
        t.Note("gone");
    };
    StartSequence(owner, watch(*this, effect));
    Frames(3);
    EXPECT_TRUE(log.empty());
    effect.Destroy();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"gone@4"}));
}

TEST_F(SequenceTest, StopsWithoutResumingWhenItsOwnerGoesAndFreesItsFrames) {
    struct Case {
        const char* how;
        void (*end)(Node&, Owner&);
    };
    // Each entry ends the owner in a different way; the checks after it are the same for all.
    const Case cases[] = {
        {"node destroyed", [](Node& n, Owner&) { n.Destroy(); }},
        {"node deactivated", [](Node& n, Owner&) { n.SetActive(false); }},
        {"parent deactivated", [](Node& n, Owner&) { n.Parent()->SetActive(false); }},
        // a pooled object handed back and taken again within one frame
        {"hidden and shown", [](Node& n, Owner&) { n.SetActive(false), n.SetActive(true); }},
        {"owner destroyed", [](Node&, Owner& o) { o.Destroy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Node& parent = world.CreateNode("parent");
        Node& n = parent.CreateChild("n");
        Owner& o = n.AddComponent<Owner>();
        int freed = 0, ticks = 0;
        SequenceHandle h = StartSequence(o, Forever(freed, ticks));
        int nested = 0;
        // Two frames in, the child is still inside its 6-frame wait, so two nested frames are
        // alive when the owner goes.
        StartSequence(o, Parent(nested));
        Frames(2);
        c.end(n, o);
        Frames(3);
        // Two ticks come from the frames before the end and none from the three after it. For the
        // node hidden and shown again this means the stop cannot depend on the node being inactive
        // at the next step.
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(nested, 2);  // parent and the child it awaited
        EXPECT_FALSE(h.IsRunning());
        parent.Destroy();
        Frames(1);
    }
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, StopOneOrAllOfAnOwner) {
    Owner& other = world.CreateNode("other").AddComponent<Owner>();
    int freed = 0, a = 0, b = 0, c = 0;
    SequenceHandle ha = StartSequence(owner, Forever(freed, a));
    StartSequence(owner, Forever(freed, b));
    StartSequence(other, Forever(freed, c));
    Frames(1);
    ha.Stop();
    // Stopping an ended sequence again must do nothing.
    ha.Stop();
    Frames(1);
    StopSequences(owner);
    Frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    // One frame from the handle's Stop and one from StopSequences; the other owner's sequence is
    // untouched.
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(sequences.RunningCount(), 1);
    // The counters live in this test's frame: the last sequence must go now, not when the
    // fixture's world is torn down after this frame has gone.
    StopSequences(other);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, ASequenceThatHidesItsOwnerEndsAtItsNextWait) {
    auto hideSelf = [](SequenceTest& t, Node& n) -> Sequence {
        co_await NextFrame();
        n.SetActive(false);
        t.Note("after hide");  // still runs: the sequence is on the stack
        co_await NextFrame();
        t.Note("never");
    };
    StartSequence(owner, hideSelf(*this, node));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after hide@1"}));
    EXPECT_EQ(sequences.RunningCount(), 0);
}

TEST_F(SequenceTest, InactiveOwnerCannotStartASequence) {
    Log::Capture capture;
    node.SetActive(false);
    SequenceHandle h = StartSequence(owner, Steps());
    EXPECT_FALSE(h.IsRunning());
    // Steps notes "start" before its first wait, so an empty log proves that none of the body ran:
    // calling the coroutine only creates it.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("Timed sequence not started"));
}

TEST_F(SequenceTest, AnExceptionEndsTheSequenceWithAnError) {
    Log::Capture capture;
    auto failing = []() -> Sequence {
        // Waiting first makes the throw happen inside a world step and not inside StartSequence,
        // so the step has to catch it.
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    StartSequence(owner, failing());
    Frames(2);
    EXPECT_TRUE(capture.Contains("bad step"));
    EXPECT_EQ(sequences.RunningCount(), 0);
}

}  // namespace
}  // namespace engine
