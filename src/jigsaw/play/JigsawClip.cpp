/*
 * Runs one puzzle piece: its two quads, its state and its timed motion. Gestures arrive through
 * listeners added in Awake; the end of a drag, or of a turn started by a tap, hands the piece to
 * the manager. Move, scale, turn and group move each have a countdown that a start method sets and
 * Update runs down. Each keeps one pending callback, run on arrival or when a newer animation of
 * its kind replaces it. The Init methods change state silently, while SetClipPositionStatus,
 * SetGroup and GroupSetRotate also report it.
 */
#include "jigsaw/play/JigsawClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClipDrag.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

namespace {

// Degrees in [0, 360).
float normalized(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and needs the added turn to become
    // 270.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

// The shorter way from `from` to `to`, in degrees (-180, 180].
float shortestDelta(float from, float to) {
    // From 350 to 10 the difference of -340 becomes 20; from 10 to 350 it is 340, which becomes
    // -20.
    float d = normalized(to - from);
    return d > 180 ? d - 360 : d;
}

// Runs a pending completion once: it is taken out first, so the callback may start a new one.
void invokeOnce(std::function<void()>& pending) {
    if (!pending) return;
    auto callback = std::move(pending);
    pending = nullptr;
    callback();
}

}  // namespace

// The time grows with the logarithm of the distance, so long moves are not much slower than short
// ones: rate 0 gives about 0.056 s, rate 1.36 about 0.14 s, and anything longer 0.15 s. It is
// above zero even for no distance, so a move ends in Update and not inside the call that starts
// it.
float JigsawClip::getMoveTime(float rate) {
    if (rate > 1.36f) return 1.5f * animationDura;
    return std::log10(std::clamp(rate, 0.0f, 1.36f) * 16 + 3.6f) * animationDura;
}

// Needs the shadow as child 0. If a part is missing, no gesture listener is added and the clip
// does not react to input; the other methods check these pointers before using them.
void JigsawClip::Awake() {
    clipRenderer = GetComponent<engine::QuadRenderer>();
    engine::Node* shadow = GetNode().GetChild(0);
    shadowRenderer = shadow ? shadow->GetComponent<engine::QuadRenderer>() : nullptr;
    quickDrag = GetComponent<JigsawClipDrag>();
    if (!clipRenderer || !shadowRenderer || !quickDrag) {
        engine::Log::Error("JigsawClip: the clip object lacks its quad, shadow or drag");
        return;
    }
    clipRenderer->sortingOrder = sortingOrder;
    // The shadow sits one order below its clip, a distance that NoFreshGrouSetSortingOrder keeps.
    shadowRenderer->sortingOrder = sortingOrder - 1;
    quickDrag->onDragStart.AddListener([this](const engine::Gesture* g) { OnDragStart(g); });
    quickDrag->onDrag.AddListener([this](const engine::Gesture* g) { OnDrag(g); });
    quickDrag->onDragEnd.AddListener([this](const engine::Gesture* g) { OnDragEnd(g); });
    quickDrag->onTap.AddListener([this](const engine::Gesture* g) { OnTap(g); });
}

void JigsawClip::setUv(engine::QuadMesh& mesh, UvRect pic, UvRect mask) const {
    // Vertex order of the quads: bottom-left, top-right, bottom-right, top-left.
    const engine::Vec2 picUv[4] = {
        {pic.left, pic.bottom}, {pic.right, pic.top}, {pic.right, pic.bottom}, {pic.left, pic.top}};
    const engine::Vec2 maskUv[4] = {{mask.left, mask.bottom},
                                    {mask.right, mask.top},
                                    {mask.right, mask.bottom},
                                    {mask.left, mask.top}};
    for (int v = 0; v < 4; ++v) {
        // Channel 0 picks the part of the picture and channel 1 the piece shape, so both must
        // follow the same vertex order.
        mesh.uv[0][v] = picUv[v];
        mesh.uv[1][v] = maskUv[v];
        mesh.uv[2][v] = {1, 1};
        mesh.uv[3][v] = {1, 1};
    }
}

void JigsawClip::SetClipStatus(int modelIndex_, int x_, int y_, UvRect picUv, UvRect maskUv,
                               engine::Vec2 localPos, engine::Vec2 clipSize) {
    modelIndex = modelIndex_;
    x = x_;
    y = y_;
    targetPos = localPos;
    targetScale = clipSize;
    if (clipRenderer) setUv(clipRenderer->mesh, picUv, maskUv);
    // The shadow gets the same coordinates as the clip, so its outline matches.
    if (shadowRenderer) setUv(shadowRenderer->mesh, picUv, maskUv);
    SetHightLight(0);
}

void JigsawClip::SetTexture(int textureIndex_, engine::TexturePtr mainTex) {
    textureIndex = textureIndex_;
    if (clipRenderer) clipRenderer->material->SetTexture("_MainTex", std::move(mainTex));
}

void JigsawClip::Bake() {
    if (clipRenderer) clipRenderer->Prepare();
    if (shadowRenderer) shadowRenderer->Prepare();
}

void JigsawClip::setDragEnable(bool enable) {
    if (quickDrag) quickDrag->SetDragEnable(enable);
}

void JigsawClip::raiseChange() {
    if (OnStatusChange) OnStatusChange(modelIndex);
}

// Sets the status without reporting it. Only a clip lying on the board can be dragged through its
// own drag component.
void JigsawClip::InitClipStatus(ClipStatus value) {
    status = value;
    setDragEnable(status == ClipStatus::Board);
}

void JigsawClip::SetClipPositionStatus(ClipStatus value) {
    InitClipStatus(value);
    raiseChange();
}

void JigsawClip::applyRotation(float degrees) {
    GetNode().SetLocalRotation(degrees);
}

// A negative count marks a piece that does not turn, and OnTap then ignores it. Otherwise each
// step is a quarter turn in the negative direction.
void JigsawClip::InitRotate(int cnt) {
    if (cnt < 0) {
        rotateCnt = -1;
        startRotation = aimRotatrion = 0;
    } else {
        // The mask wraps the count into 0 to 3: 5 becomes 1, and -90 degrees is stored as 270.
        rotateCnt = cnt & 3;
        startRotation = aimRotatrion = normalized(-90.0f * rotateCnt);
    }
    applyRotation(aimRotatrion);
}

// Records and reports the step only; the node itself is not turned here.
void JigsawClip::GroupSetRotate(int index) {
    rotateCnt = index;
    raiseChange();
}

void JigsawClip::ResetRotation() {
    // A count of -1 is kept, so a piece that does not turn stays that way.
    if (rotateCnt > 0) rotateCnt = 0;
    startRotation = aimRotatrion = 0;
    applyRotation(0);
}

bool JigsawClip::IsGrouped() const {
    return clipGroup && clipGroup->Index() >= JigsawSettings::Order().GroupFirstOrder();
}

void JigsawClip::InitGroup(JigsawClipGroup* group) {
    clipGroup = group;
    debug_group_index = group ? group->Index() : -1;
}

void JigsawClip::SetGroup(JigsawClipGroup* group) {
    InitGroup(group);
    raiseChange();
}

// Changes this clip alone and leaves its group's order as it is.
void JigsawClip::NoFreshGrouSetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    if (clipRenderer) clipRenderer->sortingOrder = value;
    if (shadowRenderer) shadowRenderer->sortingOrder = value - 1;
}

void JigsawClip::SetSortingOrder(int value) {
    NoFreshGrouSetSortingOrder(value);
    // The group is told only when its order differs, which stops the clip and group from passing
    // the same value back and forth.
    if (clipGroup && clipGroup->SortingOrder() != value) clipGroup->SetSortingOrder(value);
}

float JigsawClip::Highlight() const {
    return clipRenderer ? clipRenderer->material->GetFloat("_Highlight") : 0;
}

void JigsawClip::SetHightLight(float value) {
    if (clipRenderer) clipRenderer->material->SetFloat("_Highlight", value);
}

void JigsawClip::DoHighlight(float value, float dura1, float dura2, float delayTime,
                             std::function<void()> halfCallback) {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // Ends an earlier highlight first, or two tweens would write the same material value. Both
    // halves are started with this clip as owner, so Kill can reach either one.
    tweens.Kill(*this);
    SetHightLight(value * 0.1f);
    auto set = [this](float v) { SetHightLight(v); };
    tweens.To(set, value * 0.1f, value, dura1, this)
        .SetDelay(delayTime)
        .OnComplete([this, set, value, dura2, halfCallback = std::move(halfCallback)] {
            GetWorld().Get<engine::Tweens>().To(set, value, 0, dura2, this);
            if (halfCallback) halfCallback();
        });
}

engine::Vec3 JigsawClip::LocalPosition() const {
    return GetNode().LocalPosition();
}

void JigsawClip::SetLocalPosition(engine::Vec3 position) {
    GetNode().SetLocalPosition(position);
}

// Covers the four countdowns only; a running highlight does not count.
bool JigsawClip::IsAnimating() const {
    return moveTime > 0 || scaleTime > 0 || rotateTime > 0 || groupMoveTime > 0;
}

// --- moves and scaling ---

void JigsawClip::startMove(engine::Vec3 aim, std::function<void()> callback) {
    startLocalPos = LocalPosition();
    aimLocalPos = aim;
    float scale = GetNode().LocalScale().y;
    float distance = (aim.xy() - startLocalPos.xy()).Length();
    // The distance is measured in units of the clip's scale and ignores depth. A zero scale counts
    // as no distance instead of dividing by zero.
    moveDuration = getMoveTime(scale != 0 ? distance / scale : 0);
    moveTime = moveDuration;
    // A move that gets replaced still runs its callback, so whoever waits for it is not left
    // hanging. This happens before the new callback is stored, which would otherwise overwrite it.
    invokeOnce(moveCallback);
    moveCallback = std::move(callback);
}

void JigsawClip::startScale(engine::Vec3 aim, std::function<void()> callback) {
    startLocalScale = GetNode().LocalScale();
    aimLocalScale = aim;
    // Scaling takes a fixed 0.125 s, whatever the change in size.
    scaleDuration = 1.25f * animationDura;
    scaleTime = scaleDuration;
    invokeOnce(scaleCallback);
    scaleCallback = std::move(callback);
}

void JigsawClip::startGroupMove(engine::Vec3 aim, std::function<void()> callback) {
    // Without a group there is nothing to move, so the callback runs at once, inside this call.
    if (!clipGroup) {
        if (callback) callback();
        return;
    }
    groupStartLocalPos = LocalPosition();
    groupAimLocalPos = aim;
    float scale = GetNode().LocalScale().y;
    float distance = (aim.xy() - groupStartLocalPos.xy()).Length();
    moveDuration = getMoveTime(scale != 0 ? distance / scale : 0);
    groupMoveTime = moveDuration;
    invokeOnce(groupMoveCallback);
    groupMoveCallback = std::move(callback);
}

void JigsawClip::updateMove(float dt) {
    moveTime -= dt;
    if (moveTime <= 0) {
        // The countdown is zeroed before the callback runs, so a move started by the callback
        // keeps its own time.
        moveTime = 0;
        SetLocalPosition(aimLocalPos);
        invokeOnce(moveCallback);
        return;
    }
    // The gap still left, not the starting gap, is scaled by the share of time left, so the clip
    // slows towards the end. With steps of a quarter of the duration, a gap of 10 shrinks to 7.5,
    // 3.75 and about 0.94, and the fourth step lands on the aim.
    SetLocalPosition(aimLocalPos + (LocalPosition() - aimLocalPos) * (moveTime / moveDuration));
}

void JigsawClip::updateScale(float dt) {
    scaleTime -= dt;
    engine::Node& node = GetNode();
    if (scaleTime <= 0) {
        scaleTime = 0;
        node.SetLocalScale(aimLocalScale);
        invokeOnce(scaleCallback);
        return;
    }
    // Eases in the same way as updateMove, from the current scale.
    node.SetLocalScale(aimLocalScale +
                       (node.LocalScale() - aimLocalScale) * (scaleTime / scaleDuration));
}

void JigsawClip::updateGroupMove(float dt) {
    // The group can be taken away during the move. The clip then stops where it is, and the
    // callback still runs.
    if (!clipGroup) {
        groupMoveTime = 0;
        invokeOnce(groupMoveCallback);
        return;
    }
    groupMoveTime -= dt;
    if (groupMoveTime <= 0) {
        groupMoveTime = 0;
        SetLocalPosition(groupAimLocalPos);
        // The group follows after this clip has its new position, on the last step as on the
        // others.
        clipGroup->FollowMove(this);
        invokeOnce(groupMoveCallback);
        return;
    }
    SetLocalPosition(groupAimLocalPos +
                     (LocalPosition() - groupAimLocalPos) * (groupMoveTime / moveDuration));
    clipGroup->FollowMove(this);
}

void JigsawClip::Move(engine::Vec2 aimPos, std::function<void()> callback) {
    engine::Log::Info("Move Drop");
    startMove({aimPos.x, aimPos.y, JigsawSettings::Depth().DropDepth()}, std::move(callback));
}

// The callback belongs to the move; the turn back to upright runs on its own countdown beside it.
void JigsawClip::MoveToTarget(std::function<void()> callback) {
    engine::Log::Info("MoveToTarget");
    startMove({targetPos.x, targetPos.y, 0}, std::move(callback));
    // Dragging is switched off at once, so the piece cannot be picked up through its own drag
    // while still on its way.
    EndToTarget();
}

void JigsawClip::EndToTarget() {
    resetRotate();
    setDragEnable(false);
}

void JigsawClip::GroupMove(engine::Vec3 aimPos, std::function<void()> callback) {
    startGroupMove(aimPos, std::move(callback));
}

void JigsawClip::setTrayMasked(bool masked) {
    const auto interaction =
        masked ? engine::MaskInteraction::VisibleInsideMask : engine::MaskInteraction::None;
    if (clipRenderer) clipRenderer->maskInteraction = interaction;
    if (shadowRenderer) shadowRenderer->maskInteraction = interaction;
}

// Takes the clip out of the tray: it is drawn without the mask, at the held order, and grows to
// its board size.
void JigsawClip::OutScroll() {
    engine::Log::Info("OutScroll");
    setTrayMasked(false);
    SetSortingOrder(JigsawSettings::Order().HoldOrder());
    startScale({targetScale.x, targetScale.y, 1}, nullptr);
}

void JigsawClip::InScroll(engine::Vec3 scale) {
    SetSortingOrder(JigsawSettings::Order().ScrollOrder());
    // In the tray a clip shows only over the strip's scrolling area.
    setTrayMasked(true);
    // In the tray the clip's own drag is off; InitClipStatus turns it on again for the board
    // status.
    setDragEnable(false);
    engine::Vec3 p = GetNode().Position();
    GetNode().SetPosition({p.x, p.y, 0});
    startScale(scale, nullptr);
}

void JigsawClip::SetTutorialDragEnable(bool enable) {
    setDragEnable(enable);
}

// The callbacks are dropped without being run, unlike when an animation is replaced. InitGroup is
// used rather than SetGroup, so leaving the group is not reported.
void JigsawClip::Recycle() {
    setTrayMasked(false);
    InitGroup(nullptr);
    moveCallback = scaleCallback = rotateCallback = groupMoveCallback = nullptr;
    moveTime = scaleTime = rotateTime = groupMoveTime = 0;
    isCompleteBlackDrag = false;
    GetWorld().Get<engine::Tweens>().Kill(*this);
}

// --- turning ---

void JigsawClip::resetRotate() {
    // Turns the clip upright over at least 0.05 s, or over the time left if a turn is running. The
    // duration is raised with it, so the ratio in updateRotate stays at most 1. A pending turn
    // callback is kept and runs at the end.
    if (aimRotatrion == 0) return;
    aimRotatrion = 0;
    rotateTime = std::max(rotateTime, 0.5f * animationDura);
    rotateDuration = std::max(rotateDuration, rotateTime);
}

void JigsawClip::startRotate(float aimAngle, std::function<void()> callback) {
    // A snapped piece must stay upright, so the requested angle is ignored and the given callback
    // is not stored.
    if (status == ClipStatus::Complete) {
        resetRotate();
        if (clipGroup) clipGroup->StartRotate(this);
        return;
    }
    startRotation = normalized(GetNode().LocalRotation());
    aimRotatrion = normalized(aimAngle);
    if (IsGrouped()) clipGroup->StartRotate(this);
    // Measures the turn in the direction of falling angles: from 0 to 270 the difference of -270
    // becomes 90, a quarter turn that takes 0.1 s.
    float lerpAngle = startRotation - aimRotatrion;
    if (lerpAngle < 0) lerpAngle += 360;
    // Capped at the time of three quarter turns, 0.3 s.
    rotateDuration = std::min(lerpAngle / 90 * animationDura, 3 * animationDura);
    rotateTime = rotateDuration;
    engine::Log::Info("startRotate " + std::to_string(startRotation) + " -> " +
                      std::to_string(aimRotatrion) + " lerp " + std::to_string(lerpAngle));
    invokeOnce(rotateCallback);
    rotateCallback = std::move(callback);
    // Already at the aim: Update would skip a countdown of zero, so the turn is finished here and
    // the callback runs before this returns.
    if (rotateTime <= 0) endRotate();
}

void JigsawClip::updateRotate(float dt) {
    rotateTime -= dt;
    if (rotateTime <= 0) {
        endRotate();
        return;
    }
    float current = GetNode().LocalRotation();
    // Works from the aim with a signed difference, so passing zero causes no jump: with aim 270
    // and current 0 the difference is 90, and the angle falls from 360 to 270.
    float rotation =
        aimRotatrion + shortestDelta(aimRotatrion, current) * (rotateTime / rotateDuration);
    if (IsGrouped())
        clipGroup->FollowRotate(rotation);
    else
        applyRotation(rotation);
}

// Sets the exact final angle, through the group if there is one, before the callback runs.
void JigsawClip::endRotate() {
    rotateTime = 0;
    startRotation = aimRotatrion;
    if (IsGrouped())
        clipGroup->EndRotate(this);
    else
        applyRotation(aimRotatrion);
    invokeOnce(rotateCallback);
}

// The countdowns run independently. One started by a callback earlier in this list already gets
// its first step in the same frame.
void JigsawClip::Update(float dt) {
    if (moveTime > 0) updateMove(dt);
    if (scaleTime > 0) updateScale(dt);
    if (rotateTime > 0) updateRotate(dt);
    if (groupMoveTime > 0) updateGroupMove(dt);
}

// --- gestures ---

void JigsawClip::OnDragStart(const engine::Gesture*) {
    isCompleteBlackDrag = false;
    if (status != ClipStatus::Board || !quickDrag || !quickDrag->IsEnableDrag()) return;
    // The held order goes through SetSortingOrder, so a whole group is raised together with the
    // clip under the finger.
    SetSortingOrder(JigsawSettings::Order().HoldOrder());
    engine::Vec3 p = GetNode().Position();
    GetNode().SetPosition({p.x, p.y, JigsawSettings::Depth().HoldDepth()});
}

void JigsawClip::OnDrag(const engine::Gesture*) {
    if (quickDrag && quickDrag->IsEnableDrag()) {
        // The rest of the group is brought along with the dragged clip.
        if (status == ClipStatus::Board && IsGrouped()) clipGroup->FollowMove(this);
        return;
    }
    if (status != ClipStatus::Complete) return;
    // Dragging a snapped piece does not move it; the manager is told instead, and the flag stays
    // set until the drag ends.
    isCompleteBlackDrag = true;
    if (auto* manager = JigsawManager::Instance(GetWorld())) manager->BlackLightComplete(this);
}

void JigsawClip::OnDragEnd(const engine::Gesture*) {
    isCompleteBlackDrag = false;
    if (!quickDrag || !quickDrag->IsEnableDrag()) return;
    engine::Log::Info("OnDragEnd");
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    if (!manager) return;
    // While the tutorial is needed, drops of pieces with texture index 0 go to the tutorial
    // instead of the normal drop.
    if (textureIndex == 0 && JigsawManager::NeedTutorial(GetWorld()))
        manager->TutorialDrop(this);
    else
        manager->DropClip(this);
}

void JigsawClip::OnTap(const engine::Gesture*) {
    if (rotateCnt < 0) return;
    rotateCnt = (rotateCnt + 1) % 4;
    // Step 1 aims at 270 and step 0 at 360, which is stored as 0, matching InitRotate. The drop is
    // handed over only after the turn has ended.
    startRotate(360.0f - 90.0f * rotateCnt, [this] {
        if (auto* manager = JigsawManager::Instance(GetWorld())) manager->DropClip(this);
    });
    engine::Log::Info("OnTap");
}

}  // namespace ZEPT
