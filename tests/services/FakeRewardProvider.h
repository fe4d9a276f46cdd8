#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "services/ZEPTADManager.h"

// Rewarded advertisements whose loading and closing the test decides.
struct FakeRewardProvider : RewardProvider {
    bool loaded = true;
    std::vector<std::string> shown;  // positions, in order
    std::function<void(bool)> pending;

    bool IsLoaded(std::string_view, std::string_view group) override {
        return loaded && group == "default";
    }
    void Show(std::string_view position, std::string_view,
              std::function<void(bool)> closed) override {
        shown.emplace_back(position);
        pending = std::move(closed);
    }
    // Closes the advertisement on show, earned or not.
    void Close(bool earned) {
        auto closed = std::move(pending);
        pending = nullptr;
        if (closed) closed(earned);
    }
};

// Puts a fake provider behind the world's advertisement manager, adding a manager when the scene
// has none.
inline FakeRewardProvider& InstallFakeRewards(engine::World& world) {
    ZEPTADManager* manager = ZEPTADManager::Instance(world);
    if (!manager) manager = &world.CreateNode("Ads").AddComponent<ZEPTADManager>();
    auto provider = std::make_unique<FakeRewardProvider>();
    FakeRewardProvider& fake = *provider;
    manager->SetProvider(std::move(provider));
    return fake;
}
