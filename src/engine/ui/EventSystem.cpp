/*
 * Finds the UI elements under the pointer and turns presses, moves and releases into handler
 * calls. Tick keeps one Press record between calls: a press fills it, later ticks compare the
 * pointer with it to start and feed a drag, and a release empties it. Presses and clicks both rely
 * on RaycastAll, which gathers hits in drawing order and reverses them, so the front hit is the
 * topmost. RaycastAll finds nothing until Of has tied the system to a world, which Tick does when
 * needed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Canvas groups between `node` and the top: does any refuse?
template <class Refuses>
bool AnyGroupRefuses(const Node& node, Refuses refuses) {
    // The walk starts at the node itself, so a group on the node counts too. A disabled group
    // neither refuses nor stops the walk.
    for (const Node* n = &node; n; n = n->Parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (refuses(*g)) return true;
        // Checked after the group's own answer: such a group can still refuse, but it shields the
        // node from the groups above it.
        if (g->ignoreParentGroups) break;
    }
    return false;
}

bool HasCanvasAbove(const Node& node) {
    for (const Node* n = node.Parent(); n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return true;
    return false;
}

// Hits of one canvas in drawing order (parents first, earlier siblings first). A mask the point
// lies outside hides its whole subtree from the pointer, as it does from the eye.
void CollectHits(const Node& node, Canvas& canvas, Vec3 point, std::vector<UIRaycastResult>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (const auto& c : node.Components())
        if (auto* m = dynamic_cast<const RectMask2D*>(c.get());
            m && m->IsActiveAndEnabled() && !m->Admits(point))
            return;
    for (const auto& c : node.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        auto* rt = node.GetComponent<RectTransform>();
        if (rt && rt->ContainsWorldPoint(point) && g->RaycastHits(point))
            out.push_back({g, &g->GetNode(), &canvas});
    }
    for (int i = 0; i < node.ChildCount(); ++i) CollectHits(*node.GetChild(i), canvas, point, out);
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
    EventSystem& es = world.Get<EventSystem>();
    // A null world_ marks the first call, so the hit test is installed once. The lambda keeps a
    // reference to this system, which must therefore stay at the same address while Input can call
    // it.
    if (!es.world_) {
        es.world_ = &world;
        world.Get<Input>().SetUIHitTest([&es](Vec2 p) { return es.IsOverUI(p); });
    }
    return es;
}

bool EventSystem::GroupsAllowInteraction(const Node& node) {
    return !AnyGroupRefuses(node, [](const CanvasGroup& g) { return !g.interactable; });
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<UIRaycastResult> hits;
    if (!world_) return hits;
    std::vector<Canvas*> canvases;
    world_->SceneRoot().GetComponentsInChildren<Canvas>(canvases);
    // Persistent canvases are listed after those of the scene, and the stable sort keeps that
    // order on equal keys, so they end up on top in a tie.
    world_->PersistentRoot().GetComponentsInChildren<Canvas>(canvases);
    // Nested canvases draw as part of their outer canvas.
    std::erase_if(canvases,
                  [](Canvas* c) { return !c->Enabled() || HasCanvasAbove(c->GetNode()); });
    // False sorts before true, so overlays come last here and first after the reversal. They take
    // depth 0, which leaves layer and order to decide among them and avoids reading worldCamera.
    auto key = [](const Canvas* c) {
        bool overlay = c->IsOverlay();
        return std::make_tuple(overlay, overlay ? 0 : c->worldCamera->depth, c->sortingLayer,
                               c->sortingOrder);
    };
    std::stable_sort(canvases.begin(), canvases.end(),
                     [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
    for (Canvas* c : canvases) CollectHits(c->GetNode(), *c, c->ScreenToWorld(screen), hits);
    std::erase_if(hits, [](const UIRaycastResult& h) {
        return AnyGroupRefuses(*h.node, [](const CanvasGroup& g) { return !g.blocksRaycasts; });
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

template <class H, class F>
void EventSystem::Send(Node* node, F&& call) {
    if (!node) return;
    // The handlers are noted weakly before the first call, because a handler may add, remove or
    // destroy components and so upset a loop over the node's own list.
    std::vector<Weak<Component>> targets;
    for (const auto& c : node->Components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& w : targets) {
        // Looked up and tested again just before its call, since an earlier handler may have
        // destroyed or disabled this one.
        Component* c = w.Get();
        if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
    }
}

namespace {

// Climbs from the hit node itself. A node whose matching handlers are all disabled is passed over
// in favour of a parent.
template <class H>
Node* NearestWithHandler(Node* node) {
    for (; node; node = node->Parent())
        for (const auto& c : node->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return node;
    return nullptr;
}

}  // namespace

void EventSystem::Release(Vec2 position) {
    // The record is copied and emptied before any handler runs, so the press is already over when
    // handlers are called.
    Press p = press_;
    press_ = {};
    PointerEvent e{0, position, p.pressPosition, position - p.lastPosition};
    Node* pointer = p.pointerNode.Get();
    if (pointer) {
        Send<PointerHandler>(pointer, [&](PointerHandler& h) { h.OnPointerUp(e); });
        // Cast after OnPointerUp, so whatever that handler shows or hides counts for the click.
        // Releasing over a descendant also clicks, as with a label inside a button.
        auto hits = RaycastAll(position);
        Node* over = hits.empty() ? nullptr : hits.front().node;
        if (p.eligibleForClick && over && (over == pointer || over->IsChildOf(*pointer)))
            Send<PointerHandler>(pointer, [&](PointerHandler& h) { h.OnPointerClick(e); });
    }
    // Sent whether or not the pressed node still exists, and after any release and click.
    if (p.dragging) Send<DragHandler>(p.dragNode.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::Tick(World& world, float) {
    if (!world_) Of(world);
    const Input& input = world.Get<Input>();
    Vec2 pos = input.PointerPosition();
    if (input.GetPointerDown()) {
        auto hits = RaycastAll(pos);
        Node* hit = hits.empty() ? nullptr : hits.front().node;
        press_ = {true,
                  pos,
                  pos,
                  NearestWithHandler<PointerHandler>(hit),
                  NearestWithHandler<DragHandler>(hit),
                  false,
                  true};
        PointerEvent e{0, pos, pos, {}};
        Send<PointerHandler>(press_.pointerNode.Get(),
                             [&](PointerHandler& h) { h.OnPointerDown(e); });
        return;
    }
    if (!press_.active) return;
    // The releasing tick sends no OnDrag; its movement arrives as the delta of OnEndDrag.
    if (input.GetPointerUp()) {
        Release(pos);
        return;
    }
    PointerEvent e{0, pos, press_.pressPosition, pos - press_.lastPosition};
    // Updated before the threshold test too, so the first drag event carries one tick's movement.
    // With a press at x 100, ticks at 106 and 112 and a threshold of 10, the drag begins at 112
    // with delta 6.
    press_.lastPosition = pos;
    Node* drag = press_.dragNode.Get();
    if (!drag) return;
    if (!press_.dragging) {
        if (Vec2::Distance(pos, press_.pressPosition) <= dragThreshold) return;
        press_.dragging = true;
        press_.eligibleForClick = false;
        Node* pointer = press_.pointerNode.Get();
        // Another element gets its OnPointerUp now and is forgotten, so the release does not send
        // it a second one. If one node handles both, it stays recorded and gets OnPointerUp at the
        // release, but no click.
        if (pointer && pointer != drag) {
            Send<PointerHandler>(pointer, [&](PointerHandler& h) { h.OnPointerUp(e); });
            press_.pointerNode = nullptr;
        }
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
    }
    // A drag's first tick sends OnBeginDrag and then OnDrag with the same event; a resting pointer
    // sends nothing.
    if (e.delta.x != 0 || e.delta.y != 0)
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

}  // namespace engine
