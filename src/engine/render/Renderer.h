#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

// Base of everything drawn in world space by cameras: sprites, textured quads, animated
// pictures. Drawing order: sorting layer, then sorting order, then depth (farther first);
// renderers under a SortingGroup sort as one unit by the group's layer and order.
class Renderer : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    // Appends this renderer's triangles, in world space.
    virtual void Emit(DrawList& out) const = 0;
};

// Makes its subtree's renderers sort as one unit.
class SortingGroup : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;
};

}  // namespace engine
