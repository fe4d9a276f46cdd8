#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Callbacks.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// A clickable UI element: a press and a release over it click it, when it and the canvas groups
// above it are interactable. While held, its target (this node unless set; a child of it, such as
// the face of a candy button) is shown pressed: moved by `pressedOffset` canvas units and scaled
// by `pressedScale`. A button that cannot act still takes the press, so nothing below reacts.
class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Node* pressTarget = nullptr;  // this node or a node of its subtree
    Vec2 pressedOffset{0, 0};
    float pressedScale = 1;
    Callbacks<> onClick;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // Clicks it as a release over it would (does nothing when not interactable).
    void Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

  protected:
    // What a click does; subclasses add to it.
    virtual void OnClick() { onClick.Invoke(); }
    void OnEnable() override;
    void OnDisable() override { ShowPressed(false); }

  private:
    void ShowPressed(bool pressed);
    bool pressed_ = false;
    Vec2 restOffset_;
    Vec3 restScale_;
};

}  // namespace engine
