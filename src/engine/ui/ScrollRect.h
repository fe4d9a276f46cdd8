#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Callbacks.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

// A scroll area: the pointer drags `content` (a child of the viewport) inside the viewport. When
// let go it glides on (inertia) and, if it was pulled past an end, springs back (elastic); a
// clamped area never leaves its ends. The content moves by its anchored position.
class ScrollRect : public Component, public DragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: this node's rectangle
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second
    // Set: no finger moves the area while a canvas group above it turns interaction off (a
    // screen playing an animation that must not be scrolled away); a drag under way ends.
    bool needsInteraction = false;
    Callbacks<Vec2> onValueChanged;  // the normalised position, after every move of the content
    Callbacks<const PointerEvent&> onBeginDrag, onDrag, onEndDrag;

    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) {
        SetNormalizedPosition({x, NormalizedPosition().y});
    }
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // Drags the event system delivers; a subclass or owner may end a drag early with OnEndDrag.
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    bool Ready() const;
    bool interactionAllowed() const;
    RectTransform& View() const;
    // Both in the viewport's local space; the content counts as at least as large as the view.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    // How far the content, moved by `delta`, must move back to lie inside the view.
    Vec2 OffsetToFit(Vec2 delta) const;
    bool ToViewLocal(Vec2 screen, Vec2& out) const;
    void SetContentPosition(Vec2 p);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 velocity_;
    Vec2 prevPosition_;
    Vec2 notified_;
};

}  // namespace engine
