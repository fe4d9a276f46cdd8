#pragma once
#include <cstdint>

namespace ZEPT {

// Screen and popup slots of the screen manager; callers use the numeric values.
enum class UIType : int32_t {
    MainMenu = 0,
    InGame = 1,
    LevelComplete = 2,
    Setting = 3,
    Revive = 4,
    ExtraDice = 5,
    TurorialBoomPopUp = 6,
    SettingIap = 7,
    TurorialSingleBombPopUp = 8,
    NetIssuePopUp = 9,
    RatePopUp = 10,
};

}  // namespace ZEPT
