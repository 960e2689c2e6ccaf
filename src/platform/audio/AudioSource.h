#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace quorvel {

// Plays samples: its clip with Play (looping if asked), and any number of overlapping one-shots.
// Volume, Stop, Pause and Resume act on everything the source started. Non-positional.
class AudioSource {
public:
    explicit AudioSource(AudioDevice& device) : device_(device) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Stops what Play started.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // 0..1, applied at once to what is sounding.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }

    // Starts the clip from its beginning, replacing the previous Play.
    void Play();
    // Plays `clip` once at Volume() x volumeScale alongside whatever sounds already.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    // Something it started still sounds (the listener pause does not count as stopping it).
    bool IsPlaying() const;

private:
    friend class AudioDevice;

    AudioDevice& device_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool paused_ = false;
};

}  // namespace quorvel
