/*
 * Holds the grid of cells and carries each drop from landing to a settled board. The last die to
 * land starts the chain: checkMerge marks a group of equal neighbours, checkMergePoints moves it
 * together, and the new die at its centre returns to the pending list for another test. Diamonds
 * and rockets leave the chain for an explosion or a line clear. The stages share
 * mergeCheckPointLst, mergeMarkedPointLst, checkNum and mergeCnt, and end in checkMergeDone, which
 * acts only when no cell is pending.
 */
#include "dice/board/CheckerBoardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Saturating.h"
#include "core/SceneInstances.h"
#include "dice/board/CubeDistance.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/TutorialPage.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/JigsawDiceInGameData.h"

using engine::Vec3;
using Status = CheckPointStatus;

namespace {
// A drop's first merge moves 0.18 s after the landing.
constexpr float kFirstMergeDelay = 0.18f;
// The merged copies leave for the fly-out mask within this time.
constexpr float kMergeFlyOutSpan = 0.45f;

// Both 0 and 1 give 1, so a drop without merges keeps its plain sum. 13! exceeds a 32-bit int,
// hence the saturating product.
int Factorial(int n) {
    int f = 1;
    for (int i = 2; i <= n; ++i) f = SaturatingMultiply(f, i);
    return f;
}
}  // namespace

CheckerBoardManager* CheckerBoardManager::Instance(engine::World& world) {
    return world.Get<SceneInstances>().Get<CheckerBoardManager>();
}

void CheckerBoardManager::Awake() {
    GetWorld().Get<SceneInstances>().Register(*this);
    const Vec3 p = GetNode().Position();
    // Leaves a margin of one DiceStep around the outer cells: they lie 0 to xCnt - 1 steps from
    // the origin, the bounds at -1 and xCnt.
    xMin = p.x - DiceStep;
    xMax = p.x + DiceStep * xCnt;
    yMin = p.y - DiceStep;
    yMax = p.y + DiceStep * yCnt;
    buildGrid();
    if (_diceBoomPoolSO) _diceBoomPoolSO->Prewarm(1);
    for (DiceChipEffectPoolSO* pool : _diceChipEffectPlayerPools)
        if (pool) pool->Prewarm(1);
}

void CheckerBoardManager::Start() {
    FreshFlyOutPos();
}

void CheckerBoardManager::FreshFlyOutPos() {
    if (!flyOutCircleMask) return;
    // Kept relative to the board because the dice fly out in its local space. It has to be
    // computed again after the board or the mask moves.
    const Vec3 d = flyOutCircleMask->Position() - GetNode().Position();
    flyOutPos = {d.x, d.y, 0};
}

void CheckerBoardManager::play(const AudioCueSO* cue) {
    if (audioEventSO && cue) audioEventSO->RaiseEvent(*cue, GetNode().Position());
}

// ---- grid

void CheckerBoardManager::buildGrid() {
    if (gridBuilt) return;
    // Set before the loops, as GetCheckPointByIndex calls buildGrid again while the neighbours are
    // being linked.
    gridBuilt = true;
    constexpr int c = (xCnt - 1) / 2;
    for (int x = 0; x < xCnt; ++x)
        for (int y = 0; y < yCnt; ++y) {
            // Lower rows are drawn over higher ones, and the middle column over the sides. With 5
            // columns and 5 rows the bottom row runs from 130 at the sides to 150 in the middle,
            // and the row above it stops at 120.
            const int order = 10 * ((c + 1) * (yCnt - y) - std::abs(c - x));
            checkPointArray[x][y] = std::make_unique<CheckPoint>(
                x, y, order, &GetNode(), Vec3{DiceStep * x, DiceStep * y, 0}, Status::None,
                nullptr);
            checkPointArray[x][y]->DiceBias = DiceBias;
        }
    // Neighbours are linked in a second pass because all cells have to exist by then. Cells at the
    // border get fewer, a corner only two.
    for (int x = 0; x < xCnt; ++x)
        for (int y = 0; y < yCnt; ++y) {
            auto& range = checkPointArray[x][y]->RangeLst;
            for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {-1, 0}, {1, 0}})
                if (CheckPoint* n = GetCheckPointByIndex(x + dx, y + dy)) range.push_back(n);
        }
}

CheckPoint* CheckerBoardManager::GetCheckPointByIndex(int x, int y) {
    if (x < 0 || y < 0 || x >= xCnt || y >= yCnt) return nullptr;
    // Builds the grid on demand, so a lookup also works before Awake.
    buildGrid();
    return checkPointArray[x][y].get();
}

Vec3 CheckerBoardManager::GetPosition(int x, int y) {
    CheckPoint* point = GetCheckPointByIndex(x, y);
    return point ? point->Pos() : Vec3{};
}

namespace {
bool InDropRange(const CheckPoint& point, Vec3 pos) {
    // Measured from where a die would rest, bias included, and not from the cell's bare position.
    const Vec3 p = point.Pos() + point.DiceBias;
    return CubeDistance::IsCubeRange(p.x, p.y, pos.x, pos.y, CheckerBoardManager::DiceStep * 0.5f);
}
}  // namespace

CheckPoint* CheckerBoardManager::GetCanDropPoint(Vec3 pos) {
    // During the tutorial one cell at most accepts the drop: steps 0 and 5 allow (2,2), step 1
    // allows (1,1) and step 3 allows (3,2), while 2 and 4 allow none. Later steps use the ordinary
    // search.
    if (ApplicationModel::ShouldTutorial()) {
        const int step = ApplicationModel::GetTutorialStep();
        if (step >= 0 && step <= 5) {
            CheckPoint* allowed = nullptr;
            if (step == 0 || step == 5) allowed = GetCheckPointByIndex(2, 2);
            if (step == 1) allowed = GetCheckPointByIndex(1, 1);
            if (step == 3) allowed = GetCheckPointByIndex(3, 2);
            return allowed && InDropRange(*allowed, pos) ? allowed : nullptr;
        }
    }
    const bool onBoard = pos.x >= xMin && pos.x <= xMax && pos.y >= yMin && pos.y <= yMax;
    const int diamondStep = ApplicationModel::Get().TutorialDiamondStep;
    if (diamondStep == 1 || diamondStep == 2) {
        std::optional<std::vector<CheckPoint*>> group;
        if (tutorial) group = tutorial->GetDiamondPointGroup();
        if (!group) {
            // Without a group the guidance cannot go on, so it is ended and the ordinary search
            // below decides.
            ApplicationModel::SetTutorialDiamondStep(3);
        } else if (onBoard) {
            for (CheckPoint* point : *group)
                if (point->Status() == Status::None && InDropRange(*point, pos)) return point;
            // A guided drop may not fall back on other free cells.
            return nullptr;
        }
    }
    if (!onBoard) return nullptr;
    for (auto& column : checkPointArray)
        for (auto& point : column)
            if (point->Status() == Status::None && InDropRange(*point, pos)) return point.get();
    return nullptr;
}

CheckPoint* CheckerBoardManager::GetNearBombPoint(Vec3 pos) {
    if (pos.x < xMin || pos.x > xMax || pos.y < yMin || pos.y > yMax) return nullptr;
    // A bomb may aim at an empty cell as well as at a die; highlighted and claimed cells are
    // passed over.
    for (auto& column : checkPointArray)
        for (auto& point : column)
            if ((point->Status() == Status::Dice || point->Status() == Status::None) &&
                InDropRange(*point, pos))
                return point.get();
    return nullptr;
}

int CheckerBoardManager::GetCanPointNum() {
    // Returns a kind of room, not a number of cells: 2 if two free cells touch, 1 if the free
    // cells are all isolated, 0 if there are none. A highlighted cell is not free here.
    bool seenNone = false;
    for (auto& column : checkPointArray)
        for (auto& point : column) {
            if (point->Status() != Status::None) continue;
            seenNone = true;
            for (CheckPoint* n : point->RangeLst)
                if (n->Status() == Status::None) return 2;
        }
    return seenNone ? 1 : 0;
}

void CheckerBoardManager::freshNoDiceCheckPointLst() {
    // Highlighted cells count as empty here, unlike in GetCanPointNum. The list is a snapshot and
    // has to be rebuilt after statuses change.
    noDiceCheckPointLst.clear();
    for (auto& column : checkPointArray)
        for (auto& point : column)
            if (point->Status() == Status::None || point->Status() == Status::Select)
                noDiceCheckPointLst.push_back(point.get());
}

bool CheckerBoardManager::IsCheckBoardEmpty() const {
    // Reads the last snapshot, so the answer is only as fresh as the latest
    // freshNoDiceCheckPointLst.
    return static_cast<int>(noDiceCheckPointLst.size()) == xCnt * yCnt;
}

std::optional<DiceNumArray> CheckerBoardManager::GetDiceNumArray() {
    DiceNumArray numbers{};
    bool any = false;
    for (int x = 0; x < xCnt; ++x)
        for (int y = 0; y < yCnt; ++y) {
            const CheckPoint& point = *checkPointArray[x][y];
            // Dice claimed by a running merge are left out and stay 0, the value that SetDice
            // ignores on loading.
            if (point.Status() != Status::Dice) continue;
            numbers[x][y] = point.DiceNum();
            any = true;
        }
    if (!any) return std::nullopt;
    return numbers;
}

RescueBoard CheckerBoardManager::GetRescueBoard() {
    RescueBoard board;
    // Cells are flattened as x * yCnt + y, so with 5 rows cell (2,3) becomes 13. The lists hold
    // these indices and no pointers, which keeps the copy independent of the live cells.
    board.cells.resize(xCnt * yCnt);
    for (int x = 0; x < xCnt; ++x)
        for (int y = 0; y < yCnt; ++y) {
            const CheckPoint& point = *checkPointArray[x][y];
            RescueBoard::Cell& cell = board.cells[x * yCnt + y];
            cell.X = x;
            cell.Y = y;
            cell.Status = static_cast<int>(point.Status());
            cell.DiceNum = point.GetDice() ? point.DiceNum() : 0;
            for (const CheckPoint* n : point.RangeLst)
                cell.RangeLst.push_back(n->X() * yCnt + n->Y());
        }
    for (const CheckPoint* point : noDiceCheckPointLst)
        board.NoDiceCheckPointLst.push_back(point->X() * yCnt + point->Y());
    return board;
}

void CheckerBoardManager::resetBoard() {
    if (boomBgImage) boomBgImage->GetNode().SetActive(false);
    for (auto& column : checkPointArray)
        for (auto& point : column) point->Reset();
    isCheckMergelock = false;
    isLanding = false;
}

void CheckerBoardManager::Init() {
    // SetDice skips zeros and would leave old dice standing, so the board is emptied first.
    resetBoard();
    ApplicationModel::CheckCurrenDiceNumArray();
    if (const auto& stored = ApplicationModel::Get().CurrenDiceNumArray) {
        for (int x = 0; x < xCnt; ++x)
            for (int y = 0; y < yCnt; ++y) {
                const int n = (*stored)[x][y];
                checkPointArray[x][y]->SetDice(n);
                engine::Log::Debug("load dice num : " + std::to_string(n));
            }
        // The pieces come after the dice, because a mark on a cell without a die has no effect.
        setMarkedPiece();
    }
    freshNoDiceCheckPointLst();
}

void CheckerBoardManager::TutorialInit(int step) {
    resetBoard();
    struct Preset {
        int x, y, n;
    };
    // Each entry is x, y and die number. Step 1, for example, starts with a 1 on (2,2), the cell
    // that step 0 lets the player fill. Steps not listed begin with an empty board.
    std::vector<Preset> preset;
    switch (step) {
        case 1:
            preset = {{2, 2, 1}};
            break;
        case 2:
        case 3:
            preset = {{2, 2, 1}, {1, 1, 2}, {2, 1, 1}};
            break;
        case 4:
        case 5:
            preset = {{1, 1, 2}, {3, 1, 2}, {3, 2, 2}};
            break;
        case 6:
            preset = {{2, 1, 3}, {2, 2, 1}};
            break;
        default:
            break;
    }
    for (const Preset& p : preset) checkPointArray[p.x][p.y]->SetDice(p.n);
    freshNoDiceCheckPointLst();
}

void CheckerBoardManager::NoneToSelectDiceGroup(const std::vector<Dice*>& dices) {
    for (Dice* dice : dices)
        if (dice && dice->GetAimPoint()) dice->GetAimPoint()->NoneToSelect();
}

void CheckerBoardManager::SelectToOriginDiceGroup(const std::vector<Dice*>& dices) {
    for (Dice* dice : dices) {
        if (!dice || !dice->GetAimPoint()) continue;
        dice->GetAimPoint()->SelectToOrigin();
        // The aim cell is needed for restoring the highlight, so it is released last.
        dice->ReleaseAimPoint();
    }
}

void CheckerBoardManager::OriginToBombSelectDice(Dice* bombDice) {
    if (bombDice && bombDice->GetAimPoint()) bombDice->GetAimPoint()->OriginToBombSelect();
}

// ---- merges

void CheckerBoardManager::SelectToDiceDiceGroup(const std::vector<Dice*>& dices) {
    mergeCheckPointLst.clear();
    // Counts the dice still in the air and is shared by their callbacks; the one that brings it to
    // zero starts the merges. Each aimed cell has to be in Select, since a refused landing never
    // runs its callback.
    auto landing = std::make_shared<int>(0);
    bool nextPiece = false;
    for (Dice* dice : dices)
        if (dice && dice->HasPiece()) nextPiece = true;
    for (Dice* dice : dices) {
        if (!dice || !dice->GetAimPoint()) continue;
        ++*landing;
        CheckPoint* point = dice->GetAimPoint();
        point->SelectToDice(dice, [this, landing, point, nextPiece] {
            --*landing;
            mergeCheckPointLst.push_back(point);
            if (*landing != 0) return;
            isLanding = false;
            play(putDownCueSO);
            if (nextPiece) {
                engine::Log::Debug("Set Next Piece Score");
                // Uses the score as it stands before this drop's merges add to it.
                ZEPT::JigsawManager::CalculateNextPieceScore(GetWorld(),
                                                             ApplicationModel::Get().CurrentScore);
            }
            receiveDiceComplete();
        });
    }
    if (*landing > 0) isLanding = true;
    ApplicationModel::Get().GameStep = SaturatingAdd(ApplicationModel::Get().GameStep, 1);
}

void CheckerBoardManager::receiveDiceComplete() {
    // Taken before checkMerge, which releases it in the same call when nothing merges.
    isCheckMergelock = true;
    checkNum = 0;
    mergeCnt = 0;
    // Marks the first group now, and the next call moves it. The delay covers the 0.09 s pause and
    // 0.09 s drop that the landed dice still have to make.
    checkMerge(kFirstMergeDelay);
    checkMergePoints(kFirstMergeDelay);
    freshNoDiceCheckPointLst();
    GameManager* manager = GameManager::Instance(GetWorld());
    if (!manager) return;
    if (ApplicationModel::ShouldTutorial()) {
        ApplicationModel::NextTutorialStep();
        manager->ShowTutorialDice(ApplicationModel::GetTutorialStep());
        return;
    }
    const int diamondStep = ApplicationModel::Get().TutorialDiamondStep;
    if (diamondStep == 1 || diamondStep == 2) {
        ApplicationModel::SetTutorialDiamondStep(diamondStep + 1);
        manager->ShowTutorialDiamondDice(diamondStep + 1);
        return;
    }
    // Counted now, while the first merge or clear runs: its freed cells count as room.
    const int room = GetCanPointNum();
    if (room > 0)
        manager->ShowNewDice(room);
    else
        manager->GameTryRevive();
}

// The delay is the clears' to ignore; merges take theirs from checkMergePoints.
void CheckerBoardManager::checkMerge(float /*delayTime*/) {
    // Sorted anew on each pass, lowest number first: when a 3 and a 4 land together, the 3s merge
    // first and their new 4 can join the other one.
    if (!mergeCheckPointLst.empty()) sortPointByDiceNum(mergeCheckPointLst);
    if (mergeCheckPointLst.empty()) {
        // The points first: the board is settled only with the drop's score counted.
        addMergeNum();
        checkMergeDone();
        return;
    }
    CheckPoint* point = mergeCheckPointLst.front();
    mergeCheckPointLst.erase(mergeCheckPointLst.begin());
    mergeMarkedPointLst.clear();
    // A group of three or more stays marked when this returns; the caller then has to run
    // checkMergePoints to move it.
    if (point->Status() == Status::Dice) {
        point->SetStatus(Status::Mark);
        const int n = point->DiceNum();
        if (n == static_cast<int>(DiceType::Horizontal) ||
            n == static_cast<int>(DiceType::Vertical)) {
            clearLine(point, n == static_cast<int>(DiceType::Horizontal));
            return;
        }
        // The tested cell goes in first, which makes it the centre where the group will gather.
        mergeMarkedPointLst.push_back(point);
        mergeMark(point);
    }
    // Also reached with an empty group when the cell was no longer in Dice, which simply moves on
    // to the next pending cell.
    if (mergeMarkedPointLst.size() <= 2) removePointsMark();
}

void CheckerBoardManager::sortPointByDiceNum(std::vector<CheckPoint*>& checkPoints) {
    // Cells whose die was claimed or taken since they were queued are dropped, and the caller's
    // list is replaced.
    std::vector<CheckPoint*> kept;
    for (size_t i = 0; i < checkPoints.size(); ++i) {
        CheckPoint* point = checkPoints[i];
        if (point->Status() == Status::Dice) {
            kept.push_back(point);
            continue;
        }
        engine::Log::Warning("checkPoints " + std::to_string(i) + " [" +
                             std::to_string(point->X()) + "," + std::to_string(point->Y()) +
                             "] Status " + StatusName(point->Status()) +
                             " not Status Dice, Remove it");
    }
    // The sort is stable, so equal numbers keep the order in which they were queued.
    if (kept.size() >= 2)
        std::stable_sort(kept.begin(), kept.end(), [](const CheckPoint* a, const CheckPoint* b) {
            return a->DiceNum() < b->DiceNum();
        });
    checkPoints = std::move(kept);
}

void CheckerBoardManager::mergeMark(CheckPoint* point) {
    const int n = point->DiceNum();
    for (CheckPoint* neighbour : point->RangeLst) {
        if (neighbour->Status() != Status::Dice || neighbour->DiceNum() != n) continue;
        // Marked before the recursion, so no cell is visited twice and the search ends.
        neighbour->SetStatus(Status::Mark);
        mergeMarkedPointLst.push_back(neighbour);
        mergeMark(neighbour);
    }
}

void CheckerBoardManager::removePointsMark() {
    for (CheckPoint* point : mergeMarkedPointLst) point->SetStatus(Status::Dice);
    mergeMarkedPointLst.clear();
    // Checks the next pending cell; the two methods call each other until a group is found or the
    // list runs out.
    checkMerge(0);
}

void CheckerBoardManager::checkMergePoints(float delayTime) {
    if (mergeMarkedPointLst.size() > 2) mergePoints(delayTime);
}

void CheckerBoardManager::mergePoints(float delayTime) {
    // A copy, because the member list is used again for the next group while these dice are still
    // moving.
    const std::vector<CheckPoint*> group = mergeMarkedPointLst;
    mergeMarkedPointLst.clear();
    const int c = static_cast<int>(group.size());
    CheckPoint* center = group.front();
    const Vec3 target = center->Pos() + DiceBias;
    play(mergeStartCueSO);
    GameManager* manager = GameManager::Instance(GetWorld());
    auto& tweens = GetWorld().Get<engine::Tweens>();
    // Starts at 1: the centre stays in Mark with its die, while the other cells are free at once.
    for (int i = 1; i < c; ++i) {
        Dice* dice = group[i]->MarkToNone();
        if (!dice) continue;
        flyPiece(dice);
        // The group rings once, when its first die reaches the centre.
        tweens.Move(dice->GetNode(), target, mergeTime)
            .SetDelay(delayTime)
            .OnComplete([this, manager, dice, ring = i == 1] {
                if (ring) play(mergeFinishCueSO);
                if (manager) manager->DestoryDice(dice);
            });
    }
    const int n = center->DiceNum();
    mergeCnt += 1;
    // The sum runs through the whole drop: three 2s give 6, and three 3s after them make it 15.
    // With mergeCnt at 2 the chain then scores 15 * 2! = 30, added once at its end.
    checkNum += c * n;
    // Diamonds have no next number to grow into, so they explode.
    if (n >= static_cast<int>(DiceType::Diamond)) {
        diceBoom(center, delayTime);
        return;
    }
    if (!manager) return;
    std::vector<Dice*> copies;
    for (int i = 0; i < c; ++i) {
        Dice* copy = manager->GetDice(n, &GetNode(), target, 0);
        if (!copy) continue;
        copy->SetSortingOrder(center->SortingOrder());
        copies.push_back(copy);
    }
    // The first copy leaves mergeTime after the delay and c - 1 gaps fill the rest of the span.
    // With a mergeTime of 0.15 and four dice, for instance, the gaps are 0.1 s. A group has at
    // least three dice, so the divisor is never zero.
    flyOutDice(std::move(copies), (kMergeFlyOutSpan - mergeTime) / (c - 1), delayTime,
               [this, center, n] {
                   // Collected as the merged die takes its place, before the pop-in may settle
                   // the board and record its marks.
                   flyPiece(center->GetDice());
                   center->MarkToDice(
                       n + 1,
                       [this, center, n] {
                           auto& maxNum = ApplicationModel::Get().CurrentMaxDicNum;
                           maxNum = std::max(maxNum, n + 1);
                           // The new die is tested as its pop-in starts, but a group it completes
                           // moves only when the pop-in ends.
                           mergeCheckPointLst.push_back(center);
                           checkMerge(0);
                       },
                       [this] {
                           play(dropOutCueSO);
                           checkMergePoints(0);
                       });
               });
}

void CheckerBoardManager::checkMergeDone() {
    if (!mergeCheckPointLst.empty()) return;
    // Released before the diamond lesson is considered, because that may take the lock again.
    isCheckMergelock = false;
    checkTutorialDiamondStep0();
    freshDicePiece();
    if (GameManager* manager = GameManager::Instance(GetWorld())) manager->BoardSettled();
}

void CheckerBoardManager::addMergeNum() {
    // With no merges the factor is 1, so line clears and bombs score their sum unchanged. Both
    // steps saturate and cannot wrap to a negative score.
    const int points = SaturatingMultiply(checkNum, Factorial(mergeCnt));
    auto& score = ApplicationModel::Get().CurrentScore;
    score = SaturatingAdd(score, points);
    if (points > 0 && numberCounterChannelSO) numberCounterChannelSO->RaiseEvent(score);
}

void CheckerBoardManager::flyPiece(Dice* dice) {
    // Has to run while the die is alive. Dice without a piece, and null, are ignored.
    if (!dice || !dice->HasPiece()) return;
    ZEPT::JigsawPiece* piece = dice->ReleasePiece();
    if (!piece) return;
    engine::World& world = GetWorld();
    ZEPT::JigsawManager::FlyReceive(world, piece, [w = &world] {
        if (GameManager* manager = GameManager::Instance(*w))
            manager->PlayAudioJigsawPieceCollect();
    });
    // Counted at once, without waiting for the flight to end.
    ZEPT::JigsawManager::CollectGamePiece(world, 1);
    engine::Log::Debug("fly Piece");
}

void CheckerBoardManager::freshDicePiece() {
    // Rebuilt from all cells, so marks of pieces that have flown off disappear.
    std::vector<int> marks;
    for (int x = 0; x < xCnt; ++x)
        for (int y = 0; y < yCnt; ++y)
            if (checkPointArray[x][y]->HasPiece()) marks.push_back(x * xCnt + y);
    JigsawDiceInGameData::FreshPieceMarkLst(std::move(marks));
}

void CheckerBoardManager::setMarkedPiece() {
    for (int index : JigsawDiceInGameData::GetMarkLst()) {
        // Reverses freshDicePiece's x * xCnt + y, so this 5 has to equal xCnt: index 13 gives x =
        // 2 and y = 13 - 10 = 3.
        const int x = index / 5;
        const int y = index - x * 5;
        engine::Log::Debug("TrySetPiece at " + std::to_string(index) + "->[" + std::to_string(x) +
                           "," + std::to_string(y) + "]");
        // Indices beyond the board give a null cell and are skipped.
        if (CheckPoint* point = GetCheckPointByIndex(x, y)) point->TrySetPiece();
    }
}
