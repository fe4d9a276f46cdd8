#pragma once
#include <string>

#include "core/AudioCueEventChannelSO.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ConfigAssets.h"

namespace game::ui {

// The panel sprite's drop shadow: its white body lies this far inside the panel's rectangle.
inline constexpr float kPanelShadow = 40;

// A screen node spanning the canvas, with its canvas group.
engine::Node& Screen(engine::Node& canvas, const std::string& name);

// The shared popup frame on `popup`: a dimmed backdrop and a white panel with a title ribbon,
// and the animator with `controller` (none when empty) whose show and hide clips scale the
// panel. Returns the panel.
engine::Node& PopupFrame(engine::Node& popup, const std::string& title, engine::Vec2 panelSize,
                         ConfigAssets& config, const std::string& controller = "popup");

// A message on `panel`, wrapped to the panel's white body less a margin on each side.
engine::Text& AddMessage(engine::Node& panel, const std::string& message, float height, float y);

// A popup frame holding a message and one button named `buttonName`, which the popup uses to
// close itself. Returns the button.
engine::Button& MessageFrame(engine::Node& popup, const std::string& title,
                             const std::string& message, const std::string& buttonName,
                             ConfigAssets& config);

// Adds the popup component with its open and close cues.
template <class Popup>
Popup& AddPopup(engine::Node& node, AudioCueEventChannelSO& channel, ConfigAssets& config) {
    auto& popup = node.AddComponent<Popup>();
    popup._audioCueChannel = &channel;
    popup._openCue = config.Cue("open");
    popup._closeCue = config.Cue("close");
    return popup;
}

}  // namespace game::ui
