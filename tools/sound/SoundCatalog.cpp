/*
 * Builds two things: the list of sounds to synthesise and the table of records that point at them
 * by number. Each recipe above Sounds() layers buffers from the synth functions: it generates
 * them, filters or envelopes them, adds them with Mix and finishes with Normalize, because adding
 * layers moves the peak. Sounds() wraps the recipes in closures, so nothing is synthesised until a
 * caller runs `make`. Table() repeats the numbers used in the paths by hand, and nothing here
 * checks the two against each other, so a number changed in one must be changed in the other.
 */
#include "sound/SoundCatalog.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace quorvel::sound {

namespace {

// Semitones above A3 (220 Hz).
double Note(int semitones) {
    // Twelve steps double the frequency: Note(12) is 440 Hz and Note(-12) is 110 Hz. Negative
    // values are fine.
    return 220.0 * std::pow(2.0, semitones / 12.0);
}

// The same frequency is passed for both ends of the glide, so the pitch stays level. `release` is
// a decay constant that counts from the start of the note, not a tail added after `seconds`.
Buffer Voice(double seconds, double frequency, int shape, double attack, double release) {
    Buffer tone = Tone(seconds, frequency, frequency, shape);
    Envelope(tone, attack, release);
    return tone;
}

// A loop of `bars` bars of four beats: a bass on each bar's root, a chord pad and a plucked melody; the last
// half beat fades into the first so the loop joins.
Buffer Song(double beat, const std::vector<std::array<int, 3>>& chords, const std::vector<int>& melody,
            std::uint32_t seed, int padShape) {
    Buffer song;
    const double bar = 4 * beat;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const double at = i * bar;
        // Each voice sounds half a second past its bar and so overlaps the next chord instead of
        // leaving a gap. The bass plays the chord's first note an octave down, which is why that
        // note has to be the root.
        Mix(song, Voice(bar + 0.5, Note(chords[i][0] - 12), 1, 0.02, bar * 0.6), at, 0.35f);
        for (int note : chords[i]) Mix(song, Voice(bar + 0.5, Note(note), padShape, 0.4, bar), at, 0.09f);
    }
    for (std::size_t i = 0; i < melody.size(); ++i) {
        // `i` still advances over a rest, so a rest takes up its half beat of silence.
        if (melody[i] < -24) continue;  // a rest
        // Melody entries are half beats, eight to a bar, so four chords go with 32 entries. A
        // pluck lasts two beats and rings over its followers, and `seed + i` gives each one its
        // own noise.
        Mix(song, Pluck(beat * 2, Note(melody[i] + 12), seed + static_cast<std::uint32_t>(i)), i * beat / 2, 0.3f);
    }
    // Cuts the ringing tail to the bars plus exactly the half beat that CrossfadeLoop then folds
    // away. With a beat of 0.5 and four chords that is 8.25 s here and 8 s after the fade, a whole
    // number of bars. Another length here would make the loop drift from the beat.
    song.resize(static_cast<std::size_t>((chords.size() * bar + beat / 2) * Rate), 0.0f);
    LowPass(song, 5000);
    CrossfadeLoop(song, beat / 2);
    // Comes last because both the filter and the crossfade change the peak.
    Normalize(song, 0.7f);
    return song;
}

Buffer Chirp(std::uint32_t seed) {
    Noise noise(seed);
    Buffer call;
    // The condition draws from `noise` at each check, so a call has three to five chirps. Those
    // draws are part of the one sequence that also sets pitch and timing; moving the limit out of
    // the loop would change the sound.
    for (int i = 0; i < 3 + static_cast<int>(noise.Unit() * 3); ++i) {
        const double from = 2600 + noise.Unit() * 1400;
        Buffer chirp = Tone(0.06 + noise.Unit() * 0.05, from, from * (0.6 + noise.Unit() * 0.8));
        Envelope(chirp, 0.005, 0.03);
        Mix(call, chirp, i * (0.09 + noise.Unit() * 0.05), 0.6f);
    }
    Normalize(call, 0.5f);
    return call;
}

Buffer Wind(double seconds, std::uint32_t seed, float cutoff) {
    Buffer wind = NoiseBurst(seconds, seed);
    LowPass(wind, cutoff);
    // A second pass of the one-pole filter doubles the slope above the cutoff, which takes out
    // more of the hiss.
    LowPass(wind, cutoff);
    for (std::size_t i = 0; i < wind.size(); ++i) {
        const double t = static_cast<double>(i) / wind.size();
        // The first sine runs from 0 to pi over the buffer, so the sound swells from nothing and
        // dies away without a click. The second factor moves between 0.4 and 1.0 to make it gust.
        wind[i] *= static_cast<float>(std::sin(std::numbers::pi * t) * (0.7 + 0.3 * std::sin(9 * t)));
    }
    Normalize(wind, 0.45f);
    return wind;
}

Buffer Insects(std::uint32_t seed) {
    Buffer hum = NoiseBurst(1.6, seed);
    HighPass(hum, 3500);
    for (std::size_t i = 0; i < hum.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        // The first factor flutters the noise 31 times a second between silence and full. The
        // second is a single swell whose 1.6 must equal the length of the burst, or the sound
        // would end abruptly.
        hum[i] *= static_cast<float>(0.5 + 0.5 * std::sin(2 * std::numbers::pi * 31 * t)) *
                  static_cast<float>(std::sin(std::numbers::pi * t / 1.6));
    }
    Normalize(hum, 0.3f);
    return hum;
}

Buffer Water(std::uint32_t seed) {
    // The bed is a low wind. The drops below start between 0.1 and 1.6 s and last 0.05 s, so they
    // end within its 1.8 s and Mix does not have to lengthen it.
    Buffer water = Wind(1.8, seed, 900);
    Noise noise(seed);
    for (int i = 0; i < 9; ++i) {
        const double from = 500 + noise.Unit() * 700;
        Buffer drop = Tone(0.05, from, from * 1.8);
        Envelope(drop, 0.002, 0.02);
        Mix(water, drop, 0.1 + noise.Unit() * 1.5, 0.25f);
    }
    Normalize(water, 0.4f);
    return water;
}

Buffer Hammer(std::uint32_t seed) {
    Buffer blows;
    for (int i = 0; i < 2; ++i) {
        // The blows ring at 640 and 680 Hz. The second starts at 0.45 s, while the first still has
        // 0.05 s to ring, so the result is 0.95 s long.
        Buffer clank = Bell(0.5, 640 + 40 * i);
        Buffer knock = NoiseBurst(0.04, seed + i);
        Envelope(knock, 0.001, 0.01);
        Mix(clank, knock, 0, 0.8f);
        Mix(blows, clank, i * 0.45, 0.6f);
    }
    Normalize(blows, 0.45f);
    return blows;
}

Buffer Step(std::uint32_t seed, float cutoff, float click) {
    Buffer step = NoiseBurst(0.12, seed);
    LowPass(step, cutoff);
    Envelope(step, 0.004, 0.03);
    // The tick is mixed in after the low-pass has run on `step`, so it keeps its high frequencies
    // however dull the cutoff makes the body. `click` sets how hard the ground sounds.
    Buffer tick = NoiseBurst(0.01, seed + 1);
    Envelope(tick, 0.0005, 0.003);
    Mix(step, tick, 0, click);
    Normalize(step, 0.5f);
    return step;
}

Buffer Whoosh(double seconds, float from, float to, std::uint32_t seed) {
    Buffer whoosh = NoiseBurst(seconds, seed);
    // A sweeping band: the low-pass opens as the sound goes on.
    float state = 0;
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const float t = static_cast<float>(i) / whoosh.size();
        const float cutoff = from + (to - from) * t;
        // The coefficient is worked out again for each sample because the cutoff moves. At the
        // middle of a sweep from 400 to 3000 Hz it stands for 1700 Hz.
        const float a = 1 - std::exp(-6.2831853f * cutoff / Rate);
        // `state` takes the filtered value before the sine window scales the output on the next
        // line. Feeding the windowed value back would disturb the filter.
        whoosh[i] = state += a * (whoosh[i] - state);
        whoosh[i] *= std::sin(3.14159265f * t);
    }
    Normalize(whoosh, 0.55f);
    return whoosh;
}

// A falling tone struck with a burst of filtered noise: thuds and splashes.
struct Strike {
    // Thud and Splash fill these fields by position, so reordering them would silently give the
    // numbers other meanings. Times are in seconds and frequencies in Hz.
    double seconds, from, to, release;
    double noiseSeconds;
    float cutoff;
    double noiseRelease;
    float noiseGain, peak;
};

// Body and noise get separate envelopes before they are mixed, so the noise can die away sooner
// than the tone. The noise is filtered first, so that its attack shapes the sound actually heard.
Buffer Struck(const Strike& strike, std::uint32_t seed) {
    Buffer body = Tone(strike.seconds, strike.from, strike.to);
    Envelope(body, 0.002, strike.release);
    Buffer noise = NoiseBurst(strike.noiseSeconds, seed);
    LowPass(noise, strike.cutoff);
    Envelope(noise, 0.002, strike.noiseRelease);
    Mix(body, noise, 0, strike.noiseGain);
    Normalize(body, strike.peak);
    return body;
}

// The tone falls one octave to `frequency`: Thud(90, ...) glides from 180 to 90 Hz over a quarter
// of a second.
Buffer Thud(double frequency, std::uint32_t seed) {
    return Struck({0.25, frequency * 2, frequency, 0.06, 0.05, 2500, 0.015, 0.7f, 0.7f}, seed);
}

Buffer Slash(std::uint32_t seed) {
    Buffer slash = Whoosh(0.16, 1500, 7000, seed);
    Buffer ring = Bell(0.25, 1800);
    // The ring begins at 0.05 s and lasts 0.25 s, so Mix extends the 0.16 s swing to 0.3 s.
    Mix(slash, ring, 0.05, 0.15f);
    Normalize(slash, 0.6f);
    return slash;
}

Buffer Twang() {
    Buffer twang = Pluck(0.35, 147, 7);
    Mix(twang, Whoosh(0.12, 3000, 6000, 8), 0.02, 0.4f);
    Normalize(twang, 0.6f);
    return twang;
}

Buffer Fire(std::uint32_t seed) {
    Buffer fire = Whoosh(0.45, 300, 2500, seed);
    Noise noise(seed);
    for (int i = 0; i < 14; ++i) {
        // Each pop has a seed of its own; with a shared one all fourteen would be the same click.
        // The latest pop starts before 0.42 s and so ends inside the 0.45 s whoosh.
        Buffer pop = NoiseBurst(0.008, seed + 10 + i);
        Mix(fire, pop, noise.Unit() * 0.42, 0.5f);
    }
    Normalize(fire, 0.6f);
    return fire;
}

Buffer Splash(std::uint32_t seed) {
    return Struck({0.2, 420, 160, 0.07, 0.25, 1800, 0.07, 0.6f, 0.6f}, seed);
}

Buffer Chime(const std::vector<int>& notes, double gap) {
    Buffer chime;
    // Notes are raised two octaves, so note 0 rings at 880 Hz. Chime({0, 4, 7}, 0.06) starts its
    // bells at 0, 0.06 and 0.12 s and lasts 1.12 s; an empty list gives an empty buffer.
    for (std::size_t i = 0; i < notes.size(); ++i) Mix(chime, Bell(1.0, Note(notes[i] + 24)), i * gap, 0.5f);
    Normalize(chime, 0.6f);
    return chime;
}

Buffer Click(double frequency) {
    Buffer click = Tone(0.03, frequency, frequency * 0.7, 1);
    Envelope(click, 0.0005, 0.006);
    Normalize(click, 0.5f);
    return click;
}

std::string Sample(int number) {
    return "Samples/" + std::to_string(number);
}

std::string Music(int number) {
    return "Music/" + std::to_string(number);
}

}  // namespace

// Building the list is cheap, since the closures carry only their constants. Each run of a closure
// synthesises the sound afresh from the same seeds and gives the same samples.
std::vector<Sound> Sounds() {
    // Music keeps a low quality (small files); short effects a little more.
    constexpr float MusicQuality = -0.1f, SampleQuality = 0.0f;
    // Has to stay below the limit of -24 that Song tests for. The closures capture it by value and
    // so remain valid after this function returns.
    const int R = -100;  // a rest in a melody
    return {
        // The field: a calm major loop; the village: a warmer, busier one; the story: slow minor; the story's end.
        {Music(1),
         [R] {
             return Song(0.5, {{3, 7, 10}, {8, 12, 15}, {1, 5, 8}, {10, 14, 17}},
                         {15, R, 17, 19, 22, R, 19, 17, 15, R, 12, 15, 17, R, R, R, 13, R, 15, 17, 20, R, 17, 15,
                          17, R, 14, 17, 22, R, R, R},
                         11, 0);
         },
         MusicQuality},
        {Music(2),
         [R] {
             return Song(0.42, {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}},
                         {12, 14, 16, R, 19, 16, 14, 12, 17, R, 21, 19, 17, 16, 14, R, 19, 17, 16, 14, 11, R, 14,
                          R, 12, R, 16, R, 12, R, R, R},
                         23, 1);
         },
         MusicQuality},
        {Music(56),
         [R] {
             // Four bars of four beats at 0.75 s make a loop of 12 s.
             return Song(0.75, {{0, 3, 7}, {-4, 0, 3}, {-7, -3, 0}, {-5, -1, 2}},
                         {12, R, R, 15, 14, R, 12, R, 8, R, R, 10, 12, R, R, R, 7, R, R, 8, 10, R, 7, R, 11, R,
                          R, 14, 12, R, R, R},
                         37, 0);
         },
         MusicQuality},
        {Music(68),
         [R] {
             return Song(0.7, {{-4, 0, 3}, {-2, 2, 5}, {3, 7, 10}, {3, 7, 10}},
                         {15, R, 14, 12, 10, R, 12, R, 14, R, 17, R, 15, R, R, R, 19, R, 17, 15, 14, R, 15, R,
                          15, R, R, R, R, R, R, R},
                         41, 0);
         },
         MusicQuality},

        // The field's ambience: birds, wind, insects; its footstep on grass.
        {Sample(101), [] { return Chirp(1); }, SampleQuality},
        {Sample(102), [] { return Chirp(2); }, SampleQuality},
        {Sample(103), [] { return Chirp(3); }, SampleQuality},
        {Sample(104), [] { return Wind(2.4, 4, 500); }, SampleQuality},
        {Sample(105), [] { return Wind(2.0, 5, 800); }, SampleQuality},
        {Sample(106), [] { return Insects(6); }, SampleQuality},
        {Sample(109), [] { return Step(9, 900, 0.2f); }, SampleQuality},
        // The village's: a bell, running water, a smith's hammer; its footstep on stone.
        {Sample(121), [] { return Chime({-5}, 0); }, SampleQuality},
        {Sample(123), [] { return Water(23); }, SampleQuality},
        {Sample(125), [] { return Hammer(25); }, SampleQuality},
        {Sample(129), [] { return Step(29, 2600, 0.8f); }, SampleQuality},

        // Skills: a blade, a bow, fire, a splash and a glow; casts, hits and impacts.
        {Sample(211), [] { return Whoosh(0.22, 400, 3000, 211); }, SampleQuality},
        {Sample(212), [] { return Slash(212); }, SampleQuality},
        {Sample(213), [] { return Thud(90, 213); }, SampleQuality},
        {Sample(221), [] { return Twang(); }, SampleQuality},
        {Sample(222), [] { return Whoosh(0.1, 2500, 8000, 222); }, SampleQuality},
        {Sample(223), [] { return Thud(140, 223); }, SampleQuality},
        {Sample(231), [] { return Fire(231); }, SampleQuality},
        {Sample(233), [] { return Thud(60, 233); }, SampleQuality},
        {Sample(241), [] { return Splash(241); }, SampleQuality},
        {Sample(251), [] { return Chime({0, 4, 7}, 0.06); }, SampleQuality},

        // The player's own effects: a rising chime and a sparkle.
        {Sample(401), [] { return Chime({0, 4, 7, 12}, 0.12); }, SampleQuality},
        {Sample(402), [] { return Chime({12, 19}, 0.05); }, SampleQuality},
        // UI clicks.
        {Sample(501), [] { return Click(1800); }, SampleQuality},
        {Sample(502), [] { return Click(1200); }, SampleQuality},
    };
}

std::vector<TableEntry> Table() {
    std::vector<TableEntry> table;
    // For music the key and the track number are the same.
    for (int key : {1, 2, 56, 68}) table.push_back({3, key, 0, key});
    // Ambience slots: slot s uses phases 3s .. 3s + 2; phase 12 is the footstep.
    const std::array<int, 12> field{101, 102, 103, 104, 105, 104, 106, 106, 106, 101, 103, 105};
    // Phase 4 lies in slot 1 and gives 123. The last slot reuses the field's bird calls, so
    // changing one of those recipes is heard on both maps.
    const std::array<int, 12> village{121, 121, 121, 123, 123, 123, 125, 125, 125, 102, 103, 101};
    for (int phase = 0; phase < 12; ++phase) {
        table.push_back({4, 1, phase, field[phase]});
        table.push_back({4, 2, phase, village[phase]});
    }
    table.push_back({4, 1, 12, 109});
    table.push_back({4, 2, 12, 129});
    // Skills (cast, hit, impact): 1 a blade, 2 a bow, 3 fire; the monsters' 201 splash, 202 tusk charge,
    // 203 ember bolt, 204 warding glow.
    const std::vector<std::array<int, 4>> skills{{1, 211, 212, 213},  {2, 221, 222, 223},  {3, 231, 231, 233},
                                                 {201, 241, 241, 213}, {202, 211, 212, 213}, {203, 231, 231, 233},
                                                 {204, 251, 251, 0}};
    // An impact of 0 means that there is none and no record is written, so skill 204 gets two
    // records and the others three.
    for (const auto& [skill, cast, hit, impact] : skills) {
        table.push_back({2, skill, 0, cast});
        table.push_back({2, skill, 1, hit});
        if (impact > 0) table.push_back({2, skill, 2, impact});
    }
    table.push_back({1, 0, 11, 401});
    table.push_back({1, 0, 12, 402});
    return table;
}

}  // namespace quorvel::sound
