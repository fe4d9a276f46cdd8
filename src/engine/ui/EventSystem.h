#pragma once
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Canvas;
class Graphic;

// A pointer as UI handlers see it; positions are screen pixels (origin bottom-left).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // movement since the previous event
};

// Mixins for UI components. The event system sends press, release and click to the nearest node
// (from the topmost element under the press, upwards) that has a pointer handler, and drags to the
// nearest that has a drag handler; every enabled handler on that node hears them.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

struct UIRaycastResult {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
    Canvas* canvas = nullptr;
};

// Routes the primary pointer to UI elements. A press goes to what lies under it; moving more than
// `dragThreshold` pixels starts a drag, which cancels the press of a different element (a button
// in a scroll area does not click when the area is dragged); a release over the pressed element
// clicks it.
class EventSystem : public System {
  public:
    static constexpr Phase kPhase = Phase::InputCallbacks;
    float dragThreshold = 10;

    // The world's event system; the first call also lets Input ask it whether a point is on UI.
    static EventSystem& Of(World& world);

    // Ray-cast targets under a screen point, topmost first: graphics with `raycastTarget` whose
    // rectangle holds the point, in drawing order reversed (overlay canvases above camera ones,
    // then by sorting layer and order, then by hierarchy). Inactive or disabled graphics, those
    // under a canvas group that does not block ray casts and those under a RectMask2D that does
    // not hold the point are skipped.
    std::vector<UIRaycastResult> RaycastAll(Vec2 screen) const;
    bool IsOverUI(Vec2 screen) const { return !RaycastAll(screen).empty(); }

    // Canvas groups above `node` allow interaction.
    static bool GroupsAllowInteraction(const Node& node);

    void Tick(World& world, float dt) override;

  private:
    struct Press {
        bool active = false;
        Vec2 pressPosition, lastPosition;
        Weak<Node> pointerNode, dragNode;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    template <class H, class F>
    static void Send(Node* node, F&& call);
    void Release(Vec2 position);

    World* world_ = nullptr;
    Press press_;
};

}  // namespace engine
