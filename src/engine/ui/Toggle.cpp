/*
 * SetIsOn stores, shows and then notifies only on a real change, while SetIsOnWithoutNotify
 * refreshes both graphics on each call and stays silent.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::OnClick() {
    SetIsOn(!isOn_);
    Button::OnClick();
}

void Toggle::Show() {
    if (onGraphic) onGraphic->SetActive(isOn_);
    if (offGraphic) offGraphic->SetActive(!isOn_);
}

}  // namespace engine
