/*
 * Manages the puzzle board: its size and frame, restoring saved clips, and deciding where a
 * dropped clip or group ends up. AwakeInit must run before Init, since it finds the drag component
 * and stores the range that the drop checks use. A drop is first pulled inside the board, then
 * either snapped to its target or left on the board with a new sorting order. Positions are local
 * to the board, so a clip has to be under the board node before it is checked.
 */
#include "jigsaw/play/JigsawBoardController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawBoardDragAndPinch.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

void JigsawBoardController::AwakeInit() {
    jigsawBoardDragAndPinch = GetComponent<JigsawBoardDragAndPinch>();
    if (jigsawBoardDragAndPinch) jigsawBoardDragAndPinch->SetEnabled(false);
    range = JigsawSettings::Range().BoardRange();
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->size = range;
    if (auto* background = GetComponent<engine::SpriteRenderer>()) background->size = range;
    if (SideTrans) {
        const Vec4 t = JigsawSettings::Range().ClipThickness();
        // Opposite sides may differ in thickness, so the frame grows by their sum and shifts by
        // half their difference. With z = 2 and w = 1 it is 3 wider and moves 0.5 along x, leaving
        // 2 on the positive side and 1 on the negative.
        if (auto* frame = SideTrans->GetComponent<engine::SpriteRenderer>())
            frame->size = {range.x + t.z + t.w, range.y + t.x + t.y};
        SideTrans->SetLocalPosition({(t.z - t.w) / 2, (t.x - t.y) / 2, -0.1f});
    }
}

// Rebuilds the board from saved progress. Board clips return to their stored position, or the
// origin if none was stored; entries with any other status are placed at their target with the
// complete order. An entry whose clip cannot be obtained is skipped.
void JigsawBoardController::Init(const std::vector<JigsawClipProgressData>& boardClipLst) {
    if (CompleteEffGo) CompleteEffGo->SetActive(false);
    if (jigsawBoardDragAndPinch) jigsawBoardDragAndPinch->SetEnabled(true);
    const engine::Vec2 centre = JigsawSettings::Range().BoardCenter();
    GetNode().SetLocalPosition({centre.x, centre.y, 5});
    GetNode().SetLocalScale({1, 1, 1});
    const JigsawSortingOrderSettings& order = JigsawSettings::Order();
    currentSort = order.FirstOrder();
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    for (const JigsawClipProgressData& entry : boardClipLst) {
        JigsawClip* clip = manager ? manager->Request(entry.Index) : nullptr;
        if (!clip) continue;
        engine::Node& node = clip->GetNode();
        node.SetLocalScale({clip->TargetScale().x, clip->TargetScale().y, 1});
        if (entry.Status == ClipStatus::Board) {
            node.SetParent(&GetNode(), false);
            const auto p = entry.BoradPosition.value_or(std::array<float, 3>{0, 0, 0});
            node.SetLocalPosition({p[0], p[1], p[2]});
            clip->SetSortingOrder(order.FirstOrder());
        } else {
            node.SetParent(CompleteTrans ? CompleteTrans : &GetNode(), false);
            node.SetLocalPosition({clip->TargetPos().x, clip->TargetPos().y, 0});
            clip->SetSortingOrder(order.CompleteOrder());
        }
        node.SetActive(true);
    }
}

void JigsawBoardController::SetMaxScale(float scale) {
    // Init sets the board to scale 1, so a smaller maximum is raised to 1: 0.6 becomes 1.
    if (jigsawBoardDragAndPinch) jigsawBoardDragAndPinch->SetMaxScale(std::max(1.0f, scale));
}

void JigsawBoardController::AddClip(JigsawClip* clip) {
    clip->GetNode().SetParent(&GetNode(), true);
}

// Keeps the orders given to dropped clips from passing ScrollOrder. If that is 100, then 100 is
// still handed out, and the step to 101 asks the manager to refresh the board's orders and
// restarts from FreshOrder.
void JigsawBoardController::setNextSort() {
    const JigsawSortingOrderSettings& order = JigsawSettings::Order();
    ++currentSort;
    if (currentSort > order.ScrollOrder()) {
        if (auto* manager = JigsawManager::Instance(GetWorld())) manager->FreshBoardOrder();
        currentSort = order.FreshOrder();
    }
}

// The callback receives true for a clip that reached its target and false for one left on the
// board. The clip must fit within the range, because std::clamp needs a lower bound no greater
// than the upper one.
void JigsawBoardController::CheckPosition(JigsawClip* clip, std::function<void(bool)> callback) {
    const engine::Vec3 local = clip->LocalPosition();
    const engine::Vec2 p{local.x, local.y};
    const float h = JigsawClip::HalfExtent(clip->GetNode().LocalScale().y);
    const engine::Vec2 bound{range.x / 2 - h, range.y / 2 - h};
    // With a range 10 wide and a half extent of 1, the centre may lie between -4 and 4, so a drop
    // at 4.7 is pulled to 4. The distance to the target is measured from this corrected point.
    const engine::Vec2 q{std::clamp(p.x, -bound.x, bound.x), std::clamp(p.y, -bound.y, bound.y)};
    if (clip->RotateIndex() <= 0 &&
        engine::Vec2::Distance(q, clip->TargetPos()) <= h * clipToTargetRate) {
        targetDrop(clip, std::move(callback));
        // Raised as soon as the move to the target has been requested, without waiting for its
        // callback.
        JigsawManager::OnClipDropRight(GetWorld()).Invoke();
        return;
    }
    clip->SetSortingOrder(currentSort);
    setNextSort();
    if (q.x != p.x || q.y != p.y) {
        clip->Move(q, [clip, callback = std::move(callback)] {
            clip->SetClipPositionStatus(ClipStatus::Board);
            if (callback) callback(false);
        });
        return;
    }
    clip->SetLocalPosition({p.x, p.y, JigsawSettings::Depth().DropDepth()});
    clip->SetClipPositionStatus(ClipStatus::Board);
    if (callback) callback(false);
}

void JigsawBoardController::targetDrop(JigsawClip* clip, std::function<void(bool)> callback) {
    clip->GetNode().SetParent(CompleteTrans ? CompleteTrans : &GetNode(), true);
    clip->MoveToTarget([clip, callback = std::move(callback)] {
        clip->SetSortingOrder(JigsawSettings::Order().CompleteOrder());
        clip->SetClipPositionStatus(ClipStatus::Complete);
        if (callback) callback(true);
    });
}

// Moves the group as one body, so a single correction is worked out for all members. The snap test
// looks only at the leading clip, the first in the list, and its scale sets the half extent used
// for every member.
void JigsawBoardController::CheckPosition(JigsawClipGroup* clipGroup,
                                          std::function<void(bool)> callback) {
    const auto& members = clipGroup->ClipPosDic();
    if (members.empty()) {
        if (callback) callback(false);
        return;
    }
    JigsawClip* leading = members.front().first;
    const float h = JigsawClip::HalfExtent(leading->GetNode().LocalScale().y);
    const engine::Vec2 bound{range.x / 2 - h, range.y / 2 - h};
    // Per axis, the largest push any member needs to come inside.
    engine::Vec2 correction;
    // Keeping the larger push brings in the furthest member. With a bound of 4 and members at 4.5
    // and 5.2, the pushes are -0.5 and -1.2; applying -1.2 puts them at 3.3 and 4.
    auto widen = [](float& current, float push) {
        if (std::fabs(push) > std::fabs(current)) current = push;
    };
    for (const auto& [clip, offset] : members) {
        const engine::Vec3 p = clip->LocalPosition();
        if (p.x > bound.x || p.x < -bound.x)
            widen(correction.x, std::clamp(p.x, -bound.x, bound.x) - p.x);
        if (p.y > bound.y || p.y < -bound.y)
            widen(correction.y, std::clamp(p.y, -bound.y, bound.y) - p.y);
    }
    const engine::Vec3 lead = leading->LocalPosition();
    const engine::Vec2 m{lead.x + correction.x, lead.y + correction.y};
    const bool snap = engine::Vec2::Distance(m, leading->TargetPos()) <= h * clipToTargetRate &&
                      clipGroup->RotateIndex() <= 0;
    const bool needMove = m.x != lead.x || m.y != lead.y;
    // A group that snaps takes no board order, just as a single clip returns before using one.
    if (!snap) {
        leading->SetSortingOrder(currentSort);
        setNextSort();
    }
    clipGroup->GroupMove(snap, needMove, leading, {m.x, m.y, JigsawSettings::Depth().DropDepth()},
                         std::move(callback));
}

// The effect's child order matters: the part that is moved is the first child of its second child.
// It is positioned before activation so the effect starts at the last clip's place.
void JigsawBoardController::CompleteEffAt(engine::Vec2 lastPos) {
    if (!CompleteEffGo) return;
    engine::Node* holder = CompleteEffGo->GetChild(1);
    engine::Node* part = holder ? holder->GetChild(0) : nullptr;
    if (part) part->SetLocalPosition({lastPos.x, lastPos.y, 0});
    CompleteEffGo->SetActive(true);
}

}  // namespace ZEPT
