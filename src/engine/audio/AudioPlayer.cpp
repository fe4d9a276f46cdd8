/*
 * Turns sound cues into playing voices, either on SDL_mixer channels or, when no output opens, as
 * entries timed against the engine clock. Open has to come first, since it supplies the folder and
 * the world whose random source and time Play uses. Play picks a clip per group, gets it from the
 * cache through Load and records a Voice under a shared request number. Handles, StopAll and
 * SetVolume act on that voice list, and Tick removes the voices that have ended.
 */
#include "engine/audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// Clamps, then rounds to the nearest mixer step: with MIX_MAX_VOLUME at 128, a volume of 0.3 gives
// 38.4 + 0.5, cut to 38.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Divides a PCM byte count into a duration. At 44100 Hz, 16 bits and two channels it is 44100 * 2
// * 2 = 176400, so 88200 bytes last half a second.
double BytesPerSecond(int frequency, Uint16 format, int channels) {
    return static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

// The sound libraries under SDL print their own complaints on standard error when there is no
// sound card; the player says it once in the game's log instead. Held while the output opens.
class QuietStderr {
  public:
    // Flushes first so that text already buffered still reaches the real stderr. Redirecting the
    // descriptor itself also catches output that C libraries write. If dup or open fails, stderr
    // stays as it was.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

struct AudioPlayer::Sound {
    Mix_Chunk* chunk = nullptr;  // null when silent or unreadable
    double seconds = 0;
    bool ok = false;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// The token is tested before player_ is touched because a handle may outlive its player. A default
// handle has an expired token and stops here too.
void AudioHandle::Stop() {
    if (!token_.expired()) player_->Stop(id_);
}

bool AudioHandle::IsPlaying() const {
    return !token_.expired() && player_->IsPlaying(id_);
}

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    StopAll();
    sounds_.clear();  // chunks go before the device
    if (device_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioPlayer::Open(World& world, std::filesystem::path soundFolder) {
    folder_ = std::move(soundFolder);
    if (world_) return;
    world_ = &world;
    std::string reason = OpenDevice();
    if (device_) {
        Mix_AllocateChannels(kChannels);
        return;
    }
    Log::Info("Audio: no output device (" + reason + "), sounds play silently");
}

// Success sets device_ and leaves the subsystem up for the destructor to close. A refused driver
// or a failed Mix_OpenAudio shuts it down again here.
std::string AudioPlayer::OpenDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    std::string reason;
    if (const char* driver = SDL_GetCurrentAudioDriver();
        !driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk")) {
        // Such drivers swallow sound on a clock of their own; silent mode stays deterministic.
        reason = std::string("the ") + (driver ? driver : "unknown") + " driver";
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
    } else {
        device_ = true;
        return {};
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
}

// The slot is filled before the file is read and kept when reading fails, so a bad name is tried
// and logged once. The map holds each Sound by unique_ptr, so the returned pointer survives
// rehashing.
AudioPlayer::Sound* AudioPlayer::Load(const std::string& name) {
    auto& slot = sounds_[name];
    if (slot) return slot.get();
    slot = std::make_unique<Sound>();
    std::filesystem::path path = folder_ / name;
    if (!path.has_extension()) path += ".wav";
    if (device_) {
        slot->chunk = Mix_LoadWAV(path.string().c_str());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (slot->chunk && Mix_QuerySpec(&frequency, &format, &channels)) {
            // Mix_LoadWAV converts to the output's format, so the length is divided by the
            // device's rate and not the file's.
            slot->seconds = slot->chunk->alen / BytesPerSecond(frequency, format, channels);
            slot->ok = true;
        }
    } else {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length)) {
            slot->seconds = length / BytesPerSecond(spec.freq, spec.format, spec.channels);
            slot->ok = true;
            // Silent mode needs just the length, so the samples are freed at once and chunk stays
            // null.
            SDL_FreeWAV(buffer);
        }
    }
    if (!slot->ok) Log::Warning("Audio: cannot load sound " + name + ": " + SDL_GetError());
    return slot.get();
}

AudioHandle AudioPlayer::Play(const AudioCueData& cue, Vec3 /*position*/,
                              const AudioConfiguration& config) {
    if (!world_) {
        if (!warnedClosed_) Log::Warning("Audio: Play before Open, nothing plays");
        warnedClosed_ = true;
        return {};
    }
    if (!soundOn_) return {};
    int request = nextRequest_;
    bool any = false;
    for (const auto& group : cue.groups) {
        const std::string* name = group.Pick(world_->GetRandom());
        if (!name) continue;
        Sound* sound = Load(*name);
        if (!sound->ok) continue;
        double start = world_->GetTime().time;
        // An end time of -1 marks a loop. A 0.4 s clip started at 10.0 ends at 10.4.
        Voice voice{request, -1, cue.looping ? -1.0 : start + sound->seconds, config.volume};
        if (device_) {
            voice.channel = Mix_PlayChannel(-1, sound->chunk, cue.looping ? -1 : 0);
            if (voice.channel < 0) {
                Log::Debug("Audio: every channel busy, " + *name + " dropped");
                continue;
            }
            // A channel that finished since the last frame may be reused at once.
            std::erase_if(voices_, [&](const Voice& v) { return v.channel == voice.channel; });
            // Set on each play because a mixer channel keeps the level of its previous sound.
            Mix_Volume(voice.channel, MixVolume(volume_ * config.volume));
        }
        voices_.push_back(voice);
        any = true;
    }
    if (!any) return {};
    // The number is used up only when a voice started, so one request covers all clips of the cue.
    ++nextRequest_;
    return AudioHandle(this, token_, request);
}

void AudioPlayer::Stop(int request) {
    // Channels are halted before the entries go, as the entries are what links a request to its
    // channels.
    for (const auto& v : voices_)
        if (v.request == request && v.channel >= 0) Mix_HaltChannel(v.channel);
    std::erase_if(voices_, [&](const Voice& v) { return v.request == request; });
}

bool AudioPlayer::IsPlaying(int request) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.request == request; });
}

void AudioPlayer::StopAll() {
    if (device_) Mix_HaltChannel(-1);
    voices_.clear();
}

void AudioPlayer::SetSoundOn(bool on) {
    soundOn_ = on;
    if (!on) StopAll();
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& v : voices_)
        if (v.channel >= 0) Mix_Volume(v.channel, MixVolume(volume_ * v.volume));
}

void AudioPlayer::Tick(World& world, float) {
    double now = world.GetTime().time;
    std::erase_if(voices_, [&](const Voice& v) {
        // The slack of 1e-6 ends a clip on the frame that lands on its end time even if summed
        // frame times fall a hair short.
        return device_ ? !Mix_Playing(v.channel) : v.endTime >= 0 && now >= v.endTime - 1e-6;
    });
}

}  // namespace engine
