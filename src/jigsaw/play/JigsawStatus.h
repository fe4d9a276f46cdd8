/*
 * String constants for how a picture opens, completes and closes. They hold no state, and being
 * static constexpr they need no definition in a source file. Each is a plain const char*, so ==
 * between two of them compares addresses; compare the text through a string type.
 */
#pragma once

namespace ZEPT {

// The phases a picture goes through, as every listener of the jigsaw events receives them.
struct OpenStatus {
    static constexpr const char* Init = "init";
    static constexpr const char* Continue = "continue";
    static constexpr const char* Complete = "complete";
};

struct CompleteStatus {
    static constexpr const char* ShowComplete = "show_complete";
    static constexpr const char* FirstComplete = "first_complete";
    static constexpr const char* RepeatComplete = "repeat_complete";
};

// The last three pair with the CompleteStatus values in the same order: "show_complete" has
// "show_complete_to_home".
struct CloseStatus {
    static constexpr const char* RestartToSelf = "restart_to_self";
    static constexpr const char* NextToSelt = "next_to_self";
    static constexpr const char* BreakToHome = "break_to_home";
    static constexpr const char* JumpToGame = "jump_to_game";
    static constexpr const char* ShowCompleteToHome = "show_complete_to_home";
    static constexpr const char* FirstCompleteToHome = "first_complete_to_home";
    static constexpr const char* RepeatCompleteToHome = "repeat_complete_to_home";
};

}  // namespace ZEPT
