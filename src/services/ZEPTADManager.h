#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "services/RewardProvider.h"

// The scene object behind ZEPTADCustom: it asks its provider what is loaded, has it show a
// rewarded advertisement and hands the result to the pending callback. Every show ends in exactly
// one callback: a provider replaced or a manager destroyed while it shows answers false first.
class ZEPTADManager : public engine::Component {
  public:
    // The world's manager; null when the scene has none.
    static ZEPTADManager* Instance(engine::World& world);

    std::function<void(bool)> rewardCallBack;
    bool rewardComplete = false;

    void SetProvider(std::unique_ptr<RewardProvider> provider);
    RewardProvider* Provider() const { return provider_.get(); }

    // False without a provider.
    bool IsRewardReady(std::string_view position, std::string_view group);
    // Without a provider the pending callback hears false at once.
    void ShowReward(std::string_view position, std::string_view group);
    // A show has started and its close has not come yet.
    bool IsShowing() const { return showing_; }

    // Hands the result of the running show to the pending callback, once; ignored (logged) when
    // no show is running.
    void OnRewardClosed(bool earned);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void closeShow(int show, bool earned);

    std::unique_ptr<RewardProvider> provider_;
    bool showing_ = false;
    int show_ = 0;  // the running show's number; a late answer of an earlier one is dropped
};
