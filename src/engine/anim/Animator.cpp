/*
 * Runs a state machine over clips, one step per animator and tick. A step takes at most one
 * pending trigger, moves time on, writes the pose, fires the events that came due, and may carry
 * leftover time into `next` states. Event handlers can change or destroy the animator in the
 * middle of a step, so entering a state, changing controller and switching off all bump
 * generation_, and the step gives up once that number has moved. The system holds plain pointers,
 * added on enable and removed on disable.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Frame times are sums of float steps; this slack keeps an event at exactly 0.5 s in the frame
// whose nominal end is 0.5 s, whichever way the rounding went.
constexpr double kEps = 1e-4;
// Bounds the chain of zero-length states one frame may walk through.
constexpr int kMaxHops = 8;
// Caps how many passes FireEvents looks ahead, so a tiny looping clip under a long step cannot
// stall the frame; events of later passes are dropped.
constexpr long kMaxLoopsPerFrame = 1000;

}  // namespace

// The arithmetic wraps at 32 bits, so an id may be negative, and two names that collide count as
// the same trigger.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return static_cast<int>(h);
}

// Setting the same controller again changes nothing, so the running state goes on. With a new one,
// state_ = -1 makes the next OnEnable enter the default state even under keepStateOnDisable.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    state_ = -1;
    triggers_.clear();
    warned_.clear();
    // Enter does not run when the animator is off or the controller is null, so a step in progress
    // must be stopped from here.
    ++generation_;
    if (controller_ && IsActiveAndEnabled()) Enter(controller_->DefaultState());
}

void Animator::SetTrigger(int id) {
    if (!IsActiveAndEnabled()) {
        Log::Debug("Animator on " + GetNode().Name() + " is off: trigger ignored");
        return;
    }
    // A pending trigger is held once: setting it twice before it is taken causes one transition.
    if (std::find(triggers_.begin(), triggers_.end(), id) == triggers_.end())
        triggers_.push_back(id);
}

void Animator::ResetTrigger(int id) {
    std::erase(triggers_, id);
}

void Animator::Play(std::string_view stateName) {
    if (!IsActiveAndEnabled()) {
        Log::Debug("Animator on " + GetNode().Name() + " is off: Play ignored");
        return;
    }
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator.Play: no state \"" + std::string(stateName) + "\" on " +
                     GetNode().Name());
        return;
    }
    // Playing the current state restarts it. Pending triggers are kept, so the next step may leave
    // this state before it has written a pose.
    Enter(state);
}

const AnimatorController::State* Animator::Current() const {
    return controller_ && state_ >= 0 ? &controller_->States()[state_] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string kNone;
    const auto* s = Current();
    return s ? s->name : kNone;
}

float Animator::CurrentClipLength() const {
    const auto* s = Current();
    return s && s->clip ? s->clip->length : 0;
}

float Animator::NormalizedTime() const {
    if (!Current()) return 0;
    float length = CurrentClipLength();
    // Without a length there is nothing to divide by: such a state reads 0 until its first step
    // and 1 afterwards.
    if (length <= 0) return fresh_ ? 0 : 1;
    return static_cast<float>(time_ / length);
}

int Animator::OnEvent(std::string name, EventHandler handler) {
    handlers_.push_back({nextHandlerId_, std::move(name), std::move(handler), nullptr});
    return nextHandlerId_++;
}

int Animator::OnAnyEvent(AnyEventHandler handler) {
    handlers_.push_back({nextHandlerId_, {}, nullptr, std::move(handler)});
    return nextHandlerId_++;
}

void Animator::RemoveHandler(int id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Animator::OnEnable() {
    GetWorld().Get<AnimatorSystem>().Add(this);
    // A resumed state keeps its time and its pending triggers; state_ is below 0 when no state has
    // been entered under this controller.
    if (controller_ && (!keepStateOnDisable || state_ < 0)) {
        triggers_.clear();
        Enter(controller_->DefaultState());
    }
}

void Animator::OnDisable() {
    ++generation_;
    if (auto* system = GetWorld().Find<AnimatorSystem>()) system->Remove(this);
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    fresh_ = true;
    poseDone_ = false;
    ++generation_;
}

// The order of the transitions decides, not the order in which triggers were set. One trigger is
// used up per call; the rest stay pending for later steps.
bool Animator::TakeTransition() {
    for (const auto& t : controller_->Transitions()) {
        auto trigger = std::find(triggers_.begin(), triggers_.end(), t.triggerHash);
        if (trigger == triggers_.end()) continue;
        if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), state_) == t.from.end())
            continue;
        triggers_.erase(trigger);
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!Current()) return;
    TakeTransition();
    Weak<Animator> self(this);
    double remaining = dt;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const auto& state = *Current();
        const AnimationClip* clip = state.clip;
        float length = clip ? clip->length : 0;
        bool looping = clip && clip->loop && length > 0;
        double from = time_, to = time_ + remaining;
        time_ = to;
        unsigned generation = generation_;
        if (clip && !poseDone_) {
            // A loop of 1 s at time 2.25 is sampled at 0.25; a clip that does not loop stays at
            // its last moment.
            double t = looping ? std::fmod(to, length) : std::min<double>(to, length);
            clip->Apply(GetNode(), static_cast<float>(t), [&](const std::string& path) {
                if (warned_.insert(path).second)
                    Log::Warning("Animator on " + GetNode().Name() + ": clip " + clip->name +
                                 " has no target for \"" + path + "\"");
            });
            // self comes first, because generation_ cannot be read once the animator is gone.
            if (!self || generation_ != generation) return;  // the pose switched us off
            if (!looping && to + kEps >= length) poseDone_ = true;
        }
        if (clip && !FireEvents(from, to)) return;
        // Cleared only after FireEvents, which needs it to include events at time 0. The return
        // above skips this, so a state entered by a handler stays fresh.
        fresh_ = false;
        // An empty state has length 0, so one with a `next` is left in the same step.
        if (looping || state.next < 0 || to + kEps < length) return;
        remaining = std::max(0.0, to - length);
        Enter(state.next);
    }
}

bool Animator::FireEvents(double from, double to) {
    const AnimationClip& clip = *Current()->clip;
    if (clip.events.empty()) return true;
    // Both ends shift by the same slack, so one step's hi is the next step's lo and an event on
    // the border fires once. The -1 lets an event at 0 through.
    double lo = fresh_ ? -1.0 : from + kEps, hi = to + kEps;
    bool looping = clip.loop && clip.length > 0;
    double length = clip.length;
    // Looping time is never wrapped, so passes are numbered from the state's start. With length
    // 0.5, a step from 0.4 to 1.1 covers passes 0 to 2, and an event at 0.25 fires once, at 0.75.
    long first = looping ? std::max(0L, static_cast<long>(std::floor(lo / length))) : 0;
    long last = looping ? static_cast<long>(std::floor(hi / length)) : 0;
    last = std::min(last, first + kMaxLoopsPerFrame);
    for (long pass = first; pass <= last; ++pass) {
        for (const auto& e : clip.events) {
            double t = pass * length + e.time;
            if (t > lo && t <= hi && !Fire(e.name)) return false;
        }
    }
    return true;
}

bool Animator::Fire(const std::string& name) {
    Weak<Animator> self(this);
    unsigned generation = generation_;
    // Copies, because a handler may add or remove handlers while this loop runs; one removed by an
    // earlier handler still hears this event.
    std::vector<Handler> matched;
    for (const auto& h : handlers_)
        if (h.onAny || h.name == name) matched.push_back(h);
    // The prefix keeps event names apart from the track paths in the same set.
    if (matched.empty() && warned_.insert("event:" + name).second)
        Log::Warning("Animator on " + GetNode().Name() + ": no handler for event " + name);
    for (const auto& h : matched) {
        if (h.onAny)
            h.onAny(name);
        else
            h.onEvent();
        if (!self || generation_ != generation) return false;
    }
    return true;
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing here would shift the entries Tick is indexing, so a hole is left for Tick to sweep
    // up.
    if (ticking_)
        *it = nullptr;
    else
        animators_.erase(it);
}

void AnimatorSystem::Tick(World&, float dt) {
    // Animators switched on during this loop start next frame.
    ticking_ = true;
    // Indexes rather than iterators, since Add may reallocate the vector during an Advance.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(dt);
    ticking_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
