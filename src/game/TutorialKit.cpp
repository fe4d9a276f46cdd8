#include "game/TutorialKit.h"

#include "engine/ui/RectTransform.h"
#include "game/UiKit.h"

namespace game::ui {

using engine::Vec2;

namespace {
// The hand picture's size and where its fingertip lies, from the top-left (the art's values).
constexpr Vec2 kHandSize{170, 210};
constexpr Vec2 kHandTip{78, 8};
constexpr Vec2 kPressSize{110, 110};
}  // namespace

engine::CutoutImage& AddDimming(engine::Node& node, engine::Color color) {
    auto& dimming = node.AddComponent<engine::CutoutImage>();
    dimming.color = color;
    return dimming;
}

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
        dimming.windows.push_back({image.GetComponent<engine::RectTransform>(), radius});
    }
    n.SetActive(false);
    return group;
}

engine::Node& BuildHand(engine::Node& parent, const std::string& name, HandChildren order) {
    engine::Node& hand = Rect(parent, name, {1, 1});
    auto addPicture = [&] {
        // Centred so that the fingertip sits on the hand's origin.
        const Vec2 centre{kHandSize.x / 2 - kHandTip.x, kHandTip.y - kHandSize.y / 2};
        AddImage(Rect(hand, "Picture", kHandSize, centre), "hand").raycastTarget = false;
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
