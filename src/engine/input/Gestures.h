#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// One recognised gesture as receivers see it. Screen values are pixels (origin bottom-left).
struct Gesture {
    enum class Type { DragStart, Drag, DragEnd, SimpleTap, DoubleTap, Pinch, PinchEnd };
    Type type = Type::SimpleTap;
    int fingerId = 0;              // the finger; a pinch: its first finger
    int touchCount = 0;            // fingers touching when it fired
    Vec2 position;                 // a pinch: the centre between its fingers
    Vec2 startPosition;            // where the finger (a pinch: the centre) started
    Vec2 deltaPosition;            // movement since the previous frame
    float actionTime = 0;          // seconds since the finger(s) went down
    float deltaPinch = 0;          // pinch: change of the fingers' distance this frame, pixels
    float pinchRatio = 1;          // pinch: fingers' distance over their distance when it began
    Node* pickedObject = nullptr;  // nearest collider's node under the start, through the camera
    bool isOverUI = false;         // the finger(s) pressed on a UI element
    const Camera* camera = nullptr;

    // The position through the gesture camera onto the plane z = `z`.
    Vec3 TouchToWorldPoint(float z = 0) const;
    // The movement since the previous frame in world units.
    Vec2 WorldDelta() const;
};

// Base of components that react to gestures. It hears every gesture while it is enabled and
// active; subclasses decide which concern them (usually those whose picked object is their node).
// Subclasses that override OnEnable/OnDisable call the base versions.
class GestureReceiver : public Component {
  public:
    bool allowOverUI = false;  // act on gestures that began on a UI element
    float sensitivity = 1;     // scale factor for subclasses' own use (zoom speed and the like)

    // The gesture picked this node (or a descendant) and may act here.
    bool IsOnMe(const Gesture& g) const;
    bool Allowed(const Gesture& g) const { return allowOverUI || !g.isOverUI; }

  protected:
    friend class Gestures;
    virtual void OnDragStart(const Gesture&) {}
    virtual void OnDrag(const Gesture&) {}
    virtual void OnDragEnd(const Gesture&) {}
    virtual void OnSimpleTap(const Gesture&) {}
    virtual void OnDoubleTap(const Gesture&) {}
    virtual void OnPinch(const Gesture&) {}
    virtual void OnPinchEnd(const Gesture&) {}
    void OnEnable() override;
    void OnDisable() override;
};

// Turns the frame's touches into gestures: a finger that moves more than `dragThreshold` drags;
// one released sooner without dragging taps, and a tap within `doubleTapTime` and
// `doubleTapDistance` of the previous tap's release is a double tap (instead of a second simple
// tap); two fingers pinch. A second finger ends a one-finger drag, and a finger that shared the
// screen with another never taps or drags.
class Gestures : public System {
  public:
    static constexpr Phase kPhase = Phase::InputCallbacks;
    float dragThreshold = 10;      // pixels
    float tapMaxTime = 0.5f;       // seconds between press and release
    float doubleTapTime = 0.3f;    // seconds between the two releases
    float doubleTapDistance = 50;  // pixels between the two releases
    unsigned pickLayerMask = ~0u;

    // The camera for picking and world points; none: nothing is picked.
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* GetCamera() const { return camera_.Get(); }
    Node* Pick(Vec2 screen) const;

    void Register(GestureReceiver* r) { receivers_.push_back(r); }
    void Unregister(GestureReceiver* r) { std::erase(receivers_, r); }
    void Tick(World& world, float dt) override;

  private:
    struct Finger {
        int id;
        Vec2 start;
        double startTime;
        Weak<Node> picked;
        bool overUI;
        bool dragging = false;
        bool shared = false;  // another finger touched meanwhile
    };
    struct Pinch {
        bool active = false;
        int a = 0, b = 0;
        float startDistance = 0, lastDistance = 0;
        Vec2 startCentre;
        double startTime = 0;
        Weak<Node> picked;
        bool overUI = false;
    };
    struct LastTap {
        bool valid = false;
        double time = 0;
        Vec2 position;
    };
    Finger* FindFinger(int id);
    void Emit(Gesture g);
    void Tap(Gesture g, double now);
    void TrackPinch(World& world, double now, int held);

    Weak<Camera> camera_;
    std::vector<GestureReceiver*> receivers_;
    std::vector<Weak<GestureReceiver>> snapshot_;
    bool emitting_ = false;
    std::vector<Finger> fingers_;
    Pinch pinch_;
    LastTap lastTap_;
};

}  // namespace engine
