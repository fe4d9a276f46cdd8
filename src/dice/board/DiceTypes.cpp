/*
 * Turns board statuses and die numbers into text for log lines and analytics.
 */
#include "dice/board/DiceTypes.h"

std::string StatusName(CheckPointStatus status) {
    switch (status) {
        case CheckPointStatus::None:
            return "None";
        case CheckPointStatus::Select:
            return "Select";
        case CheckPointStatus::Dice:
            return "Dice";
        case CheckPointStatus::Mark:
            return "Mark";
        case CheckPointStatus::BombDiceSelect:
            return "BombDiceSelect";
        case CheckPointStatus::BombNoneSelect:
            return "BombNoneSelect";
    }
    // Reached by a value cast from outside the enumeration: 6 comes out as "6".
    return std::to_string(static_cast<int>(status));
}

std::string DiceTypeName(DiceType type) {
    static const char* const kNames[] = {"One", "Two",     "Three",      "Four",     "Five",
                                         "Six", "Diamond", "Horizontal", "Vertical", "SingleBomb"};
    // Numbers start at 1 and the array at 0, so 7 reads kNames[6], "Diamond", while 0 and 11 fail
    // the range test.
    const int n = static_cast<int>(type);
    if (n >= 1 && n <= 10) return kNames[n - 1];
    return std::to_string(n);
}
