#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

// The order of work in one frame.
enum class Phase {
    Input,           // gather this frame's pointer and touch state
    Update,          // component updates (implicit, not a system)
    Tweens,          // tweens advance; completions fire
    Animation,       // animator clips advance; clip events fire
    Sequences,       // timed sequences and delayed calls resume
    InputCallbacks,  // button clicks, gestures, scroll drags
    Late,            // work that must see the frame's final state (layout, audio)
};

// A per-world facility that runs once a frame in its phase. A system class declares
// `static constexpr Phase kPhase` and is created on first use through World::Get<T>().
class System {
  public:
    virtual ~System() = default;
    virtual void Tick(World& world, float dt) = 0;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Parent of the current scene's objects; replaced by a scene change.
    Node& SceneRoot() { return *sceneRoot_; }
    // Parent of objects that live for the whole run (hidden hosts, managers kept across scenes).
    Node& PersistentRoot() { return *persistentRoot_; }
    Node& CreateNode(std::string name, bool active = true) {
        return sceneRoot_->CreateChild(std::move(name), active);
    }
    // Destroys every object of the current scene (at the end of this frame) and starts an empty
    // one.
    void ResetScene();

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }

    template <class S>
    S& Get() {
        auto it = systems_.find(typeid(S));
        if (it != systems_.end()) return static_cast<S&>(*it->second.system);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddSystem(typeid(S), S::kPhase, std::move(owned));
        return ref;
    }
    template <class S>
    S* Find() {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.system.get());
    }

    // One frame of the given length: every phase in order, then deferred destruction.
    void Step(float dt);

    // Called by nodes and components; not for game code.
    void RegisterLive(Component* c);
    void UnregisterLive(Component* c);
    void MarkForSweep() { sweepPending_ = true; }

  private:
    struct Entry {
        Phase phase;
        int order;
        std::unique_ptr<System> system;
    };
    void AddSystem(std::type_index type, Phase phase, std::unique_ptr<System> system);
    void RunUpdates(float dt);
    void Sweep();

    Time time_;
    Random random_;
    std::unique_ptr<Node> persistentRoot_;
    std::unique_ptr<Node> sceneRoot_;
    std::unordered_map<std::type_index, Entry> systems_;
    std::vector<System*> ordered_[7];
    std::vector<Component*> live_;
    bool sweepPending_ = false;
};

}  // namespace engine
