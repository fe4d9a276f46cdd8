#pragma once
#include "ui/ClosablePopUp.h"

class TutorialPage;

namespace ZEPT {

// The diamond hint's introduction: what three diamonds do. Closing it (once) lets the overlay
// lead the player through the two diamond drops, or hides the overlay when the hint is over.
class TutorialBoomPopUp : public ClosablePopUp {
  public:
    TutorialPage* tutorial = nullptr;

  protected:
    void OnClosing() override;
};

}  // namespace ZEPT
