/*
 * Declares the object the scene tree is built from. A node owns its children and components, and
 * points back to its parent and world without owning them. The constructor is private, so game
 * code grows the tree through CreateChild and AddComponent. Changes go through methods that keep
 * two cached results current: the activity inherited from ancestors and the world matrix. The
 * matrix is rebuilt inside const getters, which is why it is mutable.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

// A scene object: a name, a transform (position, rotation about z in degrees, scale), an active
// flag, owned children in order, and components.
class Node : public Object {
  public:
    ~Node() override;

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Hierarchy
    Node* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    Node& CreateChild(std::string name, bool active = true);
    // Moves this node under `parent` (null: the world's scene root) as its last child.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // -1 is out of range, which SetSiblingIndex takes as the end.
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name, or by a "a/b/c" path of names.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;

    // Activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    const Affine& LocalToWorld() const;
    // Inverts afresh on each call, unlike the cached LocalToWorld, so keep the result when
    // converting many points.
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }
    // Bumped on every change of this node's world transform, for caches.
    unsigned TransformVersion() const;

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // On an active node this runs Awake and OnEnable before the caller gets the reference, so
        // fields set through it come too late for them.
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // The cast accepts derived types, so a base class T finds the first match in the order of
        // adding. Disabled components count, while destroyed ones awaiting the sweep are passed
        // over.
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        // Searches depth first: one child's whole subtree comes before the next child.
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // Appends to out without clearing it, so results of several calls can be gathered in one
        // vector.
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search starts at this node itself and takes no notice of whether nodes are active.
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    // May still hold destroyed components until the next sweep.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destroys this node and its subtree at the end of the frame; the subtree is deactivated and
    // detached at once.
    void Destroy();

  private:
    friend class World;
    friend class Component;
    Node(World& world, std::string name, Node* parent, bool active);
    void Attach(std::unique_ptr<Component> c);
    void MarkTransformDirty();
    void UpdateActiveInHierarchy();
    void DeliverEnable(Component& c);
    void DeliverDisable(Component& c);
    void EndLifeRecursive();
    void Sweep();
    std::unique_ptr<Node> DetachFromParent();

    World* world_;
    std::string name_;
    Node* parent_ = nullptr;
    // The order here is the sibling order that SiblingIndex reports.
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    // True when this node and all its ancestors have activeSelf_ set and none is destroyed. Kept
    // up to date by UpdateActiveInHierarchy, so reading it needs no walk up the tree.
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    // Valid only while dirty_ is false, so read it through LocalToWorld.
    mutable Affine world_matrix_;
    // Starts true so that the first read builds the matrix.
    mutable bool dirty_ = true;
    mutable unsigned version_ = 1;
};

// Defined here because Component.h only forward-declares Node, and the call needs the full class.
template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

}  // namespace engine
