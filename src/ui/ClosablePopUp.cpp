/*
 * Sends the button and the back key through one guarded close; OnEnter clears the guard, so a
 * reopened popup can close again.
 */
#include "ui/ClosablePopUp.h"

namespace ZEPT {

void ClosablePopUp::Awake() {
    if (backButton) backButton->onClick.AddListener([this] { OnBackClick(); });
}

void ClosablePopUp::OnEnter() {
    isSelected = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
}

void ClosablePopUp::OnBackClick() {
    if (isSelected) return;
    isSelected = true;
    hideAnim();
    OnClosing();
}

}  // namespace ZEPT
