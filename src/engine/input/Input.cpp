/*
 * Collects raw pointer, wheel and key events as they arrive and turns them into one consistent
 * state per frame. The event methods only queue; Tick first drops fingers that ended and resets
 * the rest, then lets Apply consume the queue in order until an event has to wait. touches_ and
 * frameStart_ run in parallel by index, and the difference between them gives each touch's
 * movement.
 */
#include "engine/input/Input.h"

#include <utility>

#include "engine/render/Camera.h"

namespace engine {

void Input::PointerDown(Vec2 screen, int id) {
    pending_.push_back({Kind::Down, screen, id});
}
void Input::PointerMove(Vec2 screen, int id) {
    pending_.push_back({Kind::Move, screen, id});
}
void Input::PointerUp(Vec2 screen, int id) {
    pending_.push_back({Kind::Up, screen, id});
}

void Input::Wheel(Vec2 steps) {
    pendingWheel_ += steps;
}
void Input::KeyDown(Key key) {
    pendingKeys_ |= KeyBit(key);
}

const Touch* Input::FindTouch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

Touch* Input::Find(int id) {
    return const_cast<Touch*>(std::as_const(*this).FindTouch(id));
}

Vec3 Input::ScreenToWorld(const Camera& camera, Vec2 screen, float z) {
    Vec3 p = camera.ScreenToWorldPoint(screen);
    return {p.x, p.y, z};
}

Vec3 Input::PointerWorldPoint(const Camera& camera, float z) const {
    return ScreenToWorld(camera, PointerPosition(), z);
}

bool Input::Apply(const Event& e, double now) {
    Touch* t = Find(e.id);
    switch (e.kind) {
        case Kind::Down:
            if (t && t->phase == TouchPhase::Ended) return false;  // pressed again: next frame
            if (t) {
                t->position = e.position;
                break;
            }
            // Returning true discards the press, and with no touch recorded the finger's later
            // moves and release are consumed too.
            if (!multiTouchEnabled && !touches_.empty()) return true;
            touches_.push_back(
                {e.id, TouchPhase::Began, e.position, {}, e.position, now, IsOverUI(e.position)});
            frameStart_.push_back(e.position);
            break;
        case Kind::Move:
            if (!t) {
                if (touches_.empty()) hover_ = e.position;  // a mouse moving without a press
                return true;
            }
            if (t->phase == TouchPhase::Ended) return false;
            t->position = e.position;
            // Began is kept even if the finger moves in the same frame, or the press would go
            // unseen.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            break;
        case Kind::Up:
            if (!t) return true;
            if (t->phase == TouchPhase::Began) return false;  // released in the frame it pressed
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            break;
    }
    hover_ = e.position;
    return true;
}

void Input::Tick(World& world, float) {
    // Lifted fingers leave; the rest start the frame at rest.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].phase == TouchPhase::Ended) {
            touches_.erase(touches_.begin() + static_cast<long>(i));
            frameStart_.erase(frameStart_.begin() + static_cast<long>(i));
        }
    }
    for (size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Stationary;
        frameStart_[i] = touches_[i].position;
    }
    wheel_ = std::exchange(pendingWheel_, {});
    keys_ = std::exchange(pendingKeys_, 0);
    double now = world.GetTime().time;
    // The first refused event also holds back those behind it, which keeps their order. For Down
    // and Up queued together, this frame takes Down and the next takes Up, the phase being
    // Stationary by then.
    size_t used = 0;
    while (used < pending_.size() && Apply(pending_[used], now)) ++used;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
    for (size_t i = 0; i < touches_.size(); ++i)
        touches_[i].deltaPosition = touches_[i].position - frameStart_[i];
    // Set last, because adding or erasing touches can move the elements it points to.
    primary_ = touches_.empty() ? nullptr : &touches_.front();
}

}  // namespace engine
