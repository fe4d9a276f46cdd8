// The app as a player meets it: loading screen, main menu, settings popup.
#include <gtest/gtest.h>

#include "dice/supply/ApplicationModel.h"
#include "engine/app/HeadlessHost.h"
#include "engine/app/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/GameApp.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace {

using engine::Button;
using engine::Node;

struct MainSceneTest : ::testing::Test {
    testing_support::TempDir data{"pipsaw-game"};
    engine::HeadlessHost host{[this] {
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = data.Path().string();
        return o;
    }()};
    game::GameApp game{
        host.GetApp(),
        {testing_support::BuildDir() / "assets", testing_support::BuildDir() / "config"},
        engine::KeyValueStore::kInMemory};

    ZEPT::UIManager* Manager() { return ZEPT::UIManager::Instance(host.GetWorld()); }
    std::string Top() {
        auto stack = Manager()->Stack();
        return stack.empty() ? "" : stack.back()->GetNode().Name();
    }
    Button& ButtonAt(const std::string& path) {
        Node* n = host.GetWorld().Get<engine::SceneManager>().ActiveSceneRoot()->Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n->GetComponent<Button>();
    }
};

TEST_F(MainSceneTest, LoadingHoldsUntilMinimumTimeThenShowsTheMenu) {
    game.Start();
    host.Advance(0.5f);
    EXPECT_EQ(host.GetWorld().Get<engine::SceneManager>().ActiveSceneName(), "PreLoading");
    host.Advance(0.5f);
    EXPECT_EQ(host.GetWorld().Get<engine::SceneManager>().ActiveSceneName(), "MainScene");
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Top(), "MainMenu");
}

TEST_F(MainSceneTest, SettingsOpenOverTheMenuAndCloseAfterTheirHideAnimation) {
    game.Start();
    host.Advance(1.2f);
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/MainMenu/Settings")));
    host.Advance(0.4f);
    EXPECT_EQ(Top(), "SettingIAPPopUp");
    EXPECT_FALSE(host.Press(ButtonAt("Canvas/MainMenu/Settings"))) << "covered by the popup";

    bool soundWas = ApplicationModel::IsAudioOn();
    ASSERT_TRUE(host.Press(ButtonAt("Canvas/SettingIAPPopUp/Panel/Sound/Toggle")));
    EXPECT_NE(ApplicationModel::IsAudioOn(), soundWas);

    ASSERT_TRUE(host.Press(ButtonAt("Canvas/SettingIAPPopUp/Panel/Back")));
    EXPECT_EQ(Top(), "SettingIAPPopUp") << "leaves the stack when its hide animation ends";
    host.Advance(0.3f);
    EXPECT_EQ(Top(), "MainMenu");
    ApplicationModel::SetAudioOn(soundWas);
}

}  // namespace
