/*
 * Builds the full-screen break shown for a reward, on a canvas of its own, and connects it to the
 * ad manager. The screen component is given pointers to the nodes it works with: two alternative
 * cards, a close button, and a countdown as number and bar. Once these are set the node is
 * switched on, and a provider made from the screen is handed to the manager.
 */
#include "game/RewardBreakScreen.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/UiKit.h"
#include "services/RewardBreakProvider.h"
#include "services/ZEPTADManager.h"
#include "ui/RewardBreak.h"

namespace game {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Over every other canvas, the fade between the games included.
constexpr int kSortingOrder = 3000;
constexpr Vec2 kCardSize{860, 1120};
// The picture's frame (6:8), its band and shadow, and the opening the preview fills.
constexpr Vec2 kFrame{600, 800};
constexpr float kFrameBand = 26;
constexpr float kFrameShadow = 30;
// Taking the band off both sides leaves 548 by 748. At that height a preview of the picture's
// proportions is about 561 wide, so some 6 units on each side overlap the band, which hides them
// because the frame is drawn later.
constexpr Vec2 kOpening{kFrame.x - 2 * kFrameBand, kFrame.y - 2 * kFrameBand};
constexpr float kPictureAspect = 1040.0f / 1387.0f;

Node& Picture(Node& parent, const std::string& name, const std::string& sprite, Vec2 size,
              Vec2 at) {
    Node& n = ui::Rect(parent, name, size, at);
    ui::AddImage(n, sprite).raycastTarget = false;
    return n;
}

engine::Text& Caption(Node& parent, const std::string& name, const std::string& text, Vec2 size,
                      Vec2 at, float fontSize, Color color, bool bold) {
    engine::Text& t = ui::AddText(ui::Rect(parent, name, size, at), text, fontSize, color, bold);
    t.wrap = true;
    return t;
}

// The next locked picture in a photo frame.
void BuildPictureCard(Node& card, ZEPT::RewardBreak& screen) {
    // As large as the card and centred on it, like the art card's root, so the two fill the same
    // area and their offsets count from the card's centre.
    Node& picture = ui::Rect(card, "Picture", kCardSize);
    Caption(picture, "Title", "Coming up next", {700, 90}, {0, 455}, 56, ui::kHeading, true);
    // As on a gallery page: the preview covers the frame's opening, the frame over it.
    screen.pictureImage = &ui::AddImage(
        ui::Rect(picture, "Preview", {kOpening.y * kPictureAspect, kOpening.y}, {0, 10}), "");
    screen.pictureImage->raycastTarget = false;
    // The sprite includes its shadow, hence 660 by 860 for a frame of 600 by 800. It shares the
    // preview's centre at height 10; move both together.
    Picture(picture, "Frame", "photo_frame_0",
            {kFrame.x + 2 * kFrameShadow, kFrame.y + 2 * kFrameShadow}, {0, 10});
    screen.pictureText =
        &Caption(picture, "Caption", "", {740, 80}, {0, -450}, 38, ui::kBody, false);
    screen.pictureCard = &picture;
}

// The game's own art: the diamond over a row of the six dice.
void BuildArtCard(Node& card, ZEPT::RewardBreak& screen) {
    Node& art = ui::Rect(card, "Art", kCardSize);
    Caption(art, "Title", "Take a short break", {700, 90}, {0, 455}, 56, ui::kHeading, true);
    Picture(art, "Diamond", "dice_7", {320, 320}, {0, 170});
    // Subtracting 3.5 centres the row of six: the dice stand at -310, -186, -62, 62, 186 and 310,
    // with gaps of 12 between them.
    for (int n = 1; n <= 6; ++n)
        Picture(art, "Dice" + std::to_string(n), "dice_" + std::to_string(n), {112, 112},
                {(n - 3.5f) * 124, -110});
    Caption(art, "Message", "Merge dice to earn pieces\nand unlock new pictures!", {720, 160},
            {0, -300}, 44, ui::kBody, false);
    screen.artCard = &art;
}

}  // namespace

void BuildRewardBreak(Node& root, ConfigAssets& config) {
    // Created switched off and turned on only after the screen's fields are filled, so the
    // component does not become active with its pointers still unset.
    Node& node = root.CreateChild("RewardBreak", false);
    node.AddComponent<engine::RectTransform>();
    node.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    auto& screen = node.AddComponent<ZEPT::RewardBreak>();
    // The config's folder must already be set here; BuildMainScene does so before it returns its
    // steps.
    screen.settings =
        ZEPT::RewardBreakSettings::Load(std::filesystem::path(config.folder) / "rewards.json");

    // The background takes every touch while the break shows.
    Node& shown = ui::Fill(node, "Screen");
    ui::AddImage(shown, "background");
    screen.screen = &shown;
    Picture(shown, "Logo", "logo", {574, 210}, {0, 710});
    // Anchored to the top left corner, with the countdown badge mirrored at the top right, so both
    // keep their distance from the corners when the canvas changes shape.
    screen.closeButton = &ui::AddButton(shown, "Close", "button_round", {130, 130}, {35, -45},
                                        "icon_close", "", nullptr, {0, 1});
    Node& badge = ui::Rect(shown, "Countdown", {130, 130}, {-35, -45}, {1, 1});
    ui::AddImage(badge, "button_primary").raycastTarget = false;
    screen.countdownText = &ui::AddText(ui::Fill(badge, "Seconds"), "", 60, Color::White());

    Node& card = ui::Rect(shown, "Card", kCardSize, {0, -40});
    // The card lets touches through to the background behind it.
    ui::AddImage(card, "panel").raycastTarget = false;
    BuildPictureCard(card, screen);
    BuildArtCard(card, screen);

    Caption(shown, "Hint", "Watch to the end for your reward", {900, 70}, {0, -650}, 40,
            ui::kHeading, true);
    // The bar and the hint sit below the card, whose lower edge is at -40 - 560 = -600; the hint
    // spans -615 to -685 and the bar starts at -701.
    Node& bar = Picture(shown, "Bar", "loading_bar_bg", {600, 48}, {0, -725});
    auto& fill = ui::AddImage(ui::Fill(bar, "Fill"), "loading_bar_fill");
    fill.type = engine::Image::Type::Filled;
    // The bar starts empty; the screen receives the fill image to set it from then on.
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    screen.countdownFill = &fill;
    node.SetActive(true);

    // The manager takes ownership of the provider, which is built on a reference to the screen.
    // Both nodes hang under the same root, and the screen has to exist for as long as the provider
    // uses it.
    root.CreateChild("ZEPTADManager")
        .AddComponent<ZEPTADManager>()
        .SetProvider(std::make_unique<RewardBreakProvider>(screen));
}

}  // namespace game
