/*
 * Checks how popups open, close and act on their buttons, in a small scene built in code and
 * stepped by hand at 60 frames a second. The scene's animator plays a short show and hide clip,
 * and the event at the end of the hide clip is what lets a popup leave the manager's stack and the
 * menu resume. A test adds its buttons first, then calls Begin(), then shows the popup and steps
 * frames between taps. Results are read from the stack, the recorded cues, the menu's resume count
 * and the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/NetworkIssuePopUp.h"
#include "ui/SettingIAPPopUp.h"
#include "ui/SettingPopUp.h"
#include "ui/UIManager.h"

namespace {

using namespace ZEPT;

// The tests step 15 frames to get past a clip: 15/60 = 0.25 s, a little more than its 0.2 s, so
// the event at its end has fired.
constexpr float kFrame = 1.0f / 60;

// Show and hide last 0.2 s each and end with the popup convention's events.
const char* kPopUpController = R"({
  "clips": [
    {"name": "Show", "length": 0.2, "events": [{"time": 0.2, "name": "ShowAction"}]},
    {"name": "Hide", "length": 0.2, "events": [{"time": 0.2, "name": "HideAction"}]}
  ],
  "states": [{"name": "Show", "clip": "Show", "next": "Open"}, {"name": "Open"},
             {"name": "Hide", "clip": "Hide"}],
  "default": "Show",
  "transitions": [{"trigger": "Hide", "to": "Hide"}]
})";

// Counts how often the menu comes back to the front and still runs the base behaviour.
struct Menu : UIBase {
    int resumes = 0;
    void OnResume() override {
        ++resumes;
        UIBase::OnResume();
    }
};

// A canvas with the main menu and one popup of type P in the SettingIap slot, a dice controller,
// and an audio channel that counts the cues it is asked to play.
template <class P>
struct PopUpScene {
    // Members are initialised in the order they are declared, and later ones use earlier ones: the
    // root needs the world, and Dress() needs the popup's node. Keep this order. The root is
    // created inactive and stays so until Begin().
    engine::World world;
    engine::Node& root = world.CreateNode("Canvas", false);
    UIManager& manager = root.AddComponent<UIManager>();
    Menu& menu = root.CreateChild("MainMenu").AddComponent<Menu>();
    engine::Node& popupNode = root.CreateChild("PopUp");
    P& popup = Dress(popupNode);
    AudioCueEventChannelSO sfx;
    AudioCueSO openCue, closeCue;
    std::vector<const AudioCueSO*> played;

    PopUpScene() {
        root.AddComponent<GameManager>();
        // Whatever P is, it is registered under SettingIap, so a popup of another kind is opened
        // through that type as well.
        manager.uiBaseArry = {{UIType::MainMenu, &menu}, {UIType::SettingIap, &popup}};
        sfx.OnAudioCueRequested = [this](const AudioCueSO& cue, const engine::AudioConfiguration&,
                                         engine::Vec3) {
            played.push_back(&cue);
            return engine::AudioHandle{};
        };
        popup._audioCueChannel = &sfx;
        popup._openCue = &openCue;
        popup._closeCue = &closeCue;
    }
    // Scene objects are configured before their root goes live, as the scene assembly does.
    // The controller shows the main menu when the scene starts, in the first frame.
    void Begin() {
        root.SetActive(true);
        Frames(1);
    }
    // The canvas group and the animator go on before the popup, so both are already on the node
    // when it is added.
    P& Dress(engine::Node& node) {
        node.AddComponent<engine::CanvasGroup>();
        auto controller = engine::AnimatorController::Load(kPopUpController);
        node.AddComponent<engine::Animator>().SetController(controller.controller);
        return node.template AddComponent<P>();
    }
    // B can be another control, such as a Toggle. The node owns the component, and the caller
    // assigns the pointer to the popup's field before Begin().
    template <class B = engine::Button>
    B* AddButton(const char* name) {
        return &popupNode.CreateChild(name).template AddComponent<B>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    bool OnStack(UIBase* ui) const {
        for (UIBase* each : manager.Stack())
            if (each == ui) return true;
        return false;
    }
    int Played(const AudioCueSO& cue) const {
        return static_cast<int>(std::count(played.begin(), played.end(), &cue));
    }
};

TEST(PopUp, TwoQuickTapsOnBackStartOneHideAndTheStackChangesAtItsEnd) {
    PopUpScene<SettingIAPPopUp> s;
    s.popup.backButton = s.AddButton("Back");
    s.Begin();
    s.manager.ShowSettingPopUp();
    s.Frames(15);  // shown
    EXPECT_EQ(s.Played(s.openCue), 1);

    s.popup.backButton->Click();
    // One frame is about 0.017 s, so the second tap falls inside the 0.2 s hide.
    s.Frames(1);
    s.popup.backButton->Click();
    EXPECT_TRUE(s.popup.IsHiding());
    EXPECT_EQ(s.Played(s.closeCue), 1);
    EXPECT_TRUE(s.OnStack(&s.popup));  // still there while the hide animation runs

    s.Frames(15);
    EXPECT_FALSE(s.OnStack(&s.popup));
    EXPECT_FALSE(s.popupNode.ActiveSelf());
    EXPECT_EQ(s.menu.resumes, 1);
    s.Frames(30);
    EXPECT_EQ(s.menu.resumes, 1);  // no second hide ever ends
}

TEST(PopUp, ReopeningResetsTheHideGuard) {
    PopUpScene<SettingIAPPopUp> s;
    s.popup.backButton = s.AddButton("Back");
    s.Begin();
    // A guard left set after the first round would swallow the second round's click: the popup
    // would stay on the stack and the close cue would count 1 instead of 2.
    for (int round = 0; round < 2; ++round) {
        s.manager.ShowSettingPopUp();
        s.Frames(15);
        s.popup.backButton->Click();
        s.Frames(15);
        EXPECT_FALSE(s.OnStack(&s.popup));
    }
    EXPECT_EQ(s.Played(s.closeCue), 2);
}

TEST(SettingIAPPopUp, RetryOffersTheBreakThenRestartsOnlyAfterThePopupLeftTheStack) {
    PopUpScene<SettingIAPPopUp> s;
    s.popup.retryButton = s.AddButton("Retry");
    s.Begin();
    s.manager.ShowSettingPopUp();
    s.Frames(15);

    // Starts as true so that the test also fails if the restart line is never logged. The sink
    // samples the stack at the moment of that line, which a check after the frames could not do.
    bool onStackAtRestart = true;
    int sink = engine::Log::AddSink([&](engine::Log::Level, std::string_view line) {
        if (line.find("log finish ***") != std::string_view::npos)
            onStackAtRestart = s.OnStack(&s.popup);
    });
    engine::Log::Capture log;
    s.popup.retryButton->Click();
    EXPECT_TRUE(log.Contains("ADBreakShow game_restart"));
    // The break is offered within the click itself, while the restart waits for the hide to end.
    EXPECT_FALSE(log.Contains("log finish ***"));
    s.Frames(15);
    // The sink refers to locals of this test, so it must be gone before they are.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(log.Count("log finish ***"), 1);
    EXPECT_FALSE(onStackAtRestart);
}

TEST(SettingIAPPopUp, AudioSwitchShowsAndStoresTheSoundSetting) {
    PopUpScene<SettingIAPPopUp> s;
    auto* audio = s.AddButton<engine::Toggle>("Audio");
    s.popup.audioButton = audio;
    // Set before the popup opens, so the switch has to take its state from the stored setting.
    ApplicationModel::SetAudioOn(false);
    s.Begin();
    s.manager.ShowSettingPopUp();
    EXPECT_FALSE(audio->IsOn());
    audio->Click();
    EXPECT_TRUE(ApplicationModel::IsAudioOn());
    audio->Click();
    EXPECT_FALSE(ApplicationModel::IsAudioOn());
    // The setting is static and outlives this scene, so sound is switched back on for whatever
    // runs next.
    ApplicationModel::SetAudioOn(true);
}

TEST(SettingIAPPopUp, ContactOpensTheSupportMail) {
    PopUpScene<SettingIAPPopUp> s;
    s.popup.contactButton = s.AddButton("Contact");
    s.Begin();
    s.manager.ShowSettingPopUp();
    engine::Log::Capture log;
    s.popup.contactButton->Click();
    EXPECT_TRUE(log.Contains("SendEmail"));
}

// SettingPopUp ignores a second retry tap by itself; the other one leaves that to the hide guard
// and offers the break again.
template <class P>
int BreaksOfferedForTwoRetryTaps() {
    PopUpScene<P> s;
    s.popup.retryButton = s.AddButton("Retry");
    s.Begin();
    s.manager.ShowSettingPopUp();
    s.Frames(15);
    engine::Log::Capture log;
    s.popup.retryButton->Click();
    // No frame passes between the two clicks. Both popups must still restart just once; the number
    // of breaks offered is what differs, and it is returned.
    s.popup.retryButton->Click();
    s.Frames(15);
    EXPECT_EQ(log.Count("log finish ***"), 1);
    return log.Count("ADBreakShow game_restart");
}

TEST(SettingPopUp, ASecondRetryTapIsIgnored) {
    EXPECT_EQ(BreaksOfferedForTwoRetryTaps<SettingPopUp>(), 1);
    EXPECT_EQ(BreaksOfferedForTwoRetryTaps<SettingIAPPopUp>(), 2);
}

TEST(NetworkIssuePopUp, LogsOnEnterAndClosesOnceWithoutFollowUp) {
    PopUpScene<NetworkIssuePopUp> s;
    s.popup.backButton = s.AddButton("Back");
    // Switched off before the start to show that entering the popup switches it on again. Without
    // a running animator the hide event would not come and the popup could not leave the stack.
    s.popup.GetComponent<engine::Animator>()->SetEnabled(false);
    engine::Log::Capture log;
    s.Begin();
    s.manager.ShowPopUp(UIType::SettingIap);
    EXPECT_TRUE(log.Contains("Show Net Error"));
    EXPECT_TRUE(s.popup.GetComponent<engine::Animator>()->Enabled());
    s.Frames(15);
    s.popup.backButton->Click();
    s.popup.backButton->Click();
    s.Frames(15);
    EXPECT_FALSE(s.OnStack(&s.popup));
    EXPECT_EQ(s.Played(s.closeCue), 1);
    EXPECT_EQ(s.menu.resumes, 1);
}

}  // namespace
