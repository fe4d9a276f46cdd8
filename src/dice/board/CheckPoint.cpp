/*
 * Runs one board cell as a small state machine: an operation tests the status, changes it together
 * with the resting die, and shows or releases sprites borrowed from the GameManager. Status and
 * die change at once while the tweens catch up later, so the board can count and match cells that
 * are still animating. A detached die is returned or handed to a callback, and whoever receives it
 * takes over its destruction. The tweens capture the cell itself, so it has to outlive them.
 */
#include "dice/board/CheckPoint.h"

#include <string>

#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Vec3;

namespace {
// How high a landing die bounces above its resting place.
constexpr Vec3 kLandingLift{0, 0.16362f, 0};
}  // namespace

// The world position is computed once from the root; if the root moves later, pos keeps the old
// place while localPos still holds.
CheckPoint::CheckPoint(int x_, int y_, int sortingOrder_, engine::Node* root_, Vec3 localPos_,
                       CheckPointStatus status_, Dice* dice_)
    : x(x_),
      y(y_),
      sortingOrder(sortingOrder_),
      root(root_),
      localPos(localPos_),
      pos(root_->Position() + localPos_),
      status(status_),
      dice(dice_) {}

int CheckPoint::DiceNum() const {
    return dice ? dice->GetDiceType() : 0;
}

GameManager* CheckPoint::Manager() const {
    return GameManager::Instance(root->GetWorld());
}

void CheckPoint::WarnAlready(const char* what) const {
    engine::Log::Warning("Point [" + std::to_string(x) + "," + std::to_string(y) +
                         "] Status has been already " + what + " Yet; Try Not Use This Method");
}

void CheckPoint::ErrorNot(const char* what) const {
    engine::Log::Error("Point [" + std::to_string(x) + "," + std::to_string(y) + "] Status < " +
                       StatusName(status) + " > Not < " + what +
                       " >, Please Confirm How To Use This Method");
}

void CheckPoint::NoneToSelect() {
    if (status == CheckPointStatus::None) {
        ShowSprite();
        status = CheckPointStatus::Select;
    } else if (status == CheckPointStatus::Select) {
        WarnAlready("Select");
    } else {
        ErrorNot("None");
    }
}

// Undoes either highlight: Select and BombNoneSelect go back to None, BombDiceSelect to Dice, as
// only the last has a die under it. None and Dice merely warn, while Mark is an error because a
// merge or clear has claimed the cell.
void CheckPoint::SelectToOrigin() {
    engine::Log::Debug("SelectToOrigin " + StatusName(status));
    switch (status) {
        case CheckPointStatus::Select:
            RemoveSprite();
            RemoveAO();
            status = CheckPointStatus::None;
            break;
        case CheckPointStatus::BombDiceSelect:
            RemoveBombDiceSprite();
            status = CheckPointStatus::Dice;
            break;
        case CheckPointStatus::BombNoneSelect:
            RemoveBombNoneSprite();
            status = CheckPointStatus::None;
            break;
        case CheckPointStatus::None:
            WarnAlready("None");
            break;
        case CheckPointStatus::Dice:
            WarnAlready("Dice");
            break;
        case CheckPointStatus::Mark:
            ErrorNot("Select");
            break;
    }
}

// Uses a different status for an occupied and an empty cell, so that SelectToOrigin can tell which
// one to restore.
void CheckPoint::OriginToBombSelect() {
    if (status == CheckPointStatus::Dice) {
        ShowBombDiceSprite();
        status = CheckPointStatus::BombDiceSelect;
    } else if (status == CheckPointStatus::None) {
        ShowBombNoneSprite();
        status = CheckPointStatus::BombNoneSelect;
    } else if (status == CheckPointStatus::BombDiceSelect) {
        WarnAlready("Select");
    } else {
        ErrorNot("None");
    }
}

// The die travels in two moves: 0.1 s to a point just above its place, then a drop of 0.09 s after
// an equal pause. The status is Dice from the call on, so the cell counts as occupied while the
// die is in the air. A refused call never runs the callback.
void CheckPoint::SelectToDice(Dice* landing, std::function<void()> callback) {
    if (status != CheckPointStatus::Select || !landing) {
        engine::Log::Error("ReceiveDice When Point Not In Select!!!\nCurrent Point [" +
                           std::to_string(x) + "," + std::to_string(y) +
                           "] Status: " + StatusName(status));
        return;
    }
    status = CheckPointStatus::Dice;
    dice = landing;
    engine::Node& node = landing->GetNode();
    // The targets below are in the root's local space, so the die has to be its child first.
    node.SetParent(root, true);
    auto& tweens = root->GetWorld().Get<engine::Tweens>();
    tweens.LocalMove(node, localPos + DiceBias + kLandingLift, 0.1f)
        .SetEase(Ease::Linear)
        .OnComplete([this, landing, callback = std::move(callback), &tweens] {
            // Runs before the final drop, so the board may claim or empty this cell while the die
            // is still settling.
            if (callback) callback();
            landing->SetIdleStatus();
            landing->SetSortingOrder(sortingOrder);
            tweens.LocalMoveY(landing->GetNode(), localPos.y + DiceBias.y, 0.09f)
                .SetDelay(0.09f)
                .SetEase(Ease::OutSine)
                .OnComplete([this] {
                    RemoveSprite();
                    // The callback may have led to a merge or a line clear by now, and a cell that
                    // lost its die must not get the AO sprite back.
                    if (status == CheckPointStatus::Dice) ShowAO();
                });
        });
}

// Empties the cell at once but leaves its old die visible until the bomb has landed, when the
// callback receives it. A refused call hands over null immediately, before returning.
void CheckPoint::BombSelectToNone(Dice* bombdice, std::function<void(Dice*)> callback) {
    if (status != CheckPointStatus::BombDiceSelect || !bombdice) {
        engine::Log::Error("ReceiveDice When Point Not In Select!!!\nCurrent Point [" +
                           std::to_string(x) + "," + std::to_string(y) +
                           "] Status: " + StatusName(status));
        if (callback) callback(nullptr);
        return;
    }
    RemoveBombDiceSprite();
    status = CheckPointStatus::None;
    Dice* target = dice;
    dice = nullptr;
    engine::Node& node = bombdice->GetNode();
    node.SetParent(root, true);
    auto& tweens = root->GetWorld().Get<engine::Tweens>();
    tweens.LocalMove(node, localPos + DiceBias + kLandingLift, 0.1f)
        .SetEase(Ease::Linear)
        .OnComplete([this, &node, &tweens, target, callback = std::move(callback)] {
            tweens.LocalMoveY(node, localPos.y + DiceBias.y, 0.09f)
                .SetDelay(0.09f)
                .SetEase(Ease::OutSine)
                .OnComplete([&node, &tweens, target, callback] {
                    tweens.Scale(node, 0.9f, 0.05f).OnComplete([target, callback] {
                        if (callback) callback(target);
                    });
                });
        });
}

// Puts a new die in place of the claimed one. In another status, or without a manager, it returns
// null and runs neither callback.
Dice* CheckPoint::MarkToDice(int type, std::function<void()> startCallback,
                             std::function<void()> callback) {
    if (status != CheckPointStatus::Mark) {
        engine::Log::Error("ReceiveDice When Point Not In Select!!!");
        engine::Log::Error("Current Point [" + std::to_string(x) + "," + std::to_string(y) +
                           "] Status: " + StatusName(status));
        return nullptr;
    }
    GameManager* manager = Manager();
    if (!manager) return nullptr;
    // Set before startCallback runs, because the board tests this cell for the next merge there
    // and sorts out cells that are not in Dice.
    status = CheckPointStatus::Dice;
    if (dice) manager->DestoryDice(dice);
    Dice* made = manager->GetDice(type, root, pos + DiceBias, 0);
    dice = made;
    // Keeps the popping die above the resting ones until the end callback gives it the cell's own
    // order.
    made->SetSortingOrder(500);
    made->OnMergeInEndCallBack = [this, made, callback = std::move(callback)] {
        made->OnMergeInEndCallBack = nullptr;
        made->SetIdleStatus();
        made->SetSortingOrder(sortingOrder);
        ShowAO();
        if (callback) callback();
    };
    made->MergeIn();
    // Called last, when the new die is in place, since it may mark this very cell again.
    if (startCallback) startCallback();
    return made;
}

// The caller has to put the cell in Mark first and then owns the returned die. The AO sprite goes
// even when the status is refused.
Dice* CheckPoint::MarkToNone() {
    RemoveAO();
    if (status != CheckPointStatus::Mark) {
        ErrorNot("Mark");
        return nullptr;
    }
    status = CheckPointStatus::None;
    Dice* detached = dice;
    dice = nullptr;
    return detached;
}

// Unlike MarkToNone, this empties the cell from whatever status it is in. The callback runs once
// in each case, with 0 if there was no die, and the returned die is the caller's to destroy.
Dice* CheckPoint::BoomToNone(const std::function<void(int)>& callback) {
    RemoveAO();
    if (status != CheckPointStatus::None) {
        engine::Log::Debug("BoomToNone, Current status: " + StatusName(status));
        status = CheckPointStatus::None;
        if (dice) {
            Dice* detached = dice;
            dice = nullptr;
            if (callback) callback(detached->GetDiceType());
            return detached;
        }
    }
    if (callback) callback(0);
    return nullptr;
}

void CheckPoint::SetDice(int diceNum) {
    // Zero means no die in a stored board; it leaves the cell untouched and does not clear it, so
    // a load has to reset the cells first.
    if (diceNum == 0) return;
    GameManager* manager = Manager();
    if (!manager) return;
    if (dice) manager->DestoryDice(dice);
    status = CheckPointStatus::Dice;
    dice = manager->GetDice(diceNum, root, pos + DiceBias, 0);
    dice->GetNode().SetLocalPosition(localPos + DiceBias);
    dice->SetSortingOrder(sortingOrder);
    dice->SetIdleStatus();
    ShowAO();
}

void CheckPoint::Reset() {
    if (dice) {
        if (GameManager* manager = Manager()) manager->DestoryDice(dice);
        dice = nullptr;
    }
    RemoveSprite();
    RemoveAO();
    status = CheckPointStatus::None;
}

void CheckPoint::ShowSprite() {
    // Keeps one sprite per cell, as a second call finds the pointer set. Without a manager the
    // pointer stays null and a later call tries again; the other Show methods work alike.
    if (!spriteRenderer)
        if (GameManager* m = Manager()) spriteRenderer = m->GetSelectSprite(root, pos);
}
void CheckPoint::RemoveSprite() {
    if (!spriteRenderer) return;
    if (GameManager* m = Manager()) m->ReleaseSelectSprite(spriteRenderer);
    // Forgetting the sprite prevents a second release and lets the next Show request a new one.
    spriteRenderer = nullptr;
}
void CheckPoint::ShowAO() {
    if (!aoSpriteRenderer)
        if (GameManager* m = Manager()) aoSpriteRenderer = m->GetAOSprite(root, pos);
}
void CheckPoint::RemoveAO() {
    if (!aoSpriteRenderer) return;
    if (GameManager* m = Manager()) m->ReleaseAOSprite(aoSpriteRenderer);
    aoSpriteRenderer = nullptr;
}
void CheckPoint::ShowBombDiceSprite() {
    if (!bombDiceRenderer)
        if (GameManager* m = Manager())
            bombDiceRenderer = m->GetBombDiceSelectSprite(root, pos + Vec3{0, 0.15f, 0});
}
void CheckPoint::RemoveBombDiceSprite() {
    if (!bombDiceRenderer) return;
    if (GameManager* m = Manager()) m->ReleaseBombDiceSelectSprite(bombDiceRenderer);
    bombDiceRenderer = nullptr;
}
void CheckPoint::ShowBombNoneSprite() {
    if (!bombNoneRenderer)
        if (GameManager* m = Manager()) bombNoneRenderer = m->GetBombNoneSelectSprite(root, pos);
}
void CheckPoint::RemoveBombNoneSprite() {
    if (!bombNoneRenderer) return;
    if (GameManager* m = Manager()) m->ReleaseBombNoneSelectSprite(bombNoneRenderer);
    bombNoneRenderer = nullptr;
}

void CheckPoint::ResetDiceSortOrder() {
    if (dice) dice->SetSortingOrder(sortingOrder);
}

void CheckPoint::ResetDicePosition() {
    if (!dice) return;
    dice->GetNode().SetParent(root, true);
    dice->GetNode().SetLocalPosition(localPos);
}

bool CheckPoint::HasPiece() const {
    return dice && dice->HasPiece();
}

void CheckPoint::TrySetPiece() {
    if (dice && dice->CanPiece()) dice->SetPiece();
}

// The resting place is read before the delay, and the die returns exactly there. The AO sprite is
// hidden from the start of the outward move to the end of the return. It is looked up at each
// step, so one released in the meantime is skipped.
void CheckPoint::BoomSpread(Vec3 bias, float delayTime) {
    if (!dice) return;
    engine::Node& node = dice->GetNode();
    const Vec3 start = node.LocalPosition();
    auto& tweens = root->GetWorld().Get<engine::Tweens>();
    auto showAO = [this](bool shown) {
        if (aoSpriteRenderer) aoSpriteRenderer->GetNode().SetActive(shown);
    };
    tweens.LocalMove(node, start + bias, 0.15f)
        .SetDelay(delayTime)
        .SetEase(Ease::OutSine)
        .OnStart([showAO] { showAO(false); })
        .OnComplete([&node, &tweens, start, showAO] {
            tweens.LocalMove(node, start, 0.15f).SetEase(Ease::InSine).OnComplete([showAO] {
                showAO(true);
            });
        });
}

void CheckPoint::ShakeDice() {
    if (!dice) return;
    // Repeated calls add up; ResetDiceSortOrder restores the cell's own order.
    dice->SetSortingOrder(dice->SortingOrder() + 1000);
    dice->Shake();
}
