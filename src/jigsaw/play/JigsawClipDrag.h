#pragma once
#include "engine/input/Callbacks.h"
#include "engine/input/Gestures.h"

namespace ZEPT {

// Drag and tap of one clip. A drag starts only on a finger that picked this clip alone; while
// drag is enabled the clip follows the finger in x and y, keeping its z. The clip's own handlers
// (subscribed to the four events) decide what a drag or tap means. The mouse is a finger.
class JigsawClipDrag : public engine::GestureReceiver {
  public:
    // The gesture; null for a drag movement while drag is disabled.
    engine::Callbacks<const engine::Gesture*> onDragStart, onDrag, onDragEnd, onTap;

    void SetDragEnable(bool enable) { isEnableDrag = enable; }
    bool IsEnableDrag() const { return isEnableDrag; }
    bool IsOnDrag() const { return isOnDrag; }
    // Forgets the running drag without its end event.
    void StopDrag();

  protected:
    void OnDragStart(const engine::Gesture& g) override;
    void OnDrag(const engine::Gesture& g) override;
    void OnDragEnd(const engine::Gesture& g) override;
    void OnSimpleTap(const engine::Gesture& g) override { tap(g); }
    void OnDoubleTap(const engine::Gesture& g) override { tap(g); }
    void OnDisable() override;

  private:
    void tap(const engine::Gesture& g);

    bool isEnableDrag = false;
    bool isOnDrag = false;
    int fingerId = -1;
    engine::Vec3 deltaPosition;
    float dragUpTime = 0;
    engine::Gesture lastGesture;
};

}  // namespace ZEPT
