#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// Plays a controller's states on its node: triggers move between states, clips write their
// tracks under the node, and clip events call the handlers registered by name.
//
// Timing: a trigger or Play() takes effect in the next animation phase, and that frame already
// advances the new state by the frame's delta; so a 0.5 s clip triggered during frame 1 ends
// (and fires an end event) in frame 30 at 60 frames per second. Each event fires once per pass,
// in the frame whose time range covers it; looping clips fire again on every loop.
//
// Switching the animator off (SetEnabled(false), or its node going inactive) freezes it: it
// neither advances nor writes, so the pose holds. Switching it on again re-enters the default
// state from time 0 and forgets pending triggers, unless `keepStateOnDisable` is set, in which
// case it resumes where it stopped. Triggers and Play() on an animator that is off are ignored.
//
// A non-looping clip writes its pose while it runs and once more at its end, then stops writing,
// so tweens may take over those properties until another state is entered.
class Animator : public Component {
  public:
    using EventHandler = std::function<void()>;
    using AnyEventHandler = std::function<void(const std::string& name)>;

    bool keepStateOnDisable = false;

    // A stable id for trigger and state names.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    // Jumps to the state at time 0 (logs when there is no such state).
    void Play(std::string_view stateName);

    // Empty while there is no controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Time in the state over its clip length: passes 1 at the clip end and keeps counting loops.
    float NormalizedTime() const;
    float CurrentClipLength() const;

    // Handlers of clip events by name; several may listen to one name. Returns an id for
    // RemoveHandler.
    int OnEvent(std::string name, EventHandler handler);
    // Hears every event (a relay for game code that dispatches on the name).
    int OnAnyEvent(AnyEventHandler handler);
    void RemoveHandler(int id);

    // One animation-phase step; called by AnimatorSystem.
    void Advance(float dt);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Handler {
        int id;
        std::string name;  // empty for an any-event handler
        EventHandler onEvent;
        AnyEventHandler onAny;
    };
    const AnimatorController::State* Current() const;
    void Enter(int state);
    bool TakeTransition();
    // Fires the current clip's events in (from, to]; false when a handler changed the animator.
    bool FireEvents(double from, double to);
    bool Fire(const std::string& name);

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    double time_ = 0;
    bool fresh_ = true;      // no step yet in this state: events at time 0 are still due
    bool poseDone_ = false;  // a non-looping clip has written its end pose
    unsigned generation_ = 0;
    std::vector<int> triggers_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 1;
    std::unordered_set<std::string> warned_;
};

// Advances every animator that is on, once a frame, in the animation phase.
class AnimatorSystem : public System {
  public:
    static constexpr Phase kPhase = Phase::Animation;
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Tick(World& world, float dt) override;

  private:
    std::vector<Animator*> animators_;  // null holes while ticking
    bool ticking_ = false;
};

}  // namespace engine
