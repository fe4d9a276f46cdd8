/*
 * Four buttons feed one handler, OnChoice, which locks out further answers until the next OnEnter.
 */
#include "ui/RatePopUp.h"

namespace ZEPT {

void RatePopUp::Awake() {
    const std::pair<engine::Button*, RateChoice> answers[] = {
        {rateButton, RateChoice::Rate},
        {laterButton, RateChoice::Postpone},
        {feedbackButton, RateChoice::Feedback},
        {noButton, RateChoice::Refuse}};
    for (auto [button, choice] : answers)
        if (button) button->onClick.AddListener([this, choice = choice] { OnChoice(choice); });
}

void RatePopUp::OnEnter() {
    isSelected = false;
    PopUpBase::OnEnter();
}

void RatePopUp::OnChoice(RateChoice choice) {
    if (isSelected) return;
    isSelected = true;
    // Captures the choice by value and not the popup, so the follow-up needs nothing from this
    // object.
    hideAnim([choice] { MiscUtils::OnRateChoice(choice); });
}

}  // namespace ZEPT
