#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace ZEPT {

class JigsawClip;

// Clips joined on the board: a rigid formation that moves, turns and is sorted as one. Members
// keep their exact grid offsets from the anchor (the clip that started the group) around
// whichever member is moved.
class JigsawClipGroup {
  public:
    using Member = std::pair<JigsawClip*, engine::Vec3>;  // clip, grid offset from the anchor

    // `clipSize` is the picture's cell size, the unit of the grid offsets.
    JigsawClipGroup(int group, int x, int y, int rotateCnt, float clipSize);

    int Index() const { return group; }
    int RotateIndex() const { return rotateCnt; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    // Members in the order they joined.
    const std::vector<Member>& ClipPosDic() const { return jigsawClipPosDic; }
    std::vector<JigsawClip*> Members() const;
    bool Contains(const JigsawClip* clip) const;

    // Adding a member when a picture is built (no change notice) and when clips join.
    void InitClipGroup(JigsawClip* clip);
    void AddClip(JigsawClip* clip);
    // Lays the formation out around `clip`, wherever it is now.
    void FollowMove(JigsawClip* clip);
    void StartRotate(JigsawClip* clip);
    void EndRotate(JigsawClip* clip);
    // A turn in progress: the formation takes the rotation (degrees) about its centre.
    void FollowRotate(float degrees);
    // The drop of the whole group led by `clip`; `callback(snapped)` when it has come to rest.
    void GroupMove(bool moveComplete, bool needMove, JigsawClip* clip, engine::Vec3 movePos,
                   std::function<void(bool)> callback);

  private:
    void addMember(JigsawClip* clip, bool notify);
    const engine::Vec3* offsetOf(const JigsawClip* clip) const;
    void resetCenterPosition(JigsawClip* clip, engine::Vec3 offset);
    void freshPos();
    float restRotation() const;
    void setRotateOfOthers(JigsawClip* clip);

    int group;
    int centerX, centerY;
    int rotateCnt;
    float clipSize;
    std::vector<Member> jigsawClipPosDic;
    int sortingOrder;
    engine::Vec3 localCenterPos;
    engine::Vec3 localPosition;
    float localRotation = 0;  // degrees about the view axis
};

}  // namespace ZEPT
