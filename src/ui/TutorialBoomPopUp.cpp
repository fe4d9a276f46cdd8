/*
 * On closing, a stored diamond step of 1 or 2 goes to the tutorial page; other values hide it.
 */
#include "ui/TutorialBoomPopUp.h"

#include "dice/supply/ApplicationModel.h"
#include "dice/supply/TutorialPage.h"

namespace ZEPT {

void TutorialBoomPopUp::OnClosing() {
    if (!tutorial) return;
    const int step = ApplicationModel::Get().TutorialDiamondStep;
    if (step == 1 || step == 2)
        tutorial->ShowDiamondStep(step);
    else
        tutorial->Hide();
}

}  // namespace ZEPT
