#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Small builders for the scene's interface, in canvas units of the 1080×1920 portrait reference
// (y up, positions relative to the parent's centre unless an anchor says otherwise).
namespace ui {

// The palette's text colours on light surfaces.
inline const engine::Color kHeading = engine::Color::FromHex("#3B3355");
inline const engine::Color kBody = engine::Color::FromHex("#5C5470");

// A node with a rect transform: anchor and pivot at `anchor`, the given size and position.
engine::Node& Rect(engine::Node& parent, std::string name, engine::Vec2 size,
                   engine::Vec2 position = {0, 0}, engine::Vec2 anchor = {0.5f, 0.5f});
// A node spanning its parent.
engine::Node& Fill(engine::Node& parent, std::string name);
// An image of a named sprite (or a plain colour when `sprite` is empty).
engine::Image& AddImage(engine::Node& node, const std::string& sprite,
                        engine::Color color = engine::Color::White());
engine::Text& AddText(engine::Node& node, const std::string& text, float fontSize,
                      engine::Color color, bool bold = true);
// A candy button: a plate, an optional icon and label, pressed by scale.
engine::Button& AddButton(engine::Node& parent, std::string name, const std::string& plate,
                          engine::Vec2 size, engine::Vec2 position, const std::string& icon,
                          const std::string& label, std::function<void()> onClick,
                          engine::Vec2 anchor = {0.5f, 0.5f});

}  // namespace ui
}  // namespace game
