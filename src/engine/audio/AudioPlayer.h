#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioCue.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class AudioPlayer;

// One request's sounds; Stop() silences them. An empty handle (nothing played) is harmless.
class AudioHandle {
  public:
    AudioHandle() = default;
    void Stop();
    bool IsPlaying() const;

  private:
    friend class AudioPlayer;
    AudioHandle(AudioPlayer* player, std::weak_ptr<char> token, int id)
        : player_(player), token_(std::move(token)), id_(id) {}
    AudioPlayer* player_ = nullptr;
    std::weak_ptr<char> token_;  // expires with the player
    int id_ = 0;
};

// Plays sound cues from WAV files in the sounds folder ("pop" reads <folder>/pop.wav), loaded on
// first use and kept. Without an output device (none, or the dummy driver of headless runs) it
// runs silently: it logs that once and keeps the same bookkeeping on the engine clock, a clip
// "playing" for its length. A sound that cannot be loaded logs once and plays nothing.
// Sounds are not placed: the game is flat and every sound plays centred.
class AudioPlayer : public System {
  public:
    static constexpr Phase kPhase = Phase::Late;

    AudioPlayer();
    ~AudioPlayer() override;

    // Opens the output (or the silent mode) and sets the sounds folder and random source.
    void Open(World& world, std::filesystem::path soundFolder);
    bool IsOpen() const { return world_ != nullptr; }
    bool Silent() const { return !device_; }

    // One clip of every group of the cue, looping if the cue says so. Nothing plays before Open
    // or while sound is off.
    AudioHandle Play(const AudioCueData& cue, Vec3 position = {},
                     const AudioConfiguration& config = {});
    void StopAll();

    // The player's sound setting: off stops everything, looping cues included.
    void SetSoundOn(bool on);
    bool SoundOn() const { return soundOn_; }
    // Master volume 0..1, applied to playing sounds too.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    int PlayingCount() const { return static_cast<int>(voices_.size()); }
    void Tick(World& world, float dt) override;

  private:
    friend class AudioHandle;
    struct Sound;
    struct Voice {
        int request;
        int channel;     // mixer channel; -1 when silent
        double endTime;  // silent mode: engine time at its end; < 0 loops until stopped
        float volume;
    };
    // Opens the sound card; empty when it did, else why not.
    std::string OpenDevice();
    Sound* Load(const std::string& name);
    void Stop(int request);
    bool IsPlaying(int request) const;

    std::shared_ptr<char> token_ = std::make_shared<char>(0);
    World* world_ = nullptr;
    bool device_ = false;
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::unique_ptr<Sound>> sounds_;
    std::vector<Voice> voices_;
    int nextRequest_ = 1;
    bool soundOn_ = true;
    float volume_ = 1;
    bool warnedClosed_ = false;
};

}  // namespace engine
