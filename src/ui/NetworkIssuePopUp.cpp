#include "ui/NetworkIssuePopUp.h"

#include "engine/core/Log.h"

namespace ZEPT {

void NetworkIssuePopUp::Awake() {
    if (backButton) backButton->onClick.AddListener([this] { OnBackClick(); });
}

void NetworkIssuePopUp::OnEnter() {
    isSelected = false;
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
    engine::Log::Info("Show Net Error");
}

void NetworkIssuePopUp::OnBackClick() {
    if (isSelected) return;
    isSelected = true;
    hideAnim();
}

}  // namespace ZEPT
