#include "ui/TutorialSingleBombPopUp.h"

#include "core/DelayToInvoke.h"
#include "dice/supply/ApplicationModel.h"
#include "dice/supply/BombButton.h"
#include "services/EventLogChannelSO.h"

namespace ZEPT {

void TutorialSingleBombPopUp::OnClosing() {
    if (!ApplicationModel::NeedTutorialSingeBomb()) return;
    ApplicationModel::TutorialSingeBombFinish();
    // A global delayed call: it runs after this popup has left the stack.
    DelayToInvoke::DelayToInvokeBySecond(
        [&world = GetWorld(), from = engine::Weak<engine::Node>(bombButtonTrans),
         log = prop_use_log] {
            if (engine::Node* node = from.Get()) BombButton::GrantBomb(world, *node, log.Get());
        },
        kGrantDelay);
}

}  // namespace ZEPT
