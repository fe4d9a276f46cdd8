#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The settings popups' shared part: the sound switch mirrors the stored setting, retry offers
// the advertisement break and restarts the dice game once the popup is gone, back just closes.
class SettingPopUpBase : public PopUpBase {
  public:
    engine::Toggle* audioButton = nullptr;
    engine::Button* retryButton = nullptr;
    engine::Button* backButton = nullptr;

    void OnEnter() override;

    void OnAudioClick(bool isOn);
    virtual void OnRetryClick();
    void OnBackClick();
    void OnBackKey() override { OnBackClick(); }

  protected:
    void Awake() override;
};

}  // namespace ZEPT
