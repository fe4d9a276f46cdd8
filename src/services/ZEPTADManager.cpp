/*
 * Runs one rewarded show at a time and delivers its result to the stored callback. ShowReward
 * marks the show as running and numbers it; the provider's answer, a provider change and
 * destruction all end in closeShow, which accepts only the first close of the current show.
 */
#include "services/ZEPTADManager.h"

#include "core/SceneInstances.h"
#include "engine/core/Log.h"

ZEPTADManager* ZEPTADManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<ZEPTADManager>();
}

void ZEPTADManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
}

void ZEPTADManager::OnDestroy() {
    // The caller hears the end of its show before the manager and its provider go.
    if (showing_) OnRewardClosed(false);
    provider_.reset();
}

void ZEPTADManager::SetProvider(std::unique_ptr<RewardProvider> provider) {
    if (showing_) OnRewardClosed(false);
    provider_ = std::move(provider);
}

bool ZEPTADManager::IsRewardReady(std::string_view position, std::string_view group) {
    return provider_ && provider_->IsLoaded(position, group);
}

void ZEPTADManager::ShowReward(std::string_view position, std::string_view group) {
    showing_ = true;
    // The number is captured with the callback: if show 1 was closed early and show 2 is running,
    // a late answer carrying 1 does not match and cannot end show 2.
    const int show = ++show_;
    if (!provider_) {
        closeShow(show, false);
        return;
    }
    // The provider may answer after this manager is gone; the weak reference then drops it.
    provider_->Show(position, group, [self = engine::Weak<ZEPTADManager>(this), show](bool earned) {
        if (ZEPTADManager* manager = self.Get()) manager->closeShow(show, earned);
    });
}

void ZEPTADManager::OnRewardClosed(bool earned) {
    if (!showing_) {
        engine::Log::Warning("ZEPTADManager: a reward closed with no show running");
        return;
    }
    // Passing the current number means this always closes the running show, whichever one it is.
    closeShow(show_, earned);
}

void ZEPTADManager::closeShow(int show, bool earned) {
    if (!showing_ || show != show_) return;
    // All state is settled before the callback runs, so the callback may start another show
    // without its new callback being cleared here.
    showing_ = false;
    rewardComplete = earned;
    auto callback = std::move(rewardCallBack);
    rewardCallBack = nullptr;
    if (callback) callback(earned);
}
