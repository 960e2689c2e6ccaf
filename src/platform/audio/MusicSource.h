#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace quorvel {

// Plays a streamed music track. The device has one stream: a source that starts takes it over, and the one it
// took it from is paused at its position, picking up from there on Resume.
class MusicSource {
public:
    explicit MusicSource(AudioDevice& device) : device_(device) {}
    ~MusicSource();
    MusicSource(const MusicSource&) = delete;
    MusicSource& operator=(const MusicSource&) = delete;

    // Stops the previous track.
    void SetTrack(std::shared_ptr<const MusicTrack> track);
    const std::shared_ptr<const MusicTrack>& Track() const { return track_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    void Play();
    void Stop();
    void Pause();
    void Resume();
    bool Paused() const { return state_ == State::Paused; }
    bool IsPlaying() const;

private:
    friend class AudioDevice;
    enum class State { Stopped, Playing, Paused };

    AudioDevice& device_;
    std::shared_ptr<const MusicTrack> track_;
    float volume_ = 1;
    bool loop_ = false;
    State state_ = State::Stopped;
    double resumeAt_ = 0;  // seconds into the track
};

}  // namespace quorvel
