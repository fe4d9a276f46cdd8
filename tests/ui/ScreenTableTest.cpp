// Every screen slot of the real main scene opens its own screen: an unregistered type would
// silently open the first slot's (the main menu).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dice/board/BoardFixture.h"
#include "jigsaw/content/MainMenu.h"
#include "ui/ExtraDicePopUp.h"
#include "ui/InGame.h"
#include "ui/LevelComplete.h"
#include "ui/NetworkIssuePopUp.h"
#include "ui/RatePopUp.h"
#include "ui/RevivePopUp.h"
#include "ui/SettingIAPPopUp.h"
#include "ui/SettingPopUp.h"
#include "ui/TutorialBoomPopUp.h"
#include "ui/TutorialSingleBombPopUp.h"

namespace {

using ZEPT::UIBase;
using ZEPT::UIType;

template <class Screen>
bool Is(UIBase* ui) {
    return dynamic_cast<Screen*>(ui) != nullptr;
}

struct Slot {
    UIType type;
    const char* node;  // the screen's node in the canvas
    std::function<bool(UIBase*)> isExpected;
};

TEST_F(BoardFixture, EveryUITypeOpensItsOwnScreen) {
    const std::vector<Slot> slots = {
        {UIType::MainMenu, "MainMenu", Is<ZEPT::MainMenu>},
        {UIType::InGame, "InGame", Is<ZEPT::InGame>},
        {UIType::LevelComplete, "LevelComplete", Is<ZEPT::LevelComplete>},
        {UIType::Setting, "SettingPopUp", Is<ZEPT::SettingPopUp>},
        {UIType::Revive, "RevivePopUp", Is<ZEPT::RevivePopUp>},
        {UIType::ExtraDice, "ExtraDicePopUp", Is<ZEPT::ExtraDicePopUp>},
        {UIType::TurorialBoomPopUp, "TurorialBoomPopUp", Is<ZEPT::TutorialBoomPopUp>},
        {UIType::SettingIap, "SettingIAPPopUp", Is<ZEPT::SettingIAPPopUp>},
        {UIType::TurorialSingleBombPopUp, "TutorialSingleBombPopUp",
         Is<ZEPT::TutorialSingleBombPopUp>},
        {UIType::NetIssuePopUp, "NetworkIssuePopUp", Is<ZEPT::NetworkIssuePopUp>},
        {UIType::RatePopUp, "RatePopUp", Is<ZEPT::RatePopUp>},
    };
    ZEPT::UIManager& manager = *ZEPT::UIManager::Instance(host.GetWorld());
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.node);
        // As the callers open them: the two full screens replace the top, popups go over it.
        if (slot.type == UIType::MainMenu || slot.type == UIType::InGame)
            manager.ShowUI(slot.type);
        else if (slot.type == UIType::SettingIap)
            manager.ShowSettingPopUp();
        else
            manager.ShowPopUp(slot.type);
        UIBase* top = manager.Stack().back();
        EXPECT_TRUE(slot.isExpected(top));
        EXPECT_EQ(top->GetNode().Name(), slot.node);
        EXPECT_TRUE(top->GetNode().ActiveSelf());
        if (slot.type != UIType::MainMenu && slot.type != UIType::InGame) manager.PopPopUp(top);
    }
}

}  // namespace
