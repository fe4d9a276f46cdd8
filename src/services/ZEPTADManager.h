#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"

// The scene object behind ZEPTADCustom that obtains and shows rewarded advertisements. Concrete
// providers say what is loaded and show it; when the advertisement closes they call
// OnRewardClosed on the main thread.
class ZEPTADManager : public engine::Component {
  public:
    // The world's manager; null when the scene has none.
    static ZEPTADManager* Instance(engine::World& world);

    std::function<void(bool)> rewardCallBack;
    bool rewardComplete = false;

    virtual bool IsRewardReady(std::string_view position, std::string_view group) = 0;
    virtual void ShowReward(std::string_view position, std::string_view group) = 0;

    // Hands the result to the pending callback, once.
    void OnRewardClosed(bool earned);

  protected:
    void Awake() override;
};
