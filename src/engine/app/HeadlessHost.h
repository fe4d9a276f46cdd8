#pragma once
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class RectTransform;

// A host for tests and the simulator: a headless app stepped with the fixed frame, with input
// injected as a player's finger would give it and the log captured.
class HeadlessHost {
  public:
    HeadlessHost();
    explicit HeadlessHost(AppOptions options);

    App& GetApp() { return app_; }
    World& GetWorld() { return app_.GetWorld(); }
    Log::Capture& Logs() { return logs_; }

    void Advance(float seconds) { app_.Advance(seconds); }
    void Frames(int n);

    void PointerDown(Vec2 screen, int id = 0);
    void PointerMove(Vec2 screen, int id = 0);
    void PointerUp(Vec2 screen, int id = 0);
    // A press and a release at the same point, a frame apart, then one more frame.
    void Tap(Vec2 screen, int id = 0);
    // Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(Vec2 from, Vec2 to, int frames, int id = 0);

    // The screen point at the centre of a UI element.
    Vec2 ScreenPointOf(const RectTransform& rect) const;
    // Taps the button's centre through the pointer, as a player would: a hidden or covered button
    // is not reached. True when the tap landed on this button.
    bool Press(const Button& button);

  private:
    App app_;
    Log::Capture logs_;
};

}  // namespace engine
