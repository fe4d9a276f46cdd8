#include "game/MenuScreen.h"

#include "engine/render/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/PopupKit.h"
#include "game/UiKit.h"
#include "jigsaw/content/GalleryScroll.h"
#include "jigsaw/content/HintHand.h"
#include "jigsaw/content/MainMenu.h"
#include "jigsaw/content/PictureItem.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// A page's picture card (the frame's outer size, 6:8) and the opening the picture fills.
constexpr Vec2 kCard{820, 1093};
constexpr float kFrameBand = 26;
constexpr float kFrameShadow = 30;
constexpr Vec2 kOpening{kCard.x - 2 * kFrameBand, kCard.y - 2 * kFrameBand};
// Pages sit this far below the screen's centre, leaving the top for the name and the number.
constexpr float kPageY = -120;
// Where the state row (counter, download bar, buttons) sits on a page: just under the card.
constexpr Vec2 kStateAt{0, 180 - kCard.y / 2 - 80};
constexpr int kFrameColours = 4;
constexpr float kPlayWidth = 440;
// The dice game's start button, its lower edge this far above the screen's bottom.
constexpr Vec2 kStartSize{560, 160};
constexpr float kStartY = 160;
// Picture pixels: 1040 × 1387; scaled so the picture covers the opening's height.
constexpr float kPictureAspect = 1040.0f / 1387.0f;
// A picture not yet coloured in: toned down under a pale veil.
const Color kGrey{0.8f, 0.78f, 0.86f, 1};
const Color kVeil{1, 0.97f, 0.94f, 0.45f};

// A node laid along the content from its left edge: anchored at the parent's left, spanning
// its height when `height` is 0, at content x = 0 until the gallery places it.
engine::Node& AlongContent(engine::Node& parent, const std::string& name, Vec2 size, float y = 0) {
    engine::Node& n = parent.CreateChild(name);
    auto& rect = n.AddComponent<engine::RectTransform>();
    if (size.y == 0)
        rect.SetAnchors({0, 0}, {0, 1});
    else
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0, y});
    return n;
}

engine::Node& Icon(engine::Node& parent, const std::string& name, const std::string& sprite,
                   Vec2 size, Vec2 at) {
    engine::Node& n = ui::Rect(parent, name, size, at);
    ui::AddImage(n, sprite).raycastTarget = false;
    return n;
}

// A hint hand beside a button, pointing left at `tip` (the button's right edge, placed from
// `anchor` of the parent) and pressing towards it while it shows.
engine::Node& HintHandAt(engine::Node& parent, const std::string& name, Vec2 tip,
                         Vec2 anchor = {0.5f, 0.5f}) {
    engine::Node& spot = ui::Rect(parent, name, {0, 0}, tip, anchor);
    // The sprite points up from its centre to its fingertip, 90 units above; turned a quarter
    // to the left, the tip lies that far left of the centre.
    constexpr Vec2 kSize{150, 180};
    constexpr float kOverlap = 12;
    engine::Node& hand = Icon(spot, "Picture", "hand", kSize, {kSize.y / 2 - kOverlap, 0});
    hand.SetLocalRotation(90);
    hand.AddComponent<ZEPT::HintHand>().pressOffset = {-24, 0};
    return spot;
}

// A bar: its plate and a filled image over it, left to right.
engine::Image& Bar(engine::Node& parent, Vec2 size, Vec2 at) {
    engine::Node& bar = ui::Rect(parent, "Bar", size, at);
    ui::AddImage(bar, "loading_bar_bg").raycastTarget = false;
    auto& fill = ui::AddImage(ui::Fill(bar, "Fill"), "loading_bar_fill");
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    return fill;
}

ZEPT::PictureItem& BuildPage(engine::Node& parent) {
    engine::Node& n = AlongContent(parent, "Page", {ZEPT::GalleryScroll::picWidth, 0}, kPageY);
    auto& page = n.AddComponent<ZEPT::PictureItem>();
    auto& assets = n.GetWorld().Get<engine::Assets>();

    engine::Node& photo = ui::Rect(n, "Photo", kCard, {0, 180});
    page.photoTrans = &photo;
    const float pictureWidth = kOpening.y * kPictureAspect;
    engine::Node& grey = ui::Rect(photo, "Grey", {pictureWidth, kOpening.y});
    page.greyImage = &ui::AddImage(grey, "", kGrey);
    page.greyImage->raycastTarget = false;
    ui::AddImage(ui::Fill(grey, "Veil"), "", kVeil).raycastTarget = false;
    page.animTrans = &ui::Rect(photo, "Anim", kOpening);
    page.animationWidth = pictureWidth;
    page.lockGo = &Icon(photo, "Lock", "icon_lock", {150, 150}, {0, 0});
    // The frame's sprite holds its shadow around the card.
    page.photoBg = &ui::AddImage(
        ui::Rect(photo, "Frame", {kCard.x + 2 * kFrameShadow, kCard.y + 2 * kFrameShadow}),
        "photo_frame_0");
    page.photoBg->raycastTarget = false;
    for (int i = 0; i < kFrameColours; ++i)
        page.photoBgSprits.push_back(assets.GetSprite("photo_frame_" + std::to_string(i)));
    engine::Node& tab = Icon(photo, "Number", "gallery_tab", {180, 96}, {0, kCard.y / 2 + 36});
    page.numText = &ui::AddText(ui::Rect(tab, "Text", {160, 76}, {0, 4}), "", 50, ui::kHeading);

    engine::Node& progress = ui::Rect(n, "Progress", {620, 90}, kStateAt);
    page.progressImage = &Bar(progress, {560, 56}, {30, 0});
    Icon(progress, "Icon", "icon_piece", {96, 96}, {-270, 0});
    page.progressText =
        &ui::AddText(ui::Rect(progress, "Label", {400, 56}, {30, 2}), "", 40, ui::kHeading);
    page.progressGo = &progress;

    engine::Button& download = ui::AddButton(n, "Download", "button_secondary", {620, 120},
                                             kStateAt, "icon_download", "", nullptr);
    engine::Node& face = *download.GetNode().Find("Face");
    if (engine::Node* icon = face.Find("Icon")) {
        auto* rect = icon->GetComponent<engine::RectTransform>();
        rect->SetSizeDelta({76, 76});
        rect->SetAnchoredPosition({-240, 4});
    }
    page.downloadImage = &Bar(face, {440, 48}, {50, 4});
    page.downloadText =
        &ui::AddText(ui::Rect(face, "Label", {440, 48}, {50, 6}), "", 34, Color::White());
    download.onClick.AddListener([&page] { page.OnDownLoadingBtnClick(); });
    page.downloadGo = &download.GetNode();

    // Blue with the piece icon: the orange play button under the gallery starts the dice game.
    page.startBtnGo = &ui::AddButton(n, "Play", "button_secondary", {kPlayWidth, 130}, kStateAt,
                                     "icon_piece", "Solve", [&page] { page.OnPlayBtnClick(); })
                           .GetNode();
    page.showBtnGo = &ui::AddButton(n, "Show", "button_secondary", {440, 130}, kStateAt, "icon_eye",
                                    "View", [&page] { page.OnPlayBtnClick(); })
                          .GetNode();
    page.handGo = &HintHandAt(n, "Hand", {kPlayWidth / 2, kStateAt.y});
    // The picture draws over the state row, so it covers the row as it grows when opened.
    photo.SetAsLastSibling();
    page.handGo->SetAsLastSibling();
    for (engine::Node* part : {page.progressGo, page.downloadGo, page.startBtnGo, page.showBtnGo,
                               page.handGo, page.lockGo})
        part->SetActive(false);
    return page;
}

ZEPT::GalleryScroll& BuildGallery(engine::Node& screen) {
    engine::Node& view = ui::Fill(screen, "Gallery");
    // Takes the drags that start anywhere on the gallery, between and around the cards too.
    ui::AddImage(view, "", Color{1, 1, 1, 0});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& gallery = view.AddComponent<ZEPT::GalleryScroll>();
    engine::Node& contentNode = AlongContent(view, "Content", {ZEPT::GalleryScroll::picWidth, 0});
    scroll.content = contentNode.GetComponent<engine::RectTransform>();
    gallery.scrollRect = &scroll;
    gallery.content = scroll.content;
    gallery.bgParent = &ui::Fill(contentNode, "Background");
    gallery.specialParent = &ui::Fill(contentNode, "Strip");
    gallery.picParent = &ui::Fill(contentNode, "Pages");
    gallery.bgWidth = ZEPT::GalleryScroll::picWidth;
    gallery.specialWidth = 2 * ZEPT::GalleryScroll::picWidth;
    gallery.makeBgTile = [](engine::Node& parent) -> engine::Node& {
        engine::Node& tile = AlongContent(parent, "Tile", {ZEPT::GalleryScroll::picWidth, 0});
        ui::AddImage(tile, "background");
        return tile;
    };
    gallery.makeSpecialTile = [](engine::Node& parent) -> engine::Node& {
        engine::Node& tile =
            AlongContent(parent, "Tile", {2 * ZEPT::GalleryScroll::picWidth, 360}, kPageY - 130);
        ui::AddImage(tile, "gallery_strip").raycastTarget = false;
        return tile;
    };
    gallery.makePage = [](engine::Node& parent) -> ZEPT::PictureItem& { return BuildPage(parent); };

    // At the content's end, in the last page's margin: more pictures will come.
    engine::Node& soon = AlongContent(contentNode, "CommingSoon", {120, 700}, kPageY + 180);
    soon.GetComponent<engine::RectTransform>()->SetPivot({1, 0.5f});
    engine::Node& plate = ui::Rect(soon, "Plate", {110, 680}, {-5, 0});
    ui::AddImage(plate, "button_secondary").raycastTarget = false;
    engine::Node& label = ui::Rect(plate, "Label", {640, 90}, {0, 0});
    label.SetLocalRotation(90);
    ui::AddText(label, "More coming soon", 46, Color::White());
    gallery.commingSoonGo = &soon;
    return gallery;
}

}  // namespace

ZEPT::MainMenu& BuildMainMenu(engine::Node& canvas) {
    engine::Node& n = ui::Screen(canvas, "MainMenu");
    auto& menu = n.AddComponent<ZEPT::MainMenu>();
    menu.galleryScroll = &BuildGallery(n);
    ui::AddImage(ui::Rect(n, "Logo", {480, 176}, {0, -150 + 88}, {0.5f, 1}), "logo").raycastTarget =
        false;
    ui::AddButton(n, "Start", "button_primary", kStartSize, {0, kStartY}, "icon_play", "Play",
                  [&menu] { menu.OnGameStartBtnClick(); }, {0.5f, 0});
    ui::AddButton(n, "Settings", "button_round", {130, 130}, {-100, -110}, "icon_settings", "",
                  [&menu] { menu.OnSettingBtnClick(); }, {1, 1});
    menu.playhandGo =
        &HintHandAt(n, "PlayHand", {kStartSize.x / 2, kStartY + kStartSize.y / 2}, {0.5f, 0});
    menu.playhandGo->SetActive(false);

    // The overlay a page is lifted into while it zooms: a backdrop that fades in over the menu.
    engine::Node& overlay = ui::Fill(n, "PicAnim");
    ui::AddImage(overlay, "backdrop", Color{1, 1, 1, 0});
    ui::Fill(overlay, "Holder").AddComponent<engine::CanvasGroup>();
    menu.picAnimTrans = &overlay;
    overlay.SetActive(false);

    menu.makePieceImage = [](engine::Node& parent) -> engine::Node& {
        engine::Node& piece = ui::Rect(parent, "FlyPiece", {110, 110});
        ui::AddImage(piece, "icon_piece").raycastTarget = false;
        return piece;
    };
    return menu;
}

}  // namespace game
