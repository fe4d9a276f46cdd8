#pragma once
#include "ui/SettingPopUpBase.h"

namespace ZEPT {

// The settings popup the main menu opens: sound, retry, contact (support mail) and back.
class SettingIAPPopUp : public SettingPopUpBase {
  public:
    engine::Button* contactButton = nullptr;

    void OnContactClick();

  protected:
    void Awake() override;
};

}  // namespace ZEPT
