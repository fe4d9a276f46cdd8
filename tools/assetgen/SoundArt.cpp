// The game's audio cues: short, soft, and pitched by event.
#include <string>

#include "Synth.h"

namespace assetgen {

namespace {

// Handed to Normalize once a cue's layers are mixed, so the gains in the recipes below matter
// mainly as a balance between the layers of one cue, not as its final loudness.
constexpr double kCuePeak = 0.6;  // cues stay well below full scale: soft, never harsh

// Shows the pattern the other recipes follow: start from an empty buffer, add each layer at its
// own start time in seconds, and return the raw mix. Levels are left to AddSounds, so a recipe
// called directly gives an unnormalised cue.
Samples Click() {
    Samples s;
    // Designated initialisers must keep the order in which the struct declares its fields, or the
    // call does not compile. A field left out takes the struct's default.
    AddTone(s, 0, {.freq = 1500, .freqEnd = 1100, .seconds = 0.06, .decay = 0.015, .gain = 0.6});
    AddNoise(s, 0,
             {.seconds = 0.02, .cutoff = 4000, .decay = 0.004, .gain = 0.2, .highPass = true});
    return s;
}

// Two soft notes a fifth apart with a breath of air: upwards to open, downwards to close.
Samples Swish(bool up) {
    Samples s;
    double a = Note(3), b = Note(10);  // C5, G5
    // Swapping the notes up front lets both directions share the calls below: opening plays C5
    // then G5, closing G5 then C5. The noise cutoff has to be flipped separately, so that the air
    // moves the same way as the pitch.
    if (!up) std::swap(a, b);
    AddTone(s, 0, {.freq = a, .seconds = 0.16, .shape = Shape::Triangle, .decay = 0.06});
    // Starts at 0.07 s while the first note lasts until 0.16 s, so the two overlap instead of
    // leaving a gap.
    AddTone(s, 0.07, {.freq = b, .seconds = 0.2, .shape = Shape::Triangle, .decay = 0.07});
    AddNoise(s, 0,
             {.seconds = 0.22,
              .cutoff = up ? 500.0 : 3000.0,
              .cutoffEnd = up ? 3000.0 : 500.0,
              .attack = 0.08,
              .decay = 0.06,
              .gain = 0.25});
    return s;
}

Samples PutDown() {
    Samples s;
    AddTone(s, 0, {.freq = 240, .freqEnd = 130, .seconds = 0.14, .decay = 0.04, .gain = 0.8});
    AddTone(s, 0,
            {.freq = 880, .seconds = 0.05, .shape = Shape::Triangle, .decay = 0.012, .gain = 0.2});
    // The seeds written out in these recipes are all different, so no two of those bursts ask for
    // the same noise sequence. They are fixed numbers, so nothing here varies from run to run.
    AddNoise(s, 0, {.seconds = 0.04, .cutoff = 1800, .decay = 0.01, .gain = 0.35, .seed = 7});
    return s;
}

// The attack takes up more than half of each layer (0.16 of 0.28 s for the noise), so the sound
// swells towards its end instead of striking at once. The tone climbs exactly one octave under the
// opening noise.
Samples FlyIn() {
    Samples s;
    AddNoise(s, 0,
             {.seconds = 0.28,
              .cutoff = 300,
              .cutoffEnd = 2600,
              .attack = 0.16,
              .decay = 0.05,
              .gain = 0.5,
              .seed = 11});
    AddTone(s, 0.02,
            {.freq = 420,
             .freqEnd = 840,
             .seconds = 0.24,
             .attack = 0.15,
             .decay = 0.05,
             .gain = 0.18});
    return s;
}

Samples Rotate() {
    Samples s;
    AddTone(s, 0,
            {.freq = 700,
             .freqEnd = 950,
             .seconds = 0.08,
             .shape = Shape::Triangle,
             .decay = 0.025,
             .gain = 0.45});
    AddNoise(s, 0,
             {.seconds = 0.09,
              .cutoff = 1200,
              .cutoffEnd = 4000,
              .attack = 0.03,
              .decay = 0.03,
              .gain = 0.2,
              .seed = 3});
    return s;
}

// Glides from C5 to G5. C5 is also the pitch on which MergeFinish(0) settles, so the two cues
// share a key; change the notes in both together.
Samples MergeStart() {
    Samples s;
    AddTone(s, 0,
            {.freq = Note(3),
             .freqEnd = Note(10),
             .seconds = 0.18,
             .shape = Shape::Bell,
             .attack = 0.01,
             .decay = 0.08,
             .gain = 0.5});
    AddNoise(s, 0,
             {.seconds = 0.15,
              .cutoff = 6000,
              .attack = 0.02,
              .decay = 0.04,
              .gain = 0.12,
              .highPass = true,
              .seed = 5});
    return s;
}

// A pop and a bell; `step` climbs the major scale from C5, so bigger merges ring higher.
Samples MergeFinish(int step) {
    // Semitone offsets of one major octave, including the top note. The index is not checked, so
    // step must be 0 to 7. Step 4 gives Note(3 + 7), which is G5, and step 7 gives Note(15), C6.
    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    double f = Note(3 + kScale[step]);
    Samples s;
    // The pop falls from an octave above to f itself and ends at 0.04 s, after the bell has
    // entered at 0.015 s, so it slides into the bell's pitch.
    AddTone(s, 0, {.freq = 2 * f, .freqEnd = f, .seconds = 0.04, .decay = 0.015, .gain = 0.35});
    AddTone(s, 0.015,
            {.freq = f, .seconds = 0.42, .shape = Shape::Bell, .decay = 0.14, .gain = 0.6});
    AddTone(s, 0.015, {.freq = 2 * f, .seconds = 0.3, .decay = 0.07, .gain = 0.12});
    return s;
}

Samples DropOut() {
    Samples s;
    AddTone(s, 0, {.freq = 320, .freqEnd = 960, .seconds = 0.09, .decay = 0.04, .gain = 0.6});
    AddTone(s, 0.05,
            {.freq = 1280, .seconds = 0.12, .shape = Shape::Bell, .decay = 0.04, .gain = 0.2});
    return s;
}

// Three falling notes of a C major chord. Each starts 0.18 s after the one before but the first
// two last 0.22 s, so they join up. The last, from 0.36 to 0.96 s, is held longer and is the only
// one with vibrato depth.
Samples Failed() {
    Samples s;
    const double notes[] = {Note(-2), Note(-5), Note(-9)};  // G4, E4, C4
    for (int i = 0; i < 3; ++i)
        AddTone(s, i * 0.18,
                {.freq = notes[i],
                 .seconds = i == 2 ? 0.6 : 0.22,
                 .shape = Shape::Triangle,
                 .attack = 0.01,
                 .decay = i == 2 ? 0.25 : 0.1,
                 .gain = 0.5,
                 .vibratoHz = 5.5,
                 .vibratoDepth = i == 2 ? 0.25 : 0});
    return s;
}

// Noise cutoff and tone pitch fall together over nearly the same time, 0.42 and 0.4 s, so they are
// heard as one sinking sound. Change the two lengths together.
Samples FailedRemove() {
    Samples s;
    AddNoise(s, 0,
             {.seconds = 0.42,
              .cutoff = 3200,
              .cutoffEnd = 300,
              .attack = 0.04,
              .decay = 0.16,
              .gain = 0.5,
              .seed = 17});
    AddTone(
        s, 0,
        {.freq = 640, .freqEnd = 200, .seconds = 0.4, .attack = 0.02, .decay = 0.15, .gain = 0.25});
    return s;
}

// Pitch and noise cutoff both drop from a near-instant attack, which gives the weight of the boom.
// The faint C6 bell adds a little pitch on top.
Samples DiceBoom() {
    Samples s;
    AddTone(
        s, 0,
        {.freq = 130, .freqEnd = 38, .seconds = 0.5, .attack = 0.003, .decay = 0.14, .gain = 0.9});
    AddNoise(s, 0,
             {.seconds = 0.7,
              .cutoff = 5000,
              .cutoffEnd = 180,
              .attack = 0.002,
              .decay = 0.16,
              .gain = 0.7,
              .seed = 23});
    AddTone(s, 0.02,
            {.freq = Note(15), .seconds = 0.5, .shape = Shape::Bell, .decay = 0.15, .gain = 0.12});
    return s;
}

// Unlike DiceBoom, the noise opens up (500 to 6000) while a tone climbs with it. The falling low
// tone enters 0.05 s later to supply the thump underneath.
Samples RocketBoom() {
    Samples s;
    AddNoise(s, 0,
             {.seconds = 0.45,
              .cutoff = 500,
              .cutoffEnd = 6000,
              .attack = 0.05,
              .decay = 0.15,
              .gain = 0.55,
              .seed = 29});
    AddTone(s, 0,
            {.freq = 300,
             .freqEnd = 1500,
             .seconds = 0.35,
             .shape = Shape::Triangle,
             .attack = 0.02,
             .decay = 0.12,
             .gain = 0.2});
    AddTone(s, 0.05, {.freq = 110, .freqEnd = 45, .seconds = 0.35, .decay = 0.1, .gain = 0.6});
    return s;
}

Samples PigShow() {
    Samples s;
    AddTone(s, 0,
            {.freq = 380,
             .freqEnd = 760,
             .seconds = 0.3,
             .shape = Shape::Triangle,
             .attack = 0.01,
             .decay = 0.12,
             .gain = 0.45,
             .vibratoHz = 14,
             .vibratoDepth = 0.6});
    // Both bells enter before the wobbling glide ends at 0.3 s, then ring on past it to finish the
    // cue.
    AddTone(s, 0.18,
            {.freq = Note(22), .seconds = 0.35, .shape = Shape::Bell, .decay = 0.1, .gain = 0.25});
    AddTone(s, 0.26,
            {.freq = Note(27), .seconds = 0.35, .shape = Shape::Bell, .decay = 0.1, .gain = 0.2});
    return s;
}

// Two little snorts: a buzzy low tone with air in it.
Samples PigHengHeng() {
    Samples s;
    for (int i = 0; i < 2; ++i) {
        // The second snort starts at 0.22 s and the first ends at 0.15 s, which leaves a short
        // silence that keeps them apart.
        double t = i * 0.22;
        AddTone(s, t,
                {.freq = 210,
                 .freqEnd = 170,
                 .seconds = 0.15,
                 .shape = Shape::Triangle,
                 .attack = 0.01,
                 .decay = 0.06,
                 .gain = 0.5,
                 .vibratoHz = 38,
                 .vibratoDepth = 1.5});
        // The seed is 31 for the first snort and 32 for the second, so their noise differs. The u
        // suffix makes the sum unsigned; brace initialisation rejects an implicit conversion from
        // a non-constant int to an unsigned type.
        AddNoise(s, t,
                 {.seconds = 0.15,
                  .cutoff = 900,
                  .attack = 0.01,
                  .decay = 0.05,
                  .gain = 0.35,
                  .seed = 31u + i});
    }
    return s;
}

Samples Timing() {
    Samples s;
    AddTone(s, 0, {.freq = 1900, .seconds = 0.05, .decay = 0.012, .gain = 0.45});
    AddNoise(s, 0,
             {.seconds = 0.03,
              .cutoff = 3000,
              .decay = 0.006,
              .gain = 0.3,
              .highPass = true,
              .seed = 37});
    return s;
}

Samples JigsawSnap() {
    Samples s;
    AddNoise(s, 0,
             {.seconds = 0.025,
              .cutoff = 2500,
              .decay = 0.005,
              .gain = 0.5,
              .highPass = true,
              .seed = 41});
    AddTone(s, 0, {.freq = 1250, .freqEnd = 620, .seconds = 0.06, .decay = 0.02, .gain = 0.35});
    // A steady low tone under the falling one gives the snap some body; it starts 5 ms late so
    // that the noise click leads.
    AddTone(s, 0.005, {.freq = 210, .seconds = 0.08, .decay = 0.025, .gain = 0.5});
    return s;
}

Samples JigsawFinish() {
    Samples s;
    const int arpeggio[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        AddTone(s, i * 0.11,
                {.freq = Note(arpeggio[i]),
                 .seconds = 0.5,
                 .shape = Shape::Bell,
                 .decay = 0.18,
                 .gain = 0.4});
    // The same four notes again, now struck together. At 0.48 s all four bells are still sounding,
    // the first until 0.5 s, so the chord grows out of the arpeggio. Keep both lists equal if the
    // harmony changes.
    for (int n : {3, 7, 10, 15})
        AddTone(s, 0.48,
                {.freq = Note(n),
                 .seconds = 1.0,
                 .shape = Shape::Pluck,
                 .attack = 0.01,
                 .decay = 0.35,
                 .gain = 0.22});
    return s;
}

Samples PieceFly() {
    Samples s;
    AddTone(s, 0,
            {.freq = 800,
             .freqEnd = 1600,
             .seconds = 0.32,
             .attack = 0.08,
             .decay = 0.1,
             .gain = 0.25});
    // The order goes up, back and up again, so the sparkles don't sound like a plain scale. They
    // start 0.06 s apart, and the last ends at 0.41 s, after the glide has stopped at 0.32 s.
    const int sparkles[] = {22, 27, 25, 30};
    for (int i = 0; i < 4; ++i)
        AddTone(s, 0.05 + i * 0.06,
                {.freq = Note(sparkles[i]),
                 .seconds = 0.18,
                 .shape = Shape::Bell,
                 .decay = 0.05,
                 .gain = 0.18});
    return s;
}

// A gentle 8-bar loop at 120 beats per minute: a soft pad, a plucked bass and a bell melody
// over C, Am, F, G, C, Am, Dm, G.
Samples BackgroundLoop() {
    // Times are in seconds: a beat is 0.5, a bar 2 and the loop 16. The tables must match: 8
    // chords, and 32 melody entries for 8 bars of 4 beats.
    constexpr double kBeat = 0.5, kBar = 4 * kBeat, kLength = 8 * kBar;
    // Chord tones in semitones from A4; the root an octave and a half below.
    static constexpr int kChords[8][3] = {{-9, -5, -2},    {-12, -9, -5}, {-16, -12, -9},
                                          {-14, -10, -7},  {-9, -5, -2},  {-12, -9, -5},
                                          {-19, -16, -12}, {-14, -10, -7}};
    // One melody note per beat (semitones from A4), 99 = rest; C major pentatonic.
    static constexpr int kMelody[32] = {7, 10, 12, 10, 3,  7,  99, 5, 8, 7, 5, 3, 2, 5, 7,  99,
                                        7, 10, 12, 15, 12, 10, 7,  5, 5, 3, 0, 3, 2, 3, 99, 99};
    Samples s;
    for (int bar = 0; bar < 8; ++bar) {
        double t = bar * kBar;
        // Each pad note outlasts its bar by 0.4 s, about as long as the next chord's 0.35 s
        // attack, so the chords blend without a dip at the bar line.
        for (int note : kChords[bar])
            AddTone(s, t,
                    {.freq = Note(note),
                     .seconds = kBar + 0.4,
                     .shape = Shape::Triangle,
                     .attack = 0.35,
                     .decay = 2.5,
                     .gain = 0.09});
        // The bass plays the chord's first entry an octave down on beats 0 and 2, so the root must
        // stay first in each kChords row. At 0.9 s, a note ends just before the next one a second
        // later.
        for (int beat : {0, 2})
            AddTone(s, t + beat * kBeat,
                    {.freq = Note(kChords[bar][0] - 12),
                     .seconds = 0.9,
                     .shape = Shape::Pluck,
                     .attack = 0.008,
                     .decay = 0.3,
                     .gain = 0.35});
    }
    for (int i = 0; i < 32; ++i) {
        // Rests must be skipped before Note is called, or 99 would be taken as a pitch 99
        // semitones above A4.
        if (kMelody[i] == 99) continue;
        AddTone(s, i * kBeat,
                {.freq = Note(kMelody[i]),
                 .seconds = 0.8,
                 .shape = Shape::Bell,
                 .attack = 0.006,
                 .decay = 0.22,
                 .gain = 0.22});
    }
    // The last pad starts at 14 s and runs to 16.4 s, past the 16 s loop length given here; bass
    // and melody end before it. Normalize follows so that the level is set on the finished loop.
    WrapLoop(s, kLength);
    Normalize(s, 0.45);
    return s;
}

}  // namespace

// Builds each cue, levels it and stores it in the set under the name given here. The strings are
// the keys, so renaming a function leaves them unchanged, while editing a string changes what the
// set holds.
void AddSounds(SoundSet& set) {
    // Takes the samples by value, so it can scale its own buffer in place and then move it into
    // the set.
    auto cue = [&](std::string name, Samples s) {
        Normalize(s, kCuePeak);
        set.Add(std::move(name), std::move(s));
    };
    cue("click", Click());
    cue("open", Swish(true));
    cue("close", Swish(false));
    cue("put_down", PutDown());
    cue("fly_in", FlyIn());
    cue("rotate", Rotate());
    cue("merge_start", MergeStart());
    cue("merge_finish", MergeFinish(0));
    // Step 0 is stored above without a suffix, and steps 1 to 7 become merge_finish_1 to
    // merge_finish_7. The upper limit is the last index of kScale in MergeFinish, so extend the
    // table before raising it.
    for (int i = 1; i <= 7; ++i) cue("merge_finish_" + std::to_string(i), MergeFinish(i));
    cue("drop_out", DropOut());
    cue("failed", Failed());
    cue("failed_remove", FailedRemove());
    cue("dice_boom", DiceBoom());
    cue("rocket_boom", RocketBoom());
    cue("pig_show", PigShow());
    cue("pig_heng_heng", PigHengHeng());
    cue("timming", Timing());
    cue("jigsaw_snap", JigsawSnap());
    cue("jigsaw_finish", JigsawFinish());
    cue("piece_fly", PieceFly());
    // Added directly, not through cue, because BackgroundLoop has already set its own lower level
    // of 0.45; cue would normalise it again to 0.6 and put the music level with the effects.
    set.Add("bgm", BackgroundLoop());
}

}  // namespace assetgen
