#pragma once
#include "ui/UIBase.h"

namespace ZEPT {

// The home screen. For now it holds its background and the two buttons under the gallery: the
// dice game's start and the settings gear.
class MainMenu : public UIBase {
  public:
    void OnGameStartBtnClick();
    void OnSettingBtnClick();
};

}  // namespace ZEPT
