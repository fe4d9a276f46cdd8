#pragma once
#include <functional>

#include "core/AudioCueEventChannelSO.h"
#include "engine/anim/Animator.h"
#include "ui/UIBase.h"

namespace ZEPT {

// What every popup shares: its animator plays the show animation when the popup is shown and
// the hide animation on the "Hide" trigger; their end events "ShowAction" and "HideAction" call
// back here. The popup leaves the screen stack only when the hide animation ends, and only then
// runs its follow-up (restart, revive, return home).
class PopUpBase : public UIBase {
  public:
    engine::Weak<AudioCueEventChannelSO> _audioCueChannel;
    const AudioCueSO* _openCue = nullptr;
    const AudioCueSO* _closeCue = nullptr;

    // Fetches the animator and listens to its end events, then hides the popup.
    void Init() override;
    void OnEnter() override;

    // End of the show animation.
    virtual void ShowAction();
    // End of the hide animation: off the stack, then the follow-up.
    virtual void HideAction();

    bool IsHiding() const { return isHiding; }

  protected:
    // Starts the hide animation once; a second request while hiding is ignored. `callback` runs
    // after the popup left the stack.
    void hideAnim(std::function<void()> callback = {});

    // Plays `cue` on the popup's audio channel (nothing when either is missing).
    void PlayCue(const AudioCueSO* cue);

    std::function<void()> showAction;
    engine::Animator* animator = nullptr;

  private:
    std::function<void()> hideAction;
    bool isHiding = false;
    int showHandler_ = 0;
    int hideHandler_ = 0;
};

}  // namespace ZEPT
