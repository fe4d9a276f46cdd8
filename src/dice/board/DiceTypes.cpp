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
    return std::to_string(static_cast<int>(status));
}
