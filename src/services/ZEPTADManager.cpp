#include "services/ZEPTADManager.h"

#include "core/SceneInstances.h"

ZEPTADManager* ZEPTADManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<ZEPTADManager>();
}

void ZEPTADManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void ZEPTADManager::SetProvider(std::unique_ptr<RewardProvider> provider) {
    provider_ = std::move(provider);
}

bool ZEPTADManager::IsRewardReady(std::string_view position, std::string_view group) {
    return provider_ && provider_->IsLoaded(position, group);
}

void ZEPTADManager::ShowReward(std::string_view position, std::string_view group) {
    if (!provider_) {
        OnRewardClosed(false);
        return;
    }
    // The provider lives no longer than this manager, so its answer finds it.
    provider_->Show(position, group, [this](bool earned) { OnRewardClosed(earned); });
}

void ZEPTADManager::OnRewardClosed(bool earned) {
    rewardComplete = earned;
    auto callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    if (callback) callback(earned);
}
