#include "jigsaw/content/MainMenu.h"

#include "dice/board/GameManager.h"
#include "dice/supply/ApplicationModel.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawViewData.h"
#include "jigsaw/play/JigsawCanvas.h"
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

void MainMenu::OnEnter() {
    UIBase::OnEnter();
    if (pictureOnEnter < 0) return;
    const int index = pictureOnEnter;
    pictureOnEnter = -1;
    PlayPicture(index);
}

void MainMenu::OnjigsawOpen(const std::string&, int) {
    if (_canvasGroup) {
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
    }
    GetNode().SetActive(false);
}

void MainMenu::OnjigsawClose(const std::string&, int) {
    GetNode().SetActive(true);
    if (_canvasGroup) {
        _canvasGroup->interactable = true;
        _canvasGroup->blocksRaycasts = true;
    }
}

void MainMenu::FreshJigsawChapters() {
    engine::Log::Info("MainMenu: catalogue refreshed");
}

void MainMenu::PlayPicture(int index) {
    engine::World& world = GetWorld();
    JigsawManager::FetchViewData(
        world, index, [&world, index](std::shared_ptr<const JigsawViewData> view) {
            if (view && view->sprite) {
                JigsawManager::GameOpen(world, index);
                return;
            }
            engine::Log::Warning("MainMenu: picture " + std::to_string(index) +
                                 " could not be loaded");
            if (auto* manager = UIManager::Instance(world))
                manager->ShowPopUp(UIType::NetIssuePopUp);
        });
}

void MainMenu::OnSettingBtnClick() {
    if (auto* manager = UIManager::Instance(GetWorld())) manager->ShowSettingPopUp();
}

void MainMenu::OnBackKey() {
    if (!JigsawManager::IsGameStart(GetWorld())) return;
    if (JigsawManager* jigsaw = JigsawManager::Instance(GetWorld()))
        if (JigsawCanvas* canvas = jigsaw->Canvas()) canvas->OnBackKey();
}

}  // namespace ZEPT
