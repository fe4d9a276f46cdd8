/*
 * Builds one frame's draw list from the node tree. Collect flattens the tree once into entries,
 * cameras and root canvases. DrawCamera then replays the entries for each camera into sortable
 * lists, one for the top level and one per sorting group, and EmitList walks them recursively.
 * Overlay canvases follow after the last camera, so they cover everything. Geometry is appended in
 * world space and then moved to pixels in place, except for overlays, whose world units already
 * are pixels. The member vectors are scratch space shared by these steps, so one composer can
 * build only one frame at a time.
 */
#include "engine/ui/FrameComposer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Layer 3 gives 8. A layer outside 0 to 31 gives no bit, so no culling mask lets it through, and
// the shift never exceeds the width of the type.
unsigned LayerBit(const Node& n) {
    int l = n.Layer();
    return l >= 0 && l < 32 ? 1u << l : 0u;
}

// A stable sort for the few cameras and canvases of a frame that, unlike std::stable_sort,
// needs no buffer.
template <class T, class Less>
void StableSortSmall(std::vector<T>& list, Less less) {
    // Insertion sort: an element moves left only while it is strictly less than its neighbour, so
    // equal ones keep their order.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j)
            std::swap(list[j], list[j - 1]);
}

bool Before(const auto& a, const auto& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.hierarchy < b.hierarchy;
}

// The upright box around the corners, which is larger than the shape itself when that is rotated.
Rect Bounds(const Vec3 (&p)[4]) {
    float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
    for (const Vec3& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
        y1 = std::max(y1, q.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a zero or negative side, which callers must test: spans 0 to 10
// and 20 to 30 give x 20 and width -10.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlaps(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void FrameComposer::Collect(const Node& node) {
    if (!node.ActiveInHierarchy()) return;
    // The group is looked for in a pass of its own, so GroupBegin precedes the node's renderers
    // whatever the component order. Only the first active group on a node counts.
    const SortingGroup* group = nullptr;
    unsigned bit = LayerBit(node);
    for (const auto& c : node.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const Component* p = c.get();
        if (auto* g = dynamic_cast<const SortingGroup*>(p); g && !group) {
            group = g;
            entries_.push_back({Entry::GroupBegin, g, bit});
        }
    }
    for (const auto& c : node.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        Component* p = c.get();
        if (auto* r = dynamic_cast<const Renderer*>(p)) {
            // The item is stored as an untyped pointer and cast back by kind in DrawCamera, so the
            // pointer type pushed here must match the one used there.
            entries_.push_back({Entry::Draw, r, bit});
        } else if (auto* m = dynamic_cast<const SpriteMask*>(p)) {
            entries_.push_back({Entry::Mask, m, bit});
        } else if (auto* cam = dynamic_cast<const Camera*>(p)) {
            cameras_.push_back(cam);
        } else if (auto* canvas = dynamic_cast<Canvas*>(p)) {
            // Nested canvases draw with their root.
            const Node* up = node.Parent();
            // The number of entries so far serves as the canvas's hierarchy position, which places
            // it among the renderers around it in the tree.
            if (!up || !up->GetComponentInParent<Canvas>())
                canvases_.push_back({canvas, static_cast<int>(entries_.size())});
        }
    }
    for (int i = 0; i < node.ChildCount(); ++i) Collect(*node.GetChild(i));
    // Pushed after the children, so begin and end pairs nest just as the nodes do.
    if (group) entries_.push_back({Entry::GroupEnd, group, bit});
}

// Hands out lists from a pool and grows it only when all are in use, so cleared lists keep their
// memory. It returns an index because growing the pool can move the lists.
int FrameComposer::NewList() {
    if (listsUsed_ == static_cast<int>(lists_.size())) lists_.emplace_back();
    lists_[listsUsed_].clear();
    return listsUsed_++;
}

const DrawList& FrameComposer::Compose(World& world) {
    list_.Clear();
    entries_.clear();
    cameras_.clear();
    canvases_.clear();
    Collect(world.SceneRoot());
    Collect(world.PersistentRoot());
    // Canvases are fitted before anything is drawn, because DrawCamera already emits the
    // camera-space ones.
    for (const CanvasRef& c : canvases_) c.canvas->Fit();
    StableSortSmall(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras_) DrawCamera(*cam);
    // This order matters for the overlays only; DrawCamera sorts its own canvases together with
    // the renderers.
    StableSortSmall(canvases_, [](const CanvasRef& a, const CanvasRef& b) {
        if (a.canvas->sortingLayer != b.canvas->sortingLayer)
            return a.canvas->sortingLayer < b.canvas->sortingLayer;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const CanvasRef& c : canvases_)
        if (c.canvas->IsOverlay()) EmitCanvas(*c.canvas, nullptr);
    return list_;
}

void FrameComposer::Render(World& world, RenderOutput& output) {
    // The size is settled before Compose runs, so the frame is built for the output that will show
    // it.
    Screen& screen = world.Get<Screen>();
    if (screen.width != output.Width() || screen.height != output.Height())
        screen.Resize(output.Width(), output.Height());
    output.Present(Compose(world), Color{0, 0, 0, 1});
}

void FrameComposer::DrawCamera(const Camera& cam) {
    Rect px = cam.PixelRect();
    if (px.w <= 0 || px.h <= 0) return;
    if (cam.clearColor) {
        Color c = cam.background;
        Vertex q[4] = {{{px.x, px.y}, {0, 0}, c},
                       {{px.x + px.w, px.y}, {0, 0}, c},
                       {{px.x + px.w, px.y + px.h}, {0, 0}, c},
                       {{px.x, px.y + px.h}, {0, 0}, c}};
        list_.AddQuad(nullptr, q);
    }
    Affine toScreen = cam.WorldToScreenMatrix();
    float camZ = cam.GetNode().Position().z;
    unsigned cull = cam.cullingMask;
    // Lists, masks and stack start afresh for each camera, while the entries are shared by all of
    // them. The first list taken is number 0, the camera's top level.
    listsUsed_ = 0;
    masks_.clear();
    stack_.clear();
    stack_.push_back(NewList());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        int hierarchy = static_cast<int>(i);
        // Group marks are handled before the culling test. The stack thus stays balanced when the
        // group's own layer is culled, and its children are still judged by their own layers.
        if (e.kind == Entry::GroupEnd) {
            stack_.pop_back();
        } else if (e.kind == Entry::GroupBegin) {
            auto* g = static_cast<const SortingGroup*>(e.item);
            // Taken before `lists_` is indexed below, since a new list can move the others in
            // memory.
            int child = NewList();
            lists_[stack_.back()].push_back({g->sortingLayer, g->sortingOrder,
                                             g->GetNode().Position().z, hierarchy, nullptr, nullptr,
                                             child});
            stack_.push_back(child);
        } else if (e.layerBit & cull) {
            if (e.kind == Entry::Draw) {
                auto* r = static_cast<const Renderer*>(e.item);
                lists_[stack_.back()].push_back({r->sortingLayer, r->sortingOrder,
                                                 r->GetNode().Position().z, hierarchy, r, nullptr,
                                                 -1});
            } else {
                auto* m = static_cast<const SpriteMask*>(e.item);
                if (!m->sprite) continue;
                Rect lr = SpriteLocalRect(*m->sprite);
                // The sprite's corners go from local to world to screen space, so the mask
                // rectangle is in pixels like the clip it becomes.
                Affine w = toScreen * m->GetNode().LocalToWorld();
                Vec3 corners[4] = {w.Apply(Vec3{lr.x, lr.y, 0}),
                                   w.Apply(Vec3{lr.x + lr.w, lr.y, 0}),
                                   w.Apply(Vec3{lr.x + lr.w, lr.y + lr.h, 0}),
                                   w.Apply(Vec3{lr.x, lr.y + lr.h, 0})};
                masks_.push_back({m, Bounds(corners)});
            }
        }
    }
    // Camera-space canvases join the top-level list even when their node lies under a sorting
    // group. A camera at z -10 with plane distance 5 puts the canvas at -5, so at equal layer and
    // order it draws after a sprite at z 0 and covers it.
    for (const CanvasRef& c : canvases_) {
        const Canvas& cv = *c.canvas;
        if (cv.IsOverlay() || cv.worldCamera != &cam || !(LayerBit(cv.GetNode()) & cull)) continue;
        lists_[0].push_back({cv.sortingLayer, cv.sortingOrder, camZ + cv.planeDistance, c.hierarchy,
                             nullptr, &cv, -1});
    }
    // Groups refer to their lists by index, so each list can be sorted on its own without breaking
    // the links.
    for (int l = 0; l < listsUsed_; ++l)
        std::sort(lists_[l].begin(), lists_[l].end(), Before<Item, Item>);
    EmitList(0, toScreen);
}

void FrameComposer::EmitList(int list, const Affine& toScreen) {
    // Emitting a group may not grow `lists_`, so holding the reference is safe.
    for (const Item& it : lists_[list]) {
        if (it.renderer)
            EmitRenderer(*it.renderer, toScreen);
        else if (it.canvas)
            EmitCanvas(*it.canvas, &toScreen);
        else
            EmitList(it.group, toScreen);
    }
}

void FrameComposer::EmitRenderer(const Renderer& r, const Affine& toScreen) {
    // Masks clip to their screen rectangle. Only "visible inside" is honoured; a renderer that
    // should show outside its mask draws unmasked.
    bool masked = r.maskInteraction == MaskInteraction::VisibleInsideMask;
    if (masked) {
        // Grows to the box around every mask that affects this renderer, gaps included: masks
        // spanning x 0 to 10 and 30 to 40 clip to 0 to 40.
        Rect clip{};
        for (const MaskRect& m : masks_) {
            if (!m.mask->Affects(r.sortingOrder)) continue;
            if (clip.w <= 0) {
                clip = m.screen;
                continue;
            }
            float x0 = std::min(clip.x, m.screen.x), y0 = std::min(clip.y, m.screen.y);
            float x1 = std::max(clip.x + clip.w, m.screen.x + m.screen.w);
            float y1 = std::max(clip.y + clip.h, m.screen.y + m.screen.h);
            clip = {x0, y0, x1 - x0, y1 - y0};
        }
        if (clip.w <= 0 || clip.h <= 0) return;  // inside no mask: hidden
        list_.SetClip(clip);
    }
    // Remembers where the renderer's vertices begin, so only those are moved from world to screen
    // space.
    int first = list_.VertexCount();
    r.Emit(list_);
    list_.TransformFrom(first, toScreen);
    // Cleared again so that the clip does not carry over to the next renderer.
    if (masked) list_.SetClip({});
}

void FrameComposer::EmitCanvas(const Canvas& canvas, const Affine* toScreen) {
    EmitUINode(canvas.GetNode(), 1, {}, toScreen);
    list_.SetClip({});
}

// Alpha and clip are passed by value, so what a node changes reaches its subtree but not its
// siblings.
void FrameComposer::EmitUINode(const Node& node, float alpha, Rect clip, const Affine* toScreen) {
    if (!node.ActiveInHierarchy()) return;
    // Groups and masks are read before any graphic is drawn, so they apply to the node's own
    // graphics whatever the component order.
    for (const auto& c : node.Components()) {
        const Component* p = c.get();
        if (auto* g = dynamic_cast<const CanvasGroup*>(p)) {
            // An incoming alpha of 0.5 and a group alpha of 0.5 give 0.25, or 0.5 when the group
            // ignores its parents.
            if (g->Enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        } else if (typeid(*p) == typeid(RectMask2D) && p->IsActiveAndEnabled()) {
            // The class is final, so comparing types is exact and far cheaper than a cast.
            auto* rt = node.GetComponent<RectTransform>();
            if (!rt) continue;
            Vec3 corners[4];
            rt->WorldCorners(corners);
            if (toScreen)
                for (Vec3& q : corners) q = toScreen->Apply(q);
            Rect r = Bounds(corners);
            // A width of 0 means no clip yet, so the first mask sets it and nested ones narrow it.
            clip = clip.w > 0 ? Intersect(clip, r) : r;
            if (clip.w <= 0 || clip.h <= 0) return;  // nothing under it can show
        }
    }
    if (alpha <= 0) return;
    for (const auto& c : node.Components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        // A graphic that turns out to lie wholly outside the clip is rolled back to this mark. Its
        // bounds are taken after the transform, since the clip is in pixels.
        DrawList::Mark mark = list_.GetMark();
        int first = list_.VertexCount();
        list_.SetClip(clip);
        g->EmitUI(list_, alpha);
        if (toScreen) list_.TransformFrom(first, *toScreen);
        if (clip.w > 0 && !Overlaps(list_.BoundsFrom(first), clip)) list_.Rewind(mark);
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        EmitUINode(*node.GetChild(i), alpha, clip, toScreen);
}

}  // namespace engine
