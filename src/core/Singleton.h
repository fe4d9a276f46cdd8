#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/SceneInstances.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

// One scene component of type T per world: found in the scene or made on first use, and kept
// across scene loads under the world's persistent root. Several found at once means a scene was
// assembled wrongly: they are all destroyed with an error and a fresh one is made.
template <class T>
class Singleton : public engine::Component {
  public:
    static T& Instance(engine::World& world) {
        auto& instances = world.Get<SceneInstances>();
        if (T* known = instances.Get<T>()) return *known;
        T* instance = FindOnly(world);
        if (!instance) instance = &world.PersistentRoot().CreateChild(TypeName()).AddComponent<T>();
        instance->GetNode().SetParent(&world.PersistentRoot());
        instances.Register(*instance);
        return *instance;
    }

  private:
    static T* FindOnly(engine::World& world) {
        std::vector<T*> found;
        world.SceneRoot().GetComponentsInChildren(found, true);
        world.PersistentRoot().GetComponentsInChildren(found, true);
        if (found.size() <= 1) return found.empty() ? nullptr : found.front();
        engine::Log::Error("Singleton " + TypeName() + ": " + std::to_string(found.size()) +
                           " instances in the scene, destroying them all.");
        for (T* each : found) each->Destroy();
        return nullptr;
    }
    static std::string TypeName() {
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 ? readable : typeid(T).name();
        std::free(readable);
        return name;
    }
};
