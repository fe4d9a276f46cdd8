/*
 * Adds a log line to each opening of the closable popup.
 */
#include "ui/NetworkIssuePopUp.h"

#include "engine/core/Log.h"

namespace ZEPT {

void NetworkIssuePopUp::OnEnter() {
    ClosablePopUp::OnEnter();
    engine::Log::Info("Show Net Error");
}

}  // namespace ZEPT
