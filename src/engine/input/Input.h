#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Camera;

enum class TouchPhase { Began, Moved, Stationary, Ended };

// Keys game code may ask about (a desktop's arrows).
enum class Key { Left, Right, Up, Down };

// One finger (or the mouse) as seen in the current frame. Positions are screen pixels, origin at
// the bottom-left, y up.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    Vec2 startPosition;  // where the finger went down
    double startTime = 0;
    bool pressedOverUI = false;  // the press landed on a UI ray cast target
};

// This frame's pointer and touch state. The host (or a test, or the simulator) injects raw events
// at any time; they take effect at the start of the next frame, in the order given. The mouse is a
// finger on a desktop. A press and a release of the same finger never land in one frame: the
// release waits for the next, so every press is seen as down and then as up.
class Input : public System {
  public:
    static constexpr Phase kPhase = Phase::Input;
    static constexpr int kMouseId = 0;

    // Off: one finger at a time; a finger that lands while another touches is ignored until it
    // lifts.
    bool multiTouchEnabled = true;

    void PointerDown(Vec2 screen, int id = kMouseId);
    void PointerMove(Vec2 screen, int id = kMouseId);
    void PointerUp(Vec2 screen, int id = kMouseId);

    // Mouse wheel steps (x to the right, y away from the player) and key presses; like the
    // pointer, they count in the next frame.
    void Wheel(Vec2 steps);
    void KeyDown(Key key);
    // This frame's wheel steps, summed; zero when the wheel did not turn.
    Vec2 WheelDelta() const { return wheel_; }
    bool GetKeyDown(Key key) const { return (keys_ & KeyBit(key)) != 0; }

    // Touches of this frame, earliest press first; released ones stay for the frame of release.
    std::span<const Touch> Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int id) const;

    // The primary pointer: the earliest finger still touching (or just lifted).
    bool GetPointerDown() const { return primary_ && primary_->phase == TouchPhase::Began; }
    bool GetPointer() const { return primary_ && primary_->phase != TouchPhase::Ended; }
    bool GetPointerUp() const { return primary_ && primary_->phase == TouchPhase::Ended; }
    // The primary finger's position, or the last known pointer position when nothing touches.
    Vec2 PointerPosition() const { return primary_ ? primary_->position : hover_; }
    // The pointer through a camera onto the plane z = `z`.
    Vec3 PointerWorldPoint(const Camera& camera, float z = 0) const;
    static Vec3 ScreenToWorld(const Camera& camera, Vec2 screen, float z = 0);

    // The UI layer installs its ray cast here so that world input can leave UI presses alone.
    void SetUIHitTest(std::function<bool(Vec2 screen)> test) { uiHitTest_ = std::move(test); }
    bool IsOverUI(Vec2 screen) const { return uiHitTest_ && uiHitTest_(screen); }
    bool IsPointerOverUI() const { return IsOverUI(PointerPosition()); }

    void Tick(World& world, float dt) override;

  private:
    static unsigned KeyBit(Key key) { return 1u << static_cast<unsigned>(key); }
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 position;
        int id;
    };
    Touch* Find(int id);
    // False when the event must wait for the next frame.
    bool Apply(const Event& e, double now);

    std::vector<Event> pending_;
    std::vector<Touch> touches_;
    std::vector<Vec2> frameStart_;  // positions at the start of the frame, by touch
    const Touch* primary_ = nullptr;
    Vec2 hover_;
    Vec2 pendingWheel_, wheel_;
    unsigned pendingKeys_ = 0, keys_ = 0;
    std::function<bool(Vec2)> uiHitTest_;
};

}  // namespace engine
