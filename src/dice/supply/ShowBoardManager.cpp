/*
 * Deals groups of dice into the holder: it picks the numbers, makes the dice, moves them in and
 * hands them over. The current and next numbers live in ApplicationModel, the dice of a deal in
 * flight in showDiceGroup and its delayed steps in pending. An ordinary deal goes from ShowDice
 * through bottomToDiceHolder to holdShownDice, which gives the dice to diceHolder. An inserted
 * bomb moves the held group into nextHolder, and the next ShowDice brings it back. A new deal must
 * run dropDeal before it fills showDiceGroup, or the steps of the old deal would act on the new
 * dice.
 */
#include "dice/supply/ShowBoardManager.h"

#include <algorithm>
#include <cmath>

#include "core/AudioCueEventChannelSO.h"
#include "core/DelayToInvoke.h"
#include "core/UiWorldPoint.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/DiceTypes.h"
#include "dice/board/GameManager.h"
#include "dice/supply/BombButton.h"
#include "dice/supply/DataSet.h"
#include "dice/supply/DiceHolder.h"
#include "dice/supply/DiceNextHolder.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/JigsawManager.h"
#include "ui/SafeAreaAdaptor.h"

using engine::Ease;
using engine::Vec3;

namespace {
const DiceNumGroup kSingleBomb{static_cast<int>(DiceType::SingleBomb)};
}  // namespace

ShowBoardManager::~ShowBoardManager() = default;

void ShowBoardManager::Awake() {
    // Kept from the start so that each safe area update computes from the same height; reading the
    // current position instead would add up the shifts.
    originY = GetNode().Position().y;
    if (SafeAreaAdaptor* adaptor = SafeAreaAdaptor::Instance(GetWorld())) {
        safeArea = adaptor;
        safeAreaHandler =
            adaptor->OnSafeAreaUpdate().AddListener([this](engine::Rect) { applySafeArea(); });
    }
}

void ShowBoardManager::Start() {
    applySafeArea();
}

void ShowBoardManager::OnDestroy() {
    if (SafeAreaAdaptor* adaptor = safeArea.Get())
        adaptor->OnSafeAreaUpdate().RemoveListener(safeAreaHandler);
    for (auto& handle : pending) handle.Stop();
}

void ShowBoardManager::applySafeArea() {
    if (!diceShowBoardAimTrans) return;
    const float aimY = diceShowBoardAimTrans->Position().y;
    // Moves only when the aim lies further from zero than the starting height. From -4 with an aim
    // of -5 and a fitShare of 0.5, the board goes to -4.5.
    if (std::abs(originY) < std::abs(aimY))
        GetNode().SetPosition({0, originY + (aimY - originY) * fitShare, 0});
}

// ---- number groups

DiceNumGroup ShowBoardManager::getRandomDiceNum() {
    // A rescue group takes precedence over the ordinary draw. Asking for one also advances the
    // rescue counter, so call this once for each group that is really wanted.
    if (GameManager* game = GameManager::Instance(GetWorld())) {
        DiceNumGroup rescue = game->GetRescueDice();
        if (!rescue.empty()) return rescue;
    }
    if (!dataSet) {
        engine::Log::Error("ShowBoardManager: no dataSet to deal from");
        return {};
    }
    return dataSet->GetRandomNumGroup(GetWorld().GetRandom());
}

// Moves the next group into the current one, drawing it first when none waits. With cnt 1 a
// waiting {5, 3} becomes current {3} and next {5}, so both numbers are still dealt and no new
// group is drawn.
void ShowBoardManager::RollNextDice(int cnt) {
    auto& v = ApplicationModel::Get();
    if (v.NextDiceNumGroup.empty()) v.NextDiceNumGroup = getRandomDiceNum();
    v.CurrenDiceNumGroup = v.NextDiceNumGroup;
    if (cnt == 1 && v.CurrenDiceNumGroup.size() == 2) {
        // A pair that cannot fit comes as two singles, the smaller first.
        const int low = std::min(v.CurrenDiceNumGroup[0], v.CurrenDiceNumGroup[1]);
        const int high = std::max(v.CurrenDiceNumGroup[0], v.CurrenDiceNumGroup[1]);
        v.CurrenDiceNumGroup = {low};
        v.NextDiceNumGroup = {high};
    } else if (hasNextDice) {
        v.NextDiceNumGroup = getRandomDiceNum();
    } else {
        // With no next group kept, the draw waits until the following roll, and a rescue is then
        // chosen from the board as it stands at that time.
        v.NextDiceNumGroup.clear();
    }
}

void ShowBoardManager::checkCurrentDiceNumGroupLegal(int maxCnt) {
    // Swaps a single bomb for the next roll when the board is empty. Other groups pass unchanged,
    // and so does a bomb when there is no board instance to ask.
    if (ApplicationModel::Get().CurrenDiceNumGroup != kSingleBomb) return;
    const CheckerBoardManager* board = CheckerBoardManager::Instance(GetWorld());
    if (!board || !board->IsCheckBoardEmpty()) return;
    engine::Log::Warning("Current Is SingleBomb But CheckBoard Empty!");
    RollNextDice(maxCnt);
}

bool ShowBoardManager::IsHoldSingleBomb() const {
    // The numbers are checked as well as the holder, because during a fly-in the bomb has not yet
    // reached the holder and only the model knows of it.
    if (diceHolder && diceHolder->IsSingleBomgGroup()) return true;
    return ApplicationModel::Get().CurrenDiceNumGroup == kSingleBomb;
}

// ---- dealing

void ShowBoardManager::ShowDice(int cnt) {
    if (!diceHolder) {
        engine::Log::Error("ShowBoardManager: no holder to deal to");
        return;
    }
    // A parked group comes back before anything new is rolled. Its numbers are read from its dice
    // into the current group, so the next numbers are cleared afterwards; left in place, they
    // could deal the same group a second time.
    if (nextHolder && nextHolder->HasNext()) {
        nextHolderToDiceHolder(singleBombWaitTime);
        ApplicationModel::Get().NextDiceNumGroup.clear();
        return;
    }
    if (ApplicationModel::Get().CurrenDiceNumGroup.empty()) RollNextDice(cnt);
    checkCurrentDiceNumGroupLegal(2);
    bottomToDiceHolder(false, true);
    // While a bomb is in hand, the group after it is already shown parked by the bomb button, and
    // the next call of this method takes the branch above to fetch it.
    if (ApplicationModel::Get().CurrenDiceNumGroup == kSingleBomb) showNextDiceHolder();
}

void ShowBoardManager::ShowAimGroup(const DiceNumGroup& numGroup, bool rotate) {
    if (!diceHolder) {
        engine::Log::Error("ShowBoardManager: no holder to deal to");
        return;
    }
    // The given numbers replace the current ones and leave the next group alone; an empty group
    // means an ordinary roll. The deal is not announced on the holder channel.
    ApplicationModel::Get().CurrenDiceNumGroup = numGroup;
    if (numGroup.empty()) RollNextDice(2);
    checkCurrentDiceNumGroupLegal(2);
    bottomToDiceHolder(rotate, false);
}

Vec3 ShowBoardManager::slotOf(size_t index, size_t count) const {
    const Vec3 home = diceHolder->GetNode().Position();
    if (count == 1) return home + diceHolder->CenterPos;
    return home + (index == 0 ? diceHolder->LeftPos : diceHolder->RightPos);
}

// Gives either the complete group or nothing: if one die cannot be had, the others are destroyed,
// so callers only need to test for empty. Groups hold one or two dice, matching the slots and the
// two sorting orders. addSort lifts inserted dice, so die 0 gets 510 plus the boost.
std::vector<Dice*> ShowBoardManager::generateDice(const DiceNumGroup& group, int addSort) {
    std::vector<Dice*> dices;
    GameManager* game = GameManager::Instance(GetWorld());
    if (!game || group.empty() || group.size() > 2) {
        engine::Log::Error("ShowBoardManager: cannot make dice for this group");
        return dices;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        Dice* dice = game->GetDice(group[i], slotOf(i, group.size()), 0);
        if (!dice) continue;
        dice->SetFlyInStatus(addSort + HolderGroup::diceSort[i]);
        dices.push_back(dice);
    }
    if (dices.size() != group.size()) {
        for (Dice* dice : dices) game->DestoryDice(dice);
        dices.clear();
    }
    return dices;
}

// Die 0 flies at once, die 1 after secondDiceShowWait, and both go to the holder after holdWait.
// holdWait has to be the longer of the two, since holdShownDice empties showDiceGroup and the
// second step then finds no pair and does nothing.
void ShowBoardManager::bottomToDiceHolder(bool rotate, bool announce) {
    engine::Log::Info("bottomToDiceHolder");
    dropDeal();
    diceHolder->ResetStatus();
    showDiceGroup = generateDice(ApplicationModel::Get().CurrenDiceNumGroup, 0);
    if (showDiceGroup.empty()) return;
    playFlyIn();
    showDiceGroup[0]->FlyIn();
    if (showDiceGroup.size() == 1) {
        trySetPiece(showDiceGroup);
        later([this, announce] { holdShownDice(announce); }, holdWait);
        return;
    }
    later(
        [this] {
            if (showDiceGroup.size() != 2) return;
            showDiceGroup[1]->FlyIn();
            trySetPiece(showDiceGroup);
        },
        secondDiceShowWait);
    later(
        [this, rotate, announce] {
            // This has to come before holdShownDice, which moves the dice out of showDiceGroup and
            // would leave no pair to look at.
            if (rotate && showDiceGroup.size() == 2) {
                Dice* second = showDiceGroup[1];
                second->OnFlyInEndCallBack = [second,
                                              holder = engine::Weak<DiceHolder>(diceHolder)] {
                    second->OnFlyInEndCallBack = nullptr;
                    if (holder) holder->TutorialRotate();
                };
            }
            holdShownDice(announce);
        },
        holdWait);
}

void ShowBoardManager::holdShownDice(bool announce) {
    // The holder takes charge of the dice from here. Emptying showDiceGroup keeps a later dropDeal
    // from destroying dice that are already in the holder.
    std::vector<Dice*> dices = std::move(showDiceGroup);
    showDiceGroup.clear();
    pending.clear();
    if (dices.empty()) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    for (size_t i = 0; i < dices.size(); ++i) {
        // A flight a frame from its end lands exactly in its place.
        engine::Node& node = dices[i]->GetNode();
        // The flight is stopped before the die is placed, otherwise the tween would go on moving
        // it away from its slot.
        tweens.Kill(node);
        node.SetParent(&diceHolder->GetNode(), true);
        node.SetPosition(slotOf(i, dices.size()));
        node.SetLocalScale(Vec3::One());
    }
    diceHolder->Init(dices.size() == 2 ? HolderType::Double : HolderType::Single, dices);
    if (announce) raiseHolderChanged();
}

void ShowBoardManager::trySetPiece(const std::vector<Dice*>& dices) {
    if (dices.empty()) return;
    if (!ZEPT::JigsawManager::CanShowPieceInGame(GetWorld(), ApplicationModel::Get().CurrentScore))
        return;
    // A pair gets a piece on one die at most, picked by an even draw; a single die needs no draw.
    // If the picked die cannot take a piece, the other is not tried.
    Dice* chosen = dices.size() == 1 || GetWorld().GetRandom().Value() < 0.5f ? dices[0] : dices[1];
    if (chosen->CanPiece()) chosen->SetPiece();
}

// ---- from a button

Vec3 ShowBoardManager::WorldPointOf(const engine::Node& uiNode) const {
    const engine::Node* cameraNode = diceHolder ? diceHolder->mainCamera : nullptr;
    const engine::Camera* camera =
        cameraNode ? cameraNode->GetComponent<engine::Camera>() : nullptr;
    // The holder's depth is passed along so that the resulting point lies in the same plane as the
    // dice that start or park there.
    return UiWorldPoint(uiNode, camera, diceHolder ? diceHolder->GetNode().Position().z : 0);
}

void ShowBoardManager::InsertDice(const DiceNumGroup& diceNumGroup,
                                  const std::vector<Vec3>& insertPos) {
    if (diceNumGroup.empty()) return;
    if (!diceHolder) {
        engine::Log::Error("ShowBoardManager: no holder to insert into");
        return;
    }
    auto& v = ApplicationModel::Get();
    // The group in hand comes back after the inserted one.
    if (!v.CurrenDiceNumGroup.empty()) v.NextDiceNumGroup = v.CurrenDiceNumGroup;
    // A deal still in flight is called off: its group is the one that comes back.
    dropDeal();
    v.CurrenDiceNumGroup = diceNumGroup;
    // On an empty board a bomb is turned away here. With {4} in hand, the next group was just set
    // to {4}, so the roll makes {4} current again and the player gets the same numbers back
    // through centerToDiceHolder.
    checkCurrentDiceNumGroupLegal(2);
    if (v.CurrenDiceNumGroup == kSingleBomb)
        singleBombToDiceHolder(insertPos, singleBombWaitTime);
    else
        centerToDiceHolder(insertPos, insertWaitTime);
}

// The wait is split in two halves: each die first grows to full size while rising 0.2, then flies
// to its slot with the sound. The hand-over is timed for the end of the second half, and
// holdShownDice puts the dice exactly in place.
void ShowBoardManager::centerToDiceHolder(const std::vector<Vec3>& insertPos, float waitTime) {
    engine::Log::Info("centerToDiceHolder");
    diceHolder->ResetStatus();
    showDiceGroup = generateDice(ApplicationModel::Get().CurrenDiceNumGroup, insertSortBoost);
    if (showDiceGroup.empty()) return;
    auto& tweens = GetWorld().Get<engine::Tweens>();
    const float half = waitTime / 2;
    for (size_t i = 0; i < showDiceGroup.size(); ++i) {
        Dice* dice = showDiceGroup[i];
        engine::Node& node = dice->GetNode();
        const Vec3 target = slotOf(i, showDiceGroup.size());
        // With fewer start points than dice, the last point serves the rest, so two dice from one
        // button both start there. Without points the dice start at their own slots.
        const Vec3 start =
            insertPos.empty() ? target : insertPos[std::min(i, insertPos.size() - 1)];
        node.SetParent(&diceHolder->GetNode(), true);
        node.SetPosition(start);
        node.SetLocalScale(Vec3::One() * insertStartScale);
        tweens.Scale(node, 1.0f, half);
        tweens.Move(node, start + Vec3{0, 0.2f, 0}, half)
            .OnComplete([this, target, half, w = engine::Weak<Dice>(dice)] {
                if (!w) return;
                playFlyIn();
                GetWorld()
                    .Get<engine::Tweens>()
                    .Move(w->GetNode(), target, half)
                    .SetEase(Ease::OutCirc);
            });
        node.SetActive(true);
        dice->SetIdleStatus();
    }
    later([this] { holdShownDice(true); }, waitTime);
}

Vec3 ShowBoardManager::bombButtonPos() const {
    // The fallback below reads diceHolder, so callers must have checked it; ShowDice and
    // InsertDice do so before they lead here.
    if (singleBombBtn) return WorldPointOf(singleBombBtn->GetNode());
    engine::Log::Warning("ShowBoardManager: no bomb button; the waiting group stays by the holder");
    return diceHolder->GetNode().Position();
}

void ShowBoardManager::singleBombToDiceHolder(const std::vector<Vec3>& insertPos, float waitTime) {
    engine::Log::Info("singleBombToDiceHolder");
    auto& tweens = GetWorld().Get<engine::Tweens>();
    const Vec3 home = diceHolder->GetNode().Position();
    const Vec3 from = insertPos.empty() ? bombButtonPos() : insertPos[0];
    // The group leaves the holder as a whole, with its dice, before ResetStatus runs below, so
    // that reset no longer has it to clear.
    std::unique_ptr<HolderGroup> held = diceHolder->ReturenHolderGroup();
    if (held && nextHolder) {
        engine::Node& parked = nextHolder->GetNode();
        // The next holder first takes the holder's place at full size, so the group begins its
        // trip where the player last saw it.
        nextHolder->SetPosition(home);
        parked.SetLocalScale(Vec3::One());
        nextHolder->SetGroup(std::move(held));
        // The waiting group travels to the bomb button's place on a curve.
        tweens.Scale(parked, parkedScale, waitTime);
        // The two easings bend the path: halfway through the time, x has covered about 71 percent
        // of its way and y only about 29.
        tweens.MoveX(parked, from.x, waitTime).SetEase(Ease::OutSine);
        tweens.MoveY(parked, from.y, waitTime).SetEase(Ease::InSine);
    } else if (held) {
        engine::Log::Warning("ShowBoardManager: no next holder; the group in hand is dropped");
        held->Reset();
    } else {
        // Calling off a deal in flight can lead here: its dice are gone, but InsertDice has kept
        // its numbers as the next group.
        engine::Log::Warning("ShowBoardManager: a bomb came in while no group was held");
    }
    diceHolder->ResetStatus();

    showDiceGroup = generateDice(kSingleBomb, insertSortBoost);
    if (showDiceGroup.empty()) return;
    Dice* bomb = showDiceGroup[0];
    engine::Node& node = bomb->GetNode();
    const Vec3 target = slotOf(0, 1);
    node.SetParent(&diceHolder->GetNode(), true);
    node.SetPosition(from);
    node.SetLocalScale(Vec3::One() * insertStartScale);
    tweens.Scale(node, 1.0f, waitTime);
    tweens.MoveX(node, target.x, waitTime).SetEase(Ease::OutQuad);
    tweens.MoveY(node, target.y, waitTime).SetEase(Ease::InQuad);
    playFlyIn();
    node.SetActive(true);
    bomb->SetIdleStatus();
    later([this] { holdShownDice(true); }, waitTime);
}

void ShowBoardManager::showNextDiceHolder() {
    engine::Log::Info("showNextDiceHolder");
    if (!nextHolder) return;
    auto& v = ApplicationModel::Get();
    // A group saved as next is used as it is; one is drawn only when the roll left none. The
    // numbers stay in the model while the dice are parked, until ShowDice clears them.
    if (v.NextDiceNumGroup.empty()) v.NextDiceNumGroup = getRandomDiceNum();
    std::vector<Dice*> dices = generateDice(v.NextDiceNumGroup, 0);
    if (dices.empty()) return;
    engine::Node& parked = nextHolder->GetNode();
    const Vec3 at = bombButtonPos();
    nextHolder->SetPosition({at.x, at.y, diceHolder->GetNode().Position().z});
    parked.SetLocalRotation(0);
    parked.SetLocalScale(Vec3::One() * parkedScale);
    for (size_t i = 0; i < dices.size(); ++i) {
        const Vec3 slot = dices.size() == 1 ? diceHolder->CenterPos
                          : i == 0          ? diceHolder->LeftPos
                                            : diceHolder->RightPos;
        engine::Node& node = dices[i]->GetNode();
        node.SetParent(&parked, true);
        // The offset is shrunk like the parked node itself: with a parkedScale of 0.5, a slot 1
        // away from the centre ends up 0.5 away. The local scale of one set next lets the dice
        // take their size from that node.
        node.SetPosition(parked.Position() + slot * parkedScale);
        node.SetLocalScale(Vec3::One());
        node.SetActive(true);
        dices[i]->SetIdleStatus();
    }
    nextHolder->Init(dices);
}

// Needs a group in the next holder, since its dice are read without a check; ShowDice asks HasNext
// first.
void ShowBoardManager::nextHolderToDiceHolder(float waitTime) {
    diceHolder->ResetStatus();
    engine::Log::Info("nextHolderToDiceHolder");
    // The returning group is the one in hand again, so a save made from now on keeps it.
    DiceNumGroup numbers;
    for (Dice* dice : nextHolder->Group()->DiceGroup()) numbers.push_back(dice->GetDiceType());
    ApplicationModel::Get().CurrenDiceNumGroup = numbers;
    engine::Node& parked = nextHolder->GetNode();
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // The trip to the bomb button may still be running and would pull against the way back.
    tweens.Kill(parked);
    tweens.LocalMoveX(parked, 0, waitTime).SetEase(Ease::InSine);
    tweens.Scale(parked, 1.0f, waitTime);
    tweens.LocalMoveY(parked, 0, waitTime)
        .SetEase(Ease::OutSine)
        .OnComplete([self = engine::Weak<ShowBoardManager>(this)] {
            if (!self || !self->nextHolder) return;
            DiceNextHolder& next = *self->nextHolder;
            // The hand-over hangs on the y movement alone, so place and scale are set outright
            // here instead of relying on the other two tweens having reached their last step.
            next.SetPosition(self->diceHolder->GetNode().Position());
            next.GetNode().SetLocalScale(Vec3::One());
            std::unique_ptr<HolderGroup> group = next.ReturnGroup();
            if (!group) return;
            self->diceHolder->Init(std::move(group));
            self->raiseHolderChanged();
        });
}

// ---- reset and helpers

void ShowBoardManager::ResetShowBoard() {
    if (dataSet) dataSet->ResetData();
    dropDeal();
    if (diceHolder) diceHolder->ResetStatus();
    // A group parked beside a bomb belongs to the game that ends here.
    if (nextHolder) {
        // A return trip still running would otherwise keep moving the node and carry its hand-over
        // step into the next game.
        GetWorld().Get<engine::Tweens>().Kill(nextHolder->GetNode());
        nextHolder->Clear();
    }
}

// Calls off the deal in flight. The delayed steps are stopped before the dice are destroyed, since
// they would use those pointers. The numbers in ApplicationModel stay untouched, which InsertDice
// relies on to bring the group back.
void ShowBoardManager::dropDeal() {
    for (auto& handle : pending) handle.Stop();
    pending.clear();
    if (showDiceGroup.empty()) return;
    GameManager* game = GameManager::Instance(GetWorld());
    auto& tweens = GetWorld().Get<engine::Tweens>();
    for (Dice* dice : showDiceGroup) {
        tweens.Kill(dice->GetNode());
        // The piece goes back uncounted: the player never placed this die.
        if (dice->HasPiece()) ZEPT::JigsawManager::ReturnPiece(GetWorld(), dice->ReleasePiece());
        if (game) game->DestoryDice(dice);
    }
    showDiceGroup.clear();
}

// Every delayed step of a deal has to be started through here so that dropDeal and OnDestroy can
// stop it. The steps capture this as a plain pointer, and the weak reference checked first keeps
// them from running once the component is gone.
void ShowBoardManager::later(std::function<void()> step, float seconds) {
    pending.push_back(DelayToInvoke::DelayToInvokeBySecond(
        [self = engine::Weak<ShowBoardManager>(this), step = std::move(step)] {
            if (self) step();
        },
        seconds));
}

void ShowBoardManager::playFlyIn() {
    if (audioEventSO && flyInAudioCueSO)
        audioEventSO->RaiseEvent(*flyInAudioCueSO, GetNode().Position());
}

void ShowBoardManager::raiseHolderChanged() {
    if (holderChangeChannelSO) holderChangeChannelSO->RaiseEvent();
}
