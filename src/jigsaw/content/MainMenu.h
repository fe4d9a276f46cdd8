#pragma once
#include <functional>
#include <string>

#include "engine/sequence/Sequence.h"
#include "ui/UIBase.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace ZEPT {

class GalleryScroll;
class PictureItem;

// The home screen: the gallery of pictures, the dice game's start button and the settings gear.
// Showing it moves pieces a finished dice game left into the next locked picture; a page's play
// or show button zooms into its picture and opens it.
class MainMenu : public UIBase {
  public:
    // Scene-configured.
    GalleryScroll* galleryScroll = nullptr;
    engine::Node* playhandGo = nullptr;  // the hand hint on the start button
    // The overlay a page is lifted into: its image is the backdrop; its first child holds the
    // page.
    engine::Node* picAnimTrans = nullptr;
    // Makes one flying piece under the menu.
    std::function<engine::Node&(engine::Node& parent)> makePieceImage;

    // Opened once, the first time the menu shows (the command line's picture); -1: none.
    int pictureOnEnter = -1;

    void Init() override;
    void OnEnter() override;
    // Nothing on the menu itself; while a picture is open (drawn over the menu), the jigsaw
    // screen's way back.
    void OnBackKey() override;
    // A picture opened or closed (through the jigsaw listener). The menu is drawn over every
    // camera, so it is hidden while the jigsaw game is on screen.
    void OnjigsawOpen(const std::string& status, int index);
    void OnjigsawClose(const std::string& status, int index);
    // The catalogue changed (through the jigsaw listener).
    void FreshJigsawChapters();
    void OnGameStartBtnClick();
    void OnSettingBtnClick();
    // The gallery's open callback: zooms into the page's picture, then opens it.
    void OnJigsawShow(PictureItem* item, float delay);
    // Opens a picture from the gallery: scrolls to it, loads it, then zooms in as its play
    // button does; a picture that cannot be loaded shows the network-issue popup.
    void PlayPicture(int index);

    // Whether the menu takes presses now (no transfer, zoom or flourish running).
    bool IsInteractable() const;
    // The page lifted over the gallery by the zoom or the flourish; null when none is.
    const PictureItem* ShowedItem() const { return showedItem; }

  private:
    void showAnim();
    engine::Sequence pieceFlyAnim(int centerIndex);
    engine::Sequence firstCompleteAnim(int index);
    // Lifts a page into the overlay's holder, where it keeps its place on screen.
    void liftItem(PictureItem* item);
    void resetShowItem();
    // The end of the zoom: opens the picture, or puts the page back when it cannot open.
    void openPicture(int index);
    void setInteractable(bool interactable);
    void setTouchable(bool touchable);
    void finishDiceHand();
    // The overlay's backdrop; the zoom and the flourish fade it.
    engine::Image* overlayImage() const;

    PictureItem* showedItem = nullptr;
};

}  // namespace ZEPT
