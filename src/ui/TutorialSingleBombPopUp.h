#pragma once
#include "engine/core/Node.h"
#include "ui/ClosablePopUp.h"

class EventLogChannelSO;

namespace ZEPT {

// The bomb's lesson, opened by the first press of the bomb button; closing it grants the free
// bomb from the bomb button a moment later.
class TutorialSingleBombPopUp : public ClosablePopUp {
  public:
    static constexpr float kGrantDelay = 0.1f;

    engine::Node* bombButtonTrans = nullptr;
    engine::Weak<EventLogChannelSO> prop_use_log;

  protected:
    // The first time ever it also grants the free bomb.
    void OnClosing() override;
};

}  // namespace ZEPT
