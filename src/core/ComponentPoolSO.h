#pragma once
#include <string>
#include <utility>

#include "core/PoolSO.h"
#include "engine/core/World.h"

// A pool of scene components. Idle members wait hidden under a container node named after the
// pool; a requested member is shown and a returned one goes back under the container.
template <class T>
class ComponentPoolSO : public PoolSO<T*> {
  public:
    using PoolSO<T*>::PoolSO;

    // Puts the container under `parent` (made there if it does not exist yet). Without a call the
    // container is made in the scene of the first member.
    void SetParent(engine::Node& parent) {
        if (root_)
            root_->SetParent(&parent, false);
        else
            root_ = &parent.CreateChild(this->Name());
    }
    engine::Node* Container() const { return root_.Get(); }

    T* Request() override {
        ForgetIfContainerGone();
        T* member = PoolSO<T*>::Request();
        if (member) member->GetNode().SetActive(true);
        return member;
    }
    void Return(T* member) override {
        if (!member) return;
        ForgetIfContainerGone();
        Park(*member);
        PoolSO<T*>::Return(member);
    }

  protected:
    T* Create() override {
        T* member = PoolSO<T*>::Create();
        if (member) Park(*member);
        return member;
    }

  private:
    void Park(T& member) {
        engine::Node& node = member.GetNode();
        node.SetActive(false);
        if (!root_) root_ = &member.GetWorld().CreateNode(this->Name());
        node.SetParent(root_.Get(), false);
    }
    // Idle members live under the container, so they die with it (a scene change).
    void ForgetIfContainerGone() {
        if (!root_) this->available_.clear();
    }

    engine::Weak<engine::Node> root_;
};
