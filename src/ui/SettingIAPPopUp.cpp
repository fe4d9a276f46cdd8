/*
 * Adds the contact button to the wiring of SettingPopUpBase::Awake, which must still be called.
 */
#include "ui/SettingIAPPopUp.h"

#include "services/MiscUtils.h"

namespace ZEPT {

void SettingIAPPopUp::Awake() {
    SettingPopUpBase::Awake();
    if (contactButton) contactButton->onClick.AddListener([this] { OnContactClick(); });
}

void SettingIAPPopUp::OnContactClick() {
    MiscUtils::SendEmail();
}

}  // namespace ZEPT
