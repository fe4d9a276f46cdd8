/*
 * Keeps a clock for each view and draws the picture's pose at that time. Initialize picks the
 * animation and resets the clock, and Update advances it. The world and canvas versions choose
 * their own scale and tint, then share EmitLayers.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

template <class Base>
void SkeletonView<Base>::Initialize() {
    // Sharing ownership keeps `animation_` pointing at live data even after `skeletonData` is
    // replaced.
    initialized_ = skeletonData;
    time_ = 0;
    animation_ = skeletonData ? skeletonData->FindAnimation(startingAnimation) : nullptr;
    if (skeletonData && !animation_)
        Log::Warning("SkeletonPlayer on " + this->GetNode().Name() + ": no animation \"" +
                     startingAnimation + "\"");
}

template <class Base>
void SkeletonView<Base>::Update(float dt) {
    if (!freeze) time_ += dt;
}

template <class Base>
void SkeletonView<Base>::EmitLayers(DrawList& out, float pixelsToUnits, Color tint) const {
    // Data swapped without Initialize() draws its base pose rather than a stale animation.
    if (!skeletonData) return;
    const SkeletonData::Animation* animation = initialized_ == skeletonData ? animation_ : nullptr;
    float t = 0;
    // A zero length would make fmod return NaN. At time 5 in a 2-second animation, looping gives 1
    // and playing once stays at 2.
    if (animation && animation->length > 0)
        t = startingLoop ? std::fmod(time_, animation->length) : std::min(time_, animation->length);
    Affine toWorld =
        this->GetNode().LocalToWorld() * Affine::Trs({}, 0, {pixelsToUnits, pixelsToUnits, 1});
    skeletonData->Emit(animation, t, toWorld, tint, out);
}

// The template's bodies are in this source, so both uses are instantiated here for others to link
// against.
template class SkeletonView<Renderer>;
template class SkeletonView<Graphic>;

void SkeletonPlayer::Emit(DrawList& out) const {
    if (skeletonData) EmitLayers(out, 1.0f / skeletonData->PixelsPerUnit(), color);
}

void SkeletonGraphic::EmitUI(DrawList& out, float alpha) const {
    Color tint = color;
    tint.a *= alpha;
    EmitLayers(out, 1.0f, tint);
}

}  // namespace engine
