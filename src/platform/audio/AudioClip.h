#pragma once

struct Mix_Chunk;

namespace quorvel {

// A sample decoded into memory, made by AudioDevice::LoadClip. Clips of a silent device are empty.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    bool Empty() const { return chunk_ == nullptr; }
    double Seconds() const { return seconds_; }

private:
    friend class AudioDevice;
    AudioClip(Mix_Chunk* chunk, double seconds) : chunk_(chunk), seconds_(seconds) {}

    Mix_Chunk* chunk_;
    double seconds_;
};

}  // namespace quorvel
