#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

// Music decoded as it plays from encoded bytes it keeps (OGG or WAV), made by AudioDevice::LoadMusic.
// Tracks of a silent device are empty.
class MusicTrack {
public:
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    bool Empty() const { return music_ == nullptr; }

private:
    friend class AudioDevice;
    friend class MusicSource;
    MusicTrack(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::vector<std::uint8_t> bytes_;  // the stream reads from these while the track lives
    void* music_ = nullptr;            // Mix_Music
};

}  // namespace quorvel
