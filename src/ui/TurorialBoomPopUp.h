#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// The diamond lesson's popup; for now its only button closes it.
class TurorialBoomPopUp : public PopUpBase {
  public:
    engine::Button* backButton = nullptr;
    void OnEnter() override;

  protected:
    void Awake() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
