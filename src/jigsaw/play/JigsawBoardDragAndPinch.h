#pragma once
#include "engine/input/Callbacks.h"
#include "engine/input/Gestures.h"

namespace ZEPT {

// Pan and zoom of the board: one finger that picked the board pans it within `moveRange` of
// `biasPos`; two fingers zoom its local scale between `minScale` and `maxScale`. The pan range
// follows the zoom, so a board at scale 1 does not move.
class JigsawBoardDragAndPinch : public engine::GestureReceiver {
  public:
    float minScale = 1;
    float maxScale = 1.5f;
    // A pinch counts only when its fingers picked the board.
    bool isGestureOnMe = true;
    engine::Callbacks<const engine::Gesture&> onPinchAction, onDragStart, onDrag, onDragEnd;

    void SetMaxScale(float scale) { maxScale = scale; }
    void StopDrag();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDragStart(const engine::Gesture& g) override;
    void OnDrag(const engine::Gesture& g) override;
    void OnDragEnd(const engine::Gesture& g) override;
    void OnPinch(const engine::Gesture& g) override;

  private:
    void freshMoveRange();

    engine::Vec2 moveRange;
    engine::Vec2 biasPos;
    float axisActionValue = 0;
    bool isOnDrag = false;
    int fingerId = -1;
    engine::Vec3 deltaPosition;
};

}  // namespace ZEPT
