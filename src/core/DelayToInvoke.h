#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/sequence/Sequence.h"

// Delayed calls that outlive the object that asked for them: they run on this hidden host, a
// node under the world's persistent root that lives for the whole run. The app binds the host
// once at start-up; tests bind their own world.
class DelayToInvoke : public engine::Component {
  public:
    // Makes the world's host (or finds the one it has) and sends the static calls to it.
    static void Bind(engine::World& world);
    // Runs `action` after `seconds` of game time. Before Bind (or after the bound world is gone)
    // it logs an error and does nothing.
    static engine::SequenceHandle DelayToInvokeBySecond(std::function<void()> action,
                                                        float seconds);
};
