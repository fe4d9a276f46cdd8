/*
 * Turns one-finger drags and pinches into the position and scale of its own node. The finger that
 * starts a drag owns it through isOnDrag and fingerId until it lifts or StopDrag is called. A
 * pinch rescales the node and then recomputes moveRange, which the next OnDrag uses as its limit
 * around biasPos.
 */
#include "jigsaw/play/JigsawBoardDragAndPinch.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

void JigsawBoardDragAndPinch::OnEnable() {
    // With a range of zero, a drag holds the board at biasPos until a pinch has set a new range.
    moveRange = {0, 0};
    biasPos = JigsawSettings::Range().BoardCenter();
    GestureReceiver::OnEnable();
}

void JigsawBoardDragAndPinch::OnDisable() {
    StopDrag();
    GestureReceiver::OnDisable();
}

void JigsawBoardDragAndPinch::StopDrag() {
    isOnDrag = false;
    fingerId = -1;
}

void JigsawBoardDragAndPinch::OnDragStart(const engine::Gesture& g) {
    if (!Allowed(g) || g.pickedObject != &GetNode() || isOnDrag) return;
    isOnDrag = true;
    fingerId = g.fingerId;
    const engine::Vec3 at = GetNode().Position();
    // Keeps the offset between finger and node, so the board does not jump to the finger on the
    // first OnDrag.
    deltaPosition = g.TouchToWorldPoint(at.z) - at;
    onDragStart.Invoke(g);
}

void JigsawBoardDragAndPinch::OnDrag(const engine::Gesture& g) {
    if (!isOnDrag || g.fingerId != fingerId || g.pickedObject != &GetNode()) return;
    engine::Node& node = GetNode();
    const float z = node.Position().z;
    const engine::Vec3 aim = g.TouchToWorldPoint(z) - deltaPosition;
    // With centre 0 and range 2, 3 becomes 2 and -5 becomes -2. The range turns negative at a
    // scale below 1; std::clamp is undefined for such crossed bounds, while this form still gives
    // a fixed result.
    auto limit = [](float v, float centre, float range) {
        return v < centre - range ? centre - range : std::min(v, centre + range);
    };
    node.SetPosition(
        {limit(aim.x, biasPos.x, moveRange.x), limit(aim.y, biasPos.y, moveRange.y), z});
    if (g.deltaPosition.x != 0 || g.deltaPosition.y != 0) onDrag.Invoke(g);
}

void JigsawBoardDragAndPinch::OnDragEnd(const engine::Gesture& g) {
    if (!isOnDrag || g.fingerId != fingerId) return;
    // The state is cleared first, so listeners already see the drag as over.
    StopDrag();
    onDragEnd.Invoke(g);
}

void JigsawBoardDragAndPinch::OnPinch(const engine::Gesture& g) {
    float value = g.deltaPinch * sensitivity * GetWorld().GetTime().deltaTime;
    engine::Log::Info("axisActionValue1: " + std::to_string(value));
    engine::Node& node = GetNode();
    const float s = node.LocalScale().x;
    // Reduces the step to what the limits leave: at scale 1.4 with a maximum of 1.5, a step of 0.3
    // becomes 0.1.
    value = std::clamp(s + value, minScale, maxScale) - s;
    engine::Log::Info("axisActionValue2: " + std::to_string(value));
    axisActionValue = value;
    const bool counts = Allowed(g) && (!isGestureOnMe || g.pickedObject == &node);
    if (counts) {
        // Listeners run before the new scale is applied.
        onPinchAction.Invoke(g);
        const engine::Vec3 scale = node.LocalScale();
        node.SetLocalScale({scale.x + value, scale.y + value, scale.z});
    }
    freshMoveRange();
}

void JigsawBoardDragAndPinch::freshMoveRange() {
    const engine::Vec2 range = JigsawSettings::Range().BoardRange();
    const float grow = GetNode().LocalScale().x - 1;
    moveRange = {range.x * 0.5f * grow, range.y * 0.5f * grow};
}

}  // namespace ZEPT
