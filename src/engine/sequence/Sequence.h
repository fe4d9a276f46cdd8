#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace detail {
struct Runner;
}

// A timed sequence: a coroutine that reads as its steps,
//   Sequence Rocket::IdleLoop() {
//       while (GetNode().ActiveSelf()) { co_await Wait(1.5f); animator->SetTrigger("ready"); }
//   }
// started on an owner component with StartSequence(owner, IdleLoop()). It runs at once up to
// its first wait, then resumes in Phase::Sequences. It stops, destroyed where it waits and never
// resumed, when its owner is destroyed or the owner's node is deactivated, or when stopped.
// Another sequence can be awaited as one step: `co_await FlyOut(dice);`.
// A coroutine lambda must not use its captures after its first wait (they die with the lambda);
// pass what it needs as parameters, which live in the coroutine.
class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        detail::Runner* runner = nullptr;
        std::coroutine_handle<> continuation;  // the sequence awaiting this one
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence runs it in place of the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

  private:
    friend class Sequences;
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a sequence waits for; made by the functions below and used with co_await.
class SequenceWait {
  public:
    enum class Kind { Seconds, Frame, Until, End };
    bool await_ready() const;
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

  private:
    friend SequenceWait Wait(float);
    friend SequenceWait NextFrame();
    friend SequenceWait WaitUntil(std::function<bool()>);
    friend SequenceWait WaitEnd(const Object&);
    friend class Sequences;
    Kind kind_ = Kind::Frame;
    float seconds_ = 0;
    std::function<bool()> predicate_;
    Weak<Object> object_;
};

// Resumes in the first frame after the one it was awaited in whose game time is at least
// `seconds` later (Wait(0) waits one frame).
SequenceWait Wait(float seconds);
// Resumes in the next frame.
SequenceWait NextFrame();
// Goes on at once when `predicate` holds; else checks it in every frame's sequence phase.
SequenceWait WaitUntil(std::function<bool()> predicate);
// Goes on once `object` has ended: a tween that completed or was killed, a destroyed node or
// component (`co_await WaitEnd(tweens.Move(...))`).
SequenceWait WaitEnd(const Object& object);

// Stops one sequence; reads as not running once it has ended or been stopped.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    bool IsRunning() const { return static_cast<bool>(runner_); }
    void Stop();

  private:
    friend class Sequences;
    explicit SequenceHandle(detail::Runner* runner);
    Weak<detail::Runner> runner_;
};

// The world's timed sequences.
class Sequences : public System {
  public:
    static constexpr Phase kPhase = Phase::Sequences;
    Sequences();
    ~Sequences() override;

    // Runs `sequence` on `owner` up to its first wait. An owner that is destroyed or whose node
    // is inactive cannot host it: that logs an error, and the sequence never runs.
    SequenceHandle Start(Component& owner, Sequence sequence);
    void StopAll(const Component& owner);
    int RunningCount() const;

    void Tick(World& world, float dt) override;

    // Called by the host component of the sequences of a node when that node is deactivated.
    void StopAllOn(const Node& node);

  private:
    friend class SequenceHandle;
    friend class SequenceWait;
    void Resume(detail::Runner& runner);
    void Stop(detail::Runner& runner);
    static bool Ready(const detail::Runner& runner);
    std::vector<std::unique_ptr<detail::Runner>> runners_;
};

inline SequenceHandle StartSequence(Component& owner, Sequence sequence) {
    return owner.GetWorld().Get<Sequences>().Start(owner, std::move(sequence));
}
inline void StopSequences(Component& owner) {
    owner.GetWorld().Get<Sequences>().StopAll(owner);
}

}  // namespace engine
