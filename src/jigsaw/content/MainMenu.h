#pragma once
#include <string>

#include "ui/UIBase.h"

namespace ZEPT {

// The home screen. For now it holds its background and the two buttons under the gallery: the
// dice game's start and the settings gear.
class MainMenu : public UIBase {
  public:
    // Opened once, the first time the menu shows (the command line's picture); -1: none.
    int pictureOnEnter = -1;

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
    // Opens a picture as the gallery's play button does: loads it, then opens it; a picture
    // that cannot be loaded shows the network-issue popup.
    void PlayPicture(int index);
};

}  // namespace ZEPT
