// The transition screen's fades, timed by the fixed frame step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"

namespace {

using ZEPT::JigsawGameChangeAnim;
using ZEPT::JigsawManager;

// Runs the transition's fades on a headless host and checks the alpha, the node's active state and
// the moment each callback runs. Callbacks made by Mark, and the listener on the change action,
// all write through Note into one list, so a single comparison covers both order and timing. Begin
// sets the frame from which the stamps count and belongs before the transition being timed.
struct ChangeAnimTest : ::testing::Test {
    engine::HeadlessHost host;
    // Each of these members is initialised from the ones above it, so their order matters.
    engine::Node& node = host.GetWorld().CreateNode("_jigsaw_game_change_anim");
    engine::CanvasGroup& group = node.AddComponent<engine::CanvasGroup>();
    JigsawGameChangeAnim& anim = node.AddComponent<JigsawGameChangeAnim>();
    std::vector<std::string> events;  // what happened, stamped with the game time in frames

    ChangeAnimTest() {
        anim.Init();
        JigsawManager::OnChangeAnimAction(host.GetWorld()).AddListener([this] { Note("action"); });
    }
    int Frame() { return static_cast<int>(host.GetWorld().GetTime().frameCount); }
    void Note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(Frame() - start));
    }
    // The text is captured by value because the callback runs frames later, when the parameter is
    // gone.
    std::function<void()> Mark(std::string what) {
        return [this, what] { Note(what); };
    }
    int start = 0;
    // Moves only the zero point; events already noted stay in the list.
    void Begin() { start = Frame(); }
};

TEST_F(ChangeAnimTest, InitHidesTheScreen) {
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_FALSE(anim.IsPlaying());
}

// 0.15 s is 9 frames, 0.4 s is 24.
TEST_F(ChangeAnimTest, DoAnimCoversThenRunsMiddleAtOnceAndEndAfterTheFadeOut) {
    // A leftover alpha shows that DoAnim resets it instead of fading on from there.
    group.alpha = 0.7f;
    Begin();
    anim.DoAnim(Mark("middle"), Mark("end"));
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_EQ(group.alpha, 0) << "starts clear";
    EXPECT_EQ(events, std::vector<std::string>{"action@0"}) << "raised at the start";

    // One frame short of the 9, so the cover must be nearly but not fully opaque.
    host.Frames(8);
    EXPECT_GT(group.alpha, 0.5f);
    EXPECT_LT(group.alpha, 1);
    host.Frames(1);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(events.back(), "middle@9");

    host.Frames(3);
    EXPECT_EQ(group.alpha, 1) << "holds covered for the fade-out's delay";
    // 9 + 3 + 11 = 23 frames, the last one before the end at 24.
    host.Frames(11);
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_GT(group.alpha, 0);
    host.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"action@0", "middle@9", "end@24"}));
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(ChangeAnimTest, HalvesRunAloneAndMissingCallbacksAreSkipped) {
    Begin();
    EXPECT_FLOAT_EQ(anim.DoStartAnim(Mark("middle")), 0.15f);
    EXPECT_EQ(events, std::vector<std::string>{"action@0"});
    host.Frames(9);
    EXPECT_EQ(events.back(), "middle@9");
    host.Advance(1);
    EXPECT_TRUE(node.ActiveSelf()) << "stays covered until the end half runs";
    EXPECT_EQ(group.alpha, 1);

    // The list is not cleared, so the check below reads only its last entry.
    Begin();
    anim.DoEndAnim(Mark("end"));
    // 15 frames are 0.25 s, the same span as from middle@9 to end@24 in the full transition.
    host.Frames(15);
    EXPECT_EQ(events.back(), "end@15");
    EXPECT_FALSE(node.ActiveSelf());

    // Without callbacks the fades still run their course.
    anim.DoAnim({}, {});
    host.Advance(0.4f);
    EXPECT_FALSE(node.ActiveSelf());
    anim.DoStartAnim({});
    host.Advance(0.15f);
    anim.DoEndAnim({});
    host.Advance(0.25f);
    EXPECT_FALSE(node.ActiveSelf());
    // No tween may stay behind after the node has been hidden.
    EXPECT_EQ(host.GetWorld().Get<engine::Tweens>().PlayingCount(), 0);
}

TEST_F(ChangeAnimTest, ASecondTransitionReplacesTheRunningOne) {
    Begin();
    anim.DoAnim(Mark("first middle"), Mark("first end"));
    host.Frames(5);
    anim.DoAnim(Mark("middle"), Mark("end"));
    EXPECT_EQ(group.alpha, 0);
    host.Advance(1);
    // The second call comes at frame 5, so its callbacks fall at 5 + 9 = 14 and 5 + 24 = 29. The
    // first call's middle, due at 9, never runs.
    EXPECT_EQ(events, (std::vector<std::string>{"action@0", "action@5", "middle@14", "end@29"}));
    EXPECT_FALSE(node.ActiveSelf());
}

TEST(ChangeAnimWithoutController, RunsBothCallbacksAtOnceWithAWarning) {
    engine::HeadlessHost host;
    std::vector<std::string> ran;
    JigsawManager::ChangeAnim(
        host.GetWorld(), [&] { ran.push_back("middle"); }, [&] { ran.push_back("end"); });
    // No frame has been stepped, so both callbacks ran inside the call, in order.
    EXPECT_EQ(ran, (std::vector<std::string>{"middle", "end"}));
    EXPECT_TRUE(host.Logs().Contains("JigsawManager.ChangeAnim: no transition screen"));
    JigsawManager::ChangeAnim(host.GetWorld(), {}, {});  // nothing to run, nothing breaks
}

}  // namespace
