/*
 * Keeps a source's play state and resume position, while the device decides which source holds the
 * single music stream.
 */
#include "platform/audio/MusicSource.h"

namespace quorvel {

MusicSource::~MusicSource() {
    Stop();
}

void MusicSource::SetTrack(std::shared_ptr<const MusicTrack> track) {
    // The device reads the streaming source's track_, so the stream ends before the track changes.
    Stop();
    track_ = std::move(track);
}

void MusicSource::SetVolume(float volume) {
    volume_ = volume;
    device_.ApplyStreamVolume(*this);
}

void MusicSource::Play() {
    if (track_ == nullptr) return;
    // Set first, because StartStream pauses the music at once if the source still reads as paused.
    state_ = State::Playing;
    resumeAt_ = 0;
    device_.StartStream(*this, 0);
}

void MusicSource::Stop() {
    device_.StopStream(*this);
    state_ = State::Stopped;
    resumeAt_ = 0;
}

void MusicSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    device_.PauseStream(*this, true);
}

void MusicSource::Resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Without the stream, the track has to be started again at the saved position.
    if (device_.streaming_ == this) {
        device_.PauseStream(*this, false);
    } else {
        device_.StartStream(*this, resumeAt_);
    }
}

bool MusicSource::IsPlaying() const {
    return state_ == State::Playing && device_.Streaming(*this);
}

}  // namespace quorvel
