#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Small deterministic synthesis: mono buffers of float samples at one rate, mixed by adding, written as Ogg
// Vorbis with a fixed stream serial so that the same sound always gives the same file.
namespace quorvel::sound {

constexpr int Rate = 22050;

using Buffer = std::vector<float>;

// A repeatable noise source (xorshift), uniform in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next();
    float Unit() { return 0.5f * (Next() + 1); }

private:
    std::uint32_t state_;
};

Buffer Silence(double seconds);
// Adds `source` into `target` from `at` seconds on, scaled by `gain`; the target grows when needed.
void Mix(Buffer& target, const Buffer& source, double at, float gain = 1);
// Attack, hold and exponential release, in seconds.
void Envelope(Buffer& buffer, double attack, double release);
// One-pole filters.
void LowPass(Buffer& buffer, float cutoff);
void HighPass(Buffer& buffer, float cutoff);
// Scales to a peak of `peak` (nothing for silence).
void Normalize(Buffer& buffer, float peak);
// Fades the last `seconds` into the first ones, so that a loop joins without a click.
void CrossfadeLoop(Buffer& buffer, double seconds);

// A tone whose frequency glides from `from` to `to` Hz; `shape` 0 sine, 1 triangle, 2 soft square.
Buffer Tone(double seconds, double from, double to, int shape = 0);
// A plucked string (Karplus-Strong) or a bell (inharmonic partials), both decaying.
Buffer Pluck(double seconds, double frequency, std::uint32_t seed);
Buffer Bell(double seconds, double frequency);
Buffer NoiseBurst(double seconds, std::uint32_t seed);

// Writes the buffer as an Ogg Vorbis file at the given quality (-0.1 to 1).
void WriteOgg(const Buffer& buffer, const std::filesystem::path& file, float quality);

}  // namespace quorvel::sound
