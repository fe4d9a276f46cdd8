/*
 * Runs coroutines as timed steps. Start takes over the coroutine, wraps it in a Runner and runs it
 * to its first wait; each wait that suspends records in the Runner which coroutine waits and for
 * what, and Tick resumes that one once Ready agrees. Awaiting another sequence hands control
 * straight to it, and its end hands control back. Stopping destroys the coroutine frames but
 * leaves the Runner listed until the end of Tick, so loops over the list stay valid.
 */
#include "engine/sequence/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace detail {

// One started sequence: its coroutine frames and what the innermost one waits for.
struct Runner : Object {
    World* world = nullptr;
    Weak<Component> owner;
    const Node* node = nullptr;
    // Owned by the Runner, which has no destructor for it: Stop must destroy it. Empty once
    // stopped.
    Sequence::Handle root;
    std::coroutine_handle<> leaf;  // the coroutine that waits
    SequenceWait pause;
    double resumeTime = 0;  // for Seconds
    int64_t frame = 0;      // frame the wait began in
    // True while the coroutine's code is on the stack, when its frame must not be destroyed.
    bool running = false;
    bool rootDone = false;
    bool stopRequested = false;

    void Kill() { EndLife(); }
};

}  // namespace detail

namespace {

// Frame steps are floats summed in a double; this keeps a wait that ends on a frame boundary in
// that frame.
constexpr double kTimeEpsilon = 1e-6;

// Makes the sequences of its node stop when the node is deactivated or destroyed.
class SequenceHost : public Component {
  protected:
    void OnDisable() override {
        if (auto* sequences = GetWorld().Find<Sequences>()) sequences->StopAllOn(GetNode());
    }
};

}  // namespace

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // An error stays in the promise, and await_resume throws it again in the awaiting sequence.
    if (p.continuation) return p.continuation;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Timed sequence ended by an exception: ") + e.what());
        } catch (...) {
            Log::Error("Timed sequence ended by an exception");
        }
    }
    // Only a flag, as the frame is still in use here; Resume destroys it once control is back
    // there.
    if (p.runner) p.runner->rootDone = true;
    return std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    // A nested sequence learns its Runner here, before its first step, so its own waits can
    // register.
    handle_.promise().runner = parent.promise().runner;
    handle_.promise().continuation = parent;
    // Returning the handle starts the inner sequence at once, in the same frame.
    return handle_;
}

void Sequence::await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

bool SequenceWait::await_ready() const {
    switch (kind_) {
        case Kind::Until:
            // An empty predicate never holds, so such a wait lasts until the sequence is stopped.
            return predicate_ && predicate_();
        case Kind::End:
            return !object_;
        default:
            return false;
    }
}

void SequenceWait::await_suspend(Sequence::Handle h) const {
    detail::Runner& r = *h.promise().runner;
    r.leaf = h;
    // Copied so that Tick can test the wait without touching the coroutine.
    r.pause = *this;
    r.frame = r.world->GetTime().frameCount;
    r.resumeTime = r.world->GetTime().time + seconds_;
}

SequenceWait Wait(float seconds) {
    SequenceWait p;
    p.kind_ = SequenceWait::Kind::Seconds;
    p.seconds_ = seconds;
    return p;
}

SequenceWait NextFrame() {
    return SequenceWait{};
}

SequenceWait WaitUntil(std::function<bool()> predicate) {
    SequenceWait p;
    p.kind_ = SequenceWait::Kind::Until;
    p.predicate_ = std::move(predicate);
    return p;
}

SequenceWait WaitEnd(const Object& object) {
    SequenceWait p;
    p.kind_ = SequenceWait::Kind::End;
    p.object_ = const_cast<Object*>(&object);
    return p;
}

SequenceHandle::SequenceHandle(detail::Runner* runner) : runner_(runner) {}

void SequenceHandle::Stop() {
    if (detail::Runner* r = runner_.Get()) r->world->Get<Sequences>().Stop(*r);
}

Sequences::Sequences() = default;
Sequences::~Sequences() {
    for (auto& r : runners_) Stop(*r);
}

SequenceHandle Sequences::Start(Component& owner, Sequence sequence) {
    // A sequence that was moved from has nothing to run.
    if (!sequence.handle_) return {};
    if (!owner.IsAlive() || !owner.GetNode().ActiveInHierarchy()) {
        Log::Error("Timed sequence not started: its owner on \"" + owner.GetNode().Name() +
                   "\" is inactive or destroyed");
        return {};
    }
    Node& node = owner.GetNode();
    // One host serves all the owners on a node.
    if (!node.GetComponent<SequenceHost>()) node.AddComponent<SequenceHost>();
    // Held by pointer so that references to it survive the list growing, as when a running
    // sequence starts another.
    auto runner = std::make_unique<detail::Runner>();
    detail::Runner& r = *runner;
    r.world = &owner.GetWorld();
    r.owner = &owner;
    r.node = &node;
    // Emptied so that the parameter's destructor does not destroy the frame too.
    r.root = std::exchange(sequence.handle_, {});
    r.root.promise().runner = &r;
    r.leaf = r.root;
    runners_.push_back(std::move(runner));
    // Made before the first run, so it reads as not running if the sequence ends right away.
    SequenceHandle handle(&r);
    Resume(r);
    return handle;
}

void Sequences::Resume(detail::Runner& r) {
    r.running = true;
    r.leaf.resume();
    r.running = false;
    if (r.rootDone || r.stopRequested) Stop(r);
}

void Sequences::Stop(detail::Runner& r) {
    // Already stopped; repeated calls do nothing.
    if (!r.root) return;
    if (r.running) {
        // It is on the stack right now; it goes at its next wait.
        r.stopRequested = true;
        return;
    }
    // Marked ended and emptied first: destroying the frame runs its locals' destructors, and a
    // Stop from one of them then returns early.
    r.Kill();
    // Destroying the outermost frame destroys the awaited inner ones with it.
    std::exchange(r.root, {}).destroy();
}

void Sequences::StopAll(const Component& owner) {
    for (size_t i = 0; i < runners_.size(); ++i)
        if (runners_[i]->owner.Is(&owner)) Stop(*runners_[i]);
}

void Sequences::StopAllOn(const Node& node) {
    for (size_t i = 0; i < runners_.size(); ++i)
        if (runners_[i]->node == &node) Stop(*runners_[i]);
}

int Sequences::RunningCount() const {
    // Runners stopped since the last Tick are still listed, so only living ones count.
    return static_cast<int>(
        std::count_if(runners_.begin(), runners_.end(), [](auto& r) { return r->IsAlive(); }));
}

bool Sequences::Ready(const detail::Runner& r) {
    const Time& time = r.world->GetTime();
    switch (r.pause.kind_) {
        case SequenceWait::Kind::Seconds:
            // Wait(0.5f) begun in frame 10 at time 2.0 ends in the first later frame whose time
            // reaches 2.5, less the tolerance.
            return time.frameCount > r.frame && time.time + kTimeEpsilon >= r.resumeTime;
        case SequenceWait::Kind::Frame:
            return time.frameCount > r.frame;
        case SequenceWait::Kind::Until:
        case SequenceWait::Kind::End:
            // No frame test here: a condition may let a sequence go on in the frame its wait
            // began.
            return r.pause.await_ready();
    }
    return false;
}

void Sequences::Tick(World&, float) {
    // Sequences started while this runs are appended and visited too; their waits began in this
    // frame, so only conditions can let them go on now.
    for (size_t i = 0; i < runners_.size(); ++i) {
        detail::Runner& r = *runners_[i];
        if (!r.IsAlive()) continue;
        // The owner is checked first, since the node may be gone along with it.
        if (!r.owner || !r.node->ActiveInHierarchy()) {
            Stop(r);
            continue;
        }
        if (Ready(r)) Resume(r);
    }
    // The one place where runners leave the list, after the loop is done with them.
    std::erase_if(runners_, [](auto& r) { return !r->IsAlive(); });
}

}  // namespace engine
