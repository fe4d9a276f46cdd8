#pragma once
#include "ui/SettingPopUpBase.h"

namespace ZEPT {

// The older settings popup (sound, retry, back): a retry counts once per opening.
class SettingPopUp : public SettingPopUpBase {
  public:
    void OnEnter() override;
    void OnRetryClick() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
