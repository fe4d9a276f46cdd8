/*
 * Creates interface nodes and puts components on them, from bare rectangles up to a complete
 * button. Rect and Fill make the node and its rect transform, AddImage and AddText dress a node
 * that already exists, and AddButton combines all four. The returned references point at
 * components owned by their nodes.
 */
#include "game/UiKit.h"

#include "engine/core/World.h"
#include "engine/render/Assets.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

using engine::Vec2;

engine::Node& Rect(engine::Node& parent, std::string name, Vec2 size, Vec2 position, Vec2 anchor) {
    engine::Node& n = parent.CreateChild(std::move(name));
    n.AddComponent<engine::RectTransform>().Place(anchor, size, position);
    return n;
}

engine::Node& Fill(engine::Node& parent, std::string name) {
    engine::Node& n = parent.CreateChild(std::move(name));
    n.AddComponent<engine::RectTransform>().Stretch();
    return n;
}

engine::Image& AddImage(engine::Node& node, const std::string& sprite, engine::Color color) {
    auto& image = node.AddComponent<engine::Image>();
    if (!sprite.empty()) {
        image.sprite = node.GetWorld().Get<engine::Assets>().GetSprite(sprite);
        // Left and right borders decide: 20 and 20 add up to 40, so the image is sliced, while 0
        // and 0 keep the image's default type.
        if (image.sprite && image.sprite->border.left + image.sprite->border.right > 0)
            image.type = engine::Image::Type::Sliced;
    }
    image.color = color;
    return image;
}

engine::Text& AddText(engine::Node& node, const std::string& text, float fontSize,
                      engine::Color color, bool bold) {
    auto& t = node.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    t.raycastTarget = false;
    return t;
}

// The root keeps the button and its full rectangle, while the child "Face" carries everything
// drawn and is what shrinks on a press. For a 400×120 button with icon and label, the icon is 72
// wide and sits at x = -200 + 64.8 = -135.2; the label is 400 - 129.6 = 270.4 wide, centred at x =
// 32.4, with a font size of 43.2.
engine::Button& AddButton(engine::Node& parent, std::string name, const std::string& plate,
                          Vec2 size, Vec2 position, const std::string& icon,
                          const std::string& label, std::function<void()> onClick, Vec2 anchor) {
    engine::Node& root = Rect(parent, std::move(name), size, position, anchor);
    engine::Node& face = Fill(root, "Face");
    AddImage(face, plate);
    float iconSize = std::min(size.x, size.y) * 0.6f;
    if (!icon.empty()) {
        Vec2 at = label.empty() ? Vec2{0, 4} : Vec2{-size.x / 2 + iconSize * 0.9f, 4};
        // Icon and label ignore raycasts, so they do not take the press from the plate beneath
        // them.
        AddImage(Rect(face, "Icon", {iconSize, iconSize}, at), icon).raycastTarget = false;
    }
    if (!label.empty()) {
        Vec2 textSize{size.x - (icon.empty() ? 40 : iconSize * 1.8f), size.y};
        Vec2 at{icon.empty() ? 0 : iconSize * 0.45f, 4};
        AddText(Rect(face, "Label", textSize, at), label, size.y * 0.36f, engine::Color::White());
    }
    auto& button = root.AddComponent<engine::Button>();
    button.pressTarget = &face;
    button.pressedScale = 0.94f;
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace game::ui
