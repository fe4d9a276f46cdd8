#pragma once
#include "core/AudioCueEventChannelSO.h"
#include "engine/core/Component.h"

// The dice game's listener of the jigsaw game; for now only its sounds.
class TarrowListener : public engine::Component {
  public:
    AudioCueEventChannelSO* audioEventSO = nullptr;
    const AudioCueSO* pieceCollectCueSO = nullptr;
    const AudioCueSO* pieceHomeCollectCueSO = nullptr;
    const AudioCueSO* singleBombBoomCueSO = nullptr;

    void PlayJigsawPieceCollect() { Play(pieceCollectCueSO); }
    void PlayJigsawPieceHomeCollect() { Play(pieceHomeCollectCueSO); }
    void PlaySingleBombBoom() { Play(singleBombBoomCueSO); }

  private:
    void Play(const AudioCueSO* cue) {
        if (audioEventSO && cue) audioEventSO->RaiseEvent(*cue);
    }
};
