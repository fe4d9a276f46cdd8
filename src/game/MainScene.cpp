/*
 * Builds the main scene as a list of steps that share one canvas and one UI manager. The
 * scene-wide config and audio cue channel are made at once, before the list is returned; the steps
 * then refer to them. The first step creates the canvas and the manager, and the later ones hang
 * the menu, the settings popups, the dice game and the message popups on that canvas. Menu and
 * popups built here are entered in the manager's array with their type, so the steps must run in
 * order.
 */
#include "core/AudioCueEventChannelSO.h"
#include "dice/board/GameManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ConfigAssets.h"
#include "game/DiceScene.h"
#include "game/GameApp.h"
#include "game/JigsawScene.h"
#include "game/MenuScreen.h"
#include "game/PopupKit.h"
#include "game/RewardBreakScreen.h"
#include "game/Scenes.h"
#include "game/UiKit.h"
#include "jigsaw/JigsawManager.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/play/JigsawTemplates.h"
#include "services/JsonLinesAnalytics.h"
#include "services/StatisticsController.h"
#include "ui/NetworkIssuePopUp.h"
#include "ui/RatePopUp.h"
#include "ui/SettingIAPPopUp.h"
#include "ui/SettingPopUp.h"
#include "ui/UIManager.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

using ui::kBody;
using ui::kHeading;

// A settings popup: sound, retry, back, and the support mail between them when it has a contact
// button.
template <class Popup>
Popup& BuildSettings(engine::Node& canvas, const std::string& name, AudioCueEventChannelSO& channel,
                     ConfigAssets& config) {
    // Tests at compile time whether the popup type has a contactButton member. Because the test
    // depends on the template parameter, a type without one gives false instead of a compile
    // error.
    constexpr bool contact = requires(Popup & p) {
        p.contactButton;
    };
    engine::Node& n = ui::Screen(canvas, name);
    auto& popup = ui::AddPopup<Popup>(n, channel, config);
    constexpr float kRow = 170;
    const float rows = contact ? 4 : 3;
    // The panel grows with the row count: 280 + 4 * 170 = 960 high with the contact row, 280 + 3 *
    // 170 = 790 without it.
    engine::Node& panel = ui::PopupFrame(n, "Settings", {820, 280 + rows * kRow}, config);
    // Centre of the top row, counted from the panel's centre. Four rows give 230, 50, -120 and
    // -290, three give 145, -35 and -205; both leave 175 above the sound row and 120 below the
    // last button.
    float y = (rows - 1) * kRow / 2 - 25;

    engine::Node& sound = ui::Rect(panel, "Sound", {620, 150}, {0, y});
    ui::AddText(ui::Rect(sound, "Label", {360, 120}, {-120, 0}), "Sound", 52, kHeading);
    engine::Node& toggleNode = ui::Rect(sound, "Toggle", {150, 150}, {200, 0});
    ui::AddImage(toggleNode, "button_round");
    engine::Node& on = ui::Rect(toggleNode, "On", {96, 96}, {0, 4});
    // Both icons lie over the round plate and let touches through, so a tap lands on the plate,
    // whose node carries the toggle.
    ui::AddImage(on, "icon_sound_on").raycastTarget = false;
    engine::Node& off = ui::Rect(toggleNode, "Off", {96, 96}, {0, 4});
    ui::AddImage(off, "icon_sound_off").raycastTarget = false;
    auto& toggle = toggleNode.AddComponent<engine::Toggle>();
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    toggle.pressedScale = 0.94f;
    popup.audioButton = &toggle;

    // The sound row is 150 high and the buttons 140, so this first step down is 10 longer than the
    // others.
    y -= kRow + 10;
    // No click handler is passed for the buttons here; the popup receives each one through its
    // field.
    popup.retryButton = &ui::AddButton(panel, "Retry", "button_primary", {560, 140}, {0, y},
                                       "icon_retry", "Retry", nullptr);
    // This has to be if constexpr: the branch is dropped for a popup without contactButton, where
    // naming the member would not compile. The step down is inside it too, so the back button
    // moves up a row when the contact button is absent.
    if constexpr (contact) {
        y -= kRow;
        popup.contactButton = &ui::AddButton(panel, "Contact", "button_secondary", {560, 140},
                                             {0, y}, "icon_mail", "Contact us", nullptr);
    }
    y -= kRow;
    popup.backButton = &ui::AddButton(panel, "Back", "button_secondary", {560, 140}, {0, y},
                                      "icon_back", "Back", nullptr);
    return popup;
}

ZEPT::NetworkIssuePopUp& BuildNetworkIssue(engine::Node& canvas, AudioCueEventChannelSO& channel,
                                           ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "NetworkIssuePopUp");
    auto& popup = ui::AddPopup<ZEPT::NetworkIssuePopUp>(n, channel, config);
    // "Back" becomes the name of the button's node; MessageFrame gives the button itself the label
    // "OK".
    popup.backButton = &ui::MessageFrame(
        n, "Oops", "The picture could not be downloaded.\nCheck your connection.", "Back", config);
    return popup;
}

ZEPT::RatePopUp& BuildRate(engine::Node& canvas, AudioCueEventChannelSO& channel,
                           ConfigAssets& config) {
    engine::Node& n = ui::Screen(canvas, "RatePopUp");
    auto& popup = ui::AddPopup<ZEPT::RatePopUp>(n, channel, config);
    engine::Node& panel = ui::PopupFrame(n, "Enjoying Pipsaw?", {820, 1120}, config);
    ui::AddMessage(panel, "A few stars in the store help\nus make more pictures.", 200, 290);
    // The four buttons stand 160 apart and are 140 high, leaving gaps of 20. The message above
    // spans 190 to 390, just clear of this button's top edge at 180. A change to the panel's
    // height or to one offset means checking the rest, as none is derived from another.
    popup.rateButton = &ui::AddButton(panel, "Rate", "button_primary", {560, 140}, {0, 110},
                                      "icon_crown", "Rate us", nullptr);
    popup.laterButton = &ui::AddButton(panel, "Later", "button_secondary", {560, 140}, {0, -50},
                                       "icon_retry", "Later", nullptr);
    popup.feedbackButton = &ui::AddButton(panel, "Feedback", "button_secondary", {560, 140},
                                          {0, -210}, "icon_mail", "Feedback", nullptr);
    popup.noButton = &ui::AddButton(panel, "No", "button_secondary", {560, 140}, {0, -370},
                                    "icon_back", "No, thanks", nullptr);
    return popup;
}

}  // namespace

// Shared with the loading scene, which passes its own camera name. Only the canvas node is
// returned, since callers attach their screens and components to it.
engine::Node& AddCameraAndCanvas(engine::Node& root, const std::string& cameraName) {
    engine::Node& cameraNode = root.CreateChild(cameraName);
    cameraNode.SetLocalPosition({0, 0, -10});
    auto& camera = cameraNode.AddComponent<engine::Camera>();
    // The size is half the height of the view: 1920 / 100 = 19.2 units, and half of that is 9.6.
    camera.orthographicSize = 9.6f;  // 1920 reference pixels at 100 pixels per unit
    // The shift sets the bit of the jigsaw layer alone and the inversion clears just that bit; for
    // a layer numbered 5 the mask would be 0xFFFFFFDF.
    camera.cullingMask = ~(1u << ZEPT::kJigsawLayer);  // the jigsaw camera draws that layer
    engine::Node& canvasNode = root.CreateChild("Canvas");
    canvasNode.AddComponent<engine::RectTransform>();
    canvasNode.AddComponent<engine::Canvas>();
    return canvasNode;
}

std::vector<engine::SceneStep> BuildMainScene(GameApp& game, engine::Node& root) {
    // Shared between the steps; lives in the scene.
    auto& config = root.AddComponent<ConfigAssets>();
    // Set before anything asks the config for an asset; BuildRewardBreak also reads this folder
    // directly to find its settings file.
    config.folder = game.Folders().config.string();
    auto& channel = config.Make<AudioCueEventChannelSO>();
    channel.ListenWith(game.GetWorld().Get<engine::AudioPlayer>());

    struct Parts {
        engine::Node* canvas = nullptr;
        ZEPT::UIManager* manager = nullptr;
    };
    // The steps run after this function's locals are gone, so the shared pointer captured in them
    // keeps the struct alive. Its two pointers stay null until the first step fills them, and the
    // later steps dereference them without a check.
    auto parts = std::make_shared<Parts>();
    return {
        [&root, &game, parts, &config] {
            // Analytics go to a JSON-lines log in the data folder on a desktop.
            root.CreateChild("StatisticsController")
                .AddComponent<StatisticsController>()
                .SetService(std::make_unique<JsonLinesAnalytics>(
                    engine::files::Join({game.AppFolders().DataDir(), "analytics.jsonl"})));
            root.CreateChild("GameManager").AddComponent<GameManager>();
            RegisterJigsawTemplates(game.GetWorld(), config);
            // Owns the picture store; starts the catalogue refresh and the built-in prefetch.
            root.CreateChild("JigsawManager").AddComponent<ZEPT::JigsawManager>();
            // From here on the canvas and the manager are available to the other steps. The
            // manager sits on the canvas node itself.
            parts->canvas = &AddCameraAndCanvas(root, "DiceCamera");
            parts->manager = &parts->canvas->AddComponent<ZEPT::UIManager>();
            BuildRewardBreak(root, config);
        },
        [parts, &game] {
            ZEPT::MainMenu& menu = BuildMainMenu(*parts->canvas);
            // Carries the picture chosen in the game's options over to the menu, which is why this
            // step needs the game as well.
            menu.pictureOnEnter = game.Options().picture;
            // The array holds plain pointers to components owned by their scene nodes, so an entry
            // is good only as long as its node exists.
            parts->manager->uiBaseArry.push_back({ZEPT::UIType::MainMenu, &menu});
        },
        [parts, &channel, &config] {
            parts->manager->uiBaseArry.push_back(
                {ZEPT::UIType::SettingIap,
                 &BuildSettings<ZEPT::SettingIAPPopUp>(*parts->canvas, "SettingIAPPopUp", channel,
                                                       config)});
            // No caller shows the older settings popup; its slot opens it all the same.
            parts->manager->uiBaseArry.push_back(
                {ZEPT::UIType::Setting, &BuildSettings<ZEPT::SettingPopUp>(
                                            *parts->canvas, "SettingPopUp", channel, config)});
        },
        [&root, parts, &channel, &config] {
            // The dice scene gets both the root and the shared canvas, and the manager by
            // reference, so it too depends on the first step.
            BuildDiceScene(root, *parts->canvas, *parts->manager, channel, config);
        },
        [parts, &channel, &config] {
            // Later siblings draw over earlier ones, so creating these two popups last puts them
            // above the menu and settings screens on the same canvas.
            parts->manager->uiBaseArry.push_back(
                {ZEPT::UIType::NetIssuePopUp, &BuildNetworkIssue(*parts->canvas, channel, config)});
            parts->manager->uiBaseArry.push_back(
                {ZEPT::UIType::RatePopUp, &BuildRate(*parts->canvas, channel, config)});
        },
    };
}

}  // namespace game
