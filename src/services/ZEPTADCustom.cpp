/*
 * Checks and starts rewarded advertisements through the scene's manager, under one fixed placement
 * group. Callers pass a position and a callback; the callback is either refused here with false or
 * handed to the manager, which then owes it the answer.
 */
#include "services/ZEPTADCustom.h"

#include <string>

#include "engine/core/Log.h"
#include "services/ZEPTADManager.h"

namespace {
constexpr std::string_view kGroup = "default";
}

bool ZEPTADCustom::IsRewardReady(engine::World& world, std::string_view position) {
    ZEPTADManager* manager = ZEPTADManager::Instance(world);
    if (!manager) {
        engine::Log::Error("Do Not Load ZEPTADManager!");
        return false;
    }
    if (!manager->IsRewardReady(position, kGroup)) {
        // Reached when the manager has no provider as well as when the provider has nothing
        // loaded.
        engine::Log::Info("Do not load inter ad");
        return false;
    }
    return true;
}

void ZEPTADCustom::ShowReward(engine::World& world, std::string_view position,
                              std::function<void(bool)> callback) {
    ZEPTADManager* manager = ZEPTADManager::Instance(world);
    if (!manager) {
        if (callback) callback(false);
        engine::Log::Error("Do Not Load ZEPTADManager!");
        return;
    }
    // One advertisement at a time: the running show keeps its callback.
    if (manager->IsShowing()) {
        // The refusal has to come before the assignments below, which would overwrite the running
        // show's callback and leave its caller without an answer.
        engine::Log::Warning("ShowReward " + std::string(position) +
                             ": a rewarded advertisement is showing already");
        if (callback) callback(false);
        return;
    }
    manager->rewardComplete = false;
    // Stored before the show starts, because a manager without a provider answers inside
    // ShowReward.
    manager->rewardCallBack = std::move(callback);
    manager->ShowReward(position, kGroup);
}
