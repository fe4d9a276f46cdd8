#pragma once
#include <functional>

#include "core/AudioCueSO.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// The channel game objects raise to get a cue played; the audio player is its listener.
class AudioCueEventChannelSO : public engine::Object {
  public:
    using AudioCueListener = std::function<engine::AudioHandle(
        const AudioCueSO& cue, const engine::AudioConfiguration& config, engine::Vec3 position)>;

    AudioCueListener OnAudioCueRequested;
    engine::AudioConfiguration _defaultConfiguration;

    // Plays `cue` with the default configuration; without a listener it only warns.
    engine::AudioHandle RaiseEvent(const AudioCueSO& cue, engine::Vec3 position = {});
    // Makes `player` the listener; the player must outlive the channel's use.
    void ListenWith(engine::AudioPlayer& player);
};
