#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Plays an animated picture on its node. `Initialize()` (re)starts `startingAnimation` at time 0;
// the time advances in the update phase unless `freeze` is set, which holds the current pose.
// Shared by the world-space player and the UI graphic below.
template <class Base>
class SkeletonView : public Base {
  public:
    std::shared_ptr<const SkeletonData> skeletonData;
    std::string startingAnimation = "idle";
    bool startingLoop = true;
    bool freeze = false;

    // Logs and shows the still base pose when the data lacks the starting animation.
    void Initialize();
    float AnimationTime() const { return time_; }

  protected:
    void Update(float dt) override;
    void EmitLayers(DrawList& out, float pixelsToUnits, Color tint) const;

  private:
    const SkeletonData::Animation* animation_ = nullptr;
    std::shared_ptr<const SkeletonData> initialized_;  // the data `animation_` belongs to
    float time_ = 0;
};

// In world space: picture pixels become units through the data's pixels per unit.
class SkeletonPlayer : public SkeletonView<Renderer> {
  public:
    Color color = Color::White();  // tint and alpha; fades tween this
    void SetColor(Color c) { color = c; }
    void Emit(DrawList& out) const override;
};

// On a canvas: one picture pixel is one canvas unit; canvas group alpha applies.
class SkeletonGraphic : public SkeletonView<Graphic> {
  public:
    // A picture is decoration: taps go through it to the buttons around it.
    SkeletonGraphic() { raycastTarget = false; }
    void SetColor(Color c) { color = c; }
    void EmitUI(DrawList& out, float alpha) const override;
};

}  // namespace engine
