#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}
class JigsawPieceAble;

namespace ZEPT {

// A piece marker: the small piece badge a die carries in the dice game, from the jigsaw
// controller's piece pool. While it has a parent it stays at the parent's followed transform
// plus its offset (both scaled as that transform is), drawn in the parent's sorting order; a
// collected marker flies to the in-game counter (JigsawManager::FlyReceive). It follows at the end
// of each frame, after the tweens, clips and input have moved its die, so it never trails it.
class JigsawPiece : public engine::Component {
  public:
    // Offset from the followed transform, in world units (scene configuration).
    float bias_x = 0, bias_y = 0, bias_z = 0;

    // Starts following `parent`: placed and sized at once, in the parent's sorting order.
    void Init(JigsawPieceAble* parent);
    // Stops following; the marker stays where it is.
    void RestFollow();
    JigsawPieceAble* Parent() const { return parent.Get(); }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    engine::SpriteRenderer* Renderer();
    // Places and sizes the marker by its parent's followed transform.
    void Follow();

  private:
    engine::Weak<JigsawPieceAble> parent;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    int sortingOrder = 0;
};

}  // namespace ZEPT
