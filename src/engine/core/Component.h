#pragma once
#include "engine/core/Object.h"

namespace engine {

class Node;
class World;

// A behaviour attached to a node. Lifecycle: Awake and OnEnable run when the component is added
// to a node that is active in the hierarchy (otherwise when it first becomes active); Start runs
// before its first Update; OnDisable when it or its node stops being active; OnDestroy once.
// Scene builders add components under an inactive root and activate it when configured, so
// Awake sees the configured fields.
class Component : public Object {
  public:
    ~Component() override = default;

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroys this component at the end of the frame; it stops receiving calls at once.
    void Destroy();

    template <class T>
    T* GetComponent() const;

  protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDestroy() {}

  private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    int liveIndex_ = -1;
};

}  // namespace engine
