// The jigsaw controller's joining of clips into groups, the highlight that ripples over the
// completed area after a snap, and the dimming of completed clips while one is dragged across.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipGroup.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

// Looks up the four side neighbours, never the diagonals, and leaves out any cell where ClipAt
// gives null, so callers can use the result without null checks and it may be empty.
std::vector<JigsawClip*> JigsawManager::getRangeClipLst(int x, int y) const {
    std::vector<JigsawClip*> list;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (JigsawClip* clip = ClipAt(x + dx, y + dy)) list.push_back(clip);
    return list;
}

// Narrows the neighbours to Complete ones. The ripple spreads through this list, so it can't cross
// a gap of unfinished clips.
std::vector<JigsawClip*> JigsawManager::getRangeCompleteLst(const JigsawClip* clip) const {
    std::vector<JigsawClip*> list = getRangeClipLst(clip->X(), clip->Y());
    std::erase_if(list, [](JigsawClip* c) { return c->Status() != ClipStatus::Complete; });
    return list;
}

// Turns a grid step between two clips into the offset between their positions on the board, for
// clips that have been turned r quarter turns. With r = 1 the step (1, 0) becomes (0, -1), and r =
// 5 gives the same through the modulo. A negative r leaves the step unrotated.
engine::Vec2 JigsawManager::GetAimPositionByRotate(int x, int y, int r) const {
    engine::Vec2 offset{static_cast<float>(x), static_cast<float>(y)};
    if (r >= 0) {
        switch (r % 4) {
            case 1:
                offset = {static_cast<float>(y), static_cast<float>(-x)};
                break;
            case 2:
                offset = {static_cast<float>(-x), static_cast<float>(-y)};
                break;
            case 3:
                offset = {static_cast<float>(-y), static_cast<float>(x)};
                break;
            default:
                break;
        }
    }
    return offset * ClipSize;
}

// Compares where each neighbour is with where it would be if it already fitted this clip. The
// difference, aim - np, serves both as the distance test and as the shift that mergeToGroup
// applies to the neighbour's side, so this clip is the fixed point and p can be read once.
void JigsawManager::checkToGroup(JigsawClip* clip) {
    const engine::Vec2 p = clip->LocalPosition().xy();
    for (JigsawClip* n : getRangeClipLst(clip->X(), clip->Y())) {
        // Only clips lying on the board with the same rotation can join, because a group carries a
        // single rotation index.
        if (n->Status() != ClipStatus::Board || n->RotateIndex() != clip->RotateIndex()) continue;
        engine::Vec2 aim =
            p + GetAimPositionByRotate(n->X() - clip->X(), n->Y() - clip->Y(), clip->RotateIndex());
        engine::Vec2 np = n->LocalPosition().xy();
        if ((aim - np).Length() < ClipSize * GroupRateBias) mergeToGroup(clip, n, aim - np);
    }
}

void JigsawManager::checkToGroup(JigsawClipGroup* clipGroup) {
    for (JigsawClip* member : clipGroup->Members()) checkToGroup(member);
}

void JigsawManager::mergeToGroup(JigsawClip* centerClip, JigsawClip* mergeClip,
                                 engine::Vec2 movePos) {
    if (!centerClip->IsGrouped()) {
        const int key = centerClip->ModelIndex() + JigsawSettings::Order().GroupFirstOrder();
        // An existing key is logged but does not stop the merge: the new group takes over the
        // entry and the old one goes to retiredGroups.
        if (clipGroupDic.contains(key))
            engine::Log::Error("want to generate group " + std::to_string(key) +
                               " but already in dict ");
        auto group = std::make_unique<JigsawClipGroup>(key, centerClip->X(), centerClip->Y(),
                                                       centerClip->RotateIndex(), ClipSize);
        // The raw pointer is taken before ownership moves into the dictionary and stays valid
        // afterwards, since moving a unique_ptr does not move the object.
        JigsawClipGroup* made = group.get();
        // A stale entry is replaced only once no clip refers to it through this merge.
        auto stale = std::move(clipGroupDic[key]);
        clipGroupDic[key] = std::move(group);
        made->AddClip(centerClip);
        if (stale) retiredGroups.push_back(std::move(stale));
    }
    // From here both cases are alike: centerClip has a group, either from before or from the
    // AddClip above, and mergeClip's side moves into it.
    JigsawClipGroup* target = centerClip->Group();
    const engine::Vec3 shift{movePos.x, movePos.y, 0};
    if (mergeClip->IsGrouped()) {
        JigsawClipGroup* old = mergeClip->Group();
        // Clips that already share a group must not be shifted again. This is met when two members
        // of one group are also neighbours, as in a joined two by two block.
        if (old == target) return;
        // Work from a copy, so that the loop below does not depend on the old group's own list
        // while its clips go over to the target.
        std::vector<JigsawClip*> members = old->Members();
        auto it = clipGroupDic.find(old->Index());
        std::unique_ptr<JigsawClipGroup> keep;
        if (it == clipGroupDic.end() || it->second.get() != old) {
            engine::Log::Error("want to delete group " + std::to_string(old->Index()) +
                               " but not in dict ");
        } else {
            keep = std::move(it->second);
            clipGroupDic.erase(it);
        }
        // Every member gets the same shift, so the absorbed group keeps its inner layout while its
        // joining clip lands on the aim position.
        for (JigsawClip* m : members) {
            m->SetLocalPosition(m->LocalPosition() + shift);
            target->AddClip(m);
        }
        // The emptied group is parked instead of destroyed here, so it outlives this call and
        // pointers to it held further up the call chain stay valid.
        if (keep) retiredGroups.push_back(std::move(keep));
        return;
    }
    mergeClip->SetLocalPosition(mergeClip->LocalPosition() + shift);
    target->AddClip(mergeClip);
}

// --- the ripple after a snap ---

void JigsawManager::completeHighLight(JigsawClip* clip) {
    if (clip->IsGrouped()) {
        completeHighLight(clip->Group());
        return;
    }
    highLightRings({clip});
}

void JigsawManager::completeHighLight(JigsawClipGroup* clipGroup) {
    highLightRings(clipGroup->Members());
}

// Breadth-first walk in at most three rings: the given clips, whatever their status, then their
// completed neighbours, then the neighbours of those. Marking a ring as seen before looking
// outward keeps a clip from appearing twice.
void JigsawManager::highLightRings(std::vector<JigsawClip*> ring) {
    std::vector<JigsawClip*> seen;
    std::vector<std::vector<JigsawClip*>> rings;
    auto contains = [](const std::vector<JigsawClip*>& list, const JigsawClip* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    while (rings.size() < 3 && !ring.empty()) {
        seen.insert(seen.end(), ring.begin(), ring.end());
        std::vector<JigsawClip*> next;
        for (JigsawClip* c : ring)
            for (JigsawClip* n : getRangeCompleteLst(c))
                if (!contains(seen, n) && !contains(next, n)) next.push_back(n);
        rings.push_back(std::move(ring));
        ring = std::move(next);
    }
    engine::Log::Info("highlight count " + std::to_string(seen.size()));
    float value = 0.25f;
    // Strength halves and the start is delayed by 0.05 for each ring: 0.25 at 0, 0.125 at 0.05,
    // 0.0625 at 0.1. Inactive clips are skipped but still count in the log line above.
    for (size_t k = 0; k < rings.size(); ++k) {
        for (JigsawClip* c : rings[k])
            if (c->GetNode().ActiveInHierarchy())
                c->DoHighlight(value, 0.15f, 0.2f, static_cast<float>(k) * 0.05f);
        value *= 0.5f;
    }
}

// --- dimming while a completed clip is dragged across ---

void JigsawManager::BlackLightComplete(JigsawClip* clip) {
    if (clip == blackDragClip) return;
    blackDragClip = clip;
    blackCompleteClipLst.clear();
    for (JigsawClip* c : allclipLst)
        if (c->Status() == ClipStatus::Complete) blackCompleteClipLst.push_back(c);
    updateCompleteBlackValue(GetWorld().GetTime().deltaTime);
}

// Moves the shared dim value by 1.5 per second, down towards minBlackLight while the clip is
// dragged and back up to 0 afterwards. With dt = 0.02 a step is 0.03. Clips are touched only when
// the value changes, so resting at the lower limit costs no calls.
void JigsawManager::updateCompleteBlackValue(float dt) {
    const float step = dt * 1.5f;
    const bool dragging = blackDragClip && blackDragClip->IsCompleteBlackDrag();
    float v = std::clamp(blackLightValue + (dragging ? -step : step), minBlackLight, 0.0f);
    if (blackCompleteClipLst.empty()) {
        blackLightValue = 0;
    } else if (v == 0) {
        clearBlackLight();
    } else if (v != blackLightValue) {
        blackLightValue = v;
        for (JigsawClip* c : blackCompleteClipLst) c->SetHightLight(v);
    }
}

void JigsawManager::clearBlackLight() {
    blackLightValue = 0;
    // Forgetting the clip lets the same one start dimming again; otherwise the early return in
    // BlackLightComplete would ignore it.
    blackDragClip = nullptr;
    for (JigsawClip* c : blackCompleteClipLst) c->SetHightLight(0);
    blackCompleteClipLst.clear();
}

void JigsawManager::Update(float dt) {
    if (blackLightValue != 0 && !blackCompleteClipLst.empty()) updateCompleteBlackValue(dt);
}

}  // namespace ZEPT
