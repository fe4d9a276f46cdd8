/*
 * Keeps joined clips in formation by storing a fixed grid offset per member and one shared pose:
 * the mean of the offsets, that centre's position and a rotation. Moving or turning updates the
 * pose, then freshPos derives the members' places from it, so rounding does not build up in the
 * offsets. Joining only recomputes the pose around the new clip and adopts its sorting order. A
 * drop ends with the members marked complete or lying on the board.
 */
#include "jigsaw/play/JigsawClipGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

namespace {

// Positive degrees turn counter-clockwise in x and y, and z passes through: (1, 0) by 90 becomes
// (0, 1).
engine::Vec3 rotated(engine::Vec3 v, float degrees) {
    float r = degrees * engine::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

}  // namespace

JigsawClipGroup::JigsawClipGroup(int group_, int x, int y, int rotateCnt_, float clipSize_)
    : group(group_),
      centerX(x),
      centerY(y),
      rotateCnt(rotateCnt_),
      clipSize(clipSize_),
      sortingOrder(JigsawSettings::Order().FirstOrder()) {}

std::vector<JigsawClip*> JigsawClipGroup::Members() const {
    std::vector<JigsawClip*> members;
    members.reserve(jigsawClipPosDic.size());
    for (const Member& m : jigsawClipPosDic) members.push_back(m.first);
    return members;
}

const engine::Vec3* JigsawClipGroup::offsetOf(const JigsawClip* clip) const {
    for (const Member& m : jigsawClipPosDic)
        if (m.first == clip) return &m.second;
    return nullptr;
}

bool JigsawClipGroup::Contains(const JigsawClip* clip) const {
    return offsetOf(clip) != nullptr;
}

void JigsawClipGroup::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    for (const Member& m : jigsawClipPosDic) m.first->NoFreshGrouSetSortingOrder(value);
}

// A negative count means no rotation. Otherwise each step takes off a quarter turn: 1 gives 270, 3
// gives 90, and 0 gives 360, the same pose as 0.
float JigsawClipGroup::restRotation() const {
    return rotateCnt < 0 ? 0.0f : 360.0f - 90.0f * rotateCnt;
}

// Solves the pose so that `clip` stays exactly where it is. Offsets (0, 0) and (100, 0) give the
// centre (50, 0); with no rotation and the second clip at x 300, the centre lies at 250. The
// member list must not be empty, since its size is the divisor.
void JigsawClipGroup::resetCenterPosition(JigsawClip* clip, engine::Vec3 offset) {
    engine::Vec3 sum;
    for (const Member& m : jigsawClipPosDic) sum += m.second;
    localCenterPos = sum / static_cast<float>(jigsawClipPosDic.size());
    localRotation = restRotation();
    localPosition = clip->LocalPosition() + rotated(localCenterPos - offset, localRotation);
}

void JigsawClipGroup::freshPos() {
    for (const Member& m : jigsawClipPosDic) {
        m.first->SetLocalPosition(rotated(m.second - localCenterPos, localRotation) +
                                  localPosition);
        m.first->GetNode().SetLocalRotation(localRotation);
    }
}

void JigsawClipGroup::addMember(JigsawClip* clip, bool notify) {
    if (!Contains(clip)) {
        // In cells from the anchor, times the cell size: column 5 with the anchor at 3 and cells
        // of 100 gives x 200.
        engine::Vec3 offset{(clip->X() - centerX) * clipSize, (clip->Y() - centerY) * clipSize, 0};
        // The clip has to be in the list before the centre is recomputed, or the mean would leave
        // it out. A clip that is already a member skips this block but still gets its group and
        // order set below.
        jigsawClipPosDic.emplace_back(clip, offset);
        resetCenterPosition(clip, offset);
    }
    if (notify)
        clip->SetGroup(this);
    else
        clip->InitGroup(this);
    // The group follows the joining clip's order, not the other way round.
    if (clip->SortingOrder() != sortingOrder) {
        sortingOrder = clip->SortingOrder();
        for (const Member& m : jigsawClipPosDic) m.first->NoFreshGrouSetSortingOrder(sortingOrder);
    }
}

void JigsawClipGroup::InitClipGroup(JigsawClip* clip) {
    engine::Log::Info("InitClipGroup");
    addMember(clip, false);
}

void JigsawClipGroup::AddClip(JigsawClip* clip) {
    engine::Log::Info("AddClip");
    addMember(clip, true);
    JigsawManager::OnClipGroupAdd(clip->GetWorld()).Invoke();
}

void JigsawClipGroup::FollowMove(JigsawClip* clip) {
    const engine::Vec3* offset = offsetOf(clip);
    if (!offset) {
        engine::Log::Warning("follow but not has clip " + clip->GetNode().Name());
        return;
    }
    // The same solution as in resetCenterPosition, with the stored centre: the leading clip keeps
    // its place and freshPos arranges the others around it.
    localPosition = clip->LocalPosition() + rotated(localCenterPos - *offset, localRotation);
    freshPos();
}

void JigsawClipGroup::setRotateOfOthers(JigsawClip* clip) {
    rotateCnt = clip->RotateIndex();
    // The leading clip is the source of the count, so it is left out.
    for (const Member& m : jigsawClipPosDic)
        if (m.first != clip) m.first->GroupSetRotate(rotateCnt);
}

void JigsawClipGroup::StartRotate(JigsawClip* clip) {
    setRotateOfOthers(clip);
}

void JigsawClipGroup::EndRotate(JigsawClip* clip) {
    setRotateOfOthers(clip);
    // Replaces whatever angle the last FollowRotate left with the exact quarter turn.
    localRotation = restRotation();
    freshPos();
}

void JigsawClipGroup::FollowRotate(float degrees) {
    localRotation = degrees;
    freshPos();
}

void JigsawClipGroup::GroupMove(bool moveComplete, bool needMove, JigsawClip* clip,
                                engine::Vec3 movePos, std::function<void(bool)> callback) {
    // The list is copied and shared with the callbacks, so the clips that were members at the drop
    // are the ones settled, even if the group changes before the move ends.
    auto members = std::make_shared<std::vector<JigsawClip*>>(Members());
    const float dropDepth = JigsawSettings::Depth().DropDepth();
    if (moveComplete) {
        engine::Vec2 target = clip->TargetPos();
        clip->GroupMove({target.x, target.y, 0}, [members, callback] {
            const int order = JigsawSettings::Order().CompleteOrder();
            for (JigsawClip* m : *members) {
                m->SetSortingOrder(order);
                m->SetClipPositionStatus(ClipStatus::Complete);
                m->EndToTarget();
            }
            if (callback) callback(true);
        });
        JigsawManager::OnClipDropRight(clip->GetWorld()).Invoke();
        return;
    }
    auto rest = [members, callback] {
        for (JigsawClip* m : *members) m->SetClipPositionStatus(ClipStatus::Board);
        if (callback) callback(false);
    };
    if (needMove) {
        clip->GroupMove({movePos.x, movePos.y, dropDepth}, rest);
        return;
    }
    // With nowhere to move, only the depth changes and the group settles at once, within this
    // call.
    for (JigsawClip* m : *members) {
        engine::Vec3 p = m->LocalPosition();
        m->SetLocalPosition({p.x, p.y, dropDepth});
    }
    rest();
}

}  // namespace ZEPT
