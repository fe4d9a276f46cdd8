/*
 * Forwards the provider calls to one reward break screen held by a weak reference, so once the
 * screen is gone nothing is loaded and a show answers false at once.
 */
#include "services/RewardBreakProvider.h"

#include <utility>

RewardBreakProvider::~RewardBreakProvider() {
    if (ZEPT::RewardBreak* screen = screen_.Get(); screen && screen->IsShowing()) screen->Abandon();
}

// One screen serves every position and group, so both arguments are ignored.
bool RewardBreakProvider::IsLoaded(std::string_view, std::string_view) {
    ZEPT::RewardBreak* screen = screen_.Get();
    return screen && screen->IsLoaded();
}

void RewardBreakProvider::Show(std::string_view position, std::string_view,
                               std::function<void(bool)> closed) {
    if (ZEPT::RewardBreak* screen = screen_.Get())
        screen->Show(position, std::move(closed));
    else if (closed)
        closed(false);
}
