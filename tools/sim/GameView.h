#pragma once
#include <string>
#include <vector>

#include "Bot.h"
#include "engine/core/World.h"

class CheckerBoardManager;
class DiceHolder;
class GameManager;
namespace ZEPT {
class RewardBreak;
}
namespace engine {
class Button;
class Camera;
}  // namespace engine

// What a player sees of a running game, read from the scene without changing it.
namespace sim {

GameManager* Manager(engine::World& world);
CheckerBoardManager* Board(engine::World& world);
DiceHolder* Holder(engine::World& world);
// The dice camera: world points of the board and holder to screen points.
engine::Camera* DiceCamera(engine::World& world);

// The numbers on the board (0 for a cell without a resting die).
Grid BoardNumbers(engine::World& world);
// The numbers of the group in the holder; empty when it holds none.
std::vector<int> Hand(engine::World& world);
int HandTurns(engine::World& world);
// The holder holds a group it accepts a press for.
bool HoldsGroup(engine::World& world);
bool MergeLocked(engine::World& world);
// "Init", "Ingame" or "Pause"; empty without a game controller.
std::string StateName(engine::World& world);

// The menu's fade to and from the game covers the screen (and takes the touches).
bool TransitionShown(engine::World& world);

// The screen stack by UIType name, bottom first; the top screen's name (empty when none).
std::vector<std::string> Screens(engine::World& world);
std::string TopScreen(engine::World& world);

// The reward break while one is on screen, else null.
const ZEPT::RewardBreak* RewardBreakShown(engine::World& world);

// The button a player name stands for ("MainMenu.Start", ...); null when the name is unknown or
// the scene has no such button.
engine::Button* FindButton(engine::World& world, const std::string& name);
bool IsButtonName(const std::string& name);
std::vector<std::string> ButtonNames();

}  // namespace sim
