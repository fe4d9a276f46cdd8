/*
 * Carries the dice of one held group from the holder to the board. CanDrop looks for a target near
 * the first die and marks it as aimed, FlyToCheckerBoard gives the aimed dice to the board, and
 * Reset destroys dice that were never placed. The single and double kinds differ in how
 * checkPointGroup assigns cells and in what a turn does. The turn count ties these together: it
 * decides the drawing order and which neighbouring cell the second die takes.
 */
#include "dice/supply/HolderGroup.h"

#include "dice/board/CheckPoint.h"
#include "dice/board/CheckerBoardManager.h"
#include "dice/board/CubeDistance.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "jigsaw/JigsawManager.h"

using Status = CheckPointStatus;

HolderGroup::HolderGroup(engine::World& w) : world(w) {}

// Deleting a group does not destroy its dice, which are held as plain pointers; Reset or
// FlyToCheckerBoard has to deal with them first.
HolderGroup::~HolderGroup() = default;

void HolderGroup::Init(HolderType type, std::vector<Dice*> dices) {
    holderType = type;
    diceGroup = std::move(dices);
    setSort();
    // Has to follow the assignments above, as it reads both the type and the dice. The answer is
    // cached and steers CanDrop and FlyToCheckerBoard.
    checkSingleBomb();
}

void HolderGroup::checkSingleBomb() {
    isSingleBomb = holderType == HolderType::Single && diceGroup.size() == 1 &&
                   diceGroup[0]->GetDiceType() == static_cast<int>(DiceType::SingleBomb);
}

void HolderGroup::Rotate(float /*time*/) {
    // Counts quarter turns as 0 to 3; the fourth brings it back to 0. An empty group does not
    // count.
    if (!diceGroup.empty()) rotateCnt = (rotateCnt + 1) % 4;
}

void HolderGroup::Reset() {
    rotateCnt = 0;
    // The aimed cells are released while the dice are still listed, since the board is given that
    // list to work on.
    pointGroupSelectToOrigin();
    if (!diceGroup.empty()) {
        engine::Log::Warning("origin group not destory yet !!!!");
        GameManager* manager = GameManager::Instance(world);
        for (Dice* dice : diceGroup) {
            // The piece is handed back uncounted: the player never placed this die.
            if (dice->HasPiece()) ZEPT::JigsawManager::ReturnPiece(world, dice->ReleasePiece());
            if (manager) manager->DestoryDice(dice);
        }
    }
    isSingleBomb = false;
    diceGroup.clear();
}

void HolderGroup::PickUp() {
    for (Dice* dice : diceGroup) dice->SetPickUpStatus();
}

void HolderGroup::Idle() {
    for (Dice* dice : diceGroup) dice->SetIdleStatus();
}

void HolderGroup::SetDiceParent(engine::Node* t) {
    for (Dice* dice : diceGroup) dice->GetNode().SetParent(t, true);
}

void HolderGroup::ResetScale() {
    for (Dice* dice : diceGroup) dice->GetNode().SetLocalScale(engine::Vec3::One());
}

void HolderGroup::setSort() {
    for (size_t i = 0; i < diceGroup.size() && i < diceSort.size(); ++i)
        diceGroup[i]->SetSortingOrder(diceSort[i]);
}

void HolderGroup::ResetSort() {
    if (rotateCnt != 3) {
        setSort();
        return;
    }
    const size_t count = diceGroup.size();
    // At turn count 3 the orders are handed out backwards: in a pair, die 0 gets diceSort[1] and
    // die 1 gets diceSort[0]. A single die keeps diceSort[0].
    for (size_t j = 0; j < count && j < diceSort.size(); ++j)
        diceGroup[j]->SetSortingOrder(diceSort[count - 1 - j]);
}

void HolderGroup::SetOrder(int order) {
    const int count = static_cast<int>(diceGroup.size());
    // Steps of 10 keep the dice apart: a pair at order 490 gets 490 and 500, or 500 and 490 at
    // turn count 3.
    for (int i = 0; i < count; ++i)
        diceGroup[i]->SetSortingOrder(rotateCnt == 3 ? order + 10 * (count - 1 - i)
                                                     : order + 10 * i);
}

void HolderGroup::ResetAim() {
    pointGroupSelectToOrigin();
}

void HolderGroup::pointGroupSelectToOrigin() {
    if (auto* board = CheckerBoardManager::Instance(world))
        board->SelectToOriginDiceGroup(diceGroup);
}

void HolderGroup::pointGroupNoneToSelect() {
    if (auto* board = CheckerBoardManager::Instance(world)) board->NoneToSelectDiceGroup(diceGroup);
}

void HolderGroup::pointOriginToBombSelect(CheckPoint* checkPoint) {
    auto* board = CheckerBoardManager::Instance(world);
    if (diceGroup.empty() || !checkPoint || !board) return;
    diceGroup[0]->SetAimPoint(checkPoint);
    board->OriginToBombSelectDice(diceGroup[0]);
}

// The same square the board's searches use, so an aimed cell stays aimed exactly as long as the
// board would find it again.
bool HolderGroup::inRange(const CheckPoint& point) const {
    // The caller must have checked that the group is not empty. The first die stands for the whole
    // group and may be off the aimed spot by half a DiceStep along x and y.
    const engine::Vec3 p = diceGroup[0]->GetNode().Position();
    const engine::Vec3 a = point.Pos() + point.DiceBias;
    return CubeDistance::IsCubeRange(a.x, a.y, p.x, p.y, CheckerBoardManager::DiceStep * 0.5f);
}

bool HolderGroup::singleBombCanDrop() {
    Dice* bomb = diceGroup[0];
    CheckPoint* aim = bomb->GetAimPoint();
    // An aim still in range is kept without a new search. Otherwise the old cell is released
    // before the nearest bomb target is looked up, so two cells are not left marked at once.
    if (!aim || !inRange(*aim)) {
        if (aim) pointGroupSelectToOrigin();
        auto* board = CheckerBoardManager::Instance(world);
        CheckPoint* target = board ? board->GetNearBombPoint(bomb->GetNode().Position()) : nullptr;
        if (!target) return false;
        pointOriginToBombSelect(target);
        aim = bomb->GetAimPoint();
    }
    // Having an aim is not enough: the cell must really have reached the bomb selection state.
    return aim && aim->Status() == Status::BombDiceSelect;
}

// Besides answering, this moves the aim: it can release the old cells and mark new ones, so it is
// called during the drag as well as on release.
bool HolderGroup::CanDrop() {
    if (diceGroup.empty()) return false;
    if (isSingleBomb) return singleBombCanDrop();
    CheckPoint* aim = diceGroup[0]->GetAimPoint();
    if (aim && inRange(*aim)) return true;
    // Released before the search, so the group's own marks do not stand in the way of cells it
    // could take again.
    if (aim) pointGroupSelectToOrigin();
    auto* board = CheckerBoardManager::Instance(world);
    CheckPoint* target =
        board ? board->GetCanDropPoint(diceGroup[0]->GetNode().Position()) : nullptr;
    if (!target) return false;
    return checkPointGroup(target);
}

void HolderGroup::FlyToCheckerBoard() {
    if (diceGroup.empty()) return;
    if (auto* board = CheckerBoardManager::Instance(world)) {
        if (isSingleBomb)
            board->BombSelectToBoomDice(diceGroup[0]);
        else
            board->SelectToDiceDiceGroup(diceGroup);
    }
    ApplicationModel::Get().CurrenDiceNumGroup.clear();
    isSingleBomb = false;
    // From here the dice belong to the board. Emptying the list keeps a following Reset from
    // destroying them.
    diceGroup.clear();
}

bool HolderSingle::checkPointGroup(CheckPoint* checkPoint) {
    if (diceGroup.empty() || !checkPoint) return false;
    diceGroup[0]->SetAimPoint(checkPoint);
    pointGroupNoneToSelect();
    return true;
}

void HolderDouble::Rotate(float time) {
    // The base class advances the count first, so the tests below see the new position. Counts 1
    // and 2 keep the order already set.
    HolderGroup::Rotate(time);
    if (diceGroup.size() == 2) {
        // In the two upright positions the lower die draws in front.
        if (rotateCnt == 3) {
            diceGroup[0]->SetSortingOrder(diceSort[1]);
            diceGroup[1]->SetSortingOrder(diceSort[0]);
        } else if (rotateCnt == 0) {
            setSort();
        }
    }
    // The dice stay upright while the holder turns under them.
    auto& tweens = world.Get<engine::Tweens>();
    for (Dice* dice : diceGroup) tweens.Rotate(dice->GetNode(), 0, time);
}

bool HolderDouble::checkPointGroup(CheckPoint* checkPoint) {
    if (diceGroup.size() != 2 || !checkPoint) return false;
    // Offsets from the first die's cell to the second's, indexed by turn count. With the first at
    // (2, 2), counts 0 to 3 try (3, 2), (2, 1), (1, 2) and (2, 3).
    static constexpr int dx[4] = {1, 0, -1, 0};
    static constexpr int dy[4] = {0, -1, 0, 1};
    auto* board = CheckerBoardManager::Instance(world);
    CheckPoint* second = board ? board->GetCheckPointByIndex(checkPoint->X() + dx[rotateCnt],
                                                             checkPoint->Y() + dy[rotateCnt])
                               : nullptr;
    // The second cell must exist and be free. This is settled before either die is given its aim,
    // so a refusal never leaves a pair half aimed.
    if (!second || second->Status() != Status::None) return false;
    diceGroup[0]->SetAimPoint(checkPoint);
    diceGroup[1]->SetAimPoint(second);
    pointGroupNoneToSelect();
    return true;
}
