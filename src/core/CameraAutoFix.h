#pragma once
#include "engine/core/Component.h"

// Fits the portrait view (1080 × 1920 at 100 pixels per unit) into any window shape: the whole
// height while the window is at least 9:16 wide, otherwise the whole width, so nothing at the
// sides (no column of a board) is ever cut off. Refits whenever the window's shape changes.
class CameraAutoFix : public engine::Component {
  public:
    // Half the view height for a width ÷ height aspect: 9.6 from 9:16 on, else max(5.4 ÷ a, 8).
    static float FitSize(float aspect);

  protected:
    void Awake() override { fit(); }
    void Update(float) override { fit(); }

  private:
    void fit();
};
