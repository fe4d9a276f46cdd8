#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Callbacks.h"

// Announces the usable part of the screen (in screen pixels, origin bottom-left) to whatever lays
// itself out around notches and rounded corners. One per world; on a desktop the whole window.
class SafeAreaAdaptor : public engine::Component {
  public:
    // The world's adaptor; null when the scene has none.
    static SafeAreaAdaptor* Instance(engine::World& world);

    engine::Rect SafeArea() const;
    // Raised with the new rectangle whenever it changes (a resize, a turn of the device).
    engine::Callbacks<engine::Rect>& OnSafeAreaUpdate() { return onSafeAreaUpdate; }

  protected:
    void Awake() override;
    void Update(float dt) override;

  private:
    engine::Callbacks<engine::Rect> onSafeAreaUpdate;
    engine::Rect announced;
};
