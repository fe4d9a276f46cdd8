#pragma once
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/sequence/Sequence.h"

// A hidden host for timed sequences that must outlive the board's own operations (fly-outs,
// the cleared dice of a rocket): a node under the world's persistent root.
class SequenceHost : public engine::Component {
  public:
    static SequenceHost& Of(engine::World& world);
    engine::SequenceHandle Run(engine::Sequence sequence) {
        return engine::StartSequence(*this, std::move(sequence));
    }
};
