#include "jigsaw/content/MainMenu.h"

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "jigsaw/JigsawManager.h"
#include "ui/UIManager.h"

namespace ZEPT {

void MainMenu::OnGameStartBtnClick() {
    engine::World& world = GetWorld();
    // The transition screen takes every touch until it has faded out, so a second press during
    // the fade cannot reach this button and start a second game.
    JigsawManager::ChangeAnim(world, [&world] {
        GameManager* game = GameManager::Instance(world);
        if (!game) {
            engine::Log::Warning("MainMenu: no dice game controller");
            return;
        }
        if (ApplicationModel::ShouldTutorial())
            game->TutorialStart();
        else
            game->GameStart();
    });
}

void MainMenu::OnSettingBtnClick() {
    if (auto* manager = UIManager::Instance(GetWorld())) manager->ShowSettingPopUp();
}

}  // namespace ZEPT
