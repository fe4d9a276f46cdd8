#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace ZEPT {

// A full screen or popup on the screen manager's stack. Subclasses extend the hooks and call
// these defaults, which show and hide the screen's node and switch its input.
class UIBase : public engine::Component {
  public:
    // Marks the screen set up, fetches its canvas group and hides it.
    virtual void Init();
    // Shows the screen (setting it up first if needed).
    virtual void OnEnter();
    // Another screen went on top: stays visible but takes no input.
    virtual void OnPause();
    // On top again: takes input again.
    virtual void OnResume();
    virtual void OnExit();
    // Escape or a phone's back button while this screen is on top: what its way back does.
    // Nothing by default (the main menu asks nothing and stays).
    virtual void OnBackKey() {}

    bool isInit = false;

  protected:
    engine::CanvasGroup* _canvasGroup = nullptr;

  private:
    void SetInteractable(bool interactable);
};

}  // namespace ZEPT
