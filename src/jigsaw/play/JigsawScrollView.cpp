/*
 * Recycles a row of slots as the content scrolls and decides, for each drag, whether the finger
 * scrolls the strip or pulls a clip out. A scroll change goes through freshMove(), which reorders
 * the slots and updates scrollStatus before OnScrollMoveEvent is raised. A drag begins with a hit
 * test for a tray clip; firstCheck() and then OnDrag() look for an upward pull, and holdClip()
 * ends the scrolling and takes the clip. Update() and OnDrag() then move it until dropHeldClip()
 * passes it to the manager. SetUp() has to succeed before BackFirst() or ChangeDataNumber() is
 * called.
 */
#include "jigsaw/play/JigsawScrollView.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawScrollController.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

void JigsawScrollRect::OnBeginDrag(const engine::PointerEvent& e) {
    dragging = true;
    ScrollRect::OnBeginDrag(e);
}

// Once EndDrag() has cleared `dragging`, further moves of the same finger are ignored until a new
// drag begins, even if isEnableDrag is set again.
void JigsawScrollRect::OnDrag(const engine::PointerEvent& e) {
    if (dragging && isEnableDrag) ScrollRect::OnDrag(e);
}

void JigsawScrollRect::OnEndDrag(const engine::PointerEvent& e) {
    if (!dragging) return;
    dragging = false;
    ScrollRect::OnEndDrag(e);
}

void JigsawScrollRect::EndDrag(const engine::PointerEvent& e) {
    OnEndDrag(e);
    // The strip stops where it is instead of gliding under the held clip.
    StopMovement();
}

void JigsawScrollView::Awake() {
    SetUp();
}

void JigsawScrollView::SetUp() {
    if (mScrollRect) return;
    mScrollRect = GetComponent<JigsawScrollRect>();
    mContentRect = mScrollRect ? mScrollRect->content : nullptr;
    if (!mScrollRect || !mContentRect) {
        engine::Log::Error("JigsawScrollView: no scroll area with content");
        return;
    }
    // Slots are recycled before the event fires, so a listener that reads ScrollStatus() gets the
    // new FirstIndex.
    mScrollRect->onValueChanged.AddListener([this](engine::Vec2) {
        freshMove();
        if (OnScrollMoveEvent) OnScrollMoveEvent();
    });
    SetScroller();
    scrollStatus.FirstIndex = firstIndex;
    scrollStatus.ItemLst = &itemList;
    scrollStatus.Size = cellSize.x * 0.01f;
}

// A datasNum of -1 means no count was given yet, and the slots' own capacity stands in. rowBias
// has to be set before InitCountent(), whose slot placement reads it.
void JigsawScrollView::SetScroller() {
    if (datasNum == -1) datasNum = rowCount * maxItemCount;
    rowBias = padding[3];
    scrollStatus.Length = std::min(maxItemCount, datasNum);
    SetContentWidth();
    InitCountent();
}

void JigsawScrollView::InitCountent() {
    for (int i = 0; i < maxItemCount; ++i) {
        engine::Node& item = mContentRect->GetNode().CreateChild(std::to_string(i));
        auto& rect = item.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta(cellSize);
        if (itemPrefab) itemPrefab(item);
        setItemPosition(item, i);
        itemList.push_back(&item);
    }
    lastIndex = maxItemCount - 1;
}

// Indices run down each column first: with two rows, index 5 gives column 2, row 1.
void JigsawScrollView::setItemPosition(engine::Node& item, int index) {
    const int c = index / rowCount;
    const int r = index - c * rowCount;
    item.GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        {padding[0] + c * (cellSize.x + spacing.x), rowBias + r * (cellSize.y + spacing.y)});
}

float JigsawScrollView::getWidth(int index) const {
    return padding[0] + static_cast<float>(index / rowCount) * (cellSize.x + spacing.x);
}

void JigsawScrollView::SetContentWidth() {
    float width = padding[0] + padding[1] + cellSize.x;
    if (datasNum >= 2) {
        // Rounds up to whole columns: 7 entries in 2 rows give (7 + 1) / 2 = 4 columns with 3
        // gaps.
        const int c = (datasNum + rowCount - 1) / rowCount;
        width = padding[0] + padding[1] + c * cellSize.x + (c - 1) * spacing.x;
    }
    mContentRect->SetSizeDelta({width, mContentRect->SizeDelta().y});
}

// Leaves the scroll position and the slots alone; BackFirst() resets those. With six slots, 4
// entries give Length 4 and 10 give 6.
void JigsawScrollView::ChangeDataNumber(int number) {
    engine::Log::Info("ChangeDataNumber " + std::to_string(number));
    datasNum = number;
    scrollStatus.Length = std::min(maxItemCount, datasNum);
    SetContentWidth();
}

void JigsawScrollView::BackFirst() {
    mScrollRect->StopMovement();
    mContentRect->SetAnchoredPosition({0, mContentRect->AnchoredPosition().y});
    // Slots back in list order from position 0, the recycled ones included.
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        itemList[i]->SetName(std::to_string(i));
        itemList[i]->SetSiblingIndex(i);
        setItemPosition(*itemList[i], i);
    }
    firstIndex = 0;
    lastIndex = maxItemCount - 1;
    scrollStatus.FirstIndex = firstIndex;
}

void JigsawScrollView::freshMove() {
    if (scrollStatus.Length < 2) return;
    const float x = mContentRect->AnchoredPosition().x;
    // Moves the front slot to the back while the next column's left edge is already past the
    // view's. With one row, 100-wide cells and no padding or spacing, x = -250 steps firstIndex
    // from 0 to 2, since 100 and 200 are below 250 and 300 is not.
    while (getWidth(rowCount + firstIndex) < -x) {
        engine::Node* first = itemList.front();
        itemList.erase(itemList.begin());
        itemList.push_back(first);
        setItemPosition(*first, lastIndex + 1);
        first->SetAsLastSibling();
        ++firstIndex;
        ++lastIndex;
        first->SetName(std::to_string(lastIndex));
    }
    // Back while the first slot's left edge is right of the view's: testing the next column's
    // edge instead would undo every step forward made above and lag a column behind.
    while (getWidth(firstIndex) > -x && firstIndex > 0) {
        engine::Node* last = itemList.back();
        itemList.pop_back();
        itemList.insert(itemList.begin(), last);
        setItemPosition(*last, firstIndex - 1);
        last->SetAsFirstSibling();
        --firstIndex;
        --lastIndex;
        last->SetName(std::to_string(firstIndex));
    }
    scrollStatus.FirstIndex = firstIndex;
}

float JigsawScrollView::TopY() const {
    return topCenter ? topCenter->Position().y : GetNode().Position().y;
}

void JigsawScrollView::SetDragEnable(bool enable) {
    if (mScrollRect) mScrollRect->isEnableDrag = enable;
}

const engine::Camera* JigsawScrollView::camera() const {
    auto* canvas = GetNode().GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->worldCamera : nullptr;
}

// Without a canvas camera every point maps to the origin, so a drag measures no upward movement.
engine::Vec3 JigsawScrollView::pointerWorld(engine::Vec2 screen) const {
    const engine::Camera* cam = camera();
    return cam ? engine::Input::ScreenToWorld(*cam, screen) : engine::Vec3{};
}

void JigsawScrollView::checkHitedClip(engine::Vec2 screen) {
    jigsawScrollClip.reset();
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    if (!manager) return;
    const engine::Vec3 p = pointerWorld(screen);
    // Every collider under the finger: a board clip lying over the strip does not hide the tray
    // clip under it.
    for (const auto& hit : GetWorld().Get<engine::Physics2D>().OverlapPointAll({p.x, p.y})) {
        auto* clip = hit.node->GetComponent<JigsawClip>();
        if (!clip) continue;
        if (auto entry = manager->GetScrollClip(clip)) {
            engine::Log::Info("hited clip " + hit.node->Name() + ", index " +
                              std::to_string(clip->ModelIndex()));
            jigsawScrollClip = entry;
            return;
        }
    }
}

void JigsawScrollView::OnBeginDrag(const engine::PointerEvent& e) {
    // A clip still held has to be dropped first, because checkHitedClip() clears the reference to
    // it.
    if (isOnDragClip && jigsawScrollClip) dropHeldClip("Scroll OnBeginDrag Drop");
    isOnDragClip = false;
    isCheckFirstEnd = false;
    firstCheckCoro.Stop();
    checkHitedClip(e.pressPosition);
    SetDragEnable(true);
    beginPos = pointerWorld(e.pressPosition);
    pointerScreen = e.position;
    dragX = 0;
}

// Catches a quick pull: one frame after the first drag event, the clip is taken if the finger has
// risen by more than it moved sideways since the press. A move of (0.2, 0.25) takes it, (0.3, 0.2)
// leaves it to the slower test in OnDrag().
engine::Sequence JigsawScrollView::firstCheck() {
    co_await engine::NextFrame();
    const engine::Vec3 now = pointerWorld(pointerScreen);
    const float dx = now.x - beginPos.x;
    const float dy = now.y - beginPos.y;
    if (dy > std::fabs(dx) && !isOnDragClip && jigsawScrollClip) {
        holdClip();
        engine::Log::Info("First To Clip Drag");
    }
}

void JigsawScrollView::OnDrag(const engine::PointerEvent& e) {
    pointerScreen = e.position;
    if (!isCheckFirstEnd) {
        isCheckFirstEnd = true;
        if (jigsawScrollClip) firstCheckCoro = engine::StartSequence(*this, firstCheck());
        return;
    }
    if (!isOnDragClip) {
        if (!jigsawScrollClip) return;
        // Sideways travel adds up without regard to direction: 120 pixels right and 90 left make
        // 210, which is over the default 200 and rules out a pull for the rest of this drag.
        dragX += std::fabs(e.delta.x);
        if (dragX <= clipBlockX && pointerWorld(e.position).y - beginPos.y > clipOutY) {
            holdClip();
            engine::Log::Info("Whole Move To Clip Drag");
        }
        return;
    }
    // While the spend is zero or more, Update() moves the clip every frame; afterwards only drag
    // events do.
    if (holdJigsawClipSpend < 0) moveHoldClip();
}

void JigsawScrollView::OnEndDrag(const engine::PointerEvent& e) {
    pointerScreen = e.position;
    // Stopped so that a drag ending before the next frame cannot still pick up a clip.
    firstCheckCoro.Stop();
    if (isOnDragClip && jigsawScrollClip) dropHeldClip("Scroll OnEndDrag Drop");
    isOnDragClip = false;
    jigsawScrollClip.reset();
}

// Needs a non-null jigsawScrollClip. The bias starts at zero, so the clip first sits right at the
// finger. The made-up event ends the scroll area's drag early, and the finger's real release then
// finds nothing left to end there.
void JigsawScrollView::holdClip() {
    isOnDragClip = true;
    if (!jigsawScrollClip->IsOut) jigsawScrollClip->OutScroll();
    holdJigsawClipSpend = 0;
    holdJigsawBias = {};
    moveHoldClip();
    SetDragEnable(false);
    engine::PointerEvent e;
    e.position = pointerScreen;
    mScrollRect->EndDrag(e);
}

void JigsawScrollView::OnDisable() {
    firstCheckCoro.Stop();
    isOnDragClip = false;
    jigsawScrollClip.reset();
}

// Eases the held clip from the finger to an offset up and to the left over 90% of its scale
// duration: 0.2 s gives d = 0.18, and at 0.09 s half of `aim` applies. `aim` follows the clip's
// present scale, then stays fixed once the spend becomes -1. A zero duration takes the first
// branch at once, so nothing is divided by zero.
void JigsawScrollView::Update(float dt) {
    if (!isOnDragClip || !jigsawScrollClip || holdJigsawClipSpend < 0) return;
    JigsawClip* clip = jigsawScrollClip->Clip;
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    if (!clip || !manager) return;
    const float d = 0.9f * clip->ScaleDuration();
    const float grown = clip->GetNode().LossyScale().y / clip->TargetScale().y;
    const float rate = grown * manager->ClipSize * JigsawManager::ClipBiasRate;
    const engine::Vec3 aim{-0.5f * rate, rate, 0};
    if (holdJigsawClipSpend >= d) {
        holdJigsawBias = aim;
        holdJigsawClipSpend = -1;
    } else {
        holdJigsawBias = aim * (holdJigsawClipSpend / d);
        holdJigsawClipSpend += dt;
    }
    moveHoldClip();
}

void JigsawScrollView::moveHoldClip() {
    JigsawClip* clip = jigsawScrollClip ? jigsawScrollClip->Clip : nullptr;
    if (!clip) return;
    // Asks the input for the pointer, since Update() also calls this between drag events.
    const engine::Vec3 p = pointerWorld(GetWorld().Get<engine::Input>().PointerPosition());
    const JigsawDepthSettings& depth = JigsawSettings::Depth();
    holdPos = {p.x, p.y, -(depth.holdDepth + depth.baseDepth)};
    clip->GetNode().SetPosition(holdPos + holdJigsawBias);
}

// Callers check that an entry is held. The held state is cleared before DropClip(), so any call
// back into the strip finds no held clip.
void JigsawScrollView::dropHeldClip(const char* log) {
    engine::Log::Info(log);
    JigsawClip* clip = jigsawScrollClip->Clip;
    jigsawScrollClip.reset();
    isOnDragClip = false;
    if (auto* manager = JigsawManager::Instance(GetWorld()); manager && clip)
        manager->DropClip(clip);
}

}  // namespace ZEPT
