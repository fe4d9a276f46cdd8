#include "ui/TutorialBoomPopUp.h"

#include "dice/supply/ApplicationModel.h"
#include "dice/supply/TutorialPage.h"

namespace ZEPT {

void TutorialBoomPopUp::Awake() {
    if (backButton) backButton->onClick.AddListener([this] { OnBackBtnClick(); });
}

void TutorialBoomPopUp::OnEnter() {
    if (!isInit) Init();
    if (animator) animator->SetEnabled(true);
    PopUpBase::OnEnter();
    isClicked = false;
}

void TutorialBoomPopUp::OnBackBtnClick() {
    if (isClicked) return;
    isClicked = true;
    hideAnim();
    if (!tutorial) return;
    const int step = ApplicationModel::Get().TutorialDiamondStep;
    if (step == 1 || step == 2)
        tutorial->ShowDiamondStep(step);
    else
        tutorial->Hide();
}

}  // namespace ZEPT
