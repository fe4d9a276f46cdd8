#pragma once
#include <string>

#include "core/CubeMaskGroup.h"
#include "engine/core/Node.h"
#include "engine/ui/CutoutImage.h"

// Pieces the lessons of both games build their overlays from.
namespace game::ui {

// The palette's ink at 60 %: dark enough that the bright places stand out.
inline const engine::Color kLessonDim{0.231f, 0.2f, 0.333f, 0.6f};

// The dimming over all of `node`'s rectangle; it takes the presses it covers and lets through
// those on its windows.
engine::CutoutImage& AddDimming(engine::Node& node, engine::Color color = kLessonDim);

// A group spanning `parent` with `count` hidden highlight images of `size` (corner radius
// `radius`), each a window of `dimming`. They draw the sprite `rim` over the window's edge, or
// nothing when it is empty.
CubeMaskGroup& BuildCubeMaskGroup(engine::Node& parent, const std::string& name, int count,
                                  engine::Vec2 size, float radius, engine::CutoutImage& dimming,
                                  const std::string& rim = "tutorial_cutout");

// Which child of the hand comes first.
enum class HandChildren { PictureFirst, PressFirst };

// The pointing hand, hidden: a node at the fingertip holding the picture "hand" (the tip at the
// node's origin, named "Picture") and the press ripple "tutorial_press" (named "Press").
engine::Node& BuildHand(engine::Node& parent, const std::string& name, HandChildren order);

}  // namespace game::ui
