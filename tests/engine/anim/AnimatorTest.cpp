/*
 * Plays controllers parsed from JSON on an Animator in a World that is stepped by hand, and checks
 * states, poses and events at exact frames. Load turns the JSON into a shared controller,
 * SetTrigger and Play ask for a state, and World::Step moves the clip on, writes its tracks to the
 * nodes and fires its events. Clip times therefore turn into frame numbers: 0.5 s is 30 steps. The
 * later tests call AnimatorController::Load directly, to tell data that is refused with an error
 * from data that loads with a warning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// The frame counts in the tests rest on this step: a 0.2 s clip takes 12 frames and a 0.5 s clip
// 30. Another value would shift the expected frames.
constexpr float kStep = 1.0f / 60;

// A load error marks the test as failed but does not stop it, since EXPECT goes on. The controller
// returned is then null, as the bad-data test below shows. The sprite resolver may be left out as
// long as no track names a sprite.
std::shared_ptr<const AnimatorController> Load(const std::string& json,
                                               const SpriteResolver& sprites = {}) {
    auto result = AnimatorController::Load(json, sprites);
    EXPECT_EQ(result.error, "");
    return result.controller;
}

// A die-like controller: an idle default, a one-shot fly-in returning to idle, a looping pulse,
// and a popup-like hide allowed only from the open state.
const char* kDice = R"({
  "clips": [
    {"name": "Idle", "length": 0},
    {"name": "FlyIn", "length": 0.5, "events": [{"time": 0.5, "name": "FlyInEnd"}],
     "tracks": [{"path": "0", "property": "position", "keys": [{"t": 0, "v": [1.5, -5]}, {"t": 0.5, "v": [0, 0]}]}]},
    {"name": "Pulse", "length": 0.5, "loop": true,
     "events": [{"time": 0, "name": "Start"}, {"time": 0.25, "name": "Mid"}]},
    {"name": "Show", "length": 0.2, "events": [{"time": 0.2, "name": "show"}]},
    {"name": "Hide", "length": 0.2, "events": [{"time": 0.2, "name": "hide"}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "FlyIn", "clip": "FlyIn", "next": "Idle"},
    {"name": "Pulse", "clip": "Pulse"},
    {"name": "Show", "clip": "Show", "next": "Open"},
    {"name": "Open"},
    {"name": "Hide", "clip": "Hide"}
  ],
  "default": "Idle",
  "transitions": [
    {"trigger": "fly_in", "to": "FlyIn"},
    {"trigger": "pulse", "to": "Pulse"},
    {"trigger": "Hide", "from": ["Open"], "to": "Hide"}
  ]
})";

// The members are initialised in the order they are declared: the world must exist before its
// nodes, and die before its child and its animator. The references point to objects the world
// owns, so they are good only while those nodes live.
struct AnimatorFixture : ::testing::Test {
    World world;
    Node& die = world.CreateNode("die");
    Node& face = die.CreateChild("face");
    Animator& animator = die.AddComponent<Animator>();
    std::map<std::string, std::vector<int64_t>> fired;  // event name -> frames

    void SetUp() override {
        animator.SetController(Load(kDice));
        // Records the world's frame number at the moment the event fires, which lets a test check
        // the exact frame and not just the count. This catch-all handler also means that events in
        // this fixture are never without a handler.
        animator.OnAnyEvent(
            [this](const std::string& name) { fired[name].push_back(world.GetTime().frameCount); });
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
};

TEST_F(AnimatorFixture, ClipEndEventFiresInTheFrameTheClipEnds) {
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    Run(3);
    // Three frames have passed, so the trigger is used in frame 4, which also advances the clip.
    // Frames 4 to 32 are 29 steps, or 29/60 s, one short of the end.
    animator.SetTrigger("fly_in");  // during frame 4's update, like game code
    Run(29);
    EXPECT_TRUE(fired["FlyInEnd"].empty());
    EXPECT_EQ(animator.CurrentStateName(), "FlyIn");
    // The x position runs from 1.5 to 0 over 30 frames, so after 29 of them 1/30 of the way is
    // left: 1.5 / 30 = 0.05.
    EXPECT_NEAR(face.LocalPosition().x, 1.5f / 30, 1e-4f);
    Run(1);
    EXPECT_EQ(fired["FlyInEnd"], std::vector<int64_t>{33});  // the clip's 30th frame
    // The last key is written in full before the state moves on. Idle has no tracks, so nothing
    // changes the pose afterwards.
    EXPECT_EQ(face.LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Two more clip lengths pass without a second event: the clip does not loop, and the trigger
    // was used up.
    Run(60);
    EXPECT_EQ(fired["FlyInEnd"].size(), 1u);
}

TEST_F(AnimatorFixture, TriggersRespectSourceStatesAndWaitUntilUsable) {
    // A trigger that no transition can use yet stays pending instead of being dropped, so it has
    // to be reset here. The same waiting is what lets the second Hide below work.
    animator.SetTrigger(Animator::StringToHash("Hide"));  // not allowed from Idle
    Run(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.ResetTrigger("Hide");
    // Play needs no transition: no trigger in the controller leads to Show. Five frames have run,
    // so the 12 frames of the clip are 6 to 17 and the event comes in 17.
    animator.Play("Show");
    animator.SetTrigger("Hide");  // set during the show: used once it reaches Open
    Run(12);
    EXPECT_EQ(fired["show"], std::vector<int64_t>{17});
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Hide");  // taken in frame 18, which also advances it
    // Frame 18 already counted as the first of Hide's 12 frames, so 11 more reach its end in frame
    // 29.
    Run(11);
    EXPECT_EQ(fired["hide"], std::vector<int64_t>{29});
    // A trigger from any state, and a consumed trigger does not fire again.
    animator.SetTrigger("pulse");
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Pulse");
    // A trigger that no transition names leaves the current state alone.
    animator.SetTrigger("nothing_listens");
    Run(1);
    EXPECT_EQ(animator.CurrentStateName(), "Pulse");
}

TEST_F(AnimatorFixture, LoopingClipFiresItsEventsOnEveryLoop) {
    animator.SetTrigger("pulse");
    Run(90);  // 1.5 s: three passes of 0.5 s
    // The event at time 0 fires in the first frame and again whenever the clip wraps. The wraps
    // fall on frames 30, 60 and 90, so the last frame already opens the fourth pass.
    EXPECT_EQ(fired["Start"], (std::vector<int64_t>{1, 30, 60, 90}));
    EXPECT_EQ(fired["Mid"], (std::vector<int64_t>{15, 45, 75}));
    // Normalized time keeps counting over the loops instead of going back to 0: 1.5 s / 0.5 s = 3.
    EXPECT_NEAR(animator.NormalizedTime(), 3.0f, 1e-3f);
}

TEST_F(AnimatorFixture, SwitchedOffAnimatorHoldsItsPoseAndRestartsWhenOn) {
    animator.SetTrigger("fly_in");
    Run(10);
    // Ten of the 30 frames have played, so x is about 1.0 and the normalized time about 1/3. The
    // pose is compared exactly later, because a switched-off animator must not write at all.
    Vec3 held = face.LocalPosition();
    float heldTime = animator.NormalizedTime();
    animator.SetEnabled(false);
    animator.SetTrigger("pulse");  // ignored while off
    Run(60);
    EXPECT_EQ(face.LocalPosition(), held);
    EXPECT_EQ(animator.NormalizedTime(), heldTime);
    // The 60 frames spent off are twice the clip's length, so FlyInEnd would have been recorded if
    // time had still been counted.
    EXPECT_TRUE(fired.empty());
    // On again: back in the default state, the ignored trigger forgotten.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    Run(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The node going inactive switches it off the same way.
    animator.SetTrigger("fly_in");
    // One frame is enough to enter FlyIn. The 60 frames under the inactive node would then have
    // carried the clip past its end event.
    Run(1);
    die.SetActive(false);
    Run(60);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimatorFixture, KeepStateOnDisableResumesWhereItStopped) {
    // Without this flag, switching the animator on again goes back to the default state, as in the
    // test above.
    animator.keepStateOnDisable = true;
    animator.SetTrigger("fly_in");
    Run(10);
    animator.SetEnabled(false);
    Run(100);
    animator.SetEnabled(true);
    // Ten frames before the pause and 19 after it make 29, so the end event is still one frame
    // away. The 100 frames in between must not count towards the clip.
    Run(19);
    EXPECT_TRUE(fired["FlyInEnd"].empty());
    Run(1);
    EXPECT_EQ(fired["FlyInEnd"].size(), 1u);
}

TEST_F(AnimatorFixture, HandlerThatSwitchesTheAnimatorOffStopsTheFrame) {
    // The die pattern: the clip-end callback switches the animator off and re-poses the face.
    animator.OnEvent("FlyInEnd", [&] {
        // The handler runs inside the animator's own update. Once it has switched the animator
        // off, that update must neither write the clip's last key over the new face position nor
        // follow FlyIn's next state, Idle.
        animator.SetEnabled(false);
        face.SetLocalPosition({9, 9, 0});
    });
    animator.SetTrigger("fly_in");
    Run(30);
    EXPECT_EQ(animator.CurrentStateName(), "FlyIn");  // did not go on to the next state
    EXPECT_EQ(face.LocalPosition(), Vec3(9, 9, 0));
    Run(5);
    EXPECT_EQ(face.LocalPosition(), Vec3(9, 9, 0));
    // Destroying the node from a handler is safe too.
    animator.SetEnabled(true);
    animator.OnEvent("FlyInEnd", [&] { die.Destroy(); });
    animator.SetTrigger("fly_in");
    // The event comes in the 30th of these 40 frames, and the rest run without the node. There is
    // nothing to expect afterwards, only that the steps finish. The fixture's die, face and
    // animator must not be used from here on.
    Run(40);
}

TEST_F(AnimatorFixture, EventWithoutHandlerLogsOnce) {
    // A separate world and animator are needed because the fixture's own animator has the
    // catch-all handler from SetUp, which would keep the message from being logged.
    World w;
    Node& n = w.CreateNode("popup");
    auto& a = n.AddComponent<Animator>();
    a.SetController(Load(kDice));
    Log::Capture log;
    a.SetTrigger("pulse");
    // Mid comes up in frames 15, 45 and 75, yet the message is expected only once.
    for (int i = 0; i < 90; ++i) w.Step(kStep);
    EXPECT_EQ(log.Count("no handler for event Mid"), 1);
    // Playing an unknown state logs a message and leaves the current state running.
    a.Play("NoSuchState");
    EXPECT_TRUE(log.Contains("no state \"NoSuchState\""));
    EXPECT_EQ(a.CurrentStateName(), "Pulse");
}

TEST(AnimationClipTest, TracksWriteTheirTargets) {
    // Two distinct empty sprites are enough, because the test compares only pointers.
    auto star = std::make_shared<Sprite>();
    auto moon = std::make_shared<Sprite>();
    auto controller = Load(R"({
      "clips": [{"name": "All", "length": 1, "tracks": [
        {"path": "", "property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [2, 3]}]},
        {"path": "", "property": "rotation", "interp": "constant",
         "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 90}]},
        {"path": "face", "property": "position.y", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": -2}]},
        {"path": "face", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
        {"path": "face", "property": "sprite", "keys": [{"t": 0, "v": "star"}, {"t": 0.5, "v": "moon"}]},
        {"path": "1/0", "property": "sprite", "keys": [{"t": 0, "v": "moon"}]},
        {"path": "1/0", "property": "groupAlpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
        {"path": "1/0", "property": "fillAmount", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": -1}]},
        {"path": "1", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.75, "v": false}]},
        {"path": "missing/child", "property": "rotation", "keys": [{"t": 0, "v": 5}]}
      ]}],
      "states": [{"name": "All", "clip": "All"}]
    })",
                           [&](const std::string& name) -> SpritePtr {
                               // The resolver turns the names in sprite keys into sprites while
                               // the controller loads. It returns null for a name it does not
                               // know, which the loader reports as an error.
                               return name == "star" ? star : name == "moon" ? moon : nullptr;
                           });
    World world;
    Node& root = world.CreateNode("root");
    // The order in which the children are created matters. Paths may use child indexes, so "1/0"
    // means the second child of root, panel, and then its first child, group. An empty path is the
    // node that carries the animator.
    Node& face = root.CreateChild("face");
    face.SetLocalPosition({4, 1, 2});
    auto& sr = face.AddComponent<SpriteRenderer>();
    Node& panel = root.CreateChild("panel");
    Node& groupNode = panel.CreateChild("group");
    auto& group = groupNode.AddComponent<CanvasGroup>();
    auto& icon = groupNode.AddComponent<Image>();
    // Capturing starts before the controller is set, so the message about the missing path is
    // caught whether it comes then or during the steps.
    Log::Capture log;
    root.AddComponent<Animator>().SetController(controller);

    // A quarter of the clip: scale is 1 + 0.25 * 1 and 1 + 0.25 * 2, y is 0.25 * -2, and
    // fillAmount is 1 - 0.25 * 2. The constant rotation and the sprite keep their first key until
    // the one at 0.5 s.
    for (int i = 0; i < 15; ++i) world.Step(kStep);  // 0.25 s
    EXPECT_NEAR(root.LocalScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(root.LocalScale().y, 1.5f, 1e-4f);
    EXPECT_EQ(root.LocalRotation(), 0);
    EXPECT_NEAR(face.LocalPosition().y, -0.5f, 1e-4f);
    EXPECT_EQ(face.LocalPosition().x, 4);  // one-axis tracks leave the others alone
    EXPECT_EQ(face.LocalPosition().z, 2);
    EXPECT_NEAR(sr.color.a, 0.75f, 1e-4f);
    EXPECT_EQ(sr.sprite, star);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-4f);
    EXPECT_EQ(icon.sprite, moon);  // UI images take sprites too
    EXPECT_NEAR(icon.fillAmount, 0.5f, 1e-4f);
    EXPECT_TRUE(panel.ActiveSelf());

    // These 30 frames come on top of the first 15. Rotation and sprite have passed their second
    // key, and the active track has just reached its key at 0.75 s.
    for (int i = 0; i < 30; ++i) world.Step(kStep);  // 0.75 s
    EXPECT_EQ(root.LocalRotation(), 90);
    EXPECT_EQ(sr.sprite, moon);
    // The curve itself gives 1 - 0.75 * 2 = -0.5 here, and what reaches the image is limited to 0.
    EXPECT_EQ(icon.fillAmount, 0) << "kept in 0..1";
    EXPECT_FALSE(panel.ActiveSelf());
    // One line after 45 frames: a track without a target is reported once and does not hold back
    // the other tracks.
    EXPECT_EQ(log.Count("no target for \"missing/child\""), 1);
}

TEST(AnimationClipTest, FinishedClipStopsWritingSoOthersMayMoveTheNode) {
    World world;
    Node& n = world.CreateNode("n");
    n.AddComponent<Animator>().SetController(Load(R"({
      "clips": [{"name": "Pop", "length": 0.1,
                 "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.1, "v": [1, 1]}]}]}],
      "states": [{"name": "Pop", "clip": "Pop"}]})"));
    // The clip lasts 0.1 s, which is six frames, so its last key has just been written. The track
    // has no path and so moves the node itself.
    for (int i = 0; i < 6; ++i) world.Step(kStep);
    EXPECT_EQ(n.LocalScale(), Vec3(1, 1, 1));
    // Stands for other code that moves the node once the clip is over. If the finished clip went
    // on writing its last key, the next step would put the scale back to 1.
    n.SetLocalScale({1.15f, 1.15f, 1});
    world.Step(kStep);
    EXPECT_EQ(n.LocalScale(), Vec3(1.15f, 1.15f, 1));
}

TEST(AnimatorControllerTest, BadDataIsAnErrorNotACrash) {
    // The error is only a part of the expected message, so the loader's wording around it may
    // change.
    struct Case {
        const char* json;
        const char* error;
    };
    // Clips are checked even when no state uses them: in most of the clip cases state A names no
    // clip, and the load still fails. 1e300 and -1e39 are valid JSON numbers, but a float ends
    // near 3.4e38.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"states": []})", "non-empty \"states\""},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "unknown clip \"Nope\""},
        {R"({"states": [{"name": "A", "next": "B"}]})", "unknown next state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"trigger": "t", "to": "B"}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A"}], "default": "Z"})", "unknown default state"},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "wobble", "keys": [{"t": 0, "v": 1}]}]}],
             "states": [{"name": "A"}]})",
         "unknown property \"wobble\""},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "rotation", "keys": [{"t": 1, "v": 1}, {"t": 0, "v": 2}]}]}],
             "states": [{"name": "A"}]})",
         "must not decrease"},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "color", "keys": [{"t": 0, "v": [1, 1]}]}]}],
             "states": [{"name": "A"}]})",
         "do not fit"},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "sprite", "keys": [{"t": 0, "v": "ghost"}]}]}],
             "states": [{"name": "A"}]})",
         "no sprite source"},
        {R"({"clips": [{"name": "C", "length": 0.5, "events": [{"time": 0.6, "name": "late"}]}],
             "states": [{"name": "A"}]})",
         "outside the clip"},
        {R"({"clips": [{"name": "C", "events": [{"time": 1e300, "name": "far"}]}],
             "states": [{"name": "A"}]})",
         "an event needs a number"},
        {R"({"clips": [{"name": "C", "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": -1e39}]}]}],
             "states": [{"name": "A"}]})",
         "in float range"},
        {R"({"clips": [{"name": 5}], "states": [{"name": "A"}]})", "a clip needs a name"},
    };
    for (const auto& c : cases) {
        // No resolver is passed, so the sprite case fails for want of a source. The check after
        // the loop passes one that finds nothing and gets a different error.
        auto result = AnimatorController::Load(c.json);
        EXPECT_EQ(result.controller, nullptr) << c.json;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
    auto unknownSprite = AnimatorController::Load(
        R"({"clips": [{"name": "C", "tracks": [{"property": "sprite", "keys": [{"t": 0, "v": "ghost"}]}]}],
            "states": [{"name": "A"}]})",
        [](const std::string&) { return SpritePtr{}; });
    EXPECT_NE(unknownSprite.error.find("unknown sprite \"ghost\""), std::string::npos);
}

TEST(AnimatorControllerTest, OptionalFieldsOfTheWrongKindTakeTheirDefaultsWithOneWarning) {
    // A clip "C" turning 0 to 90 degrees over one second, with extra clip and track fields.
    auto withClip = [](std::string clipFields, std::string trackFields = "") {
        return R"({"clips": [{"name": "C", )" + clipFields + R"("tracks": [{)" + trackFields +
               R"("property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]}],
                  "states": [{"name": "A", "clip": "C"}]})";
    };
    // The warnings are listed in the order they are logged, and loaded checks that the defaults
    // took effect.
    struct Case {
        std::string json;
        std::vector<const char*> warnings;
        std::function<bool(const AnimatorController&)> loaded;
    };
    // With the length unusable the clip comes out as 1 s long, which is also the time of its last
    // key.
    const Case cases[] = {
        {R"({"states": [{"name": "A"}, {"name": "B"}], "default": 1})",
         {"\"default\" must be a string"},
         [](const AnimatorController& c) { return c.DefaultState() == 0; }},
        {withClip(R"("loop": "yes", )"),
         {"\"loop\" must be true or false"},
         [](const AnimatorController& c) { return !c.FindClip("C")->loop; }},
        {withClip(R"("length": "long", )"),
         {"\"length\" must be a number"},
         [](const AnimatorController& c) { return c.FindClip("C")->length == 1.0f; }},
        {withClip(R"("length": -2, )"),
         {"\"length\" must not be negative"},
         [](const AnimatorController& c) { return c.FindClip("C")->length == 1.0f; }},
        {withClip("", R"("interp": 5, )"),
         {"\"interp\" must be a string"},
         [](const AnimatorController& c) {
             // Halfway between 0 and 90 is 45, whereas constant interpolation would still give 0
             // here.
             float v = 0;
             c.FindClip("C")->tracks[0].curve.Sample(0.5f, &v);
             return v == 45.0f;  // linear
         }},
        {withClip("", R"("path": 7, )"),
         {"\"path\" must be a string"},
         [](const AnimatorController& c) { return c.FindClip("C")->tracks[0].path.empty(); }},
        {R"({"states": [{"name": "A", "clip": 3, "next": ["A"]}]})",
         {"\"clip\" must be a string", "\"next\" must be a string"},
         [](const AnimatorController& c) {
             // A null clip and a next of -1 mean that the state has none.
             return c.States()[0].clip == nullptr && c.States()[0].next == -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Capture log;
        auto result = AnimatorController::Load(c.json);
        // ASSERT is needed because the next line dereferences the controller. The count below is
        // asserted too, before the lines are read by index.
        ASSERT_NE(result.controller, nullptr) << result.error;
        EXPECT_TRUE(c.loaded(*result.controller));
        ASSERT_EQ(log.Lines().size(), c.warnings.size()) << "one line for each field";
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NE(log.Lines()[i].find(c.warnings[i]), std::string::npos) << log.Lines()[i];
    }

    // A child index too large for a number names no child instead of failing the clip.
    World world;
    Node& root = world.CreateNode("root");
    root.CreateChild("0");
    // The index is beyond what 32 bits can hold, so the lookup must cope with a number that does
    // not fit and return null.
    EXPECT_EQ(FindByPath(root, "99999999999"), nullptr);
    EXPECT_EQ(FindByPath(root, "0"), root.GetChild(0));
}

TEST(AnimatorControllerTest, ClipLengthsComeFromTheData) {
    auto c = Load(kDice);
    ASSERT_NE(c->FindClip("FlyIn"), nullptr);
    EXPECT_FLOAT_EQ(c->FindClip("FlyIn")->length, 0.5f);
    EXPECT_EQ(c->FindClip("FlyOut"), nullptr);
    // The second name is put together at run time, so the hashes can match only if they depend on
    // the characters and not on the pointer.
    EXPECT_EQ(Animator::StringToHash("fly_in"), Animator::StringToHash(std::string("fly_") + "in"));
    EXPECT_NE(Animator::StringToHash("fly_in"), Animator::StringToHash("fly_out"));
}

}  // namespace
}  // namespace engine
