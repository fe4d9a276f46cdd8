#include "dice/board/GameManager.h"

#include "core/SceneInstances.h"
#include "engine/core/Log.h"

GameManager* GameManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<GameManager>();
}

void GameManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void GameManager::GameRestart() {
    engine::Log::Info("GameManager GameRestart");
}
