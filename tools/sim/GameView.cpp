/*
 * Reads the running game as plain values: board numbers, dice in hand, open screens, and buttons
 * by name. Each call starts afresh from the world, through a manager's instance or the root of the
 * active scene, and keeps nothing, so answers follow scene changes. Holder builds on Manager, and
 * the hand queries build on Holder. A missing link on the way gives null, zero, false or an empty
 * value.
 */
#include "GameView.h"

#include <array>
#include <utility>

#include "dice/board/CheckerBoardManager.h"
#include "dice/board/Dice.h"
#include "dice/board/GameManager.h"
#include "dice/supply/DiceHolder.h"
#include "dice/supply/ShowBoardManager.h"
#include "engine/app/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "ui/RewardBreak.h"
#include "ui/UIManager.h"

namespace sim {
namespace {

// The first string is the name callers use, the second the node path from the scene root, so its
// spelling has to match the nodes. The size must match the rows: a spare entry would hold null
// pointers, which the string comparisons below cannot take.
const std::array<std::pair<const char*, const char*>, 33> kButtons = {{
    {"MainMenu.Start", "Canvas/MainMenu/Start"},
    {"MainMenu.Settings", "Canvas/MainMenu/Settings"},
    {"InGame.Home", "Canvas/InGame/Home"},
    {"InGame.Pig", "Canvas/InGame/Pig"},
    {"InGame.Bomb", "Canvas/InGame/Bomb"},
    {"Tutorial.PigCircle", "Canvas/InGame/Tutorial/PigButton"},
    {"TutorialBoom.Back", "Canvas/TurorialBoomPopUp/Panel/Back"},
    {"Setting.Retry", "Canvas/SettingIAPPopUp/Panel/Retry"},
    {"Setting.Audio", "Canvas/SettingIAPPopUp/Panel/Sound/Toggle"},
    {"Setting.Back", "Canvas/SettingIAPPopUp/Panel/Back"},
    {"Setting.Mail", "Canvas/SettingIAPPopUp/Panel/Contact"},
    {"Rate.Rate", "Canvas/RatePopUp/Panel/Rate"},
    {"Rate.Later", "Canvas/RatePopUp/Panel/Later"},
    {"Rate.Feedback", "Canvas/RatePopUp/Panel/Feedback"},
    {"Rate.No", "Canvas/RatePopUp/Panel/No"},
    {"LevelComplete.Next", "Canvas/LevelComplete/Panel/Next"},
    {"TutorialSingleBomb.Back", "Canvas/TutorialSingleBombPopUp/Panel/Back"},
    {"RewardBreak.Close", "RewardBreak/Screen/Close"},
    {"Revive.Revive", "Canvas/RevivePopUp/Panel/Revive"},
    {"Revive.NoThanks", "Canvas/RevivePopUp/Panel/NoThanks"},
    {"Revive.Back", "Canvas/RevivePopUp/Panel/Back"},
    {"ExtraDice.Horizontal", "Canvas/ExtraDicePopUp/Panel/Horizontal"},
    {"ExtraDice.Diamond", "Canvas/ExtraDicePopUp/Panel/Diamond"},
    {"ExtraDice.Vertical", "Canvas/ExtraDicePopUp/Panel/Vertical"},
    {"ExtraDice.Yes", "Canvas/ExtraDicePopUp/Panel/Yes"},
    {"ExtraDice.Back", "Canvas/ExtraDicePopUp/Panel/Back"},
    {"Jigsaw.Home", "JigsawManager/_jigsaw_canvas/Home"},
    {"Jigsaw.EdgeOnly", "JigsawManager/_jigsaw_canvas/Scroll/EdgeOnly"},
    {"JigsawComplete.Next", "JigsawManager/_jigsaw_canvas/JigsawCompletePopup/Panel/Next"},
    {"JigsawComplete.Restart", "JigsawManager/_jigsaw_canvas/JigsawCompletePopup/Panel/Restart"},
    {"JigsawComplete.Home", "JigsawManager/_jigsaw_canvas/JigsawCompletePopup/Panel/Home"},
    {"JigsawNoPiece.Back", "JigsawManager/_jigsaw_canvas/JigsawNoPiecePopup/Panel/Back"},
    {"JigsawNoPiece.Next", "JigsawManager/_jigsaw_canvas/JigsawNoPiecePopup/Panel/Next"},
}};

// Indexed by the integer value of a screen's uiType, so the order matters: type 4 reads as Revive.
// Callers get these spellings back as they stand.
const char* const kScreenNames[] = {"MainMenu",          "InGame",     "LevelComplete",
                                    "Setting",           "Revive",     "ExtraDice",
                                    "TurorialBoomPopUp", "SettingIap", "TurorialSingleBombPopUp",
                                    "NetIssuePopUp",     "RatePopUp"};

// Finds the type by looking for the screen's pointer in the manager's list. A type past the table,
// such as 11, comes back as its number; a screen not in the list as a question mark.
std::string ScreenName(const ZEPT::UIManager& manager, const ZEPT::UIBase* ui) {
    for (const auto& info : manager.uiBaseArry) {
        if (info.uiBase.Get() != ui) continue;
        const int type = static_cast<int>(info.uiType);
        if (type >= 0 && type < static_cast<int>(std::size(kScreenNames)))
            return kScreenNames[type];
        return std::to_string(type);
    }
    return "?";
}

}  // namespace

GameManager* Manager(engine::World& world) {
    return GameManager::Instance(world);
}

CheckerBoardManager* Board(engine::World& world) {
    return CheckerBoardManager::Instance(world);
}

DiceHolder* Holder(engine::World& world) {
    GameManager* game = Manager(world);
    return game && game->showBorad ? game->showBorad->diceHolder : nullptr;
}

engine::Camera* DiceCamera(engine::World& world) {
    DiceHolder* holder = Holder(world);
    // The holder's own camera node wins; the search by name runs only without one. If that node
    // lacks the component the result is null, with no second try.
    if (holder && holder->mainCamera) return holder->mainCamera->GetComponent<engine::Camera>();
    engine::Node* root = world.Get<engine::SceneManager>().ActiveSceneRoot();
    engine::Node* node = root ? root->Find("DiceCamera") : nullptr;
    return node ? node->GetComponent<engine::Camera>() : nullptr;
}

// With no board or no number array the grid stays all zeros, which looks just like an empty board.
Grid BoardNumbers(engine::World& world) {
    Grid grid{};
    if (CheckerBoardManager* board = Board(world))
        if (auto numbers = board->GetDiceNumArray())
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 5; ++y) grid[x][y] = (*numbers)[x][y];
    return grid;
}

std::vector<int> Hand(engine::World& world) {
    std::vector<int> hand;
    DiceHolder* holder = Holder(world);
    // A missing die becomes 0 rather than being skipped, so die 1 keeps its index.
    if (HolderGroup* group = holder ? holder->Group() : nullptr)
        for (Dice* dice : group->DiceGroup()) hand.push_back(dice ? dice->GetDiceType() : 0);
    return hand;
}

int HandTurns(engine::World& world) {
    DiceHolder* holder = Holder(world);
    HolderGroup* group = holder ? holder->Group() : nullptr;
    return group ? group->RotateCount() : 0;
}

// Stricter than a non-empty Hand: the holder must also report CanHold, so Hand can list dice while
// this is false.
bool HoldsGroup(engine::World& world) {
    DiceHolder* holder = Holder(world);
    return holder && holder->CanHold() && holder->Group() && !holder->Group()->DiceGroup().empty();
}

// Also false when there is no board, so false alone does not show that a game is on.
bool MergeLocked(engine::World& world) {
    CheckerBoardManager* board = Board(world);
    return board && board->MergingLock();
}

std::string StateName(engine::World& world) {
    GameManager* game = Manager(world);
    if (!game) return "";
    switch (game->GameState()) {
        case DiceGameState::Init:
            return "Init";
        case DiceGameState::Ingame:
            return "Ingame";
        case DiceGameState::Pause:
            return "Pause";
    }
    return "";
}

bool TransitionShown(engine::World& world) {
    engine::Node* root = world.Get<engine::SceneManager>().ActiveSceneRoot();
    engine::Node* fade = root ? root->Find("JigsawManager/_jigsaw_game_change_anim") : nullptr;
    // The node can exist while inactive, so finding it is not enough.
    return fade && fade->ActiveInHierarchy();
}

std::vector<std::string> Screens(engine::World& world) {
    std::vector<std::string> names;
    if (ZEPT::UIManager* manager = ZEPT::UIManager::Instance(world))
        for (ZEPT::UIBase* ui : manager->Stack()) names.push_back(ScreenName(*manager, ui));
    return names;
}

std::string TopScreen(engine::World& world) {
    auto names = Screens(world);
    // The last stack entry counts as the top one.
    return names.empty() ? "" : names.back();
}

// Looked up as a node under the scene root, not through the UI stack that Screens reads.
const ZEPT::RewardBreak* RewardBreakShown(engine::World& world) {
    engine::Node* root = world.Get<engine::SceneManager>().ActiveSceneRoot();
    engine::Node* node = root ? root->Find("RewardBreak") : nullptr;
    const auto* shown = node ? node->GetComponent<ZEPT::RewardBreak>() : nullptr;
    return shown && shown->IsShowing() ? shown : nullptr;
}

// Checks the table only; a known name can still have no button in the current scene.
bool IsButtonName(const std::string& name) {
    for (const auto& [player, path] : kButtons)
        if (name == player) return true;
    return false;
}

std::vector<std::string> ButtonNames() {
    std::vector<std::string> names;
    for (const auto& [player, path] : kButtons) names.emplace_back(player);
    return names;
}

// Null covers no active scene, an unknown name, a missing node and a node without a Button;
// IsButtonName tells the unknown name apart. A result does not say that the button is showing.
engine::Button* FindButton(engine::World& world, const std::string& name) {
    engine::Node* root = world.Get<engine::SceneManager>().ActiveSceneRoot();
    if (!root) return nullptr;
    for (const auto& [player, path] : kButtons) {
        if (name != player) continue;
        engine::Node* node = root->Find(path);
        return node ? node->GetComponent<engine::Button>() : nullptr;
    }
    return nullptr;
}

}  // namespace sim
