/*
 * One click closes the popup and more are ignored until OnEnter; Init runs there only if it has
 * not yet.
 */
#include "ui/TurorialBoomPopUp.h"

namespace ZEPT {

void TurorialBoomPopUp::Awake() {
    if (backButton)
        backButton->onClick.AddListener([this] {
            if (isClicked) return;
            isClicked = true;
            hideAnim();
        });
}

void TurorialBoomPopUp::OnEnter() {
    isClicked = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
}

}  // namespace ZEPT
