/*
 * Runs the guided game as a chain of steps, each teaching one piece. Init supplies the camera and
 * board size and must come before StartTutorial, which checks the pieces and enters step 0. From
 * there setStep prepares a piece, CheckDrop judges where it was let go, and the end of a right
 * piece's move calls setStep again. Update runs alongside: it keeps the mask fitted and starts the
 * hand's demonstration while no pointer is held. The steps and the hand share currentClip and the
 * start and aim positions that setStep computes.
 */
#include "jigsaw/play/JigsawTutorial.h"

#include <algorithm>
#include <string>

#include "core/CubeMaskGroup.h"
#include "core/UiWorldPoint.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawSettings.h"

namespace ZEPT {

namespace {

// The piece already on the board plus the five to place; StartTutorial accepts exactly this many,
// and setStep's indices up to 5 rely on it.
constexpr int kClipCount = 6;
// One step for each piece to place; the step after the last ends the tutorial.
constexpr int kSteps = kClipCount - 1;
// A cut-out frames a piece with its tabs: its cell and a little more than a tab on each side.
constexpr float kCutoutCells = 1.4f;
// Where the hand comes in from, relative to the piece.
constexpr engine::Vec2 kHandEntry{50, 50};
// The hand's loop: one demonstration every kHandPeriod seconds.
constexpr float kHandPeriod = 2.5f;

}  // namespace

void JigsawTutorial::Init(engine::Camera* camera) {
    tutorialStep = 0;
    worldCamera = camera;
    range = JigsawSettings::Range().BoardRange();
    // The hand's canvas draws in the same camera's space as the jigsaw canvas.
    auto* own =
        GetNode().Parent() ? GetNode().Parent()->GetComponentInParent<engine::Canvas>() : nullptr;
    // The layer takes over the plane distance of the canvas found above this node, so both lie at
    // the same depth before the camera and the hand's canvas positions fit the pieces below it.
    if (auto* layer = handLayer ? handLayer->GetComponent<engine::Canvas>() : nullptr) {
        layer->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
        layer->worldCamera = camera;
        if (own) layer->planeDistance = own->planeDistance;
    }
    Hide();
}

bool JigsawTutorial::IsShown() const {
    return GetNode().ActiveSelf();
}

void JigsawTutorial::Hide() {
    CloseHandIdle();
    if (maskGroup) maskGroup->Hide();
    if (handLayer) handLayer->SetActive(false);
    GetNode().SetActive(false);
}

// Needs exactly six non-null pieces, a camera from Init and a parent for placed pieces. Otherwise
// it ends the tutorial before storing anything or showing the node.
void JigsawTutorial::StartTutorial(const std::vector<JigsawClip*>& clips,
                                   engine::Node* completeParent) {
    tutorialStep = 0;
    const bool complete = clips.size() == static_cast<size_t>(kClipCount) &&
                          std::none_of(clips.begin(), clips.end(), [](auto* c) { return !c; });
    if (!complete || !worldCamera || !completeParent) {
        // Nothing to teach with: the picture goes on as a normal game.
        engine::Log::Warning("JigsawTutorial: no tutorial pieces, ending the tutorial");
        JigsawManager::EndTutorial(GetWorld());
        return;
    }
    tutorialClips = clips;
    completeTrans = completeParent;
    GetNode().SetActive(true);
    if (handLayer) handLayer->SetActive(true);
    isHold = false;
    dispearTime = 0;
    // Runs before setStep so the cut-outs have their size and bounds when the first step shows
    // them; it reads tutorialClips and completeTrans, which are therefore set above.
    fitMask();
    setStep(0);
}

engine::Vec2 JigsawTutorial::worldToLocalPosition(engine::Vec3 world) const {
    if (!worldCamera || !canvasTrans) return canvasBias;
    return CanvasPoint(*worldCamera, *canvasTrans, world) + canvasBias;
}

// Measures one cell by projecting two world points a cell apart and taking the difference in x, in
// which canvasBias cancels out. A cell that spans 100 canvas units gives cut-outs 140 wide.
void JigsawTutorial::fitMask() {
    if (!maskGroup || !dimming || tutorialClips.empty() || !completeTrans) return;
    const engine::Node& node = tutorialClips[0]->GetNode();
    const float cell = 2 * JigsawClip::HalfExtent(node.LossyScale().y);
    const engine::Vec3 at = node.Position();
    const float side = kCutoutCells * (worldToLocalPosition(at + engine::Vec3{cell, 0, 0}).x -
                                       worldToLocalPosition(at).x);
    for (engine::Node* node : maskGroup->images) {
        auto* image = node ? node->GetComponent<engine::RectTransform>() : nullptr;
        if (image && image->SizeDelta() != engine::Vec2{side, side})
            image->SetSizeDelta({side, side});
    }
    // The windows stay on the board.
    const engine::Node& veil = dimming->GetNode();
    // The board is centred on completeTrans, so its opposite corners lie half the range to each
    // side; they go through world space into the veil's own space.
    const engine::Vec3 a =
        veil.InverseTransformPoint(completeTrans->TransformPoint({-range.x / 2, -range.y / 2, 0}));
    const engine::Vec3 b =
        veil.InverseTransformPoint(completeTrans->TransformPoint({range.x / 2, range.y / 2, 0}));
    // The minimum and the absolute differences give a proper rectangle even if the transforms swap
    // the two corners.
    dimming->bounds = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                       std::abs(b.y - a.y)};
}

// Step s teaches clip s + 1, since clip 0 is already placed: steps 0 to 4 teach clips 1 to 5, and
// step 5 ends the tutorial. The old hand loop is closed first because it would go on using the
// previous piece's positions.
void JigsawTutorial::setStep(int step) {
    tutorialStep = step;
    CloseHandIdle();
    dispearTime = 0;
    if (step >= kSteps) {
        currentClip = nullptr;
        JigsawManager::EndTutorial(GetWorld());
        Hide();
        return;
    }
    currentClip = tutorialClips[step + 1];
    currentClip->SetSortingOrder(currentClipOrder);
    // Where CheckDrop sends the piece back after a miss, so it must be read before the player can
    // drag it.
    originPos = currentClip->LocalPosition();
    auto targetOf = [this](const JigsawClip* clip) {
        return worldToLocalPosition(completeTrans->TransformPoint(clip->TargetPos()));
    };
    handStartPos = worldToLocalPosition(currentClip->GetNode().Position());
    handAimPos = targetOf(currentClip);

    // Windows open over the targets of clips 0 to step, then over the piece and its aim: step + 3
    // in all, so 3 at step 0 and 7 at step 4.
    std::vector<engine::Vec2> cutouts;
    for (int i = 0; i <= step; ++i) cutouts.push_back(targetOf(tutorialClips[i]));
    cutouts.push_back(handStartPos);
    cutouts.push_back(handAimPos);
    if (maskGroup) maskGroup->Show(cutouts);

    auto drag = [this](int i, bool enable) { tutorialClips[i]->SetTutorialDragEnable(enable); };
    auto show = [this](int i, bool shown) { tutorialClips[i]->GetNode().SetActive(shown); };
    // Each case changes only what differs from the step before, so the steps must run in order
    // from 0. Step 0 locks clips 2 to 5 and hides 3 to 5; later steps unlock the clip they teach.
    // Clips 3 to 5 show no later than the step that teaches them, clip 4 already at step 1 though
    // it is taught at step 3.
    switch (step) {
        case 0:
            for (int i = 2; i <= 5; ++i) drag(i, false);
            for (int i = 3; i <= 5; ++i) show(i, false);
            break;
        case 1:
            drag(2, true);
            show(3, true);
            show(4, true);
            break;
        case 2:
            drag(3, true);
            break;
        case 3:
            drag(4, true);
            show(5, true);
            break;
        default:
            drag(5, true);
            break;
    }
    if (hintText) hintText->text = "Drag the piece to its place";
    if (stepText) stepText->text = std::to_string(step + 1) + " / " + std::to_string(kSteps);
}

void JigsawTutorial::CheckDrop(JigsawClip* clip) {
    JigsawManager* manager = JigsawManager::Instance(GetWorld());
    if (!clip || !manager) return;
    if (!IsShown() || clip != currentClip) {
        // Not the piece this step teaches: an ordinary drop.
        engine::Log::Warning("JigsawTutorial.CheckDrop: not the tutorial's piece");
        manager->DropClip(clip);
        return;
    }
    // Locks the piece while it moves by itself; only the end of the move back after a miss unlocks
    // it.
    clip->SetTutorialDragEnable(false);
    const float half = JigsawClip::HalfExtent(clip->GetNode().LocalScale().y);
    const engine::Vec3 local = clip->LocalPosition();
    // The farthest a piece's centre can lie with its whole extent on the board. Clamping to it
    // helps pieces at the edge: with a range of 6 and a half extent of 1 the bound is 2, so a
    // piece let go at 3.5 counts as lying at 2. The clamp needs a half extent no larger than half
    // the range.
    const engine::Vec2 bound{range.x / 2 - half, range.y / 2 - half};
    const engine::Vec2 p{std::clamp(local.x, -bound.x, bound.x),
                         std::clamp(local.y, -bound.y, bound.y)};
    // A piece with a positive rotate index is never placed, however near it is. With a half extent
    // of 1, the distance may be up to 1.25.
    if (clip->RotateIndex() <= 0 &&
        engine::Vec2::Distance(p, clip->TargetPos()) <= half * clipToTargetRate) {
        // TargetPos is in completeTrans's space, as setStep reads it, so the piece becomes its
        // child before moving there.
        clip->GetNode().SetParent(completeTrans, true);
        // The move may outlast this component, so the callback holds it weakly: the piece is still
        // finished, but no further step starts. The clip is held as a raw pointer and must live
        // until the move ends.
        engine::Weak<JigsawTutorial> self(this);
        clip->MoveToTarget([self, clip] {
            clip->SetSortingOrder(JigsawSettings::Order().CompleteOrder());
            clip->SetClipPositionStatus(ClipStatus::Complete);
            if (JigsawTutorial* tutorial = self.Get())
                tutorial->setStep(tutorial->tutorialStep + 1);
        });
        JigsawManager::OnClipDropRight(GetWorld()).Invoke();
        return;
    }
    clip->Move(originPos.xy(), [clip] { clip->SetTutorialDragEnable(true); });
}

void JigsawTutorial::Update(float dt) {
    fitMask();
    const auto& input = GetWorld().Get<engine::Input>();
    // Press is handled before release, so when both fall in one frame the pointer ends up not
    // held.
    if (input.GetPointerDown()) {
        isHold = true;
        CloseHandIdle();
    }
    if (input.GetPointerUp()) isHold = false;
    if (!isHold) HandIdleCheck(dt);
}

void JigsawTutorial::HandIdleCheck(float deltaTime) {
    // One loop at a time, and none after the last step, which clears currentClip. The wait counts
    // only frames in which no pointer is held.
    if (handSequenceHandle.IsRunning() || !currentClip) return;
    dispearTime += deltaTime;
    if (dispearTime <= handIdleTime) return;
    dispearTime = 0;
    handSequenceHandle = engine::StartSequence(*this, handSequence());
}

void JigsawTutorial::CloseHandIdle() {
    // The sequence stops before its tweens are killed, so it cannot resume and start new ones on
    // the hidden hand.
    handSequenceHandle.Stop();
    stopHandTweens();
    if (handTrans) handTrans->SetActive(false);
}

engine::RectTransform* JigsawTutorial::handRect() const {
    return handTrans ? handTrans->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Node* JigsawTutorial::pressMarker() const {
    return handTrans ? handTrans->GetChild(0) : nullptr;
}

engine::Image* JigsawTutorial::handImage() const {
    engine::Node* image = handTrans ? handTrans->GetChild(1) : nullptr;
    return image ? image->GetComponent<engine::Image>() : nullptr;
}

// Tweens are killed by target, and handSequence uses three: the node for scale, the rectangle for
// position and the image for fading. A tween on another target would need its own line here.
void JigsawTutorial::stopHandTweens() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (handTrans) tweens.Kill(*handTrans);
    if (engine::RectTransform* rect = handRect()) tweens.Kill(*rect);
    if (engine::Image* image = handImage()) tweens.Kill(*image);
}

bool JigsawTutorial::HandShown() const {
    return IsShown() && handTrans && handTrans->ActiveInHierarchy();
}

engine::Vec2 JigsawTutorial::HandPosition() const {
    engine::RectTransform* rect = handRect();
    return rect ? rect->AnchoredPosition() : engine::Vec2{};
}

// The hand fades in while sliding to the piece, then repeats press, drag, release and return until
// it is hidden or CloseHandIdle stops it. Without a rectangle or an image it ends at once.
engine::Sequence JigsawTutorial::handSequence() {
    engine::RectTransform* rect = handRect();
    engine::Image* image = handImage();
    engine::Node* press = pressMarker();
    if (!rect || !image) co_return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    stopHandTweens();
    image->color.a = 0;
    rect->SetAnchoredPosition(handStartPos - kHandEntry);
    handTrans->SetLocalScale({1, 1, 1});
    handTrans->SetActive(true);
    if (press) press->SetActive(false);
    tweens.AnchorPos(*rect, handStartPos, 0.2f);
    co_await engine::WaitEnd(tweens.Fade(*image, 1, 0.2f));
    co_await engine::Wait(0.2f);
    while (handTrans->ActiveSelf()) {
        const double began = GetWorld().GetTime().time;
        co_await engine::WaitEnd(tweens.Scale(*handTrans, 0.8f, 0.2f));
        if (press) press->SetActive(true);
        // Not awaited, so it runs beside the drag: it starts 0.9 s into the one-second drag and
        // ends about 0.1 s after it, letting the hand grow back as it lets go.
        tweens.Scale(*handTrans, 1, 0.2f).SetDelay(0.9f);
        co_await engine::WaitEnd(tweens.AnchorPos(*rect, handAimPos, 1));
        if (press) press->SetActive(false);
        co_await engine::WaitEnd(tweens.AnchorPos(*rect, handStartPos, 0.8f).SetDelay(0.2f));
        const double spent = GetWorld().GetTime().time - began;
        // Press 0.2, drag 1, pause 0.2 and return 0.8 make about 2.2 s, leaving some 0.3 s to fill
        // the period. The maximum keeps the wait from going negative when slow frames use up more
        // than that.
        co_await engine::Wait(std::max(0.0f, kHandPeriod - static_cast<float>(spent)));
    }
}

}  // namespace ZEPT
