/*
 * Carries one tween from its delay through its loops to its end. Advance adds up time, calls Start
 * once the delay is over, then folds the elapsed time into a single loop and hands the eased
 * progress to Apply. Both a natural end and a completing Kill go through Finish. Callbacks may
 * kill the tween or destroy its target, so both are checked again after Start.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Frame steps are floats summed in doubles; this keeps an end that falls on a frame boundary in
// that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// hasTarget_ tells a tween made without a target from one whose target has died, as target_ reads
// null in both cases.
Tween::Tween(Object* target, float duration)
    : target_(target), hasTarget_(target != nullptr), duration_(duration) {}

Tween& Tween::SetDelay(float seconds) {
    if (started_)
        Log::Warning("Tween delay set after the tween started; ignored");
    else
        delay_ = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    if (auto ease = EaseFromName(name))
        ease_ = *ease;
    else
        Log::Warning("Unknown ease name: " + std::string(name));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

// Distance is asked here only whether it has a meaning; the number is measured in Start.
Tween& Tween::SetSpeedBased(bool speedBased) {
    float unused;
    if (started_)
        Log::Warning("Tween made speed-based after it started; ignored");
    else if (speedBased && !Distance(unused))
        Log::Warning("This tween has no distance and cannot be speed-based; ignored");
    else
        speedBased_ = speedBased;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (started_)
        Log::Warning("Tween made relative after it started; ignored");
    else
        relative_ = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsAlive()) return;
    if (TargetGone() || !complete || loops_ < 0) {
        Die();
        return;
    }
    // A tween still in its delay must read its start value before it can jump to the end.
    if (!started_) Start();
    if (IsAlive() && !TargetGone()) Finish();
}

void Tween::Start() {
    started_ = true;
    // Begin comes before Distance, which needs the start value. A distance of 300 at speed 150
    // gives a duration of 2.
    Begin(relative_);
    if (speedBased_) {
        float distance = 0;
        Distance(distance);
        if (duration_ <= 0) Log::Warning("Speed-based tween with a speed of zero ends at once");
        duration_ = duration_ > 0 ? distance / duration_ : 0;
    }
    if (onStart_) onStart_();
}

// An even number of Yoyo loops finishes on a backwards one, back at the start value.
float Tween::EndProgress() const {
    bool backwards = loopType_ == LoopType::Yoyo && loops_ % 2 == 0;
    return backwards ? 0.0f : 1.0f;
}

void Tween::Finish() {
    Apply(Evaluate(ease_, EndProgress()));
    // Dead before the callbacks run: they see its target free of this tween, and completing or
    // killing it from them changes nothing.
    Die();
    if (onUpdate_) onUpdate_();
    if (onComplete_) {
        // Moved to a local so that setting OnComplete from inside the callback can't destroy the
        // function being run.
        auto callback = std::move(onComplete_);
        callback();
    }
}

void Tween::Advance(double dt) {
    if (!started_) {
        waited_ += dt;
        if (waited_ + kTimeEpsilon < delay_) return;
        // Time beyond the delay counts towards the first loop: 0.51 waited of 0.5 leaves 0.01.
        dt = std::max(0.0, waited_ - delay_);
        Start();
        if (!IsAlive() || TargetGone()) return;
    }
    elapsed_ += dt;
    bool ends = duration_ <= 0 ||
                (loops_ > 0 && elapsed_ + kTimeEpsilon >= static_cast<double>(duration_) * loops_);
    if (ends) {
        Finish();
        return;
    }
    // With a duration of 2, 2.5 elapsed is loop 1 at t = 0.25, which Yoyo turns into 0.75.
    double loop = std::floor(elapsed_ / duration_);
    float t = static_cast<float>(elapsed_ / duration_ - loop);
    if (loopType_ == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) t = 1 - t;
    Apply(Evaluate(ease_, t));
    if (onUpdate_) onUpdate_();
}

}  // namespace engine
