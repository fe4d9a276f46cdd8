/*
 * Runs the scene tree: ownership, activity, component lifecycle and world transforms. Activity
 * changes flow down from SetActive, SetParent or Destroy through UpdateActiveInHierarchy, which
 * wakes components and hands them to DeliverEnable or DeliverDisable; these keep the world's live
 * list in step with the callbacks. Destroying marks objects and delivers their last callbacks at
 * once, while Sweep frees the memory later. Transform setters only mark the subtree dirty, and
 * LocalToWorld rebuilds matrices when they are read.
 */
#include "engine/core/Node.h"

#include "engine/core/World.h"

namespace engine {

World& Component::GetWorld() const {
    return node_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (enabled)
        node_->DeliverEnable(*this);
    else
        node_->DeliverDisable(*this);
}

void Component::Destroy() {
    if (destroyed_) return;
    node_->DeliverDisable(*this);
    // Set between the two callbacks, so a Destroy call made from OnDestroy returns at once. A
    // component that never awoke gets neither callback.
    destroyed_ = true;
    if (awoken_) OnDestroy();
    EndLife();
    node_->GetWorld().MarkForSweep();
}

Node::Node(World& world, std::string name, Node* parent, bool active)
    : world_(&world), name_(std::move(name)), parent_(parent), activeSelf_(active) {
    activeInHierarchy_ = active && (parent ? parent->activeInHierarchy_ : true);
}

Node::~Node() = default;

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

// Children are held by pointer, so the returned reference stays valid when more are added.
Node& Node::CreateChild(std::string name, bool active) {
    children_.push_back(std::unique_ptr<Node>(new Node(*world_, std::move(name), this, active)));
    return *children_.back();
}

// Needs a parent. The result is the node's sole owner, so dropping it deletes the subtree. parent_
// is left as it was, which SetSiblingIndex relies on to put the node back.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            siblings.erase(it);
            return self;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent) parent = &world_->SceneRoot();
    // Moving a node under itself or a descendant would make a cycle of owners, and a node without
    // a parent has no owner to take it from.
    if (!parent_ || parent == this || parent->IsChildOf(*this)) return;
    // World values are read before the move, since afterwards they would be computed from the new
    // parent.
    Vec3 pos = Position();
    float rot = Rotation();
    Vec3 scale = LossyScale();
    auto self = DetachFromParent();
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (worldPositionStays) {
        Vec3 ps = parent->LossyScale();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis of 0 gives
        // 0 and no division.
        localScale_ = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                       ps.z != 0 ? scale.z / ps.z : 0};
        localRotation_ = rot - parent->Rotation();
        localPosition_ = parent->InverseTransformPoint(pos);
    }
    MarkTransformDirty();
    UpdateActiveInHierarchy();
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < parent_->ChildCount(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

// The index counts the siblings with this node taken out: in [A, B, C], moving A to 1 gives [B, A,
// C]. A negative or too large index means last.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto self = DetachFromParent();
    auto& siblings = parent_->children_;
    if (index < 0 || index > static_cast<int>(siblings.size()))
        index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, std::move(self));
}

// Takes the first match at each level and finds inactive nodes too. "a/b" looks for a among the
// children, then b under a. An empty path returns this node, and a missing name gives null.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void Node::UpdateActiveInHierarchy() {
    bool now = !destroyed_ && activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Children already agree with an unchanged value, so the walk can end here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a callback may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The component lives on the heap, so this reference stays good when a callback makes the
        // vector grow.
        Component& c = *components_[i];
        if (now) {
            if (!c.awoken_ && !c.destroyed_) {
                c.awoken_ = true;
                c.Awake();
            }
            DeliverEnable(c);
        } else {
            DeliverDisable(c);
        }
        if (activeInHierarchy_ != now) return;  // a callback flipped us again; it has done the rest
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy();
}

void Node::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before Awake, which may already ask for its node or world. Under an inactive node, Awake
    // waits for UpdateActiveInHierarchy.
    ref.node_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        DeliverEnable(ref);
    }
}

void Node::DeliverEnable(Component& c) {
    if (c.live_ || c.destroyed_ || !c.enabled_ || !activeInHierarchy_ || !c.awoken_) return;
    // Marked and registered before OnEnable runs, so a component that disables itself in there is
    // unregistered properly by DeliverDisable.
    c.live_ = true;
    world_->RegisterLive(&c);
    c.OnEnable();
}

void Node::DeliverDisable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    world_->UnregisterLive(&c);
    c.OnDisable();
}

void Node::Destroy() {
    if (destroyed_ || !parent_) return;
    // Set first, which makes UpdateActiveInHierarchy work out false and deliver OnDisable through
    // an active subtree before EndLifeRecursive sends the first OnDestroy.
    destroyed_ = true;
    UpdateActiveInHierarchy();
    EndLifeRecursive();
    world_->MarkForSweep();
}

void Node::EndLifeRecursive() {
    destroyed_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        DeliverDisable(c);
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
        c.EndLife();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->EndLifeRecursive();
    EndLife();
}

void Node::Sweep() {
    std::erase_if(components_, [](auto& c) { return c->destroyed_; });
    // Erasing a child frees its whole subtree, so the recursion below visits survivors only.
    std::erase_if(children_, [](auto& c) { return c->destroyed_; });
    for (auto& c : children_) c->Sweep();
}

void Node::MarkTransformDirty() {
    // A dirty node's descendants are dirty too (cleaning one cleans its ancestors first).
    if (dirty_) return;
    dirty_ = true;
    for (auto& c : children_) c->MarkTransformDirty();
}

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}

void Node::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkTransformDirty();
}

void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

const Affine& Node::LocalToWorld() const {
    if (dirty_) {
        Affine local = Affine::Trs(localPosition_, localRotation_, localScale_);
        // Reading the parent cleans its ancestors first, which keeps the rule MarkTransformDirty
        // depends on for its early return.
        world_matrix_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        ++version_;
    }
    return world_matrix_;
}

unsigned Node::TransformVersion() const {
    // Brings the matrix up to date so that pending changes count. Several setter calls between two
    // reads add a single step.
    LocalToWorld();
    return version_;
}

Vec3 Node::Position() const {
    const Affine& m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Node::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

// Adds up the local angles without wrapping: 350 under a parent at 20 gives 370.
float Node::Rotation() const {
    return localRotation_ + (parent_ ? parent_->Rotation() : 0.0f);
}

void Node::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->Rotation() : 0.0f));
}

// Multiplies scales axis by axis and ignores rotation, so it is not exact under a rotated parent
// with uneven scale.
Vec3 Node::LossyScale() const {
    Vec3 p = parent_ ? parent_->LossyScale() : Vec3::One();
    return Vec3::Scale(p, localScale_);
}

}  // namespace engine
