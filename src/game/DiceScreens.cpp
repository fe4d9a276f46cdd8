/*
 * Builds the in-game screen and the popups of the dice game as nodes under the canvas and hands
 * their components to the UI manager, which then finds them by type. A screen's builder creates
 * the node, adds the component and fills its pointers with the texts, images and buttons it makes.
 * The in-game screen comes first, because the bomb lesson needs its bomb button. Elements near the
 * screen's edges are placed by reference pixels through Pin and At, those inside panels by offsets
 * within their parent.
 */
#include "game/DiceScreens.h"

#include <filesystem>

#include "dice/board/DiceTypes.h"
#include "dice/supply/BombButton.h"
#include "engine/anim/Animator.h"
#include "engine/render/Assets.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/PopupKit.h"
#include "game/UiKit.h"
#include "jigsaw/content/JigsawPieceReceiver.h"
#include "services/EventLogChannelSO.h"
#include "ui/ClosablePopUp.h"
#include "ui/ExtraDicePopUp.h"
#include "ui/FillDiceAnimation.h"
#include "ui/InGame.h"
#include "ui/LevelComplete.h"
#include "ui/NumberChanger.h"
#include "ui/NumberCounter.h"
#include "ui/RevivePopUp.h"
#include "ui/SparkleEffect.h"
#include "ui/TutorialBoomPopUp.h"
#include "ui/TutorialSingleBombPopUp.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

using ui::kBody;
using ui::kHeading;
constexpr Vec2 kReference{1080, 1920};
// Width of one digit sprite cell and its height, which holds the whole sprite (the cell clips
// it); the score's digits roll by the height.
constexpr Vec2 kDigitCell{92, 140};
// Five cells of 92 give a score row 460 wide. BuildScore makes one rolling digit per cell, so
// changing this number changes the width and the digits together.
constexpr int kScoreDigits = 5;

// Pins a rect anchored at `anchor` of a full-screen parent, pivot at its centre, so that its
// centre sits at reference point (cx, cy), measured from the top-left with y down. Anchoring to
// the nearest edge keeps the element there on screens taller or wider than the reference, and
// the centred pivot makes its world position its centre (where things fly to and from).
engine::Node& Pin(engine::Node& n, Vec2 size, float cx, float cy, Vec2 anchor) {
    auto* rect = n.GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    // The anchor's own reference position is taken off the target and y is flipped. The score at
    // (540, 150) with anchor (0.5, 1) gives (540 - 540, 1920 - 150 - 1920) = (0, -150), and the
    // bomb at (930, 1680) with anchor (1, 0) gives (-150, 240).
    rect->SetAnchoredPosition(
        {cx - anchor.x * kReference.x, kReference.y - cy - anchor.y * kReference.y});
    return n;
}

engine::Node& At(engine::Node& parent, const std::string& name, Vec2 size, float cx, float cy,
                 Vec2 anchor) {
    return Pin(ui::Rect(parent, name, size), size, cx, cy, anchor);
}

// For pictures that are not pressed themselves: with raycastTarget off they let presses through to
// the button or card they decorate.
engine::Node& Icon(engine::Node& parent, const std::string& name, const std::string& sprite,
                   Vec2 size, Vec2 position) {
    engine::Node& n = ui::Rect(parent, name, size, position);
    ui::AddImage(n, sprite).raycastTarget = false;
    return n;
}

// Keeps an icon and the left-aligned text after it centred on the row's node as one group,
// however wide the text is.
class CentredRow : public engine::Component {
  public:
    engine::RectTransform* icon = nullptr;
    engine::Text* text = nullptr;
    float gap = 0;

  protected:
    // Measures again on each update, because the text's width changes with its content. With a
    // 60-wide icon, a gap of 10 and text 130 wide, the group is 200 wide and starts at -100: the
    // icon's centre goes to -70, and a 300-wide text rect goes to 120, which puts its left edge,
    // where the glyphs begin, at -30.
    void Update(float) override {
        auto* textRect = text ? text->GetComponent<engine::RectTransform>() : nullptr;
        if (!icon || !textRect) return;
        float iconW = icon->Size().x, width = iconW + gap + text->PreferredSize().x;
        float left = -width / 2;
        Vec2 iconAt{left + iconW / 2, icon->AnchoredPosition().y};
        // Half of the rect's width is added and not half of the text's, since a left-aligned text
        // starts at the rect's left edge wherever its glyphs end. Both positions assume centred
        // pivots.
        Vec2 textAt{left + iconW + gap + textRect->Size().x / 2, textRect->AnchoredPosition().y};
        if (icon->AnchoredPosition() != iconAt) icon->SetAnchoredPosition(iconAt);
        if (textRect->AnchoredPosition() != textAt) textRect->SetAnchoredPosition(textAt);
    }
};

// Five rolling digits, the units digit first in child order and rightmost on screen.
ZEPT::NumberCounter& BuildScore(engine::Node& screen) {
    constexpr Vec2 top{0.5f, 1};
    engine::Node& n =
        At(screen, "Score", {kDigitCell.x * kScoreDigits, kDigitCell.y}, 540, 150, top);
    for (int i = 0; i < kScoreDigits; ++i) {
        // Counts cells from the middle one: with five cells of 92, i = 0 gives (2 - 0) * 92 = 184,
        // i = 2 gives 0 and i = 4 gives -184.
        float x = (static_cast<float>(kScoreDigits - 1) / 2 - i) * kDigitCell.x;
        engine::Node& digit = ui::Rect(n, "Digit" + std::to_string(i), kDigitCell, {x, 0});
        digit.AddComponent<engine::RectMask2D>();  // the rolling slots show only in the cell
        auto& changer = digit.AddComponent<ZEPT::NumberChanger>();
        // Two texts of the cell's size lie on top of each other at first, so that one can roll out
        // by the cell's height as the other rolls in.
        changer.n1 =
            &ui::AddText(ui::Rect(digit, "N1", kDigitCell), "<sprite=0>", 118, Color::White());
        changer.n2 =
            &ui::AddText(ui::Rect(digit, "N2", kDigitCell), "<sprite=1>", 118, Color::White());
    }
    // Added last, when the five digits are already children of its node.
    return n.AddComponent<ZEPT::NumberCounter>();
}

// The piggy bank: the empty pig with its gauge and growing picture, the pig button that takes
// its place when full, and the full pig that flies from the centre onto the button.
void BuildPig(engine::Node& screen, ZEPT::InGame& inGame, AudioCueEventChannelSO& audio,
              ConfigAssets& config) {
    constexpr Vec2 topLeft{0, 1};
    constexpr Vec2 pigSize{220, 200};
    // The area's centre is at 405 and the empty pig 15 above it, at 390, which is where the pig
    // button is pinned below. Keep the two in step, or the pig will jump when the button takes its
    // place.
    engine::Node& area = At(screen, "PiggyBank", {240, 260}, 150, 405, topLeft);
    engine::Node& empty = Icon(area, "Empty", "piggy_empty", pigSize, {0, 15});
    inGame.noFullPig = &empty;

    engine::Node& fillNode = ui::Rect(empty, "FillDice", {76, 76}, {-6, -4});
    auto& fill = fillNode.AddComponent<ZEPT::FillDiceAnimation>();
    auto& assets = screen.GetWorld().Get<engine::Assets>();
    for (const char* name : {"dice_1", "dice_2", "dice_3"})
        fill.fillSpriteArray.push_back(assets.GetSprite(name));
    fill.bgImage = &ui::AddImage(ui::Fill(fillNode, "Bg"), "");
    fill.frontImage = &ui::AddImage(ui::Fill(fillNode, "Front"), "");
    fill.bgImage->raycastTarget = fill.frontImage->raycastTarget = false;
    inGame.fillDiceAnimation = &fill;

    engine::Node& gauge = ui::Rect(area, "Gauge", {190, 28}, {0, -112});
    ui::AddImage(gauge, "loading_bar_bg").raycastTarget = false;
    auto& fillImage = ui::AddImage(ui::Fill(gauge, "Fill"), "loading_bar_fill");
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillAmount = 0;
    fillImage.raycastTarget = false;
    inGame.fillImage = &fillImage;

    auto& pigButton = ui::AddButton(screen, "Pig", "", pigSize, {0, 0}, "", "", nullptr);
    Pin(pigButton.GetNode(), pigSize, 150, 390, topLeft);
    // The button's first child carries its face. Making it transparent, with no sprite or label,
    // leaves the button without a picture of its own; the full pig is drawn by the separate node
    // below.
    if (auto* face = pigButton.GetNode().GetChild(0)->GetComponent<engine::Image>())
        face->color = {1, 1, 1, 0};
    pigButton.GetNode().SetActive(false);
    inGame.pigBtnGo = &pigButton.GetNode();
    inGame.pigButton = &pigButton;

    // A plain node around the animated pig: the outer node can be moved across the screen while
    // the clips drive the inner one, without one undoing the other. Made after the button, it is
    // drawn over it.
    engine::Node& full = ui::Rect(screen, "FullPig", pigSize);
    engine::Node& pig = Icon(full, "Pig", "piggy_full", pigSize, {0, 0});
    pig.AddComponent<engine::Animator>().SetController(config.Controller("pig"));
    pig.SetActive(false);
    inGame.fullPigAnimator = pig.GetComponent<engine::Animator>();
    inGame.audioEventSO = &audio;
    inGame.pigShowCueSO = config.Cue("pig_show");
    inGame.pigHengHengCueSO = config.Cue("pig_heng_heng");
}

// The bomb button: the bombs left on a red badge at the top right, the advertisement's readiness
// on a badge at the top left.
void BuildBomb(engine::Node& screen, ZEPT::InGame& inGame, ConfigAssets& config) {
    constexpr Vec2 bottomRight{1, 0};
    auto& bomb =
        ui::AddButton(screen, "Bomb", "button_round", {150, 150}, {0, 0}, "icon_bomb", "", nullptr);
    Pin(bomb.GetNode(), {150, 150}, 930, 1680, bottomRight);
    auto& bombBtn = bomb.GetNode().AddComponent<BombButton>();
    engine::Node& count = ui::Rect(bomb.GetNode(), "Count", {64, 64}, {52, 52});
    ui::AddImage(count, "button_round", Color::FromHex("#E8505B")).raycastTarget = false;
    bombBtn.countText = &ui::AddText(ui::Fill(count, "Text"), "3", 38, Color::White());
    auto& assets = screen.GetWorld().Get<engine::Assets>();
    // Order matters: the ready picture is first and the waiting one second. adImage below starts
    // without a sprite and shows neither until one is chosen.
    bombBtn.adTypeSprites = {assets.GetSprite("badge_ad"), assets.GetSprite("badge_ad_wait")};
    bombBtn.adImage = &ui::AddImage(ui::Rect(bomb.GetNode(), "Ad", {56, 56}, {-52, 52}), "");
    bombBtn.adImage->raycastTarget = false;
    auto& useLog = config.Make<EventLogChannelSO>();
    LoadEventLogChannel(std::filesystem::path(config.folder) / "analytics.json", "prop_use_log",
                        useLog);
    bombBtn.prop_use_log = &useLog;
    bomb.GetNode().SetActive(false);
    // BuildTutorialSingleBomb later dereferences bombBtn and copies its prop_use_log, so both must
    // be set by the time this function returns. bombBtn is the game behaviour, bombButton the
    // plain button on the same node.
    inGame.bombBtn = &bombBtn;
    inGame.bombButton = &bomb;
}

ZEPT::InGame& BuildInGame(engine::Node& canvas, const DiceScreenChannels& channels,
                          ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "InGame");
    auto& screen = n.AddComponent<ZEPT::InGame>();
    screen.numberCounterChannelSO = &channels.scores;
    screen.holderChangeChannelSO = &channels.holderChanged;
    screen.pigSwitchChannelSO = &channels.pigSwitch;

    constexpr Vec2 topLeft{0, 1}, top{0.5f, 1}, topRight{1, 1};
    screen.homeButton =
        &ui::AddButton(n, "Home", "button_round", {130, 130}, {0, 0}, "icon_home", "", nullptr);
    Pin(screen.homeButton->GetNode(), {130, 130}, 100, 110, topLeft);
    screen.numberCounter = &BuildScore(n);

    // The crown and the best score, centred under the score as a pair.
    engine::Node& best = At(n, "Best", {420, 70}, 540, 255, top);
    // The x offsets given to the crown and the value below are just starting points: the row
    // recomputes x for both on each update and leaves y alone.
    auto& row = best.AddComponent<CentredRow>();
    row.icon =
        Icon(best, "Crown", "icon_crown", {60, 60}, {-80, 0}).GetComponent<engine::RectTransform>();
    screen.highestText = &ui::AddText(ui::Rect(best, "Value", {300, 70}, {110, 0}), "<sprite=0>",
                                      62, Color::White());
    // CentredRow's arithmetic relies on left alignment; a centred text would sit away from the
    // crown by half the unused width of its rect.
    screen.highestText->alignment = engine::Text::HAlign::Left;
    row.text = screen.highestText;
    row.gap = 10;

    BuildPig(n, screen, channels.audio, config);

    engine::Node& pieces = At(n, "Pieces", {240, 110}, 930, 390, topRight);
    // On the icon: collected markers fly into it.
    auto& receiver = Icon(pieces, "Icon", "icon_piece", {96, 96}, {-60, 0})
                         .AddComponent<ZEPT::JigsawPieceReceiver>();
    receiver.text = &ui::AddText(ui::Rect(pieces, "Count", {130, 90}, {60, 0}), "0", 64, kHeading);
    screen.pieceReceiver = &receiver;

    BuildBomb(n, screen, config);
    return screen;
}

ZEPT::LevelComplete& BuildLevelComplete(engine::Node& canvas, AudioCueEventChannelSO& channel,
                                        ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "LevelComplete");
    auto& popup = ui::AddPopup<ZEPT::LevelComplete>(n, channel, config);
    popup.failedCueSO = config.Cue("failed");
    engine::Node& panel = ui::PopupFrame(n, "Game over", {820, 1040}, config);
    popup.shakeTrans = &panel;

    // The two headings take the same place, 330 above the panel's middle, so they are readable
    // just one at a time. bestImageGoLst holds the new-best line at index 0 and the plain "Score"
    // at index 1.
    engine::Node& newBest = ui::Rect(panel, "NewBest", {500, 80}, {0, 330});
    Icon(newBest, "Crown", "icon_crown", {72, 72}, {-150, 0});
    ui::AddText(ui::Rect(newBest, "Label", {320, 80}, {40, 0}), "New best!", 52,
                Color::FromHex("#F5A623"));
    engine::Node& scoreLabel = ui::Rect(panel, "ScoreLabel", {500, 80}, {0, 330});
    ui::AddText(scoreLabel, "Score", 48, kBody);
    popup.bestImageGoLst = {&newBest, &scoreLabel};

    popup.currentText = &ui::AddText(ui::Rect(panel, "Current", {700, 170}, {0, 170}), "<sprite=0>",
                                     150, Color::White());

    engine::Node& best = ui::Rect(panel, "Best", {600, 90}, {0, -10});
    ui::AddText(ui::Rect(best, "Label", {180, 90}, {-170, 0}), "Best", 46, kBody);
    popup.bestText = &ui::AddText(ui::Rect(best, "Value", {360, 90}, {100, 0}), "<sprite=0>", 70,
                                  Color::White());

    engine::Node& pieces = ui::Rect(panel, "Pieces", {400, 100}, {0, -150});
    Icon(pieces, "Icon", "icon_piece", {90, 90}, {-80, 0});
    popup.pieceText =
        &ui::AddText(ui::Rect(pieces, "Count", {200, 100}, {50, 0}), "+0", 64, kHeading);

    popup.nextButton = &ui::AddButton(panel, "Next", "button_primary", {480, 140}, {0, -390},
                                      "icon_play", "Next", nullptr);
    // Beside the score, clear of the title ribbon and the "New best!" line; it sticks out of the
    // panel's edge a little, like a sticker.
    popup.cupAimTrans = &ui::Rect(panel, "CupAim", {10, 10}, {330, 250});

    // A child of the screen and not of the panel, made after it, so the cup and its overlay are
    // drawn over the whole popup. At full size the 220-wide cup centred on the aim at x = 330
    // reaches 440, 30 past the panel's edge at 410.
    engine::Node& cupParent = ui::Fill(n, "CupParent");
    ui::AddImage(ui::Fill(cupParent, "Overlay"), "backdrop", {0.231f, 0.2f, 0.333f, 0});
    engine::Node& cup = Icon(cupParent, "Cup", "cup", {220, 220}, {0, 0});
    cup.AddComponent<engine::Animator>().SetController(config.Controller("cup"));
    popup.cupParent = &cupParent;
    return popup;
}

// One choice of the extra-dice popup: a card whose face holds the die picture (with its own
// animator) and the die's name, and over it the selection glow with its sparkles.
engine::Button& BuildChoice(engine::Node& panel, const std::string& name, int number,
                            const std::string& label, float x, ConfigAssets& config) {
    // Cards 240 wide placed 270 apart leave gaps of 30, and the three span 780 of the 900-wide
    // panel.
    constexpr Vec2 card{240, 300};
    engine::Node& n = ui::Rect(panel, name, card, {x, 40});
    engine::Node& face = ui::Fill(n, "Face");
    ui::AddImage(face, "choice_card");
    engine::Node& die = Icon(face, "Die", "dice_" + std::to_string(number), {150, 150}, {0, 0});
    die.AddComponent<engine::Animator>().SetController(config.Controller("extra_dice_choice"));
    ui::AddText(ui::Rect(face, "Label", {220, 60}, {0, -112}), label, 36, kHeading);

    // Larger than the card by 30 on each side, so the glow shows around its edge. It starts with
    // fillAmount 0, that is invisible, and is revealed vertically as the amount grows.
    engine::Node& glowNode = ui::Rect(n, "Glow", {card.x + 60, card.y + 60});
    auto& glow = ui::AddImage(glowNode, "choice_glow");
    glow.type = engine::Image::Type::Filled;
    glow.fillMethod = engine::Image::FillMethod::Vertical;
    glow.fillAmount = 0;
    glow.raycastTarget = false;
    auto& sparkles = glowNode.AddComponent<ZEPT::SparkleEffect>();
    for (int i = 0; i < 5; ++i) {
        engine::Node& sparkle = ui::Rect(glowNode, "Sparkle" + std::to_string(i), {40, 40});
        auto& image = ui::AddImage(sparkle, "sparkle");
        image.raycastTarget = false;
        sparkle.SetActive(false);
        sparkles.sparkles.push_back(&image);
    }

    auto& button = n.AddComponent<engine::Button>();
    // A press shrinks the face to 94 percent and not the outer node, so the glow and its sparkles
    // around the card keep their size.
    button.pressTarget = &face;
    button.pressedScale = 0.94f;
    return button;
}

ZEPT::ExtraDicePopUp& BuildExtraDice(engine::Node& canvas, const DiceScreenChannels& channels,
                                     ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "ExtraDicePopUp");
    auto& popup = ui::AddPopup<ZEPT::ExtraDicePopUp>(n, channels.audio, config);
    popup.clickCueSO = config.Cue("click");
    popup.pigSwitchChannelSO = &channels.pigSwitch;
    popup.propUseLogSO = channels.propUseLog;
    engine::Node& panel = ui::PopupFrame(n, "Piggy bank", {900, 1000}, config);
    ui::AddMessage(panel, "Pick a die to play next.", 90, 300);
    // The list follows the cards from left to right: horizontal, diamond, vertical. The DiceType
    // value doubles as the sprite number, so it must match a "dice_N" picture.
    popup.extraDiceButtonLst = {
        &BuildChoice(panel, "Horizontal", static_cast<int>(DiceType::Horizontal), "Row", -270,
                     config),
        &BuildChoice(panel, "Diamond", static_cast<int>(DiceType::Diamond), "Diamond", 0, config),
        &BuildChoice(panel, "Vertical", static_cast<int>(DiceType::Vertical), "Column", 270,
                     config)};
    popup.backBtn = &ui::AddButton(panel, "Back", "button_secondary", {360, 140}, {-200, -330},
                                   "icon_back", "Back", nullptr);
    popup.yesBtn = &ui::AddButton(panel, "Yes", "button_primary", {360, 140}, {200, -330},
                                  "icon_play", "Take it", nullptr);
    return popup;
}

// The revive offer: the countdown ring with its number, revive (watch a video), no thanks, and a
// way back to the board.
ZEPT::RevivePopUp& BuildRevive(engine::Node& canvas, AudioCueEventChannelSO& channel,
                               ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "RevivePopUp");
    auto& popup = ui::AddPopup<ZEPT::RevivePopUp>(n, channel, config);
    popup.timmingCueSO = config.Cue("timming");
    engine::Node& panel = ui::PopupFrame(n, "Keep going?", {820, 1100}, config, "revive");
    ui::AddMessage(panel, "Watch a short video to clear\nroom on the board.", 120, 280);

    // The popup gets no pointer to the ring or the numbers here, so whatever drives the countdown
    // has to reach them through the node tree; keep their names and child order in step with it.
    engine::Node& countdown = ui::Rect(panel, "Countdown", {280, 280}, {0, 40});
    ui::AddImage(ui::Fill(countdown, "Track"), "countdown_track").raycastTarget = false;
    auto& ring = ui::AddImage(ui::Fill(countdown, "Ring"), "countdown_ring");
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top
    ring.raycastTarget = false;
    engine::Node& number = ui::Rect(countdown, "Number", {200, 200});
    // The five numbers fill the same rect and are created from 5 down to 1, so child 0 is "N5" and
    // child 4 is "N1". They read as a countdown only with one visible at a time.
    for (int i = 5; i >= 1; --i)
        ui::AddText(ui::Fill(number, "N" + std::to_string(i)), std::to_string(i), 130, kHeading);

    popup.reviveBtn = &ui::AddButton(panel, "Revive", "button_primary", {560, 140}, {0, -200},
                                     "badge_ad", "Revive", nullptr);
    popup.nothanksBtn = &ui::AddButton(panel, "NoThanks", "button_secondary", {560, 140}, {0, -370},
                                       "", "No, thanks", nullptr);
    popup.backBtn = &ui::AddButton(panel, "Back", "button_round", {100, 100}, {320, 400},
                                   "icon_back", "", nullptr);
    return popup;
}

// Popup must have a `backButton` member and fit AddPopup. The concrete type is returned, so a
// caller can set fields beyond the common ones, as the bomb lesson does below.
template <class Popup>
Popup& BuildMessage(engine::Node& canvas, const std::string& name, const std::string& title,
                    const std::string& message, const std::string& buttonName,
                    AudioCueEventChannelSO& channel, ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, name);
    auto& popup = ui::AddPopup<Popup>(n, channel, config);
    popup.backButton = &ui::MessageFrame(n, title, message, buttonName, config);
    return popup;
}

// The bomb's lesson; closing it deals the free bomb from the bomb button.
ZEPT::TutorialSingleBombPopUp& BuildTutorialSingleBomb(engine::Node& canvas, BombButton& bomb,
                                                       AudioCueEventChannelSO& channel,
                                                       ConfigAssets& config) {
    auto& popup = BuildMessage<ZEPT::TutorialSingleBombPopUp>(
        canvas, "TutorialSingleBombPopUp", "Bombs",
        "Drop a bomb on any die\nto blow it up.\nYour first bomb is free!", "Back", channel,
        config);
    popup.bombButtonTrans = &bomb.GetNode();
    // The same channel object as the button's, so uses from either place are logged through it;
    // BuildBomb must have set it before.
    popup.prop_use_log = bomb.prop_use_log;
    return popup;
}

// What three diamonds do, over the game: three diamonds in a row on a burst, the words, and the
// button that lets the overlay lead the two diamond drops.
ZEPT::TutorialBoomPopUp& BuildTutorialBoom(engine::Node& canvas, AudioCueEventChannelSO& channel,
                                           ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "TurorialBoomPopUp");
    auto& popup = ui::AddPopup<ZEPT::TutorialBoomPopUp>(n, channel, config);
    engine::Node& panel = ui::PopupFrame(n, "Diamonds", {820, 900}, config);
    engine::Node& row = ui::Rect(panel, "Diamonds", {520, 220}, {0, 150});
    Icon(row, "Burst", "explosion_3", {360, 360}, {0, 0}).GetComponent<engine::Image>()->color = {
        1, 1, 1, 0.8f};
    // Centres at -160, 0 and 160 leave gaps of 10 between the 150-wide dice, and together they
    // take 470 of the row's 520.
    for (int i = 0; i < 3; ++i)
        Icon(row, "Diamond" + std::to_string(i), "dice_7", {150, 150},
             {static_cast<float>(i - 1) * 160, 0});
    ui::AddMessage(panel, "Three diamonds side by side explode and clear the dice around them.",
                   160, -60);
    popup.backButton = &ui::AddButton(panel, "Back", "button_primary", {480, 140}, {0, -270},
                                      "icon_play", "Got it", nullptr);
    return popup;
}

}  // namespace

// The manager is given raw pointers; the components belong to the nodes under `canvas`, so the
// entries must not be used once those nodes are gone. Creation order is also drawing order here,
// so the popups lie over the in-game screen.
void BuildDiceScreens(engine::Node& canvas, ZEPT::UIManager& manager,
                      const DiceScreenChannels& channels, ConfigAssets& config) {
    AudioCueEventChannelSO& channel = channels.audio;
    ZEPT::InGame& inGame = BuildInGame(canvas, channels, config);
    manager.uiBaseArry.push_back({ZEPT::UIType::InGame, &inGame});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::LevelComplete, &BuildLevelComplete(canvas, channel, config)});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::TurorialBoomPopUp, &BuildTutorialBoom(canvas, channel, config)});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::TurorialSingleBombPopUp,
         &BuildTutorialSingleBomb(canvas, *inGame.bombBtn, channel, config)});
    manager.uiBaseArry.push_back({ZEPT::UIType::Revive, &BuildRevive(canvas, channel, config)});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::ExtraDice, &BuildExtraDice(canvas, channels, config)});
}

}  // namespace game
