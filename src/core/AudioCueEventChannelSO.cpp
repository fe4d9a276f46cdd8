/*
 * Passes a raised cue to the current listener and returns that listener's handle; ListenWith
 * replaces whatever listener was set before.
 */
#include "core/AudioCueEventChannelSO.h"

#include "engine/core/Log.h"

engine::AudioHandle AudioCueEventChannelSO::RaiseEvent(const AudioCueSO& cue,
                                                       engine::Vec3 position) {
    // Calling an empty std::function would throw, so this case returns a default handle.
    if (!OnAudioCueRequested) {
        engine::Log::Warning("An audio cue was raised with no audio player listening to it");
        return {};
    }
    return OnAudioCueRequested(cue, _defaultConfiguration, position);
}

void AudioCueEventChannelSO::ListenWith(engine::AudioPlayer& player) {
    // The listener receives config before position, while Play takes position first.
    OnAudioCueRequested = [&player](const AudioCueSO& cue, const engine::AudioConfiguration& config,
                                    engine::Vec3 position) {
        return player.Play(cue, position, config);
    };
}
