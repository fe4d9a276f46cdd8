#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "services/RewardProvider.h"
#include "ui/RewardBreak.h"

// The shipped provider: every position's advertisement is the game's own reward break, which is
// ready a while after start-up and again a while after each break.
class RewardBreakProvider : public RewardProvider {
  public:
    explicit RewardBreakProvider(ZEPT::RewardBreak& screen) : screen_(&screen) {}
    // A break still on screen is hidden without a callback: the manager has answered it already.
    ~RewardBreakProvider() override;

    bool IsLoaded(std::string_view position, std::string_view group) override;
    void Show(std::string_view position, std::string_view group,
              std::function<void(bool)> closed) override;

  private:
    engine::Weak<ZEPT::RewardBreak> screen_;
};
