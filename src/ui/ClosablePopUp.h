#pragma once
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

namespace ZEPT {

// A popup whose only button closes it, once: a second tap while it hides is ignored.
// Subclasses do their own part of the close in OnClosing.
class ClosablePopUp : public PopUpBase {
  public:
    engine::Button* backButton = nullptr;

    void OnEnter() override;
    void OnBackClick();
    void OnBackKey() override { OnBackClick(); }

  protected:
    void Awake() override;
    // Runs once per opening, when the popup starts to close.
    virtual void OnClosing() {}

  private:
    bool isSelected = false;
};

}  // namespace ZEPT
