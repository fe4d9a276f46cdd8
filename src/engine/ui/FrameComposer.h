#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderOutput.h"

namespace engine {

class Camera;
class Canvas;
class Renderer;
class SortingGroup;
class SpriteMask;

// Turns a world into one frame: every active camera in increasing depth (its background, then
// its renderers on its culling layers and its camera-space canvases, sorted by sorting layer,
// sorting order, depth (farther first) and hierarchy order, a SortingGroup's subtree sorting as
// one unit), then the overlay canvases by sorting layer and order. A canvas draws its graphics
// in hierarchy order (parents first, earlier siblings first) with canvas-group alpha multiplied
// down and clipped by the RectMask2D rectangles above them. The list is in screen pixels and its
// buffers are reused from frame to frame.
class FrameComposer {
  public:
    const DrawList& Compose(World& world);
    // Compose, keep the world's Screen at the output's size, and present (black outside every
    // camera's viewport).
    void Render(World& world, RenderOutput& output);
    const DrawList& List() const { return list_; }

  private:
    struct Entry {
        enum Kind { Draw, Mask, GroupBegin, GroupEnd } kind;
        const void* item;
        unsigned layerBit;
    };
    struct Item {
        int layer, order;
        float z;
        int hierarchy;
        const Renderer* renderer;  // or
        const Canvas* canvas;      // or a group's list:
        int group;
    };
    struct MaskRect {
        const SpriteMask* mask;
        Rect screen;
    };
    struct CanvasRef {
        Canvas* canvas;
        int hierarchy;
    };

    void Collect(const Node& node);
    void DrawCamera(const Camera& camera);
    int NewList();
    void EmitList(int list, const Affine& toScreen);
    void EmitRenderer(const Renderer& r, const Affine& toScreen);
    void EmitCanvas(const Canvas& canvas, const Affine* toScreen);
    // `clip` in screen pixels, w <= 0: none; `toScreen` null: canvas world units are pixels.
    void EmitUINode(const Node& node, float alpha, Rect clip, const Affine* toScreen);

    DrawList list_;
    std::vector<Entry> entries_;
    std::vector<const Camera*> cameras_;
    std::vector<CanvasRef> canvases_;
    std::vector<std::vector<Item>> lists_;
    int listsUsed_ = 0;
    std::vector<int> stack_;
    std::vector<MaskRect> masks_;
};

}  // namespace engine
