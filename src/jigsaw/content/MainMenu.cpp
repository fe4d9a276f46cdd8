#include "jigsaw/content/MainMenu.h"

#include "engine/core/Log.h"
#include "ui/UIManager.h"

namespace ZEPT {

void MainMenu::OnGameStartBtnClick() {
    // The dice game and the page-change animation come with the dice screens.
    engine::Log::Info("MainMenu: start pressed");
}

void MainMenu::OnSettingBtnClick() {
    if (auto* manager = UIManager::Instance(GetWorld())) manager->ShowSettingPopUp();
}

}  // namespace ZEPT
