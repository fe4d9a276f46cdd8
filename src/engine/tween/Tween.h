#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start value again
    Yoyo,     // every second loop plays backwards
};

// One running tween, made and owned by the Tweens system; set its options in the statement that
// makes it (they are read when it starts, after its delay). Keep it as Weak<Tween>: that reads
// null once the tween has completed or been killed. A tween bound to a target (a node or a
// component) dies silently, without callbacks, when the target is destroyed.
class Tween : public Object {
  public:
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // An unknown name logs a warning and keeps the current ease.
    Tween& SetEase(std::string_view name);
    // loops: how many times it plays (-1: forever, 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given is then a speed in units per second; the duration becomes the distance
    // from the start value to the end value divided by it, measured when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end value is then an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once, after the last loop (never for endless loops).
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is. With `complete`, a tween that has an end first jumps to its
    // end value and runs OnComplete; endless loops have no end and are only stopped.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool HasStarted() const { return started_; }
    // Seconds per loop (for a speed-based tween: its speed until it starts).
    float Duration() const { return duration_; }
    bool IsTargeting(const Object& target) const { return target_.Is(&target); }

  protected:
    // target: the object the tween changes (null: none); its death ends the tween.
    Tween(Object* target, float duration);
    // Reads the start value (and with it the end value of a relative tween).
    virtual void Begin(bool relative) = 0;
    // Writes the value for eased progress e (0 start, 1 end).
    virtual void Apply(float e) = 0;
    // Distance from start to end value, for speed-based tweens; false when it has no meaning.
    virtual bool Distance(float& out) const = 0;

  private:
    friend class Tweens;
    bool TargetGone() const { return hasTarget_ && !target_; }
    void Advance(double dt);
    void Start();
    void Finish();
    float EndProgress() const;
    void Die() { EndLife(); }

    Weak<Object> target_;
    bool hasTarget_;
    float duration_;
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool speedBased_ = false;
    bool relative_ = false;
    bool started_ = false;
    double waited_ = 0;   // time spent in the delay
    double elapsed_ = 0;  // time since the start, over all loops
    std::function<void()> onStart_, onUpdate_, onComplete_;
};

}  // namespace engine
