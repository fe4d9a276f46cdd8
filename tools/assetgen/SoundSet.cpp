/*
 * Keeps named sample buffers in the order they were added and saves each as a WAV file. EncodeWav
 * builds the complete file in memory, header first, because both size fields follow from the
 * sample count. Write stops at the first failure, so files written before it stay in the folder.
 */
#include "SoundSet.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace assetgen {

void SoundSet::Add(std::string name, Samples samples) {
    sounds_.push_back({std::move(name), std::move(samples)});
}

namespace {

// Emits the lowest byte first, as RIFF expects: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Samples& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);  // format chunk size
    Put(out, 1, 2);   // PCM
    Put(out, 1, 2);   // mono
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * 2, 4);  // bytes per second
    Put(out, 2, 2);                // block align
    Put(out, 16, 2);               // bits per sample
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping has to come before the cast: 1.5 would scale to 49151, beyond int16_t, while
        // clamped it gives 32767.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

bool SoundSet::Write(const std::filesystem::path& folder, std::string& error) const {
    for (const Sound& s : sounds_) {
        std::filesystem::path path = folder / (s.name + ".wav");
        std::vector<uint8_t> bytes = EncodeWav(s.samples);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
