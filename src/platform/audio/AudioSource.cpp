/*
 * Holds a source's clip, volume and flags and forwards its actions to the device, which finds the
 * source's voices by its address.
 */
#include "platform/audio/AudioSource.h"

namespace quorvel {

AudioSource::~AudioSource() {
    // The voices point back to this source, so one-shots must end too.
    device_.StopVoices(*this, true);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    device_.StopVoices(*this, false);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    device_.ApplyVolume(*this);
}

void AudioSource::Play() {
    device_.StopVoices(*this, false);
    device_.StartVoice(*this, clip_, 1, loop_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    device_.StartVoice(*this, std::move(clip), volumeScale, false, true);
}

void AudioSource::Stop() {
    device_.StopVoices(*this, true);
}

void AudioSource::Pause() {
    // StartVoice reads this flag, so a sound started while paused waits for Resume.
    paused_ = true;
    device_.PauseVoices(*this, true);
}

void AudioSource::Resume() {
    paused_ = false;
    device_.PauseVoices(*this, false);
}

bool AudioSource::IsPlaying() const {
    return !paused_ && device_.Sounding(*this);
}

}  // namespace quorvel
