/*
 * Drives a die's looks and clips for the board, with rocket and bomb variants that reuse the same
 * material lookup and clip-end plumbing. A caller first puts a die into a starting pose, then
 * triggers the clip; the clip's end event switches the animator off, settles the visuals and runs
 * whichever callback the caller stored. Static poses are written with the animator off, so that a
 * clip and the pose code do not drive the same sprites. Rocket launches and bomb blasts report
 * through timed sequences instead of clip events. Missing children, animators or materials are
 * tolerated throughout by null checks.
 */
#include "dice/board/Dice.h"

#include "dice/board/GameManager.h"
#include "dice/board/SequenceHost.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/content/JigsawPieceAble.h"

using engine::Ease;
using engine::Vec3;

namespace {

// Yields null both when the child is missing and when it carries no sprite renderer, which is why
// users of the stored renderers test them first.
engine::SpriteRenderer* ChildSprite(engine::Node& node, int index) {
    engine::Node* child = node.GetChild(index);
    return child ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Flattens local z to 0; depth between the parts comes from sorting orders instead.
void PlaceAt(engine::SpriteRenderer* sprite, engine::Vec2 pos) {
    if (sprite) sprite->GetNode().SetLocalPosition({pos.x, pos.y, 0});
}

void SetOrder(engine::SpriteRenderer* sprite, int order) {
    if (sprite) sprite->sortingOrder = order;
}

}  // namespace

void Dice::Awake() {
    diceRenderer = ChildSprite(GetNode(), 0);
    dropRenderer = ChildSprite(GetNode(), 1);
    shadowRenderer = ChildSprite(GetNode(), 2);
    animator = GetComponent<engine::Animator>();
    jigsawPieceAble = GetComponent<::JigsawPieceAble>();
    if (jigsawPieceAble) jigsawPieceAble->SetSoritingOrder(sortingOrder + 1);
    // Has to follow the animator lookup above, because registration is skipped when the animator
    // is null.
    ListenToClips();
    SetAnimatorOn(false);
}

void Dice::ListenToClips() {
    if (!animator) return;
    animator->OnEvent("FlyInEnd", [this] { FlyInEnd(); });
    animator->OnEvent("MergeInEnd", [this] { MergeInEnd(); });
    animator->OnEvent("FlyOutEnd", [this] { FlyOutEnd(); });
}

// Keeps the layers of one die in consecutive slots: for value 10 the marker gets 11, the face 10,
// the drop sprite 9 and the shadow 8. Dice that overlap therefore need orders spaced further apart
// than one.
void Dice::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    SetOrder(diceRenderer, value);
    SetOrder(dropRenderer, value - 1);
    SetOrder(shadowRenderer, value - 2);
    // The marker draws just above its die.
    if (jigsawPieceAble) jigsawPieceAble->SetSoritingOrder(value + 1);
}

// Returns true only when a lookup was made, so callers can skip refreshing visuals for an
// unchanged type. A failed lookup leaves the material null, and the next call with the same value
// tries again rather than returning early.
bool Dice::TakeMaterial(int value) {
    if (diceMaterial && diceMaterial->type == value) return false;
    diceType = value;
    GameManager* manager = GameManager::Instance(GetWorld());
    diceMaterial = manager ? manager->GetDiceMaterial(value) : nullptr;
    if (animator)
        animator->SetController(diceMaterial ? diceMaterial->animatorController : nullptr);
    return true;
}

void Dice::SetDiceType(int value) {
    if (TakeMaterial(value)) ShowRestingFace();
}

void Dice::ShowRestingFace() {
    if (diceRenderer && diceMaterial && diceRenderer->sprite != diceMaterial->diceSprite)
        diceRenderer->sprite = diceMaterial->diceSprite;
}

void Dice::SetAnimatorOn(bool on) {
    if (animator && animator->Enabled() != on) animator->SetEnabled(on);
}

// Without a material the duration is 0, so timing built on it gets no wait.
float Dice::ClipDuration(const char* name) const {
    return diceMaterial ? diceMaterial->GetClipDuration(name) : 0;
}

// The animator goes off before the sprite and positions are written, otherwise a running clip
// could overwrite the resting pose.
void Dice::SetIdleStatus() {
    SetAnimatorOn(false);
    ShowRestingFace();
    PlaceAt(diceRenderer, {0, 0});
    PlaceAt(shadowRenderer, shadowIdlePos);
}

void Dice::SetPickUpStatus() {
    PlaceAt(diceRenderer, {0, 0});
    PlaceAt(shadowRenderer, shadowPickUpPos);
}

void Dice::FlyInEnd() {
    SetAnimatorOn(false);
    SetIdleStatus();
    // Calls a copy of the callback, since the callback may itself clear or replace the member, for
    // instance through ReleaseAimPoint, while it is still executing.
    if (auto callback = OnFlyInEndCallBack) callback();
}

void Dice::MergeInEnd() {
    SetAnimatorOn(false);
    if (dropRenderer) dropRenderer->sprite = nullptr;
    if (auto callback = OnMergeInEndCallBack) callback();
}

// The die is still touched after the callback returns, so the callback must not destroy it. Scale
// and mask are restored last, which also overrides any values the callback gave them.
void Dice::FlyOutEnd() {
    SetAnimatorOn(false);
    if (auto callback = OnFlyOutEndCallBack) callback();
    GetNode().SetLocalScale(Vec3::One());
    if (diceRenderer) diceRenderer->maskInteraction = engine::MaskInteraction::None;
}

// Drops the stored callbacks together with the target, so a clip that ends later cannot report to
// the previous target.
void Dice::ReleaseAimPoint() {
    OnFlyInEndCallBack = nullptr;
    OnMergeInEndCallBack = nullptr;
    OnFlyOutEndCallBack = nullptr;
    aimPoint = nullptr;
}

// Undoes what a merge or fly-out may have left behind: the drop sprite, the changed scales and the
// mask setting. Callbacks and aim point are not touched here; ReleaseAimPoint handles those.
void Dice::Recycle() {
    SetAnimatorOn(false);
    if (dropRenderer) dropRenderer->sprite = nullptr;
    GetNode().SetLocalScale(Vec3::One());
    for (engine::SpriteRenderer* sprite : {diceRenderer, shadowRenderer})
        if (sprite) sprite->GetNode().SetLocalScale(Vec3::One());
    if (diceRenderer) diceRenderer->maskInteraction = engine::MaskInteraction::None;
}

// A die accepts a piece only if it has the piece component, is not a diamond and holds none yet.
// SetPiece does not repeat these checks, so ask here first.
bool Dice::CanPiece() const {
    if (!jigsawPieceAble) {
        engine::Log::Debug("JigsawPieceAble null");
        return false;
    }
    if (diceType == static_cast<int>(DiceType::Diamond)) {
        engine::Log::Debug("DiceType Diamond");
        return false;
    }
    return !jigsawPieceAble->HasPiece();
}

bool Dice::HasPiece() const {
    if (!jigsawPieceAble) {
        engine::Log::Debug("JigsawPieceAble null");
        return false;
    }
    return jigsawPieceAble->HasPiece();
}

void Dice::SetPiece() {
    if (jigsawPieceAble) jigsawPieceAble->SetPiece();
}

ZEPT::JigsawPiece* Dice::ReleasePiece() {
    return jigsawPieceAble ? jigsawPieceAble->ReleasePiece() : nullptr;
}

void Dice::SetFlyInStatus(int order) {
    SetSortingOrder(order);
    // Types for which IsMadeNew holds skip the fly-in pose and go straight to idle, with the
    // node's active state left alone.
    if (IsMadeNew(diceType)) {
        SetIdleStatus();
        return;
    }
    SetAnimatorOn(false);
    ShowRestingFace();
    PlaceAt(diceRenderer, diceFlyInPos);
    if (shadowRenderer) {
        PlaceAt(shadowRenderer, shadowFlyInPos);
        shadowRenderer->GetNode().SetLocalScale(Vec3::One());
        shadowRenderer->GetNode().SetActive(true);
    }
    // Hidden until FlyIn reactivates the node, so a die waiting for its turn does not show at the
    // start position.
    GetNode().SetActive(false);
}

void Dice::FlyIn() {
    GetNode().SetActive(true);
    SetAnimatorOn(true);
    if (animator) animator->SetTrigger(s_flyInHash);
}

void Dice::MergeIn() {
    // Clears any scale left on the shadow by an earlier pose before the clip starts.
    if (shadowRenderer) shadowRenderer->GetNode().SetLocalScale(Vec3::One());
    SetAnimatorOn(true);
    if (animator) animator->SetTrigger(s_mergeInHash);
}

void Dice::Shake() {
    SetAnimatorOn(true);
    if (animator) animator->SetTrigger(s_shakeHash);
}

void Dice::SetFlyOutStatus() {
    if (IsMadeNew(diceType)) {
        SetIdleStatus();
        return;
    }
    SetAnimatorOn(false);
    if (shadowRenderer) {
        shadowRenderer->GetNode().SetActive(true);
        PlaceAt(shadowRenderer, {0, 0});
        shadowRenderer->GetNode().SetLocalScale({shadowFlyOutScale.x, shadowFlyOutScale.y, 1});
    }
    if (diceRenderer && diceMaterial) diceRenderer->sprite = diceMaterial->flyOutSprite;
    PlaceAt(diceRenderer, {0, 0});
}

// Splits the flight into a 40% rise and a 60% fall, the second tween of each pair delayed by the
// length of the first. With flyTime 1: d is 0.4, s2 is 0.6 and k is 1.0376, so the die grows to
// about 1.09 by 0.4 and shrinks to 0.65 by 1. Longer flights raise k and thus the peak scale and
// the shadow's travel.
void Dice::FlyOutAction(float flyTime) {
    const float d = 0.4f * flyTime;
    const float s2 = flyTime - d;
    const float k = 0.9436f + 0.094f * flyTime;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (shadowRenderer) {
        engine::Node& shadow = shadowRenderer->GetNode();
        tweens.LocalMoveY(shadow, shadowFlyOutMaxPos.y * 3 * k, d).SetEase(Ease::OutSine);
        tweens.LocalMoveY(shadow, shadowFlyOutLastPos.y, s2).SetDelay(d).SetEase(Ease::InSine);
    }
    tweens.Scale(GetNode(), 1.05f * k, d).SetEase(Ease::OutSine);
    tweens.Scale(GetNode(), 0.65f, s2).SetDelay(d).SetEase(Ease::InSine);
}

void Dice::FlyOut() {
    if (shadowRenderer) shadowRenderer->GetNode().SetLocalScale(Vec3::One());
    SetAnimatorOn(true);
    if (animator) animator->SetTrigger(s_flyOutHash);
    // From here the die shows only inside a sprite mask, until FlyOutEnd or Recycle lifts the
    // restriction.
    if (diceRenderer) diceRenderer->maskInteraction = engine::MaskInteraction::VisibleInsideMask;
}

// ---- RocketDice

void RocketDice::Awake() {
    rocket01 = ChildSprite(GetNode(), 0);
    rocket02 = ChildSprite(GetNode(), 1);
    rockFire = ChildSprite(GetNode(), 2);
    shadowRenderer = ChildSprite(GetNode(), 3);
    animator = GetComponent<engine::Animator>();
    ListenToClips();
    if (shadowRenderer) shadowRenderer->GetNode().SetActive(false);
}

// Four layers again, but without a marker: value 1000 puts rocket02 at 1000, rocket01 at 999, the
// fire at 998 and the shadow at 997.
void RocketDice::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    SetOrder(rocket02, value);
    SetOrder(rocket01, value - 1);
    SetOrder(rockFire, value - 2);
    SetOrder(shadowRenderer, value - 3);
}

void RocketDice::SetDiceType(int value) {
    if (!TakeMaterial(value)) return;
    // One pair of rockets serves both: a column rocket is the row rocket turned a quarter.
    const float turn = value == static_cast<int>(DiceType::Vertical) ? 90.0f : 0.0f;
    for (engine::SpriteRenderer* sprite : {rocket01, rocket02, rockFire})
        if (sprite) sprite->GetNode().SetLocalRotation(turn);
}

// Unlike the plain die, a resting rocket keeps its animator running, because the idle loop feeds
// it triggers. The flag stops repeated idle calls from stacking loops that would each fire the
// trigger.
void RocketDice::SetIdleStatus() {
    if (shadowRenderer) shadowRenderer->GetNode().SetActive(false);
    SetAnimatorOn(true);
    if (!idleStarted) {
        idleStarted = true;
        idleLoop = SequenceHost::Of(GetWorld()).Run(IdleLoop(this));
    }
}

void RocketDice::SetPickUpStatus() {
    if (shadowRenderer) shadowRenderer->GetNode().SetActive(true);
}

engine::Sequence RocketDice::IdleLoop(engine::Weak<RocketDice> rocket) {
    while (rocket && rocket->GetNode().ActiveInHierarchy()) {
        co_await engine::Wait(1.5f);
        if (!rocket) co_return;  // destroyed after its launch
        if (rocket->animator) rocket->animator->SetTrigger(s_readyHash);
    }
}

void RocketDice::Fire(std::function<void()> startAction, std::function<void()> endAction) {
    // Ends the idle loop first so that a ready trigger cannot interrupt the launch clip.
    idleLoop.Stop();
    SetAnimatorOn(true);
    if (animator) animator->SetTrigger(s_fireHash);
    engine::StartSequence(*this, FireSequence(std::move(startAction), std::move(endAction)));
}

// startAction runs 0.1 seconds in and endAction at 5 seconds, counted from the launch. The high
// sorting order lifts the rocket over dice with lower orders while it flies.
engine::Sequence RocketDice::FireSequence(std::function<void()> startAction,
                                          std::function<void()> endAction) {
    SetSortingOrder(1000);
    co_await engine::Wait(0.1f);
    if (startAction) startAction();
    co_await engine::Wait(4.9f);
    if (endAction) endAction();
}

// ---- SingleBombDice

void SingleBombDice::Awake() {
    animator = GetComponent<engine::Animator>();
    diceRenderer = ChildSprite(GetNode(), 0);
    dropRenderer = diceRenderer;
    // The shadow sits under the picture node, not under the die itself, so hiding the picture
    // hides the shadow as well.
    if (engine::Node* picture = GetNode().GetChild(0)) shadowRenderer = ChildSprite(*picture, 1);
    bombEffGo = GetNode().GetChild(1);
    aimPoint = nullptr;
    ListenToClips();
    SetAnimatorOn(false);
}

void SingleBombDice::SetSortingOrder(int value) {
    if (value == sortingOrder) return;
    sortingOrder = value;
    SetOrder(diceRenderer, value);
    SetOrder(shadowRenderer, value - 3);
}

// Takes the material without applying its resting sprite, so the picture already on the bomb
// stays.
void SingleBombDice::SetDiceType(int value) {
    TakeMaterial(value);
}

void SingleBombDice::SetIdleStatus() {
    if (bombEffGo) bombEffGo->SetActive(false);
    if (diceRenderer) diceRenderer->GetNode().SetActive(true);
    if (shadowRenderer) {
        engine::Node& shadow = shadowRenderer->GetNode();
        shadow.SetActive(true);
        // A pick-up tween may still be running; unless it is killed before the reset, it would go
        // on pulling the shadow towards its lifted position and scale.
        GetWorld().Get<engine::Tweens>().Kill(shadow);
        shadow.SetLocalPosition({0, -0.65f, 0});
        shadow.SetLocalScale(Vec3::One());
    }
    SetAnimatorOn(false);
}

// Slides the shadow from its idle y of -0.65 to -1 and shrinks it to 0.8 within 0.1 seconds.
// Earlier tweens are killed first so that quick repeated pick-ups do not compete.
void SingleBombDice::SetPickUpStatus() {
    if (!shadowRenderer) return;
    engine::Node& shadow = shadowRenderer->GetNode();
    shadow.SetActive(true);
    auto& tweens = GetWorld().Get<engine::Tweens>();
    tweens.Kill(shadow);
    tweens.LocalMoveY(shadow, -1, 0.1f);
    tweens.Scale(shadow, 0.8f, 0.1f);
}

void SingleBombDice::Boom(std::function<void()> startAction, std::function<void()> endAction) {
    SetAnimatorOn(true);
    if (animator) animator->Play(bombAnimName);
    if (shadowRenderer) shadowRenderer->GetNode().SetActive(false);
    engine::StartSequence(*this, BoomSequence(std::move(startAction), std::move(endAction)));
}

// startAction runs 0.35 seconds after the clip begins, endAction 2 seconds later, at 2.35. The
// sequence is started on the bomb, so endAction is the natural point to give the die up.
engine::Sequence SingleBombDice::BoomSequence(std::function<void()> startAction,
                                              std::function<void()> endAction) {
    co_await engine::Wait(0.35f);
    if (startAction) startAction();
    co_await engine::Wait(2);
    if (endAction) endAction();
}
