#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour) stretched over the node's RectTransform.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0
                         // bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1, for Filled
    bool preserveAspect = false;
    void EmitUI(DrawList& out, float alpha) const override;
};

}  // namespace engine
