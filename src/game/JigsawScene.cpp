#include "game/JigsawScene.h"

#include <string>

#include "engine/input/Collider2D.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ConfigAssets.h"
#include "game/PopupKit.h"
#include "game/TutorialKit.h"
#include "game/UiKit.h"
#include "jigsaw/content/JigsawCompletePopup.h"
#include "jigsaw/content/JigsawNoPiecePopup.h"
#include "jigsaw/content/JigsawPiece.h"
#include "jigsaw/play/JigsawBoardController.h"
#include "jigsaw/play/JigsawBoardDragAndPinch.h"
#include "jigsaw/play/JigsawCameraAutoFix.h"
#include "jigsaw/play/JigsawCanvas.h"
#include "jigsaw/play/JigsawClip.h"
#include "jigsaw/play/JigsawClipDrag.h"
#include "jigsaw/play/JigsawClipMaskModel.h"
#include "jigsaw/play/JigsawGameChangeAnim.h"
#include "jigsaw/play/JigsawPools.h"
#include "jigsaw/play/JigsawScrollView.h"
#include "jigsaw/play/JigsawSettings.h"
#include "jigsaw/play/JigsawTemplates.h"
#include "jigsaw/play/JigsawTutorial.h"

namespace game {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using ZEPT::kJigsawLayer;

// Layout on the 1080 x 1920 reference (100 pixels per world unit). The board fills the width
// under a top bar of 200 px; its centre lies 66.5 px above the screen's, so the camera sits that
// far below it. The tray strip takes the bottom 300 px.
constexpr float kCameraY = -0.665f, kCameraZ = -20;
constexpr float kTrayHeight = 300, kSlot = 180, kSwitchWidth = 150;
// The canvas sorts with the clips: above every loose clip, below the tray's clips and a held one.
constexpr int kCanvasOrder = 1999;
constexpr int kBoardOrder = -20, kFrameOrder = -30;
// Over the finished picture, under the popup that follows it.
constexpr int kEffectOrder = kCanvasOrder - 2;
// Completed clips draw in order 1 and their shadows in 0, over a darker ground.
const Color kBoardColor = Color::FromHex("#E7C9A9");
const Color kFrameColor = Color::FromHex("#C9A37E");
const Color kShadow{0.231f, 0.2f, 0.333f, 0.5f};

void SetLayer(Node& node, int layer) {
    node.SetLayer(layer);
    for (int i = 0; i < node.ChildCount(); ++i) SetLayer(*node.GetChild(i), layer);
}

engine::SpriteRenderer& AddSprite(Node& node, const std::string& sprite, int order,
                                  Color color = Color::White()) {
    auto& renderer = node.AddComponent<engine::SpriteRenderer>();
    if (!sprite.empty()) renderer.sprite = node.GetWorld().Get<engine::Assets>().GetSprite(sprite);
    renderer.sortingOrder = order;
    renderer.color = color;
    return renderer;
}

Node& BuildCamera(Node& parent) {
    Node& node = parent.CreateChild("JigsawCamera", false);
    node.SetLocalPosition({0, kCameraY, kCameraZ});
    auto& camera = node.AddComponent<engine::Camera>();
    camera.orthographicSize = 9.6f;
    camera.cullingMask = 1u << kJigsawLayer;
    camera.depth = 1;  // over the dice camera, whose scene it covers while a picture is open
    node.AddComponent<ZEPT::JigsawCameraAutoFix>();
    return node;
}

Node& BuildBoard(Node& parent) {
    Node& node = parent.CreateChild("JigsawBoard", false);
    node.AddComponent<engine::BoxCollider2D>();
    AddSprite(node, "backdrop", kBoardOrder, kBoardColor);
    auto& board = node.AddComponent<ZEPT::JigsawBoardController>();
    node.AddComponent<ZEPT::JigsawBoardDragAndPinch>();
    board.CompleteTrans = &node.CreateChild("Complete");
    // In front of the board, so a press on a snapped clip picks the clip.
    board.CompleteTrans->SetLocalPosition({0, 0, -0.5f});
    Node& side = node.CreateChild("Side");
    AddSprite(side, "backdrop", kFrameOrder, kFrameColor);
    board.SideTrans = &side;
    // The completion effect: a flash over the board, then a burst at the last piece (child 1's
    // child 0).
    Node& effect = node.CreateChild("CompleteEff", false);
    AddSprite(effect.CreateChild("Flash"), "backdrop", kEffectOrder, Color{1, 1, 1, 0.25f}).size =
        ZEPT::JigsawSettings::Range().BoardRange();
    AddSprite(effect.CreateChild("Burst").CreateChild("Sparkle"), "jigsaw_sparkle",
              kEffectOrder + 1);
    board.CompleteEffGo = &effect;
    SetLayer(node, kJigsawLayer);
    return node;
}

Node& BuildClip(Node& parent) {
    auto& assets = parent.GetWorld().Get<engine::Assets>();
    Node& node = parent.CreateChild("JigsawClip", false);
    auto& quad = node.AddComponent<engine::QuadRenderer>();
    quad.material->SetTexture("_MaskTex", assets.GetBakeSource("jigsaw_mask"));
    Node& shadowNode = node.CreateChild("Shadow");
    // A little down and right of the piece, in the piece's own units.
    shadowNode.SetLocalPosition({0.01f, -0.018f, 0.01f});
    auto& shadow = shadowNode.AddComponent<engine::QuadRenderer>();
    shadow.material->SetTexture("_MaskTex", assets.GetBakeSource("jigsaw_mask_shadow"));
    shadow.color = kShadow;
    // Picked over the piece's own cell and a little of its tabs.
    float cell = 1 / ZEPT::JigsawClipMaskModel::ClipScale;
    node.AddComponent<engine::BoxCollider2D>().size = {cell * 1.2f, cell * 1.2f};
    node.AddComponent<ZEPT::JigsawClipDrag>();
    node.AddComponent<ZEPT::JigsawClip>();
    SetLayer(node, kJigsawLayer);
    return node;
}

// The piece marker of the dice game: a small badge on the middle of its die's top edge (a die is
// 1.5 units), where no number has a pip, drawn by the dice camera.
Node& BuildPiece(Node& parent) {
    Node& node = parent.CreateChild("JigsawPiece", false);
    AddSprite(node, "icon_piece", 0).size = {0.52f, 0.52f};
    auto& piece = node.AddComponent<ZEPT::JigsawPiece>();
    piece.bias_y = 0.72f;
    piece.bias_z = -0.1f;
    return node;
}

Node& BuildViewImage(Node& parent) {
    Node& node = ui::Fill(parent, "JigsawViewImage");
    node.SetActive(false);
    ui::AddImage(node, "").preserveAspect = true;
    return node;
}

Node& BuildViewSkeleton(Node& parent) {
    Node& node = ui::Fill(parent, "JigsawViewSkeleton");
    node.SetActive(false);
    node.AddComponent<engine::SkeletonGraphic>();
    return node;
}

Node& BuildGameChangeAnim(Node& parent) {
    // Above every other canvas, so the fade covers the menu, both games and their popups.
    constexpr int kSortingOrder = 1000;
    // The background's light cream: a soft wash rather than a flash to black.
    const Color kCover = Color::FromHex("#FFF4E6");
    Node& node = parent.CreateChild("JigsawGameChangeAnim", false);
    node.AddComponent<engine::RectTransform>();
    node.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    node.AddComponent<engine::CanvasGroup>();
    Node& cover = node.CreateChild("Cover");
    cover.AddComponent<engine::RectTransform>().Stretch();
    // A ray-cast target over the whole screen: touches stop here while the fade runs.
    cover.AddComponent<engine::Image>().color = kCover;
    node.AddComponent<ZEPT::JigsawGameChangeAnim>();
    return node;
}

// The tray strip along the bottom: the edge-only switch at its left, then the scrolling slots.
ZEPT::JigsawScrollView& BuildTray(Node& canvas) {
    Node& strip = ui::Rect(canvas, "Scroll", {1080, kTrayHeight}, {0, 0}, {0.5f, 0});
    ui::AddImage(strip, "panel", Color{1, 1, 1, 0.92f}).type = engine::Image::Type::Sliced;
    Node& top = ui::Rect(strip, "Top", {0, 0}, {0, 0}, {0.5f, 1});

    Node& viewport = ui::Fill(strip, "Viewport");
    viewport.GetComponent<engine::RectTransform>()->Stretch({kSwitchWidth, 0, 0, 0});
    viewport.AddComponent<engine::RectMask2D>();
    Node& content = ui::Rect(viewport, "Content", {1080, kTrayHeight}, {0, 0}, {0, 1});
    // Tray clips show only over the scrolling area, not over the switch or past the screen's
    // edge; the mask reaches well above the strip so a clip sliding back in is never cut.
    constexpr float kMaskRise = 1200, kBackdropSide = 0.04f;  // the backdrop sprite: 4 px
    Node& mask = viewport.CreateChild("ClipMask");
    mask.SetLocalPosition({0, kMaskRise / 2, 0});
    mask.SetLocalScale(
        {(1080 - kSwitchWidth) / kBackdropSide, (kTrayHeight + kMaskRise) / kBackdropSide, 1});
    auto& clipMask = mask.AddComponent<engine::SpriteMask>();
    clipMask.sprite = canvas.GetWorld().Get<engine::Assets>().GetSprite("backdrop");
    clipMask.customRange = true;
    clipMask.frontSortingOrder = ZEPT::JigsawSettings::Order().ScrollOrder();
    clipMask.backSortingOrder = clipMask.frontSortingOrder - 1;

    // Centred in the strip's left end (the rect's pivot is its left edge).
    constexpr float kSwitchSide = 120;
    Node& switchNode = ui::Rect(strip, "EdgeOnly", {kSwitchSide, kSwitchSide},
                                {(kSwitchWidth - kSwitchSide) / 2, 0}, {0, 0.5f});
    ui::AddImage(switchNode, "button_round");
    Node& on = ui::Rect(switchNode, "On", {84, 84}, {0, 4});
    ui::AddImage(on, "icon_piece").raycastTarget = false;
    Node& off = ui::Rect(switchNode, "Off", {84, 84}, {0, 4});
    ui::AddImage(off, "icon_piece", Color{1, 1, 1, 0.45f}).raycastTarget = false;
    auto& toggle = switchNode.AddComponent<engine::Toggle>();
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    toggle.pressedScale = 0.94f;

    auto& scrollRect = strip.AddComponent<ZEPT::JigsawScrollRect>();
    scrollRect.content = content.GetComponent<engine::RectTransform>();
    scrollRect.viewport = viewport.GetComponent<engine::RectTransform>();
    scrollRect.horizontal = true;
    scrollRect.vertical = false;
    scrollRect.movementType = engine::ScrollRect::MovementType::Elastic;
    auto& view = strip.AddComponent<ZEPT::JigsawScrollView>();
    view.padding = {30, 10, 0, -(kTrayHeight - kSlot) / 2};
    view.cellSize = {kSlot, kSlot};
    view.spacing = {0, 0};
    view.rowCount = 1;
    view.maxItemCount = 7;
    view.topCenter = &top;
    view.edgeOnlyToggle = &toggle;
    return view;
}

ZEPT::JigsawCompletePopup& BuildCompletePopup(Node& canvas, ConfigAssets& config) {
    Node& n = ui::Screen(canvas, "JigsawCompletePopup");
    auto& popup = n.AddComponent<ZEPT::JigsawCompletePopup>();
    // The popup fades itself in and out: no animator. It stands low enough for its ribbon to
    // clear the picture's title at the top of the screen.
    constexpr float kPanelWidth = 940;
    Node& panel = ui::PopupFrame(n, "Well done!", {kPanelWidth, 1480}, config, "");
    panel.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -20});
    // The animated picture draws one picture pixel per canvas unit: its node is the picture's
    // size, scaled to the 780 px the panel leaves above the buttons.
    constexpr float kPictureWidth = 780, kPictureScale = kPictureWidth / 1040;
    Node& picture = ui::Rect(panel, "Picture", {1040, 1387}, {0, 100});
    picture.SetLocalScale({kPictureScale, kPictureScale, 1});
    picture.AddComponent<engine::CanvasGroup>();
    popup.animationTrans = &picture;
    // Three in a row, with margins to the panel's white body, leave no room for icons beside the
    // labels. The popup places them along the row.
    constexpr float kMargin = 40;
    const float buttonWidth =
        (kPanelWidth - 2 * (ui::kPanelShadow + kMargin) - 2 * popup.buttonSpacing) / 3;
    const engine::Vec2 buttonSize{buttonWidth, 150}, row{0, -580};
    popup.nextButton =
        &ui::AddButton(panel, "Next", "button_primary", buttonSize, row, "", "Next", nullptr);
    popup.restartButton =
        &ui::AddButton(panel, "Restart", "button_secondary", buttonSize, row, "", "Again", nullptr);
    popup.homeButton =
        &ui::AddButton(panel, "Home", "button_secondary", buttonSize, row, "", "Home", nullptr);
    popup.scaleShowBtnLst = {&popup.homeButton->GetNode(), &popup.restartButton->GetNode(),
                             &popup.nextButton->GetNode()};
    return popup;
}

ZEPT::JigsawNoPiecePopup& BuildNoPiecePopup(Node& canvas, ConfigAssets& config) {
    Node& n = ui::Screen(canvas, "JigsawNoPiecePopup");
    auto& popup = n.AddComponent<ZEPT::JigsawNoPiecePopup>();
    Node& panel = ui::PopupFrame(n, "Locked", {820, 700}, config, "jigsaw_no_piece");
    ui::AddMessage(panel, "The next picture needs more pieces.\nEarn them in the dice game!", 220,
                   90);
    popup.backButton = &ui::AddButton(panel, "Back", "button_secondary", {320, 140}, {-180, -210},
                                      "icon_back", "Back", nullptr);
    popup.nextButton = &ui::AddButton(panel, "Next", "button_primary", {320, 140}, {180, -210},
                                      "icon_play", "Play", nullptr);
    return popup;
}

// The tutorial on the jigsaw canvas: the veil with its cut-outs over every piece but the one
// being moved, and on a canvas of its own above that piece the hand and the instruction, in the
// strip's place at the bottom (the strip stays hidden until the tutorial ends).
ZEPT::JigsawTutorial& BuildTutorial(Node& canvas, Node& parent) {
    // Over the piece being moved, which draws at the order of a held piece.
    constexpr int kHandOrder = ZEPT::JigsawTutorial::currentClipOrder + 1;
    constexpr int kCutouts = 7;  // the placed pieces, the piece and its target at the last step
    // Sized to the pieces as the tutorial starts; no rim covers the windows' edges, so they are
    // soft.
    constexpr engine::Vec2 kCutout{200, 200};
    constexpr float kCutoutRadius = 30, kCutoutFeather = 12;
    Node& node = ui::Fill(canvas, "JigsawTutorial");
    auto& tutorial = node.AddComponent<ZEPT::JigsawTutorial>();
    tutorial.canvasTrans = canvas.GetComponent<engine::RectTransform>();
    const Vec2 origin = -tutorial.canvasBias;

    Node& maskNode = ui::Fill(node, "Mask");
    engine::CutoutImage& dimming = ui::AddDimming(maskNode);
    // The pieces are not on this canvas: presses reach them through the dimming.
    dimming.raycastTarget = false;
    dimming.feather = kCutoutFeather;
    tutorial.dimming = &dimming;
    Node& cutouts = ui::Rect(maskNode, "Cutouts", {0, 0}, origin);
    tutorial.maskGroup =
        &ui::BuildCubeMaskGroup(cutouts, "Cells", kCutouts, kCutout, kCutoutRadius, dimming, "");

    Node& layerNode = parent.CreateChild("_jigsaw_tutorial_hand", false);
    layerNode.AddComponent<engine::RectTransform>();
    layerNode.AddComponent<engine::Canvas>().sortingOrder = kHandOrder;
    tutorial.handLayer = &layerNode;
    Node& hints = ui::Rect(layerNode, "Hint", {1000, kTrayHeight}, {0, 0}, {0.5f, 0});
    tutorial.hintText =
        &ui::AddText(ui::Rect(hints, "Text", {1000, 80}, {0, 40}), "", 56, Color::White());
    tutorial.stepText =
        &ui::AddText(ui::Rect(hints, "Step", {400, 60}, {0, -50}), "", 44, Color{1, 1, 1, 0.8f});
    Node& layer = ui::Rect(layerNode, "Layer", {0, 0}, origin);
    Node& hand = ui::BuildHand(layer, "Hand", ui::HandChildren::PressFirst);
    tutorial.handTrans = &hand;
    SetLayer(layerNode, kJigsawLayer);
    return tutorial;
}

Node& BuildCanvas(Node& parent, ConfigAssets& config) {
    Node& node = parent.CreateChild("JigsawCanvas", false);
    node.AddComponent<engine::RectTransform>();
    node.AddComponent<engine::Canvas>().sortingOrder = kCanvasOrder;
    auto& canvas = node.AddComponent<ZEPT::JigsawCanvas>();

    // Centred at (100, 110) from the top-left corner.
    ui::AddButton(node, "Home", "button_round", {130, 130}, {35, -45}, "icon_home", "",
                  [&canvas] { canvas.OnHomeBtnClick(); }, {0, 1});
    canvas.titleText = &ui::AddText(ui::Rect(node, "Title", {600, 110}, {0, -55}, {0.5f, 1}), "",
                                    56, ui::kHeading);
    BuildTray(node);

    Node& views = ui::Fill(node, "ViewPool");
    auto& pool = views.AddComponent<ZEPT::JigsawViewPool>();
    const auto& basic = ZEPT::JigsawSettings::Basic();
    auto make = [](std::string name) {
        return [name](Node& home) -> Node* {
            return home.GetWorld().Get<ZEPT::JigsawTemplates>().Instantiate(name, home);
        };
    };
    pool.ImageAvailable.SetMake([m = make(basic.ViewImagePrefab())](Node& home) {
        Node* n = m(home);
        return n ? n->GetComponent<engine::Image>() : nullptr;
    });
    pool.SkeletonAvailable.SetMake([m = make(basic.ViewSkeletonPrefab())](Node& home) {
        Node* n = m(home);
        return n ? n->GetComponent<engine::SkeletonGraphic>() : nullptr;
    });
    canvas.jigsawViewPool = &pool;
    canvas.jigsawTutorial = &BuildTutorial(node, parent);
    canvas.jigsawNoPiecePopup = &BuildNoPiecePopup(node, config);
    canvas.jigsawCompletePopup = &BuildCompletePopup(node, config);
    SetLayer(node, kJigsawLayer);
    return node;
}

}  // namespace

void RegisterJigsawTemplates(engine::World& world, ConfigAssets& config) {
    auto& templates = world.Get<ZEPT::JigsawTemplates>();
    const auto& basic = ZEPT::JigsawSettings::Basic();
    templates.Register(basic.CameraPrefab(), BuildCamera);
    templates.Register(basic.CanvasPrefab(),
                       [&config](Node& parent) -> Node& { return BuildCanvas(parent, config); });
    templates.Register(basic.GameChangePrefab(), BuildGameChangeAnim);
    templates.Register(basic.ClipPrefab(), BuildClip);
    templates.Register(basic.BoardPrefab(), BuildBoard);
    templates.Register(basic.ViewImagePrefab(), BuildViewImage);
    templates.Register(basic.ViewSkeletonPrefab(), BuildViewSkeleton);
    templates.Register(basic.PiecePrefab(), BuildPiece);
}

}  // namespace game
