#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "jigsaw/content/JigsawProgressData.h"

namespace engine {
class Node;
}

namespace ZEPT {

class JigsawBoardDragAndPinch;
class JigsawClip;
class JigsawClipGroup;

// The board the picture is assembled on: its background, frame and completion effect, the loose
// clips and (under `CompleteTrans`) the snapped ones. It decides where a dropped clip or group
// comes to rest: snapped onto its target when let go close enough and upright, pushed back
// inside when let go partly outside, or left where it is; and it keeps the running sorting
// order that puts the latest drop on top.
class JigsawBoardController : public engine::Component {
  public:
    // Set by the board template.
    engine::Node* CompleteTrans = nullptr;
    engine::Node* SideTrans = nullptr;
    engine::Node* CompleteEffGo = nullptr;

    // The snap distance, in half extents of the clip.
    float clipToTargetRate = 1.25f;

    void AwakeInit();
    // Lays the board out for a picture: the loose and snapped clips of `boardClipLst`.
    void Init(const std::vector<JigsawClipProgressData>& boardClipLst);
    void SetMaxScale(float scale);
    void AddClip(JigsawClip* clip);
    // callback(true) when the clip (or group) snapped into its place, false otherwise; called
    // when it has come to rest.
    void CheckPosition(JigsawClip* clip, std::function<void(bool)> callback);
    void CheckPosition(JigsawClipGroup* clipGroup, std::function<void(bool)> callback);
    void CompleteEffAt(engine::Vec2 lastPos);
    // The order the next drop receives.
    int CurrentSort() const { return currentSort; }

  private:
    void targetDrop(JigsawClip* clip, std::function<void(bool)> callback);
    void setNextSort();

    engine::Vec2 range;
    int currentSort = 0;
    JigsawBoardDragAndPinch* jigsawBoardDragAndPinch = nullptr;
};

}  // namespace ZEPT
