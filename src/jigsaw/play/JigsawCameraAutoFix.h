#pragma once
#include "engine/core/Component.h"

namespace ZEPT {

// Fits the jigsaw camera's view to the screen's shape: the 9:16 reference keeps its height, a
// narrower screen widens the view so the board's width stays in sight. Checked when made and
// every 30 frames over the first 500, as the window settles.
class JigsawCameraAutoFix : public engine::Component {
  public:
    // The orthographic size for a screen of aspect `a` (width over height).
    static float OrthographicSizeFor(float a);

  protected:
    void Awake() override { fit(); }
    void Update(float dt) override;

  private:
    void fit();
    int count = 0;
};

}  // namespace ZEPT
