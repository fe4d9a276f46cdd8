/*
 * Maps finger gestures onto one running drag: the start notes the finger and the grab offset,
 * later movements of that same finger place the node, and the end clears the state and tells the
 * listeners. Disabling drops the drag silently. Taps take a separate path that leaves the drag
 * state alone.
 */
#include "jigsaw/play/JigsawClipDrag.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace ZEPT {

void JigsawClipDrag::StopDrag() {
    isOnDrag = false;
    fingerId = -1;
    dragUpTime = 0;
}

void JigsawClipDrag::OnDisable() {
    StopDrag();
    GestureReceiver::OnDisable();
}

void JigsawClipDrag::OnDragStart(const engine::Gesture& g) {
    if (!Allowed(g) || !IsOnMe(g) || isOnDrag || g.touchCount > 1) return;
    isOnDrag = true;
    fingerId = g.fingerId;
    const engine::Vec3 at = GetNode().Position();
    // Grabbing the clip 0.3 right of its position stores x 0.3, and OnDrag subtracts it again, so
    // the clip does not jump to the finger.
    deltaPosition = g.TouchToWorldPoint(at.z) - at;
    dragUpTime = 0;
    lastGesture = g;
    onDragStart.Invoke(&g);
}

void JigsawClipDrag::OnDrag(const engine::Gesture& g) {
    if (!isOnDrag || g.fingerId != fingerId || !IsOnMe(g)) return;
    lastGesture = g;
    const bool moved = g.deltaPosition.x != 0 || g.deltaPosition.y != 0;
    if (!isEnableDrag) {
        if (moved) onDrag.Invoke(nullptr);
        return;
    }
    dragUpTime += GetWorld().GetTime().deltaTime;
    engine::Node& node = GetNode();
    const float z = node.Position().z;
    const engine::Vec3 aim = g.TouchToWorldPoint(z) - deltaPosition;
    node.SetPosition({aim.x, aim.y, z});
    if (moved) onDrag.Invoke(&g);
}

void JigsawClipDrag::OnDragEnd(const engine::Gesture& g) {
    if (!isOnDrag || g.fingerId != fingerId) return;
    // The state is cleared first, so an end listener already sees IsOnDrag() as false.
    StopDrag();
    lastGesture = g;
    onDragEnd.Invoke(&lastGesture);
}

void JigsawClipDrag::tap(const engine::Gesture& g) {
    if (!isEnableDrag || g.touchCount > 1 || !Allowed(g)) return;
    // The tap's own point must lie on this clip, not only its press.
    engine::Gestures& gestures = GetWorld().Get<engine::Gestures>();
    engine::Node* under = gestures.Pick(g.position);
    if (under != &GetNode() && !(under && under->IsChildOf(GetNode()))) return;
    onTap.Invoke(&g);
}

}  // namespace ZEPT
