#include "game/DiceScreens.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/UiKit.h"
#include "ui/InGame.h"
#include "ui/LevelComplete.h"
#include "ui/TurorialBoomPopUp.h"

namespace game {
namespace {

using engine::Color;

engine::Node& Screen(engine::Node& canvas, const std::string& name) {
    engine::Node& n = ui::Fill(canvas, name);
    n.AddComponent<engine::CanvasGroup>();
    return n;
}

ZEPT::InGame& BuildInGame(engine::Node& canvas, IntEventChannelSO& scores) {
    engine::Node& n = Screen(canvas, "InGame");
    auto& screen = n.AddComponent<ZEPT::InGame>();
    screen.numberCounterChannelSO = &scores;
    screen.scoreText = &ui::AddText(ui::Rect(n, "Score", {600, 110}, {0, -150}, {0.5f, 1}), "0", 96,
                                    Color::FromHex("#3B3355"));
    return screen;
}

engine::Node& PopupPanel(engine::Node& popup, const std::string& title, engine::Vec2 size,
                         ConfigAssets& config) {
    ui::AddImage(ui::Fill(popup, "Backdrop"), "", Color{0.231f, 0.2f, 0.333f, 0.55f});
    engine::Node& panel = ui::Rect(popup, "Panel", size, {0, 0});
    ui::AddImage(panel, "panel");
    ui::AddText(ui::Rect(panel, "Title", {size.x * 0.8f, 110}, {0, size.y / 2 - 90}), title, 58,
                Color::FromHex("#3B3355"));
    popup.AddComponent<engine::Animator>().SetController(config.Controller("popup"));
    return panel;
}

ZEPT::LevelComplete& BuildLevelComplete(engine::Node& canvas, AudioCueEventChannelSO& channel,
                                        ConfigAssets& config) {
    engine::Node& n = Screen(canvas, "LevelComplete");
    auto& popup = n.AddComponent<ZEPT::LevelComplete>();
    popup._audioCueChannel = &channel;
    popup._openCue = config.Cue("open");
    popup._closeCue = config.Cue("close");
    engine::Node& panel = PopupPanel(n, "Game over", {820, 760}, config);
    popup.scoreText = &ui::AddText(ui::Rect(panel, "Score", {600, 160}, {0, 60}), "0", 120,
                                   Color::FromHex("#3B3355"));
    popup.nextButton = &ui::AddButton(panel, "Next", "button_primary", {480, 140}, {0, -230},
                                      "icon_play", "Next", nullptr);
    return popup;
}

ZEPT::TurorialBoomPopUp& BuildBoomLesson(engine::Node& canvas, AudioCueEventChannelSO& channel,
                                         ConfigAssets& config) {
    engine::Node& n = Screen(canvas, "TurorialBoomPopUp");
    auto& popup = n.AddComponent<ZEPT::TurorialBoomPopUp>();
    popup._audioCueChannel = &channel;
    popup._openCue = config.Cue("open");
    popup._closeCue = config.Cue("close");
    engine::Node& panel = PopupPanel(n, "Diamonds", {820, 700}, config);
    ui::AddText(ui::Rect(panel, "Message", {680, 220}, {0, 40}),
                "Three diamonds together explode\nand clear the dice around them.", 40,
                Color::FromHex("#5C5470"), false);
    popup.backButton = &ui::AddButton(panel, "Back", "button_primary", {480, 140}, {0, -220},
                                      "icon_back", "OK", nullptr);
    return popup;
}

}  // namespace

void BuildDiceScreens(engine::Node& canvas, ZEPT::UIManager& manager,
                      const DiceScreenChannels& channels, ConfigAssets& config) {
    IntEventChannelSO& scores = channels.scores;
    AudioCueEventChannelSO& channel = channels.audio;
    manager.uiBaseArry.push_back({ZEPT::UIType::InGame, &BuildInGame(canvas, scores)});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::LevelComplete, &BuildLevelComplete(canvas, channel, config)});
    manager.uiBaseArry.push_back(
        {ZEPT::UIType::TurorialBoomPopUp, &BuildBoomLesson(canvas, channel, config)});
}

}  // namespace game
