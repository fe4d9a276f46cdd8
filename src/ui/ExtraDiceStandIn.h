#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// Holds the extra-dice slot until the real offer exists: a message and a button that closes it,
// so the full piggy bank opens a popup of its own rather than whatever the first slot holds.
class ExtraDiceStandIn : public PopUpBase {
  public:
    engine::Button* closeButton = nullptr;
    void OnEnter() override;

  protected:
    void Awake() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
