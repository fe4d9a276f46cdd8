#include "ui/TutorialSingleBombPopUp.h"

#include "core/DelayToInvoke.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/BombButton.h"
#include "services/EventLogChannelSO.h"

namespace ZEPT {

void TutorialSingleBombPopUp::OnClosing() {
    if (!ApplicationModel::NeedTutorialSingeBomb()) return;
    // A global delayed call: it runs after this popup has left the stack. The lesson counts as
    // done only with its bomb dealt, so an app that quits in between keeps the free bomb due.
    DelayToInvoke::DelayToInvokeBySecond(
        [&world = GetWorld(), from = engine::Weak<engine::Node>(bombButtonTrans),
         log = prop_use_log] {
            engine::Node* node = from.Get();
            if (node && ApplicationModel::NeedTutorialSingeBomb() &&
                BombButton::GrantBomb(world, *node, log.Get()))
                ApplicationModel::TutorialSingeBombFinish();
        },
        kGrantDelay);
}

}  // namespace ZEPT
