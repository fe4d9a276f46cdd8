#pragma once
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "ui/PopUpBase.h"

class EventLogChannelSO;

namespace ZEPT {

// The bomb's lesson, opened by the first press of the bomb button; closing it grants the free
// bomb from the bomb button a moment later.
class TutorialSingleBombPopUp : public PopUpBase {
  public:
    static constexpr float kGrantDelay = 0.1f;

    engine::Node* bombButtonTrans = nullptr;
    engine::Weak<EventLogChannelSO> prop_use_log;
    engine::Button* backButton = nullptr;

    void OnEnter() override;
    // Closes the popup once; the first time ever it also grants the free bomb.
    void OnBackBtnClick();
    void OnBackKey() override { OnBackBtnClick(); }

  protected:
    void Awake() override;

  private:
    bool isClicked = false;
};

}  // namespace ZEPT
