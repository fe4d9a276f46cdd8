/*
 * Provides the common parts from which popups are put together: a full-canvas screen node, a
 * framed panel with a title, a wrapped message, and a ready frame with one button. MessageFrame is
 * built from the other two helpers, and the popup components are attached separately through
 * AddPopup.
 */
#include "game/PopupKit.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/UiKit.h"

namespace game::ui {

engine::Node& Screen(engine::Node& canvas, const std::string& name) {
    engine::Node& n = Fill(canvas, name);
    n.AddComponent<engine::CanvasGroup>();
    return n;
}

engine::Node& PopupFrame(engine::Node& popup, const std::string& title, engine::Vec2 panelSize,
                         ConfigAssets& config, const std::string& controller) {
    AddImage(Fill(popup, "Backdrop"), "backdrop", engine::Color{0.231f, 0.2f, 0.333f, 0.55f});
    engine::Node& panel = Rect(popup, "Panel", panelSize, {0, 0});
    AddImage(panel, "panel");
    // Centred 10 below the panel's top edge, the ribbon sticks out above it: on a panel 640 high
    // it spans 235 to 385, while the panel ends at 320.
    engine::Node& ribbon =
        Rect(panel, "Ribbon", {panelSize.x * 0.9f, 150}, {0, panelSize.y / 2 - 10});
    AddImage(ribbon, "ribbon").raycastTarget = false;
    AddText(Rect(ribbon, "Title", {panelSize.x * 0.7f, 110}, {0, 8}), title, 58,
            engine::Color::White());
    // The animator goes on the popup's node, not on the panel that is returned.
    if (!controller.empty())
        popup.AddComponent<engine::Animator>().SetController(config.Controller(controller));
    return panel;
}

engine::Text& AddMessage(engine::Node& panel, const std::string& message, float height, float y) {
    constexpr float kMargin = 50;
    // Reads the panel's size, so the panel needs its RectTransform and final width beforehand. A
    // width of 820 leaves 820 - 2 * (40 + 50) = 640 for the text.
    const float width =
        panel.GetComponent<engine::RectTransform>()->Size().x - 2 * (kPanelShadow + kMargin);
    engine::Text& text =
        AddText(Rect(panel, "Message", {width, height}, {0, y}), message, 40, kBody, false);
    text.wrap = true;
    return text;
}

engine::Button& MessageFrame(engine::Node& popup, const std::string& title,
                             const std::string& message, const std::string& buttonName,
                             ConfigAssets& config) {
    engine::Node& panel = PopupFrame(popup, title, {820, 640}, config);
    AddMessage(panel, message, 220, 60);
    return AddButton(panel, buttonName, "button_primary", {480, 140}, {0, -180}, "icon_back", "OK",
                     nullptr);
}

}  // namespace game::ui
