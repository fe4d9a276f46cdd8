#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/QuadRenderer.h"
#include "jigsaw/content/JigsawProgressData.h"
#include "jigsaw/play/JigsawClipMaskModel.h"

namespace engine {
struct Gesture;
}

namespace ZEPT {

class JigsawClipDrag;
class JigsawClipGroup;

// One piece of the cut picture: a textured quad showing its part of the picture through its
// piece shape, with a shadow quad under it (child 0). It knows its home on the board, its status,
// rotation step, sorting order and group, runs its own move, scale and turn animations, and
// reports every change of status, rotation or group through OnStatusChange.
class JigsawClip : public engine::Component {
  public:
    // The base step of every clip animation, in seconds.
    static constexpr float animationDura = 0.1f;
    // Half the side of the piece's own cell, per unit of the clip's scale.
    static constexpr float halfExtentRate = 75 * 0.0078125f * 0.5f;
    static float HalfExtent(float scaleY) { return scaleY * halfExtentRate; }
    // Duration of a move whose length is `rate` times the clip's scale.
    static float getMoveTime(float rate);

    // Looked up when the object is created.
    engine::QuadRenderer* clipRenderer = nullptr;
    engine::QuadRenderer* shadowRenderer = nullptr;
    JigsawClipDrag* quickDrag = nullptr;

    // Set by the controller: called with the piece index on every change of status, rotation or
    // group after the picture is built.
    std::function<void(int)> OnStatusChange;

    void SetClipStatus(int modelIndex, int x, int y, UvRect picUv, UvRect maskUv,
                       engine::Vec2 localPos, engine::Vec2 clipSize);
    void SetTexture(int textureIndex, engine::TexturePtr mainTex);
    // Prepares the quads' pictures now rather than on the frame that first draws them.
    void Bake();
    void InitClipStatus(ClipStatus status);
    void SetClipPositionStatus(ClipStatus status);
    void InitRotate(int cnt);
    void GroupSetRotate(int index);
    void ResetRotation();
    void InitGroup(JigsawClipGroup* group);
    void SetGroup(JigsawClipGroup* group);
    // Writing the order re-sorts the clip's whole group.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    void NoFreshGrouSetSortingOrder(int value);
    void SetHightLight(float value);
    // From value × 0.1, after `delayTime` up to value over `dura1`, then back to 0 over `dura2`,
    // calling `halfCallback` as the way back starts.
    void DoHighlight(float value, float dura1, float dura2, float delayTime,
                     std::function<void()> halfCallback = {});

    void Move(engine::Vec2 aimPos, std::function<void()> callback);
    void MoveToTarget(std::function<void()> callback);
    void EndToTarget();
    void GroupMove(engine::Vec3 aimPos, std::function<void()> callback);
    void OutScroll();
    void InScroll(engine::Vec3 scale);
    void SetTutorialDragEnable(bool enable);
    // Back to the pool's state: no group, no pending callback, no running animation.
    void Recycle();

    // Gesture handlers, subscribed to the clip's drag component.
    void OnDragStart(const engine::Gesture* gesture);
    void OnDrag(const engine::Gesture* gesture);
    void OnDragEnd(const engine::Gesture* gesture);
    void OnTap(const engine::Gesture* gesture);

    int X() const { return x; }
    int Y() const { return y; }
    int ModelIndex() const { return modelIndex; }
    int TextureIndex() const { return textureIndex; }
    engine::Vec2 TargetPos() const { return targetPos; }
    engine::Vec2 TargetScale() const { return targetScale; }
    ClipStatus Status() const { return status; }
    int RotateIndex() const { return rotateCnt; }
    JigsawClipGroup* Group() const { return clipGroup; }
    // Belongs to a group made on the board (its index is a valid group index).
    bool IsGrouped() const;
    bool IsCompleteBlackDrag() const { return isCompleteBlackDrag; }
    float MoveDuration() const { return moveDuration; }
    float ScaleDuration() const { return scaleDuration; }
    float RotateDuration() const { return rotateDuration; }
    float Highlight() const;
    engine::Vec3 LocalPosition() const;
    void SetLocalPosition(engine::Vec3 position);
    // Something is still moving, scaling or turning.
    bool IsAnimating() const;

  protected:
    void Awake() override;
    void Update(float dt) override;

  private:
    void setUv(engine::QuadMesh& mesh, UvRect picUv, UvRect maskUv) const;
    void setDragEnable(bool enable);
    void setTrayMasked(bool masked);
    void raiseChange();
    void startMove(engine::Vec3 aim, std::function<void()> callback);
    void startScale(engine::Vec3 aim, std::function<void()> callback);
    void startGroupMove(engine::Vec3 aim, std::function<void()> callback);
    void startRotate(float aimAngle, std::function<void()> callback);
    void resetRotate();
    void updateMove(float dt);
    void updateScale(float dt);
    void updateRotate(float dt);
    void updateGroupMove(float dt);
    void endRotate();
    void applyRotation(float degrees);

    int modelIndex = -1;
    int x = 0, y = 0;
    int textureIndex = 0;
    engine::Vec2 targetPos, targetScale;
    ClipStatus status = ClipStatus::Scroll;
    int rotateCnt = -1;
    int sortingOrder = 0;
    JigsawClipGroup* clipGroup = nullptr;
    int debug_group_index = -1;
    bool isCompleteBlackDrag = false;

    float moveTime = 0, moveDuration = 0;
    engine::Vec3 startLocalPos, aimLocalPos;
    std::function<void()> moveCallback;
    float scaleTime = 0, scaleDuration = 0;
    engine::Vec3 startLocalScale, aimLocalScale;
    std::function<void()> scaleCallback;
    float rotateTime = 0, rotateDuration = 0;
    float startRotation = 0, aimRotatrion = 0;  // degrees about the view axis
    std::function<void()> rotateCallback;
    float groupMoveTime = 0;
    engine::Vec3 groupStartLocalPos, groupAimLocalPos;
    std::function<void()> groupMoveCallback;
};

}  // namespace ZEPT
