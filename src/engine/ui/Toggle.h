#pragma once
#include "engine/ui/Button.h"

namespace engine {

// An on/off button: a click flips it. `onGraphic` is shown while on, `offGraphic` while off.
class Toggle : public Button {
  public:
    Node* onGraphic = nullptr;
    Node* offGraphic = nullptr;
    Callbacks<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

  protected:
    void OnClick() override;
    void Awake() override { Show(); }

  private:
    void Show();
    bool isOn_ = true;
};

}  // namespace engine
