#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// Shown by a gallery page whose download failed; its only button closes it.
class NetworkIssuePopUp : public PopUpBase {
  public:
    engine::Button* backButton = nullptr;

    void OnEnter() override;
    void OnBackClick();

  protected:
    void Awake() override;

  private:
    bool isSelected = false;
};

}  // namespace ZEPT
