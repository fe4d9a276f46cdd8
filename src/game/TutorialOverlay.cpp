#include "game/TutorialOverlay.h"

#include "dice/supply/TutorialPage.h"
#include "engine/render/Assets.h"
#include "engine/ui/RectTransform.h"
#include "game/TutorialKit.h"
#include "game/UiKit.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

// A board cell's pitch on the overlay (1.62 world units at 100 canvas units each) and the
// corner radius of its bright window, a little rounder than the cell's own.
constexpr Vec2 kCellWindow{162, 162};
constexpr float kCellRadius = 30;
// The ring round the holder: wide enough for a pair in either direction.
constexpr float kHolderRing = 400;
// The three cells of the diamond hint are the most the overlay lights.
constexpr int kCutouts = 3;
// Sized so that the tap hint's scales (95 to 110) pulse just outside the holder's ring.
constexpr Vec2 kTapUnit{4.4f, 4.4f};

engine::Node& Hidden(engine::Node& n) {
    n.SetActive(false);
    return n;
}

// The hint card under the score: its picture (which the overlay swaps) and its words.
void BuildHintCard(engine::Node& root, TutorialPage& page) {
    auto& assets = root.GetWorld().Get<engine::Assets>();
    engine::Node& card = ui::Rect(root, "Hint", {540, 150}, {0, -435}, {0.5f, 1});
    auto& picture = ui::AddImage(card, "tutorial_hint_drag");
    picture.raycastTarget = false;
    page.stepTutorialImage = &picture;
    page.stepSprites = {assets.GetSprite("tutorial_hint_drag"),
                        assets.GetSprite("tutorial_hint_turn")};
    // Right of the card's picture, which takes its left third.
    auto& text = ui::AddText(ui::Rect(card, "Text", {345, 120}, {77, -4}), "", 33, ui::kHeading);
    text.wrap = true;
    text.alignment = engine::Text::HAlign::Left;
    page.stepTutorialText = &text;
    page.stepTexts = {"Drag the dice to\nthe glowing cells", "Tap the pair\nto turn it"};
    Hidden(card);
}

void BuildPigHint(engine::Node& root, TutorialPage& page) {
    engine::Node& circle = ui::Rect(root, "PigCircle", {310, 310});
    ui::AddImage(circle, "tutorial_ring").raycastTarget = false;
    // Under the circle, over the board's dimmed top row.
    ui::AddText(ui::Rect(circle, "Label", {600, 110}, {160, -235}),
                "The piggy bank is full!\nTap it for an extra die.", 40, Color::White());
    page.circleImage = &Hidden(circle);
    auto& button = ui::AddButton(root, "PigButton", "piggy_full", {220, 200}, {0, 0}, "", "",
                                 [&page] { page.OnPigCircleClick(); });
    page.pigBtn = &Hidden(button.GetNode());
}

}  // namespace

TutorialPage& BuildTutorialPage(ZEPT::InGame& inGame, engine::Node& holderArea,
                                engine::Camera* camera) {
    engine::Node& root = ui::Fill(inGame.GetNode(), "Tutorial");
    auto& page = root.AddComponent<TutorialPage>();
    page.canvasTrans = root.GetComponent<engine::RectTransform>();
    page.mainCamera = camera;
    page.showBoardTrans = &holderArea;
    page.ingame = &inGame;
    page.realPigBtn = inGame.pigBtnGo;

    engine::Node& dim = ui::Fill(root, "Dim");
    engine::CutoutImage& dimming = ui::AddDimming(dim);
    page.bgGo = &Hidden(dim);
    page.cubeMaskGroup =
        &ui::BuildCubeMaskGroup(root, "Cells", kCutouts, kCellWindow, kCellRadius, dimming);

    engine::Node& ring = ui::Rect(root, "HolderRing", {kHolderRing, kHolderRing});
    ui::AddImage(ring, "tutorial_ring").raycastTarget = false;
    dimming.windows.push_back({ring.GetComponent<engine::RectTransform>(), kHolderRing / 2});
    page.diceHolderCircleEff = &Hidden(ring);

    engine::Node& tap = ui::Rect(root, "Tap", kTapUnit);
    ui::AddImage(tap, "tutorial_tap").raycastTarget = false;
    page.tapImage = &Hidden(tap);

    BuildHintCard(root, page);
    BuildPigHint(root, page);
    page.handTrans = &ui::BuildHand(root, "Hand", ui::HandChildren::PictureFirst);
    inGame.tutorial = &page;
    return page;
}

}  // namespace game
