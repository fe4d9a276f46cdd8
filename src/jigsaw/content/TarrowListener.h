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
class EventLogChannelSO;

// The dice side's one listener of the jigsaw game: it switches between the two games as pictures
// open and close (the dice camera is off exactly while a picture is on screen), refreshes the
// menu's chapters, plays the jigsaw and piece sounds and reports the jigsaw analytics events.
class TarrowListener : public engine::Component {
  public:
    // Scene-configured.
    engine::Node* diceCamera = nullptr;
    ZEPT::MainMenu* mainMenu = nullptr;
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* jigsawFinish = nullptr;
    const AudioCueSO* jigsawPieceCollect = nullptr;
    const AudioCueSO* jigsawHomePieceCollect = nullptr;
    const AudioCueSO* singleBombBoom = nullptr;
    const AudioCueSO* popupShow = nullptr;
    const AudioCueSO* popupHide = nullptr;
    const AudioCueSO* jigsawClipDrop = nullptr;
    const AudioCueSO* pageChange = nullptr;
    EventLogChannelSO* game_start = nullptr;
    EventLogChannelSO* game_finish = nullptr;
    EventLogChannelSO* game_continue = nullptr;

    void PlayPopupShow() { Play(popupShow); }
    void PlayPopupHide() { Play(popupHide); }
    void PlayJigsawClipDrop() { Play(jigsawClipDrop); }
    void PlayJigsawPieceCollect() { Play(jigsawPieceCollect); }
    void PlayJigsawPieceHomeCollect() { Play(jigsawHomePieceCollect); }
    void PlaySingleBombBoom() { Play(singleBombBoom); }
    void PlayPageChange() { Play(pageChange); }

    void LogGameStart(int index);
    void LogGameContinue(int index);
    // Also sets the user property "max_jigsaw_level" to the number of completed pictures.
    void LogGameFinish(int index, float totalSpend);

    bool IsInJigsaw() const { return isInJigaw; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void onJigsawOpen(const std::string& status, int index);
    void onJigsawComplete(const std::string& status, int index, float totalSpend);
    void onJigsawClose(const std::string& status, int index);
    void onJigsawChaptersFresh();
    void backToDice(const std::string& status, int index);
    void Play(const AudioCueSO* cue) {
        if (audioEventSO && cue) audioEventSO->RaiseEvent(*cue);
    }

    bool isInJigaw = false;
    int openHandler = 0, completeHandler = 0, closeHandler = 0, popShowHandler = 0,
        popHideHandler = 0, clipDropHandler = 0, changeAnimHandler = 0, chaptersHandler = 0;
};
