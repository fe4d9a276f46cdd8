// Line clears, explosions, the bomb, the diamond hint, and clearing at the end of a game.
#include <cmath>
#include <string>

#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/board/SequenceHost.h"
#include "dice/supply/TutorialPage.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "jigsaw/JigsawManager.h"
#include "ui/UIManager.h"

using engine::Vec3;
using Status = CheckPointStatus;

namespace {
constexpr float kRocketWait = 0.15f;
constexpr float kBackdropAlpha = 0.5f;
constexpr float kBackdropFade = 0.45f;
// World units per second: a cell 1.62 units from the centre starts to move after 0.1 s.
constexpr float kShockSpeed = 16.2f;
constexpr float kCameraShakeTime = 0.45f;
constexpr Vec3 kCameraHome{0, 0, -10};
constexpr float kFailedFlyOutDelay = 0.03f;
constexpr float kReviveFlyOutDelay = 0.04f;
constexpr float kDiamondLessonPause = 1;

// The action is taken by value so that it stays alive in the suspended sequence during the wait.
engine::Sequence InvokeAfter(std::function<void()> action, float seconds) {
    co_await engine::Wait(seconds);
    if (action) action();
}
}  // namespace

// ---- rockets

void CheckerBoardManager::clearLine(CheckPoint* rocketPoint, bool horizontal) {
    // Detaches the other dice in the rocket's row or column and scores them at once, though they
    // stay visible until the rocket passes. Emptying the cells now lets the caller count them as
    // room for the next dice.
    std::vector<Dice*> cleared;
    for (int k = 0; k < (horizontal ? xCnt : yCnt); ++k) {
        CheckPoint* point = horizontal ? GetCheckPointByIndex(k, rocketPoint->Y())
                                       : GetCheckPointByIndex(rocketPoint->X(), k);
        if (point == rocketPoint || point->Status() == Status::None) continue;
        const int n = point->DiceNum();
        engine::Log::Debug("clear point: " + std::to_string(n));
        // Each die is worth its number plus 9: clearing 1, 2 and 3 adds 10 + 11 + 12 = 33.
        checkNum += n + 9;
        // MarkToNone gives up a die only from a cell in Mark, so the cell is claimed first.
        point->SetStatus(Status::Mark);
        if (Dice* dice = point->MarkToNone()) cleared.push_back(dice);
    }
    // Scores the sum here, since the clear leaves the merge chain without passing through the end
    // of checkMerge. Merges made earlier in the same drop still multiply it.
    addMergeNum();
    // The empty setter turns this tween into a plain timer. The rocket's own cell stays in Mark
    // until it ends, so it is not yet room when the next dice are chosen.
    GetWorld()
        .Get<engine::Tweens>()
        .To([](float) {}, 0, 1, kRocketWait, this)
        .OnComplete([this, rocketPoint, cleared] {
            auto* rocket = dynamic_cast<RocketDice*>(rocketPoint->MarkToNone());
            if (!rocket) return;
            rocket->SetSortingOrder(rocketPoint->SortingOrder());
            rocketPoint->RemoveAO();
            play(rocketBoomCueSO);
            rocket->Fire(
                [this, rocket, cleared] {
                    // The board can settle before the dice vanish, because they left their cells
                    // already and no longer appear in its statuses or piece marks.
                    checkMergeDone();
                    for (Dice* dice : cleared) {
                        // Number and position are read while the die exists; the chip effect needs
                        // them after its destruction.
                        const int n = dice->GetDiceType();
                        const Vec3 at = dice->GetNode().Position();
                        // Times each removal by the rocket's path: at a speed of 10, a die 3 units
                        // away waits 0.3 s.
                        const float delay =
                            Vec3::Distance(rocket->GetNode().Position(), at) / rocketSpeed;
                        SequenceHost::Of(GetWorld())
                            .Run(InvokeAfter(
                                [this, dice, n, at] {
                                    // The piece has to leave before the die carrying it is
                                    // destroyed.
                                    flyPiece(dice);
                                    if (GameManager* m = GameManager::Instance(GetWorld()))
                                        m->DestoryDice(dice);
                                    playChip(n, at);
                                },
                                delay));
                    }
                },
                [this, rocket] {
                    if (GameManager* m = GameManager::Instance(GetWorld())) m->DestoryDice(rocket);
                });
        });
}

// ---- diamonds

void CheckerBoardManager::diceBoom(CheckPoint* center, float delayTime) {
    // Scores the blast and detaches the diamond now, while the visible explosion follows later.
    // The centre is free at once; the cells around it keep their dice until spreadStart, so they
    // are not room yet when the next dice are chosen.
    const int x = center->X(), y = center->Y();
    engine::Log::Debug("diceBoom! center: (" + std::to_string(x) + "," + std::to_string(y) + ")");
    Dice* diamond = center->MarkToNone();
    if (diamond) diamond->SetSortingOrder(center->SortingOrder());
    std::vector<CheckPoint*> inner;
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            CheckPoint* point = GetCheckPointByIndex(i, j);
            // Neighbours beyond the edge are null. The other cells of the merged group are None by
            // now, which keeps mergePoints' count of them from being added twice.
            if (!point || point == center || point->Status() == Status::None) continue;
            engine::Log::Debug("boom point: " + std::to_string(point->DiceNum()));
            // There is no bonus as in a line clear: neighbours 2 and 5 add 7.
            checkNum += point->DiceNum();
            inner.push_back(point);
        }
    if (diamond) {
        // The other diamonds set off after delayTime and travel for mergeTime, so the squeeze
        // begins as they reach the centre.
        GetWorld()
            .Get<engine::Tweens>()
            .Scale(diamond->GetNode(), 0.9f, 0.05f)
            .SetDelay(mergeTime + delayTime)
            .OnComplete([this, center, diamond, inner] { boomStart(center, diamond, inner); });
    }
    addMergeNum();
    ApplicationModel::MarkBoom();
}

void CheckerBoardManager::boomStart(CheckPoint* center, Dice* diamond,
                                    std::vector<CheckPoint*> inner) {
    // Replaces the diamond by the explosion effect, whose two callbacks carry on from here: the
    // start of the spread removes the inner dice, and the end of the effect settles the board and
    // returns the effect to its pool.
    play(diceBoomCueSO);
    diamond->SetSortingOrder(center->SortingOrder());
    center->RemoveAO();
    flyPiece(diamond);
    if (GameManager* m = GameManager::Instance(GetWorld())) m->DestoryDice(diamond);
    auto& tweens = GetWorld().Get<engine::Tweens>();
    if (boomBgImage) {
        boomBgImage->GetNode().SetActive(true);
        // Zeroing the alpha makes the fade rise from clear, whatever value an earlier explosion
        // left.
        engine::Color clear = boomBgImage->color;
        clear.a = 0;
        boomBgImage->color = clear;
        tweens.Fade(*boomBgImage, kBackdropAlpha, kBackdropFade);
    }
    for (CheckPoint* point : inner) point->ShakeDice();
    if (!_diceBoomPoolSO) {
        engine::Log::Error("CheckerBoardManager: no explosion pool");
        // checkMergeDone does nothing while cells are pending, so the list is emptied first.
        mergeCheckPointLst.clear();
        checkMergeDone();
        return;
    }
    DiceBoomAction* effect = _diceBoomPoolSO->Request();
    if (!effect) return;
    effect->GetNode().SetPosition(center->Pos());
    effect->OnSpreadStartAction = [this, center, inner, effect] {
        spreadStart(center, inner, effect);
    };
    effect->OnEffectEndAction = [this, effect] {
        effect->OnEffectEndAction = nullptr;
        // Cells still pending in this drop are dropped without a merge test.
        mergeCheckPointLst.clear();
        checkMergeDone();
        if (boomBgImage) boomBgImage->GetNode().SetActive(false);
        _diceBoomPoolSO->Return(effect);
    };
    effect->Play();
}

void CheckerBoardManager::spreadStart(CheckPoint* center, const std::vector<CheckPoint*>& inner,
                                      DiceBoomAction* effect) {
    // The callback owns `inner`; keep a copy before dropping it.
    const std::vector<CheckPoint*> cells = inner;
    effect->OnSpreadStartAction = nullptr;
    if (boomBgImage) GetWorld().Get<engine::Tweens>().Fade(*boomBgImage, 0, kBackdropFade);
    cameraShake();
    GameManager* manager = GameManager::Instance(GetWorld());
    // The inner dice go first, so the shock wave below meets emptied cells there and moves only
    // the survivors.
    for (CheckPoint* point : cells) {
        const Vec3 at = point->Pos();
        // A cell that has lost its die in the meantime reports 0, for which playChip does nothing.
        Dice* dice = point->BoomToNone([this, at](int n) { playChip(n, at); });
        if (!dice) continue;
        flyPiece(dice);
        if (manager) manager->DestoryDice(dice);
    }
    const Vec3 c = center->Pos();
    for (auto& column : checkPointArray)
        for (auto& point : column) {
            if (point->Status() == Status::None) continue;
            const Vec3 offset = point->Pos() - c;
            const float d = offset.Length();
            // At the centre the distance is zero and there is no direction, so the division is
            // avoided.
            const Vec3 direction = d > 0 ? offset / d : Vec3{};
            // The push grows with the square root of the distance: a die one DiceStep away moves a
            // tenth of a step, one four steps away two tenths.
            const Vec3 bias = direction * (DiceStep * 0.1f) * std::sqrt(d / DiceStep);
            point->BoomSpread(bias, d / kShockSpeed);
        }
}

void CheckerBoardManager::cameraShake() {
    if (!mainCamera) return;
    engine::Node* camera = mainCamera;
    // The strength has no z part, so the camera's depth is not shaken. It ends at a fixed home and
    // not at the position it started from, because a shake begun during another would start from a
    // displaced place.
    GetWorld()
        .Get<engine::Tweens>()
        .ShakePosition(*camera, kCameraShakeTime, {0.5f, 0.5f, 0}, 10, 90, false, true)
        .OnComplete([camera] { camera->SetLocalPosition(kCameraHome); });
}

void CheckerBoardManager::playChip(int diceNum, Vec3 position) {
    // Die number n uses pool n - 1. Zero, numbers past the last pool and empty slots play nothing.
    if (diceNum <= 0) return;
    if (diceNum > static_cast<int>(_diceChipEffectPlayerPools.size()) ||
        !_diceChipEffectPlayerPools[diceNum - 1])
        return;
    DiceChipEffectPoolSO* pool = _diceChipEffectPlayerPools[diceNum - 1];
    DiceChipEffect* effect = pool->Request();
    if (!effect) return;
    effect->GetNode().SetPosition(position);
    effect->OnStopAction = [pool, effect] {
        effect->OnStopAction = nullptr;
        pool->Return(effect);
    };
    effect->Play();
}

// ---- the bomb

void CheckerBoardManager::BombSelectToBoomDice(Dice* bombdice) {
    // The bomb needs its aim cell to be set already. The cell gives up its die at once, and the
    // score and the next dice wait for the bomb to land and go off.
    CheckPoint* point = bombdice ? bombdice->GetAimPoint() : nullptr;
    if (!point) {
        engine::Log::Error("BombSelectToBoomDice: the bomb has no aim cell");
        return;
    }
    point->BombSelectToNone(bombdice, [this, bombdice, point](Dice* target) {
        auto* bomb = dynamic_cast<SingleBombDice*>(bombdice);
        if (!bomb) return;
        bomb->Boom(
            [this, point, target] {
                // A null target gives number 0, so nothing is scored and no chip plays.
                const int n = target ? target->GetDiceType() : 0;
                GameManager* manager = GameManager::Instance(GetWorld());
                flyPiece(target);
                if (manager) manager->DestoryDice(target);
                point->RemoveAO();
                playChip(n, point->Pos());
                // A bomb scores apart from the last drop: with no merges the factor is 0! = 1, so
                // destroying a 4 gives 4 points.
                checkNum = n;
                mergeCnt = 0;
                addMergeNum();
                if (!manager) return;
                // The cell freed by BombSelectToNone counts as room here.
                const int room = GetCanPointNum();
                if (room > 0)
                    manager->ShowNewDice(room);
                else
                    manager->GameTryRevive();
                manager->PlayAudioJigsawSingleBomb();
            },
            [this, bomb] {
                if (GameManager* m = GameManager::Instance(GetWorld())) m->DestoryDice(bomb);
            });
    });
    // The cell's status has changed by now although the bomb is still moving, so the list can be
    // rebuilt without waiting.
    freshNoDiceCheckPointLst();
}

// ---- diamond hint

std::vector<CheckPoint*> CheckerBoardManager::findDiamondPosLst() {
    // Looks at resting dice only; a diamond already claimed by a merge is left out.
    std::vector<CheckPoint*> found;
    for (auto& column : checkPointArray)
        for (auto& point : column)
            if (point->Status() == Status::Dice &&
                point->DiceNum() == static_cast<int>(DiceType::Diamond))
                found.push_back(point.get());
    return found;
}

void CheckerBoardManager::checkTutorialDiamondStep0() {
    // Begins the diamond lesson when a settled board holds exactly one diamond. Step 0 is the wait
    // for it, 1 and 2 are the guided drops, and 3 ends the lesson. A board with two or more goes
    // straight to 3.
    if (ApplicationModel::Get().TutorialDiamondStep != 0) return;
    const std::vector<CheckPoint*> diamonds = findDiamondPosLst();
    if (diamonds.empty()) return;
    if (diamonds.size() >= 2) {
        ApplicationModel::SetTutorialDiamondStep(3);
        return;
    }
    auto showLesson = [this] {
        if (auto* manager = ZEPT::UIManager::Instance(GetWorld()))
            manager->ShowPopUp(ZEPT::UIType::TurorialBoomPopUp);
    };
    if (tutorial) tutorial->SetDiamondPointGroup(diamonds);
    if (tutorial && tutorial->GetDiamondPointGroup()) {
        ApplicationModel::SetTutorialDiamondStep(1);
        // checkMergeDone has just released this lock; taking it again holds it through the pause
        // before the lesson appears.
        isCheckMergelock = true;
        engine::StartSequence(*this, InvokeAfter(
                                         [this, showLesson] {
                                             isCheckMergelock = false;
                                             if (GameManager* m = GameManager::Instance(GetWorld()))
                                                 m->TutorialDiamondFirstShow();
                                             showLesson();
                                         },
                                         kDiamondLessonPause));
        return;
    }
    // With no group of cells to guide the drops, the lesson is only shown and the guided steps are
    // skipped.
    showLesson();
    ApplicationModel::SetTutorialDiamondStep(3);
}

void CheckerBoardManager::CheckTutorialDiamond() {
    const int step = ApplicationModel::Get().TutorialDiamondStep;
    if (step != 1 && step != 2) return;
    const std::vector<CheckPoint*> diamonds = findDiamondPosLst();
    // Step 1 expects one diamond on the board and step 2 expects two. Another count, or no group
    // to aim at, ends the guidance.
    if (static_cast<int>(diamonds.size()) == step && tutorial) {
        tutorial->SetDiamondPointGroup(diamonds);
        if (tutorial->GetDiamondPointGroup()) {
            tutorial->ShowDiamondStep(step);
            return;
        }
    }
    ApplicationModel::SetTutorialDiamondStep(3);
}

// ---- end of a game and revive

Dice* CheckerBoardManager::checkRovmove(int i, int j) {
    // Takes the die off a cell and passes it to the caller. A resting die is marked first to
    // satisfy MarkToNone; a die claimed by a merge is in Mark already. A highlighted empty cell is
    // reset and yields nothing.
    CheckPoint* point = GetCheckPointByIndex(i, j);
    if (!point) return nullptr;
    switch (point->Status()) {
        case Status::Dice:
            point->SetStatus(Status::Mark);
            return point->MarkToNone();
        case Status::Mark:
            return point->MarkToNone();
        case Status::Select:
            point->Reset();
            return nullptr;
        default:
            return nullptr;
    }
}

std::vector<Dice*>& CheckerBoardManager::Shuffle(std::vector<Dice*>& list) {
    // Works in place and returns the same list, so the call can be passed straight on. A list of
    // one or none draws no random numbers.
    const int n = static_cast<int>(list.size());
    engine::Random& random = GetWorld().GetRandom();
    for (int i = 0; i < n && n > 1; ++i) {
        const int j = random.Range(0, n - 1);
        if (j != i) std::swap(list[i], list[j]);
    }
    return list;
}

void CheckerBoardManager::FailedRemove() {
    std::vector<Dice*> removed;
    for (int x = 0; x < xCnt; ++x)
        for (int y = yCnt - 1; y >= 0; --y)
            if (Dice* dice = checkRovmove(x, y)) removed.push_back(dice);
    // Shuffling makes the dice leave from scattered cells and not column by column.
    flyOutDice(Shuffle(removed), kFailedFlyOutDelay, 0, nullptr);
    play(failedRemoveCueSO);
}

void CheckerBoardManager::ReviveRemove() {
    std::vector<Dice*> removed;
    auto take = [&](int x, int y) {
        if (Dice* dice = checkRovmove(x, y)) removed.push_back(dice);
    };
    // Clears the inside, the middle of each edge and the corners. On a board of 5 by 5 that is 9 +
    // 4 + 4 = 17 cells; the 8 left lie on the edges at 1 and 3, and no two of them are neighbours.
    for (int x = 1; x <= xCnt - 2; ++x)
        for (int y = yCnt - 2; y >= 1; --y) take(x, y);
    take(0, yCnt / 2);
    take(xCnt - 1, yCnt / 2);
    take(xCnt / 2, yCnt - 1);
    take(xCnt / 2, 0);
    take(0, 0);
    take(0, yCnt - 1);
    take(xCnt - 1, 0);
    take(xCnt - 1, yCnt - 1);
    flyOutDice(Shuffle(removed), kReviveFlyOutDelay, 0, nullptr);
    play(failedRemoveCueSO);
}

namespace {

// Sends the dice one after another to random points around flyOutPos and destroys each when its
// fly-out ends. World and board are held by reference across the waits, so both have to outlive
// the sequence.
engine::Sequence FlyOutSequence(engine::World& world, CheckerBoardManager& board,
                                std::vector<Dice*> dice, float flyOutDelay, float delayTime,
                                std::function<void()> delayTimeCallback) {
    for (Dice* d : dice) d->SetIdleStatus();
    if (delayTime > 0) {
        // Copies made for a merge stay hidden until the merging dice set off.
        for (Dice* d : dice) d->GetNode().SetActive(false);
        co_await engine::Wait(delayTime);
        for (Dice* d : dice) d->GetNode().SetActive(true);
    }
    // Runs for an empty list too, because mergePoints continues its chain from here.
    if (delayTimeCallback) delayTimeCallback();
    // Gives the merging dice time to reach the centre before the first copy leaves.
    co_await engine::Wait(CheckerBoardManager::mergeTime);
    engine::Random& random = world.GetRandom();
    auto& tweens = world.Get<engine::Tweens>();
    for (size_t i = 0; i < dice.size(); ++i) {
        Dice* d = dice[i];
        const float angle = random.Range(0.0f, 6.2831853f);
        // The square root spreads the points evenly over the disc: a random 0.25 gives half the
        // radius, and the inner half covers a quarter of the area.
        const float radius = std::sqrt(random.Value()) * CheckerBoardManager::flyOutRange;
        const Vec3 target =
            board.flyOutPos + Vec3{std::cos(angle) * radius, std::sin(angle) * radius, 0};
        d->SetFlyOutStatus();
        // Each later die is drawn above the ones already flying.
        d->SetSortingOrder(200 + 10 * static_cast<int>(i));
        engine::Node& node = d->GetNode();
        // Passes the seconds that the speed-based move below will take: 6 units at a speed of 12
        // give 0.5 s.
        d->FlyOutAction(Vec3::Distance(node.LocalPosition(), target) /
                        CheckerBoardManager::flyOutSpeed);
        tweens.LocalMove(node, target, CheckerBoardManager::flyOutSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .OnComplete([d, w = &world] {
                // Set before FlyOut starts, as the die may be destroyed only when that ends.
                d->OnFlyOutEndCallBack = [d, w] {
                    d->OnFlyOutEndCallBack = nullptr;
                    if (GameManager* m = GameManager::Instance(*w)) m->DestoryDice(d);
                };
                d->FlyOut();
            });
        // A flown-out die's piece goes back to the jigsaw game, never collected.
        if (d->HasPiece()) ZEPT::JigsawManager::ReturnPiece(world, d->ReleasePiece());
        co_await engine::Wait(flyOutDelay);
    }
}

}  // namespace

void CheckerBoardManager::flyOutDice(std::vector<Dice*> flyDiceLst, float flyOutDelay,
                                     float delayTime, std::function<void()> delayTimeCallback) {
    SequenceHost::Of(GetWorld())
        .Run(FlyOutSequence(GetWorld(), *this, std::move(flyDiceLst), flyOutDelay, delayTime,
                            std::move(delayTimeCallback)));
}
