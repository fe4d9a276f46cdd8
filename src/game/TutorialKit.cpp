/*
 * Assembles the pieces of a lesson overlay from the interface builders: a dimming layer, highlight
 * frames that double as its windows, and a pointing hand. The dimming has to exist before a mask
 * group, because the group appends its frames to the dimming's window list. Groups, frames and
 * hands are all returned inactive, so the caller decides when each one shows.
 */
#include "game/TutorialKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/UiKit.h"

namespace game::ui {

using engine::Vec2;

namespace {
constexpr Vec2 kHandSize{170, 210};
constexpr Vec2 kPressSize{110, 110};
}  // namespace

engine::CutoutImage& AddDimming(engine::Node& node, engine::Color color) {
    auto& dimming = node.AddComponent<engine::CutoutImage>();
    dimming.color = color;
    return dimming;
}

// With a count of 3 this makes Cutout0 to Cutout2, and images[i] is the node behind the i-th
// window added here. Windows already in the dimming stay in front of them in its list.
CubeMaskGroup& BuildCubeMaskGroup(engine::Node& parent, const std::string& name, int count,
                                  Vec2 size, float radius, engine::CutoutImage& dimming,
                                  const std::string& rim) {
    engine::Node& n = Fill(parent, name);
    auto& group = n.AddComponent<CubeMaskGroup>();
    for (int i = 0; i < count; ++i) {
        engine::Node& image = Rect(n, "Cutout" + std::to_string(i), size);
        if (!rim.empty()) AddImage(image, rim).raycastTarget = false;
        image.SetActive(false);
        group.images.push_back(&image);
        // The window refers to the frame's own rect transform, so the frame must live as long as
        // the dimming uses the window.
        dimming.windows.push_back({image.GetComponent<engine::RectTransform>(), radius});
    }
    n.SetActive(false);
    return group;
}

engine::Node& BuildHand(engine::Node& parent, const std::string& name, HandChildren order) {
    engine::Node& hand = Rect(parent, name, {1, 1});
    auto addPicture = [&] {
        // The sprite's pivot is its fingertip, which sits on the hand's origin.
        engine::Node& picture = Rect(hand, "Picture", kHandSize);
        engine::Image& image = AddImage(picture, "hand");
        image.raycastTarget = false;
        // Without a loaded sprite there is no pivot to copy, and the picture stays centred on the
        // origin.
        if (image.sprite)
            picture.GetComponent<engine::RectTransform>()->SetPivot(image.sprite->pivot);
    };
    auto addPress = [&] {
        engine::Node& press = Rect(hand, "Press", kPressSize);
        AddImage(press, "tutorial_press").raycastTarget = false;
        press.SetActive(false);
    };
    if (order == HandChildren::PictureFirst) {
        addPicture();
        addPress();
    } else {
        addPress();
        addPicture();
    }
    hand.SetActive(false);
    return hand;
}

}  // namespace game::ui
