#pragma once
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/World.h"

// The one-per-world components that game code reaches by type (`UIManager::Instance`,
// `GameManager::Instance`). Kept by the world rather than in statics, so every world (a test, the
// simulator) has its own; a destroyed instance reads as none.
class SceneInstances : public engine::System {
  public:
    static constexpr engine::Phase kPhase = engine::Phase::Late;

    template <class T>
    T* Get() const {
        auto it = instances_.find(typeid(T));
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    // Makes `instance` the one of its type unless a live one is registered already.
    template <class T>
    bool Register(T& instance) {
        if (Get<T>()) return false;
        instances_[typeid(T)] = engine::Weak<engine::Component>(&instance);
        return true;
    }

    void Tick(engine::World&, float) override {}

  private:
    std::unordered_map<std::type_index, engine::Weak<engine::Component>> instances_;
};
