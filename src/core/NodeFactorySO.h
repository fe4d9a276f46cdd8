#pragma once
#include <functional>
#include <string>
#include <utility>

#include "core/FactorySO.h"
#include "engine/core/World.h"

// The factory kind for scene objects: the template is a builder that dresses a fresh node (adds
// its components, children and settings) and returns the component the caller wants. The node
// is built inactive and activated at the end, so Awake sees the configured fields.
template <class T>
class NodeFactorySO : public FactorySO<T*> {
  public:
    using Builder = std::function<T&(engine::Node& node)>;
    NodeFactorySO(engine::World& world, std::string objectName, Builder build)
        : world_(&world), objectName_(std::move(objectName)), build_(std::move(build)) {}

    T* Create() override {
        engine::Node& node = world_->CreateNode(objectName_, false);
        T& made = build_(node);
        node.SetActive(true);
        return &made;
    }

  private:
    engine::World* world_;
    std::string objectName_;
    Builder build_;
};
