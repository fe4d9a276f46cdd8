/*
 * Closes once per opening: the first click sets isClicked and starts the hide, later ones return,
 * and OnEnter clears the flag.
 */
#include "ui/ExtraDiceStandIn.h"

namespace ZEPT {

void ExtraDiceStandIn::Awake() {
    if (closeButton)
        closeButton->onClick.AddListener([this] {
            if (isClicked) return;
            isClicked = true;
            hideAnim();
        });
}

void ExtraDiceStandIn::OnEnter() {
    isClicked = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
}

}  // namespace ZEPT
