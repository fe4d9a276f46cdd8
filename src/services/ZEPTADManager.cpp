#include "services/ZEPTADManager.h"

#include "core/SceneInstances.h"

ZEPTADManager* ZEPTADManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<ZEPTADManager>();
}

void ZEPTADManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void ZEPTADManager::OnRewardClosed(bool earned) {
    rewardComplete = earned;
    auto callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    if (callback) callback(earned);
}
