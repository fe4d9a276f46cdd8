/*
 * Checks how the UI manager moves screens on and off its stack and which hooks the screens receive
 * on the way. Four probe screens under one canvas write their hooks into a shared journal, which
 * the tests compare, together with the names on the stack, against the expected lists. The stack
 * operations run as a table: an optional setup builds the starting stack, the journal is cleared,
 * and then one act is judged. The canvas is activated only after every screen has its slot in the
 * manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "ui/UIManager.h"

namespace {

using ZEPT::UIBase;
using ZEPT::UIManager;
using ZEPT::UIType;

// A screen that writes every hook it receives into a shared journal.
struct Probe : UIBase {
    // Not owned. Note() dereferences it unchecked, so it must be set before the first hook
    // arrives; AddScreen does that.
    std::vector<std::string>* journal = nullptr;
    int inits = 0;
    // Writes entries such as "InGame:Pause". The hooks call it before their base version, so the
    // journal keeps the order in which they were entered.
    void Note(const char* hook) { journal->push_back(GetNode().Name() + ":" + hook); }
    // Counted instead of journaled, so a test can tell a repeated initialisation from a single
    // one.
    void Init() override {
        ++inits;
        UIBase::Init();
    }
    void OnEnter() override {
        Note("Enter");
        UIBase::OnEnter();
    }
    void OnPause() override {
        Note("Pause");
        UIBase::OnPause();
    }
    void OnResume() override {
        Note("Resume");
        UIBase::OnResume();
    }
    void OnExit() override {
        Note("Exit");
        UIBase::OnExit();
    }
};

// The declaration order matters, as members are initialised from top to bottom: AddScreen uses the
// root, the manager and the address of the journal, so all three must exist before the first
// screen.
struct Screens {
    engine::World world;
    std::vector<std::string> journal;
    engine::Node& root = world.CreateNode("Canvas", false);
    UIManager& manager = root.AddComponent<UIManager>();
    Probe& mainMenu = AddScreen("MainMenu", UIType::MainMenu);
    Probe& inGame = AddScreen("InGame", UIType::InGame);
    Probe& revive = AddScreen("Revive", UIType::Revive);
    Probe& extraDice = AddScreen("ExtraDice", UIType::ExtraDice);

    // Runs after all members are initialised, so the manager wakes with its four slots filled.
    Screens() { root.SetActive(true); }

    Probe& AddScreen(const std::string& name, UIType type) {
        engine::Node& node = root.CreateChild(name);
        node.AddComponent<engine::CanvasGroup>();
        Probe& probe = node.AddComponent<Probe>();
        probe.journal = &journal;
        // The order of the calls is the order of the slots. MainMenu comes first, which makes it
        // the screen that an unregistered type yields.
        manager.uiBaseArry.push_back({type, &probe});
        return probe;
    }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (UIBase* ui : manager.Stack()) names.push_back(ui->GetNode().Name());
        return names;
    }
};

// Inherits the screens, so each test gets a fresh set and can name manager or revive directly.
struct ScreenStack : testing::Test, Screens {};

TEST_F(ScreenStack, CreatingTheManagerHidesEveryScreenAndASecondOneNeverRegisters) {
    EXPECT_EQ(UIManager::Instance(world), &manager);
    for (Probe* p : {&mainMenu, &inGame, &revive, &extraDice}) {
        EXPECT_TRUE(p->isInit);
        EXPECT_FALSE(p->GetNode().ActiveSelf());
    }
    // Starts inactive, so its slot is in place before activation gives it the chance to register.
    auto& second = world.CreateNode("Other", false).AddComponent<UIManager>();
    second.uiBaseArry.push_back({UIType::MainMenu, &mainMenu});
    engine::Log::Capture log;
    second.GetNode().SetActive(true);
    EXPECT_EQ(UIManager::Instance(world), &manager);
    // Still 1 from the first manager: the second has not initialised the screen they share.
    EXPECT_EQ(mainMenu.inits, 1);
}

// One row of the table. An empty setup means that the act starts from an empty stack.
struct StackCase {
    const char* name;
    std::function<void(Screens&)> setup;
    std::function<void(Screens&)> act;
    std::vector<std::string> calls;  // hooks the act delivered, in order
    std::vector<std::string> stack;  // bottom first
};

TEST_F(ScreenStack, StackOperations) {
    const std::vector<StackCase> cases = {
        {"ShowUI on an empty stack just pushes",
         {},
         [](Screens& s) { s.manager.ShowUI(UIType::MainMenu); },
         {"MainMenu:Enter"},
         {"MainMenu"}},
        {"ShowUI replaces the top",
         [](Screens& s) { s.manager.ShowUI(UIType::MainMenu); },
         [](Screens& s) { s.manager.ShowUI(UIType::InGame); },
         {"MainMenu:Exit", "InGame:Enter"},
         {"InGame"}},
        {"a popup pauses the screen under it and closing it resumes that screen",
         [](Screens& s) { s.manager.ShowUI(UIType::InGame); },
         [](Screens& s) {
             s.manager.ShowPopUp(UIType::Revive);
             s.manager.PopPopUp(&s.revive);
         },
         {"InGame:Pause", "Revive:Enter", "Revive:Exit", "InGame:Resume"},
         {"InGame"}},
        {"PopPopUp from the middle keeps the order and resumes only the top",
         [](Screens& s) {
             // Builds InGame, Revive, ExtraDice from the bottom up. Removing Revive leaves InGame
             // paused, because ExtraDice is still above it.
             s.manager.ShowUI(UIType::InGame);
             s.manager.ShowPopUp(UIType::Revive);
             s.manager.ShowPopUp(UIType::ExtraDice);
         },
         [](Screens& s) { s.manager.PopPopUp(&s.revive); },
         {"Revive:Exit", "ExtraDice:Resume"},
         {"InGame", "ExtraDice"}},
        {"PopPopUp of a screen not on the stack still exits it and resumes the top",
         [](Screens& s) {
             // Revive is never shown here, yet closing it still delivers its Exit, and ExtraDice
             // gets a Resume without having been paused.
             s.manager.ShowUI(UIType::InGame);
             s.manager.ShowPopUp(UIType::ExtraDice);
         },
         [](Screens& s) { s.manager.PopPopUp(&s.revive); },
         {"Revive:Exit", "ExtraDice:Resume"},
         {"InGame", "ExtraDice"}},
        {"PopUI resumes the screen under the top",
         [](Screens& s) {
             s.manager.ShowUI(UIType::InGame);
             s.manager.ShowPopUp(UIType::Revive);
         },
         [](Screens& s) { s.manager.PopUI(); },
         {"Revive:Exit", "InGame:Resume"},
         {"InGame"}},
        {"PopUI and PopPopUp on an empty stack do nothing",
         {},
         [](Screens& s) {
             s.manager.PopUI();
             s.manager.PopPopUp(&s.revive);
         },
         {},
         {}},
        {"an unregistered type yields the first slot's screen",
         {},
         [](Screens& s) { s.manager.ShowPopUp(UIType::LevelComplete); },
         {"MainMenu:Enter"},
         {"MainMenu"}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world and screens, so no stack or journal carries over from the
        // row before.
        Screens s;
        // The check is needed because calling an empty std::function throws.
        if (c.setup) c.setup(s);
        // Drops the hooks of the setup, so that the comparison sees those of the act alone.
        s.journal.clear();
        c.act(s);
        EXPECT_EQ(s.journal, c.calls);
        EXPECT_EQ(s.StackNames(), c.stack);
    }
}

TEST_F(ScreenStack, APausedScreenStaysVisibleButTakesNoInput) {
    manager.ShowUI(UIType::InGame);
    manager.ShowPopUp(UIType::Revive);
    auto* group = inGame.GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(inGame.GetNode().ActiveSelf());
    // Pausing clears this flag and leaves the node active, which is why the screen can still be
    // seen under the popup.
    EXPECT_FALSE(group->interactable);
    manager.PopPopUp(&revive);
    EXPECT_TRUE(group->interactable);
    EXPECT_FALSE(revive.GetNode().ActiveSelf());
}

TEST_F(ScreenStack, AdvertisementBreakAnswersFalseAtOnce) {
    std::vector<bool> answers;
    manager.ADBreakShow("game_finish", [&](bool shown) { answers.push_back(shown); });
    // An empty callback must be accepted too. The single answer below comes from the first call.
    manager.ADBreakShow("game_restart", {});
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
