#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
class Camera;
class Node;
class Toggle;
}  // namespace engine

namespace ZEPT {

class JigsawClip;
struct JigsawScrollClip;

// The tray's scroll area: a scroll area whose drag can be switched off, so that the strip stops
// following the finger once a clip has been pulled out of it.
class JigsawScrollRect : public engine::ScrollRect {
  public:
    bool isEnableDrag = true;

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    // Ends the running drag where it is.
    void EndDrag(const engine::PointerEvent& e);

  private:
    bool dragging = false;
};

// What the tray controller reads of the strip: the list position shown in slot 0, the slots in
// slot order, a tray clip's size in world units and how many slots show entries.
struct JigsawScrollStatus {
    int FirstIndex = 0;
    const std::vector<engine::Node*>* ItemLst = nullptr;
    float Size = 1;
    int Length = 0;
};

// The tray strip: a row of reused slots over a scrolling content, and the drag that either
// scrolls it or pulls a clip out of it (a finger that starts on a tray clip and goes up).
class JigsawScrollView : public engine::Component, public engine::DragHandler {
  public:
    // Layout, in canvas units: left, right, (unused), top offset of the slots.
    std::array<float, 4> padding{0, 0, 0, 0};
    engine::Vec2 cellSize{100, 100};
    engine::Vec2 spacing{0, 0};
    int rowCount = 1;
    int maxItemCount = 6;
    // Decorates a new slot (a plain rectangle of `cellSize`); may be empty.
    std::function<void(engine::Node& slot)> itemPrefab;
    engine::Node* topCenter = nullptr;
    // The edge-only switch shown on the strip; the tray controller drives it.
    engine::Toggle* edgeOnlyToggle = nullptr;
    float clipOutY = 0.3f;   // world units up that pull a clip out
    float clipBlockX = 200;  // screen pixels sideways after which a drag only scrolls

    std::function<void()> OnScrollMoveEvent;

    // Finds the scroll area and makes the slots, once; the tray controller calls it when it
    // takes the strip, which may not have been active yet.
    void SetUp();
    const JigsawScrollStatus& ScrollStatus() const { return scrollStatus; }
    // World y of the strip's top edge.
    float TopY() const;

    // Content back at its start, slots re-placed from list position 0.
    void BackFirst();
    void ChangeDataNumber(int number);
    void SetDragEnable(bool enable);

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

  protected:
    void Awake() override;
    void Update(float dt) override;
    // A hidden strip forgets the clip it held: the picture is being closed.
    void OnDisable() override;

  private:
    void SetScroller();
    void SetContentWidth();
    void InitCountent();
    void setItemPosition(engine::Node& item, int index);
    float getWidth(int index) const;
    void freshMove();
    void checkHitedClip(engine::Vec2 screen);
    engine::Sequence firstCheck();
    void holdClip();
    void moveHoldClip();
    void dropHeldClip(const char* log);
    engine::Vec3 pointerWorld(engine::Vec2 screen) const;
    const engine::Camera* camera() const;

    JigsawScrollRect* mScrollRect = nullptr;
    engine::RectTransform* mContentRect = nullptr;
    int datasNum = -1;
    int firstIndex = 0;
    int lastIndex = 0;
    std::vector<engine::Node*> itemList;
    float rowBias = 0;
    JigsawScrollStatus scrollStatus;

    engine::Vec3 beginPos;
    bool isCheckFirstEnd = false;
    bool isOnDragClip = false;
    float dragX = 0;
    std::shared_ptr<JigsawScrollClip> jigsawScrollClip;
    engine::Vec2 pointerScreen;
    engine::Vec3 holdPos;
    engine::Vec3 holdJigsawBias;
    float holdJigsawClipSpend = -1;
    engine::SequenceHandle firstCheckCoro;
};

}  // namespace ZEPT
