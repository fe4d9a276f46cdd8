/*
 * Recognises taps, drags and pinches in the frame's touches and passes them to the registered
 * receivers. Tick keeps a Finger record from press to release, including the node picked at the
 * press, and decides from it whether the finger drags or taps. TrackPinch then follows a pair of
 * fingers separately. Results go out through Emit, which adds the camera and calls the receivers
 * that are still active. Input must have updated its touches before Tick runs, since a press is
 * recognised by its Began phase.
 */
#include "engine/input/Gestures.h"

#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine {

Vec3 Gesture::TouchToWorldPoint(float z) const {
    return camera ? Input::ScreenToWorld(*camera, position, z) : Vec3{};
}

Vec2 Gesture::WorldDelta() const {
    if (!camera) return {};
    // Converting both ends and subtracting cancels the camera's own position; converting the delta
    // alone would include it.
    Vec3 before = camera->ScreenToWorldPoint(position - deltaPosition);
    return (camera->ScreenToWorldPoint(position) - before).xy();
}

bool GestureReceiver::IsOnMe(const Gesture& g) const {
    return g.pickedObject && (g.pickedObject == &GetNode() || g.pickedObject->IsChildOf(GetNode()));
}

void GestureReceiver::OnEnable() {
    GetWorld().Get<Gestures>().Register(this);
}
void GestureReceiver::OnDisable() {
    GetWorld().Get<Gestures>().Unregister(this);
}

Node* Gestures::Pick(Vec2 screen) const {
    Camera* cam = camera_.Get();
    if (!cam) return nullptr;
    return cam->GetWorld().Get<Physics2D>().GetRayIntersection(*cam, screen, pickLayerMask).node;
}

Gestures::Finger* Gestures::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void Gestures::Emit(Gesture g) {
    g.camera = camera_.Get();
    // Receivers may switch themselves or others off while hearing it: they are called from a
    // snapshot whose buffer is kept between gestures.
    std::vector<Weak<GestureReceiver>> nested;
    // An Emit started from inside a receiver gets its own list, because refilling snapshot_ would
    // break the loop still running over it.
    std::vector<Weak<GestureReceiver>>& snapshot = emitting_ ? nested : snapshot_;
    snapshot.assign(receivers_.begin(), receivers_.end());
    const bool outer = !emitting_;
    emitting_ = true;
    for (auto& w : snapshot) {
        GestureReceiver* r = w.Get();
        // Unregister does not touch the snapshot, so a receiver switched off by an earlier one is
        // skipped here.
        if (!r || !r->IsActiveAndEnabled()) continue;
        switch (g.type) {
            case Gesture::Type::DragStart:
                r->OnDragStart(g);
                break;
            case Gesture::Type::Drag:
                r->OnDrag(g);
                break;
            case Gesture::Type::DragEnd:
                r->OnDragEnd(g);
                break;
            case Gesture::Type::SimpleTap:
                r->OnSimpleTap(g);
                break;
            case Gesture::Type::DoubleTap:
                r->OnDoubleTap(g);
                break;
            case Gesture::Type::Pinch:
                r->OnPinch(g);
                break;
            case Gesture::Type::PinchEnd:
                r->OnPinchEnd(g);
                break;
        }
    }
    if (outer) {
        emitting_ = false;
        snapshot_.clear();
    }
}

void Gestures::Tap(Gesture g, double now) {
    bool second = lastTap_.valid && now - lastTap_.time <= doubleTapTime &&
                  Vec2::Distance(g.position, lastTap_.position) <= doubleTapDistance;
    g.type = second ? Gesture::Type::DoubleTap : Gesture::Type::SimpleTap;
    // A double tap clears `valid`, so it cannot be half of another: three quick taps give
    // SimpleTap, DoubleTap, SimpleTap.
    lastTap_ = {!second, now, g.position};
    Emit(g);
}

void Gestures::Tick(World& world, float) {
    const Input& input = world.Get<Input>();
    double now = world.GetTime().time;
    int held = 0;
    for (const Touch& t : input.Touches()) held += t.phase != TouchPhase::Ended;

    for (const Touch& t : input.Touches()) {
        if (t.phase == TouchPhase::Began)
            fingers_.push_back(
                {t.id, t.startPosition, t.startTime, Pick(t.startPosition), t.pressedOverUI});
        Finger* f = FindFinger(t.id);
        if (!f) continue;
        // TouchCount also counts a finger lifted this frame. `shared` is never cleared, so the
        // finger left alone on the screen still cannot tap or drag.
        if (input.TouchCount() > 1) f->shared = true;
        Gesture g;
        g.fingerId = t.id;
        g.touchCount = held;
        g.position = t.position;
        g.startPosition = f->start;
        g.deltaPosition = t.deltaPosition;
        g.actionTime = static_cast<float>(now - f->startTime);
        g.pickedObject = f->picked.Get();
        g.isOverUI = f->overUI;
        if (t.phase == TouchPhase::Ended) {
            if (f->dragging) {
                g.type = Gesture::Type::DragEnd;
                Emit(g);
            } else if (!f->shared && g.actionTime <= tapMaxTime) {
                Tap(g, now);
            }
            // Comes after the emits because `f` points into fingers_.
            std::erase_if(fingers_, [&](const Finger& x) { return x.id == t.id; });
            continue;
        }
        if (f->dragging && f->shared) {
            f->dragging = false;
            g.type = Gesture::Type::DragEnd;
            Emit(g);
        } else if (!f->dragging && !f->shared &&
                   Vec2::Distance(t.position, f->start) > dragThreshold) {
            // The distance is taken from the press point, so slow movement adds up: 6 then 5
            // pixels in a line make 11, over the default 10. That frame sends DragStart in place
            // of Drag.
            f->dragging = true;
            g.type = Gesture::Type::DragStart;
            Emit(g);
        } else if (f->dragging && t.phase == TouchPhase::Moved) {
            g.type = Gesture::Type::Drag;
            Emit(g);
        }
    }
    TrackPinch(world, now, held);
}

void Gestures::TrackPinch(World& world, double now, int held) {
    const Input& input = world.Get<Input>();
    const Touch* a = pinch_.active ? input.FindTouch(pinch_.a) : nullptr;
    const Touch* b = pinch_.active ? input.FindTouch(pinch_.b) : nullptr;
    if (pinch_.active) {
        Gesture g;
        g.fingerId = pinch_.a;
        g.touchCount = held;
        g.startPosition = pinch_.startCentre;
        g.actionTime = static_cast<float>(now - pinch_.startTime);
        g.pickedObject = pinch_.picked.Get();
        g.isOverUI = pinch_.overUI;
        bool over = !a || !b || a->phase == TouchPhase::Ended || b->phase == TouchPhase::Ended;
        if (a && b) {
            Vec2 centre = (a->position + b->position) / 2;
            g.position = centre;
            // Rebuilds the previous centre from the deltas: x of 10 and 30 after moving 2 and 4
            // gives 20 - 17 = 3.
            g.deltaPosition =
                centre - (a->position - a->deltaPosition + b->position - b->deltaPosition) / 2;
            float d = Vec2::Distance(a->position, b->position);
            g.deltaPinch = d - pinch_.lastDistance;
            // With distances of 100 at the start, 120 last frame and 150 now, deltaPinch is 30 and
            // pinchRatio 1.5. Fingers that began on one point keep ratio 1.
            g.pinchRatio = pinch_.startDistance > 0 ? d / pinch_.startDistance : 1;
            pinch_.lastDistance = d;
        }
        if (over) {
            pinch_.active = false;
            g.type = Gesture::Type::PinchEnd;
            Emit(g);
        } else if (g.deltaPinch != 0) {
            g.type = Gesture::Type::Pinch;
            Emit(g);
        }
        // No new pinch begins in the frame one ends; if exactly two fingers are still down, theirs
        // starts next frame.
        return;
    }
    if (held != 2) return;
    const Touch* first = nullptr;
    const Touch* second = nullptr;
    for (const Touch& t : input.Touches()) {
        // held == 2 guarantees that both pointers get set.
        if (t.phase == TouchPhase::Ended) continue;
        (first ? second : first) = &t;
    }
    Vec2 centre = (first->position + second->position) / 2;
    float d = Vec2::Distance(first->position, second->position);
    // Starting sends nothing; the first Pinch comes once the distance has changed from `d`.
    pinch_ = {true,
              first->id,
              second->id,
              d,
              d,
              centre,
              now,
              Pick(centre),
              first->pressedOverUI || second->pressedOverUI};
}

}  // namespace engine
