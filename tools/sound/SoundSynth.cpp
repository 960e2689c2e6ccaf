/*
 * Generates, shapes and mixes mono sample vectors and encodes them with libvorbis. Generators such
 * as Tone and Bell return a new buffer, while Mix, the filters, Envelope and Normalize change one
 * in place, so a sound is built as a chain of calls. Lengths in seconds become sample counts
 * through Frames. Samples may go beyond 1 while layers are added; they are brought back by
 * Normalize and finally clamped in WriteOgg.
 */
#include "sound/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace quorvel::sound {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// A negative time counts as zero, and fractions of a sample are dropped: 0.01 s is 220.5 samples
// and gives 220.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * Rate);
}

float Shape(double phase, int shape) {
    const double s = std::sin(TwoPi * phase);
    // The arcsine of a sine is a triangle between -pi/2 and pi/2; the factor brings it to -1 to 1.
    if (shape == 1) return static_cast<float>(2 / std::numbers::pi * std::asin(s));
    // Dividing by tanh(3) puts the flattened peaks back at exactly 1.
    if (shape == 2) return static_cast<float>(std::tanh(3 * s) / std::tanh(3.0));
    return static_cast<float>(s);
}

}  // namespace

// The shifts would map a state of 0 to 0 for ever, which is why the constructor replaces a zero
// seed. The low 24 bits, which a float holds exactly, become the sample: 0 gives -1, 0x800000
// gives 0 and 0xffffff just under 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / float(0x800000) - 1;
}

Buffer Silence(double seconds) {
    return Buffer(Frames(seconds), 0.0f);
}

void Mix(Buffer& target, const Buffer& source, double at, float gain) {
    const std::size_t start = Frames(at);
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += gain * source[i];
}

// Rise and decay both start at the first sample, so a long attack with a short release stays well
// below full level. With a release of 0.06 s the decay is down to about 37% after 1323 samples.
// The lower bound of one frame avoids dividing by zero.
void Envelope(Buffer& buffer, double attack, double release) {
    const double attackFrames = std::max(1.0, attack * Rate);
    const double releaseFrames = std::max(1.0, release * Rate);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double rise = std::min(1.0, i / attackFrames);
        const double fall = std::exp(-static_cast<double>(i) / releaseFrames);
        buffer[i] *= static_cast<float>(rise * fall);
    }
}

void LowPass(Buffer& buffer, float cutoff) {
    // The share of the distance to the input that the output covers per sample: a cutoff of 900 Hz
    // gives about 0.23.
    const float a = 1 - std::exp(-static_cast<float>(TwoPi) * cutoff / Rate);
    float state = 0;
    for (float& sample : buffer) sample = state += a * (sample - state);
}

void HighPass(Buffer& buffer, float cutoff) {
    // Works on a copy, because what remains after subtracting the low-passed signal is the high
    // part.
    Buffer low = buffer;
    LowPass(low, cutoff);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] -= low[i];
}

void Normalize(Buffer& buffer, float peak) {
    float largest = 0;
    for (float sample : buffer) largest = std::max(largest, std::abs(sample));
    if (largest <= 0) return;
    for (float& sample : buffer) sample *= peak / largest;
}

void CrossfadeLoop(Buffer& buffer, double seconds) {
    // At most half the buffer, so that the faded head and the removed tail cannot overlap.
    const std::size_t overlap = std::min(Frames(seconds), buffer.size() / 2);
    const std::size_t keep = buffer.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        const float t = static_cast<float>(i) / overlap;
        // At i = 0 the result is purely the sample at `keep`, the one that used to follow the last
        // sample kept. That is what makes the jump from end to start continuous.
        buffer[i] = buffer[i] * t + buffer[keep + i] * (1 - t);
    }
    buffer.resize(keep);
}

Buffer Tone(double seconds, double from, double to, int shape) {
    Buffer buffer(Frames(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = buffer.size() > 1 ? static_cast<double>(i) / (buffer.size() - 1) : 0;
        // Phase is summed in cycles, sample by sample, so the pitch can glide without a jump in
        // the wave.
        phase += (from + (to - from) * t) / Rate;
        buffer[i] = Shape(phase, shape);
    }
    return buffer;
}

Buffer Pluck(double seconds, double frequency, std::uint32_t seed) {
    Buffer buffer(Frames(seconds));
    // The ring's length sets the pitch: 147 Hz gives 150 samples. It is cut to a whole number, so
    // 440 Hz gives 50 samples and sounds at 441 Hz. Two is the least that has a neighbour to
    // average with.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(Rate / frequency));
    Buffer ring(period);
    Noise noise(seed);
    for (float& sample : ring) sample = noise.Next();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const std::size_t at = i % period;
        const float next = ring[(at + 1) % period];
        buffer[i] = ring[at];
        // Averaging neighbours dulls the tone a little on every round, and 0.498 instead of 0.5
        // makes it lose level as well.
        ring[at] = 0.498f * (ring[at] + next);
    }
    return buffer;
}

Buffer Bell(double seconds, double frequency) {
    Buffer buffer(Frames(seconds), 0.0f);
    // Each row is frequency ratio, gain and life. Higher partials are quieter and fade sooner: in
    // a bell of 1 s the decay constants are 0.5, 0.3, 0.175 and 0.1 s. The gains add up to 1.87,
    // so callers normalise.
    const double partials[][3] = {{1, 1, 1.0}, {2.76, 0.5, 0.6}, {5.4, 0.25, 0.35}, {8.93, 0.12, 0.2}};
    for (const auto& [ratio, gain, life] : partials) {
        Buffer partial = Tone(seconds, frequency * ratio, frequency * ratio);
        Envelope(partial, 0.002, seconds * life * 0.5);
        Mix(buffer, partial, 0, static_cast<float>(gain));
    }
    return buffer;
}

Buffer NoiseBurst(double seconds, std::uint32_t seed) {
    Buffer buffer(Frames(seconds));
    Noise noise(seed);
    for (float& sample : buffer) sample = noise.Next();
    return buffer;
}

void WriteOgg(const Buffer& buffer, const std::filesystem::path& file, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, Rate, quality) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51756f72);  // a fixed serial: the same sound gives the same bytes

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    ogg_page page;
    auto writePage = [&out, &page] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // The three header packets have to come first and in this order. The flush after them closes
    // their page, so the audio starts on a fresh one as Vorbis requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    constexpr std::size_t Chunk = 1024;
    // Runs one pass beyond the data. That pass reports 0 samples, which tells the encoder that the
    // stream has ended, and drains the last blocks before the loop breaks. An empty buffer goes
    // straight to it.
    for (std::size_t at = 0;; at += Chunk) {
        const std::size_t count = at < buffer.size() ? std::min(Chunk, buffer.size() - at) : 0;
        if (count > 0) {
            float** channels = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) channels[0][i] = std::clamp(buffer[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage();
    // The block and the analysis state are cleared before `info`, which the analysis state refers
    // to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace quorvel::sound
