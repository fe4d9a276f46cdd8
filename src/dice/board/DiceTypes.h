#pragma once
#include <cstdint>
#include <string>

// The numbers a die can show. Ones to sixes merge up, diamonds explode, rockets clear a line and
// the bomb destroys the die it lands on.
enum class DiceType : int32_t {
    One = 1,
    Two = 2,
    Three = 3,
    Four = 4,
    Five = 5,
    Six = 6,
    Diamond = 7,
    Horizontal = 8,
    Vertical = 9,
    SingleBomb = 10,
};

// The status of one board cell.
enum class CheckPointStatus : int32_t {
    None = 0,
    Select = 1,
    Dice = 2,
    Mark = 3,
    BombDiceSelect = 4,
    BombNoneSelect = 5,
};

enum class DiceGameState : int32_t {
    Init = 0,
    Ingame = 1,
    Pause = 2,
};

// The value name, as the board's log lines print it.
std::string StatusName(CheckPointStatus status);
// The value name ("Diamond", "Horizontal", ...), as analytics report a die; a number outside the
// enumeration as its digits.
std::string DiceTypeName(DiceType type);

// Rockets and bombs are made new for each use and destroyed after it; the rest are pooled.
inline bool IsMadeNew(int diceType) {
    return diceType >= 8 && diceType <= 10;
}
