/*
 * Owns two object trees and a set of systems, and drives them one frame at a time. Step advances
 * the clock, runs the phases in enum order and sweeps last. Components are updated from live_,
 * where unregistering only empties a slot, so indices hold until RunUpdates compacts the list.
 */
#include "engine/core/World.h"

namespace engine {

World::World()
    : persistentRoot_(new Node(*this, "Persistent", nullptr, true)),
      sceneRoot_(new Node(*this, "Scene", nullptr, true)) {}

World::~World() {
    // Objects first: their OnDestroy may still talk to systems.
    sceneRoot_->EndLifeRecursive();
    persistentRoot_->EndLifeRecursive();
    // Nodes go before systems. ordered_ holds raw pointers, so it is emptied before systems_ frees
    // their targets.
    sceneRoot_.reset();
    persistentRoot_.reset();
    for (auto& list : ordered_) list.clear();
    systems_.clear();
}

void World::ResetScene() {
    for (int i = 0; i < sceneRoot_->ChildCount(); ++i) sceneRoot_->GetChild(i)->Destroy();
}

void World::AddSystem(std::type_index type, Phase phase, std::unique_ptr<System> system) {
    ordered_[static_cast<int>(phase)].push_back(system.get());
    int order = static_cast<int>(ordered_[static_cast<int>(phase)].size());
    systems_.emplace(type, Entry{phase, order, std::move(system)});
}

void World::RegisterLive(Component* c) {
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
}

void World::UnregisterLive(Component* c) {
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) &&
        live_[c->liveIndex_] == c)
        live_[c->liveIndex_] = nullptr;
    c->liveIndex_ = -1;
}

void World::RunUpdates(float dt) {
    // Components enabled during this loop start next frame.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (!c) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            // Start may have unregistered c, which nulls this slot; comparing pointers skips
            // Update without touching c.
            if (live_[i] != c) continue;
        }
        c->Update(dt);
    }
    // Compact the holes left by disabled components.
    size_t w = 0;
    // [A, null, C] becomes [A, C], and C's liveIndex_ goes from 2 to 1.
    for (size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i]) continue;
        live_[i]->liveIndex_ = static_cast<int>(w);
        live_[w++] = live_[i];
    }
    live_.resize(w);
}

void World::Step(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    for (int p = 0; p < 7; ++p) {
        if (p == static_cast<int>(Phase::Update)) {
            RunUpdates(dt);
            continue;
        }
        auto& list = ordered_[p];
        // The size is read again on each pass, so a system created during its own phase still
        // ticks this frame.
        for (size_t i = 0; i < list.size(); ++i) list[i]->Tick(*this, dt);
    }
    Sweep();
}

void World::Sweep() {
    if (!sweepPending_) return;
    // Cleared first, so a mark made while sweeping survives until the next Step.
    sweepPending_ = false;
    sceneRoot_->Sweep();
    persistentRoot_->Sweep();
}

}  // namespace engine
