#include "jigsaw/content/TarrowListener.h"

#include "dice/board/GameManager.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/play/JigsawStatus.h"

void TarrowListener::Awake() {
    engine::World& world = GetWorld();
    openHandler = ZEPT::JigsawManager::OnJigsawOpenInit(world).AddListener(
        [this](const std::string& status, int index) { onJigsawOpen(status, index); });
    closeHandler = ZEPT::JigsawManager::OnJigsawCloseInit(world).AddListener(
        [this](const std::string& status, int index) { onJigsawClose(status, index); });
}

void TarrowListener::OnDestroy() {
    engine::World& world = GetWorld();
    ZEPT::JigsawManager::OnJigsawOpenInit(world).RemoveListener(openHandler);
    ZEPT::JigsawManager::OnJigsawCloseInit(world).RemoveListener(closeHandler);
}

void TarrowListener::onJigsawOpen(const std::string& status, int index) {
    if (isInJigaw) return;
    isInJigaw = true;
    if (diceCamera) diceCamera->SetActive(false);
    if (mainMenu) mainMenu->OnjigsawOpen(status, index);
}

void TarrowListener::onJigsawClose(const std::string& status, int index) {
    if (!isInJigaw) return;
    using ZEPT::CloseStatus;
    if (status == CloseStatus::JumpToGame) {
        backToDice();
        if (mainMenu) mainMenu->OnjigsawClose(status, index);
        if (GameManager* game = GameManager::Instance(GetWorld())) game->NoPieceToGameStart();
        return;
    }
    if (status == CloseStatus::BreakToHome || status == CloseStatus::ShowCompleteToHome ||
        status == CloseStatus::FirstCompleteToHome || status == CloseStatus::RepeatCompleteToHome) {
        backToDice();
        if (mainMenu) mainMenu->OnjigsawClose(status, index);
    }
}

void TarrowListener::backToDice() {
    isInJigaw = false;
    if (diceCamera) diceCamera->SetActive(true);
}
