/*
 * OnEnter re-arms the retry, and repeated clicks stop before reaching the base.
 */
#include "ui/SettingPopUp.h"

namespace ZEPT {

void SettingPopUp::OnEnter() {
    isClicked = false;
    SettingPopUpBase::OnEnter();
}

void SettingPopUp::OnRetryClick() {
    if (isClicked) return;
    isClicked = true;
    SettingPopUpBase::OnRetryClick();
}

}  // namespace ZEPT
