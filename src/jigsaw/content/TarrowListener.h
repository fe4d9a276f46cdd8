#pragma once
#include <string>

#include "core/AudioCueEventChannelSO.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}
namespace ZEPT {
class MainMenu;
}

// The dice game's listener of the jigsaw game: it switches between the two games as pictures
// open and close, and plays the piece sounds. (The jigsaw sounds and analytics come with piece
// earning.)
class TarrowListener : public engine::Component {
  public:
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* pieceCollectCueSO = nullptr;
    const AudioCueSO* pieceHomeCollectCueSO = nullptr;
    const AudioCueSO* singleBombBoomCueSO = nullptr;
    // Scene-configured: the dice game's camera and the main menu.
    engine::Node* diceCamera = nullptr;
    ZEPT::MainMenu* mainMenu = nullptr;

    void PlayJigsawPieceCollect() { Play(pieceCollectCueSO); }
    void PlayJigsawPieceHomeCollect() { Play(pieceHomeCollectCueSO); }
    void PlaySingleBombBoom() { Play(singleBombBoomCueSO); }
    bool IsInJigsaw() const { return isInJigaw; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void onJigsawOpen(const std::string& status, int index);
    void onJigsawClose(const std::string& status, int index);
    void backToDice();
    void Play(const AudioCueSO* cue) {
        if (audioEventSO && cue) audioEventSO->RaiseEvent(*cue);
    }

    bool isInJigaw = false;
    int openHandler = 0;
    int closeHandler = 0;
};
