#pragma once
// Rewarded advertisements for runs that cannot close them from outside: always loaded, and
// watched to the end the moment they show.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/World.h"
#include "services/ZEPTADManager.h"

struct WatchedToTheEnd : RewardProvider {
    bool IsLoaded(std::string_view, std::string_view) override { return true; }
    void Show(std::string_view, std::string_view, std::function<void(bool)> closed) override {
        closed(true);
    }
};

// Puts them behind the world's advertisement manager, adding a manager when the scene has none.
inline void WatchEveryAdvertisement(engine::World& world) {
    ZEPTADManager* manager = ZEPTADManager::Instance(world);
    if (!manager) manager = &world.CreateNode("Ads").AddComponent<ZEPTADManager>();
    manager->SetProvider(std::make_unique<WatchedToTheEnd>());
}
