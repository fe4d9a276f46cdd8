/*
 * Turns pointer events into clicks and a pressed look. A press needs an interactable button, but
 * release and disabling restore the rest pose regardless, so a button switched off while held does
 * not stay pressed.
 */
#include "engine/ui/Button.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && EventSystem::GroupsAllowInteraction(GetNode());
}

void Button::OnEnable() {
    EventSystem::Of(GetWorld());
}

void Button::Click() {
    if (IsInteractable()) OnClick();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) ShowPressed(true);
}

void Button::OnPointerUp(const PointerEvent&) {
    ShowPressed(false);
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::ShowPressed(bool pressed) {
    // Without this check a second press would record the already pressed pose as the rest pose,
    // and a release without a press would write a stale one.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Node& target = pressTarget ? *pressTarget : GetNode();
    auto* rt = target.GetComponent<RectTransform>();
    if (pressed) {
        restOffset_ = rt ? rt->AnchoredPosition() : target.LocalPosition().xy();
        restScale_ = target.LocalScale();
    }
    Vec2 offset = pressed ? restOffset_ + pressedOffset : restOffset_;
    if (rt) {
        rt->SetAnchoredPosition(offset);
    } else {
        target.SetLocalPosition({offset.x, offset.y, target.LocalPosition().z});
    }
    target.SetLocalScale(pressed ? restScale_ * pressedScale : restScale_);
}

}  // namespace engine
