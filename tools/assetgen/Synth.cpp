/*
 * Mixes tones and filtered noise into a shared sample buffer. AddTone and AddNoise get their place
 * from Span, which grows the buffer, then add to what is there, so sounds may overlap. Each sample
 * is a raw wave or noise value shaped by Envelope. Normalize and WrapLoop work on the finished
 * mix; folding sums samples, so it can raise the peak set by an earlier Normalize.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr double kEdgeFade = 0.004;  // s, removes clicks at both ends of every sound

double Envelope(double t, double length, double attack, double decay) {
    double v = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    double fade = std::min(1.0, (length - t) / kEdgeFade);
    return v * std::max(0.0, fade);
}

double Wave(Shape shape, double phase, double t) {
    switch (shape) {
        case Shape::Sine:
            return std::sin(phase);
        case Shape::Triangle:
            // asin(sin) folds the phase into -pi/2..pi/2 as straight ramps; the factor brings that
            // to -1..1.
            return 2 / M_PI * std::asin(std::sin(phase));
        case Shape::Bell:
            // Inharmonic partials that die faster than the fundamental.
            return 0.7 * std::sin(phase) + 0.2 * std::sin(2.76 * phase) * std::exp(-t * 18) +
                   0.1 * std::sin(5.4 * phase) * std::exp(-t * 30);
        case Shape::Pluck:
            return 0.75 * std::sin(phase) + 0.25 * std::sin(2 * phase) * std::exp(-t * 12);
    }
    return 0;
}

// The iterator is taken after the resize, which may move the buffer; it holds only until the next
// growth. `start` must not be negative. A start of 0.5 s gives sample 22050.
Samples::iterator Span(Samples& out, double start, double seconds, size_t& count) {
    size_t first = static_cast<size_t>(std::lround(start * kSampleRate));
    count = static_cast<size_t>(std::lround(seconds * kSampleRate));
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    return out.begin() + static_cast<std::ptrdiff_t>(first);
}

// xorshift32: the noise must be the same on every run.
class NoiseSource {
  public:
    // A zero state would stay zero through every shift and xor, so seed 0 becomes 1.
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483647.5 - 1.0;
    }

  private:
    uint32_t state_;
};

}  // namespace

double Note(double semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

void AddTone(Samples& out, double start, const Tone& tone) {
    size_t count;
    auto it = Span(out, start, tone.seconds, count);
    double end = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Equal times give equal pitch ratios: from 440 to 880 Hz, the halfway point is about 622
        // Hz, not 660. `freq` must be above zero.
        double f = tone.freq * std::pow(end / tone.freq, t / tone.seconds);
        if (tone.vibratoDepth > 0)
            f *= std::pow(2.0, tone.vibratoDepth / 12 * std::sin(kTwoPi * tone.vibratoHz * t));
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += kTwoPi * f / kSampleRate;
        double v = Wave(tone.shape, phase, t) * Envelope(t, tone.seconds, tone.attack, tone.decay);
        it[static_cast<std::ptrdiff_t>(i)] += static_cast<float>(tone.gain * v);
    }
}

void AddNoise(Samples& out, double start, const NoiseBurst& noise) {
    size_t count;
    auto it = Span(out, start, noise.seconds, count);
    NoiseSource source(noise.seed);
    double end = noise.cutoffEnd > 0 ? noise.cutoffEnd : noise.cutoff;
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double cutoff = noise.cutoff * std::pow(end / noise.cutoff, t / noise.seconds);
        // Share of the gap to the input closed per sample: about 0.25 for a 2000 Hz cutoff.
        double k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
        double n = source.Next();
        low += k * (n - low);
        double v = noise.highPass ? n - low : low;
        it[static_cast<std::ptrdiff_t>(i)] += static_cast<float>(
            noise.gain * v * Envelope(t, noise.seconds, noise.attack, noise.decay));
    }
}

void Normalize(Samples& out, double peak) {
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // Also covers an empty buffer, and keeps the division below from dividing by zero.
    if (loudest <= 0) return;
    auto scale = static_cast<float>(peak / loudest);
    for (float& s : out) s *= scale;
}

void WrapLoop(Samples& out, double seconds) {
    size_t length = static_cast<size_t>(std::lround(seconds * kSampleRate));
    if (out.size() < length) out.resize(length, 0.0f);
    // For a 2 s loop, length is 88200 and sample 88300 is added to sample 100. The modulo lets a
    // tail longer than the loop wrap more than once.
    for (size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
    out.resize(length);
}

}  // namespace assetgen
