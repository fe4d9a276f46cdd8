#pragma once
// Small synthesis blocks the sound generators mix: enveloped tones and filtered noise.
#include <cstdint>

#include "SoundSet.h"

namespace assetgen {

enum class Shape { Sine, Triangle, Bell, Pluck };

struct Tone {
    double freq = 440;   // Hz at the start
    double freqEnd = 0;  // Hz at the end, gliding exponentially; 0 keeps `freq`
    double seconds = 0.2;
    Shape shape = Shape::Sine;
    double attack = 0.005;  // s, linear rise
    double decay = 0.1;     // s, time constant of the exponential fall after the attack
    double gain = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};

struct NoiseBurst {
    double seconds = 0.2;
    double cutoff = 2000, cutoffEnd = 0;  // Hz of a one-pole low-pass; 0 keeps `cutoff`
    double attack = 0.005, decay = 0.08, gain = 0.3;
    bool highPass = false;  // keep what the low-pass removes: clicks and hiss
    uint32_t seed = 1;
};

// Frequency of a note given in semitones from A4 (440 Hz).
double Note(double semitonesFromA4);
// Adds the sound at `start` seconds, growing the buffer as needed.
void AddTone(Samples& out, double start, const Tone& tone);
void AddNoise(Samples& out, double start, const NoiseBurst& noise);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(Samples& out, double peak);
// Folds everything past `seconds` back onto the start, so a loop's ringing notes wrap round.
void WrapLoop(Samples& out, double seconds);

}  // namespace assetgen
