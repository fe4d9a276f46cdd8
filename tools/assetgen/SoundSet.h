#pragma once
// The sounds a run produces, written as 16-bit PCM mono WAV files at 44.1 kHz.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;  // -1..1

struct Sound {
    std::string name;
    Samples samples;
};

class SoundSet {
  public:
    void Add(std::string name, Samples samples);
    const std::vector<Sound>& Sounds() const { return sounds_; }
    // Writes <name>.wav for every sound; false with a message on the first error.
    bool Write(const std::filesystem::path& folder, std::string& error) const;

  private:
    std::vector<Sound> sounds_;
};

// The bytes of a WAV file; samples are clipped to -1..1.
std::vector<uint8_t> EncodeWav(const Samples& samples);

// Every audio cue of the game and the background loop.
void AddSounds(SoundSet& set);

}  // namespace assetgen
