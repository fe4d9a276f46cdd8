#include "ui/LevelComplete.h"

#include <string>

#include "dice/board/GameManager.h"

namespace ZEPT {

void LevelComplete::Awake() {
    if (nextButton) nextButton->onClick.AddListener([this] { OnNextClick(); });
}

void LevelComplete::OnEnter() {
    isClicked = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
    GameManager* manager = GameManager::Instance(GetWorld());
    if (manager && scoreText) scoreText->text = std::to_string(manager->LevelCompleteScore);
    if (manager) manager->LevelCompleteScore = 0;
}

void LevelComplete::OnNextClick() {
    if (isClicked) return;
    isClicked = true;
    hideAnim([world = &GetWorld()] {
        if (GameManager* manager = GameManager::Instance(*world)) manager->GameInit();
    });
}

}  // namespace ZEPT
