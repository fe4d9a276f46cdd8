/*
 * Runs delayed callbacks as sequences on one bound host component. Bind must come first, because
 * the static call finds its host through a shared weak reference.
 */
#include "core/DelayToInvoke.h"

#include "engine/core/Log.h"

namespace {

constexpr const char* kHostName = "DelayToInvoke";

// The host the static calls use; reads null once its world is gone.
engine::Weak<DelayToInvoke>& BoundHost() {
    static engine::Weak<DelayToInvoke> host;
    return host;
}

// Both parameters are taken by value so the coroutine keeps its own copies across the wait; a
// reference could dangle once the caller returns.
engine::Sequence InvokeAfter(std::function<void()> action, float seconds) {
    co_await engine::Wait(seconds);
    if (action) action();
}

}  // namespace

void DelayToInvoke::Bind(engine::World& world) {
    engine::Node* node = world.PersistentRoot().Find(kHostName);
    // Binding the same world again reuses its node and component instead of adding a second host.
    if (!node) node = &world.PersistentRoot().CreateChild(kHostName);
    DelayToInvoke* host = node->GetComponent<DelayToInvoke>();
    if (!host) host = &node->AddComponent<DelayToInvoke>();
    BoundHost() = host;
}

engine::SequenceHandle DelayToInvoke::DelayToInvokeBySecond(std::function<void()> action,
                                                            float seconds) {
    DelayToInvoke* host = BoundHost().Get();
    if (!host) {
        engine::Log::Error("DelayToInvoke: no world bound; the call is dropped");
        return {};
    }
    return engine::StartSequence(*host, InvokeAfter(std::move(action), seconds));
}
