/*
 * Opens SDL2_mixer on the first driver that works and maps sources onto its channels and its
 * single music stream. voices_ runs parallel to the mixer's channels: entry n tells which source
 * owns channel n, and it stays filled after the sound ends until it is released or stopped.
 * Sources keep their own pause and volume state, which is combined here with the listener pause.
 * When no driver opened, voices_ stays empty and streaming_ null, so the per-source loops and
 * stream calls fall through without touching the mixer.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace {

constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int BufferFrames = 1024;

// Set while a device exists. The mixer's state is global to the process, so the constructor
// refuses a second device.
AudioDevice* instance = nullptr;

// NaN and infinities count as silence; other values are clamped to 0..1 and scaled to SDL_mixer's
// 0..128, so 0.5 gives 64 and 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// ALSA prints its errors to stderr by default; a missing card is expected here, so they go to the debug log.
void QuietAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    Log::Debug(std::string("ALSA: ") + message);
}

bool SoundOutputPresent() {
    const char* requested = std::getenv("SDL_AUDIODRIVER");
    if (requested != nullptr && *requested != '\0') return true;
    // snd_card_next steps from -1 to the first card and leaves -1 when there is none, so its
    // success alone does not prove a card exists.
    int card = -1;
    if (snd_card_next(&card) == 0 && card >= 0) return true;
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    // With an error_code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ignored;
    std::vector<std::filesystem::path> sockets{"/run/pulse/native"};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        sockets.push_back(std::filesystem::path(runtime) / "pulse" / "native");
        sockets.push_back(std::filesystem::path(runtime) / "pipewire-0");
    }
    return std::any_of(sockets.begin(), sockets.end(),
                       [&](const auto& socket) { return std::filesystem::exists(socket, ignored); });
}

}  // namespace

std::vector<std::string> AudioDevice::DefaultDrivers() {
    // One empty name means one attempt with SDL's own choice; an empty list makes the constructor
    // skip its loop and run silent.
    if (SoundOutputPresent()) return {""};
    return {};
}

AudioClip::~AudioClip() {
    // Freeing a chunk halts every voice that still plays it.
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

// This body runs before bytes_ is destroyed, so the music is gone before the memory it reads from.
MusicTrack::~MusicTrack() {
    if (music_ != nullptr) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
}

AudioDevice::AudioDevice(const std::vector<std::string>& drivers) {
    if (instance != nullptr) throw std::logic_error("Only one audio device may be open at a time.");
    instance = this;
    snd_lib_error_set_handler(QuietAlsaError);
    for (const std::string& name : drivers) {
        // SDL_mixer starts the audio subsystem itself when it is not running, so the driver is chosen through the
        // hint rather than SDL_AudioInit; "" leaves the choice (and SDL_AUDIODRIVER) to SDL.
        if (name.empty()) {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        } else {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
        }
        bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // The hint has done its work once the subsystem was asked to start. Clearing it before the
        // check keeps a name from outlasting its own attempt, also after a failure.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) continue;
        // The device may settle on another rate, format or channel count than asked for, which is
        // why LoadClip queries the actual ones.
        if (Mix_OpenAudioDevice(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, BufferFrames, nullptr,
                                SDL_AUDIO_ALLOW_ANY_CHANGE) == 0) {
            open_ = true;
            const char* current = SDL_GetCurrentAudioDriver();
            driver_ = current != nullptr ? current : name;
            break;
        }
        // SDL counts these calls, so this balances the attempt's own start; otherwise the
        // subsystem would still run on this driver when the next name is tried.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!open_) {
        Log::Info(drivers.empty() ? "Sound is off: there is no sound device." : "Sound is off: no sound device opened.");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // A channel number is used directly as an index into voices_, so both must have the same size.
    Mix_AllocateChannels(VoiceCount);
    voices_.resize(VoiceCount);
    Log::Info("Audio output through the " + driver_ + " driver.");
}

AudioDevice::~AudioDevice() {
    if (open_) {
        // Sounds are halted first, then the voices drop their clips while the mixer is still open,
        // and only then is the device closed.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        voices_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    instance = nullptr;
}

std::shared_ptr<const AudioClip> AudioDevice::LoadClip(std::span<const std::uint8_t> bytes) {
    if (!open_) return std::shared_ptr<const AudioClip>(new AudioClip(nullptr, 0));
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the stream, even when decoding fails. The samples end up in the
    // chunk's own memory, so `bytes` need not outlive the call.
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (chunk == nullptr) throw InvalidDataError(std::string("Audio sample cannot be decoded: ") + Mix_GetError());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The chunk is already converted to the output format, so its length is measured in that
    // format: 44100 Hz x 2 channels x 2 bytes is 176400 bytes a second, and 88200 bytes last 0.5
    // s.
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return std::shared_ptr<const AudioClip>(
        new AudioClip(chunk, bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0));
}

std::shared_ptr<const MusicTrack> AudioDevice::LoadMusic(std::vector<std::uint8_t> bytes) {
    std::shared_ptr<MusicTrack> track(new MusicTrack(std::move(bytes)));
    if (!open_) return track;
    // The stream must point at the track's own copy: SDL_RWFromConstMem copies nothing, and the
    // music is decoded from this memory while it plays.
    SDL_RWops* stream = SDL_RWFromConstMem(track->bytes_.data(), static_cast<int>(track->bytes_.size()));
    Mix_Music* music = stream != nullptr ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (music == nullptr) throw InvalidDataError(std::string("Music cannot be decoded: ") + Mix_GetError());
    track->music_ = music;
    return track;
}

void AudioDevice::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        if (streaming_ != nullptr) Mix_PauseMusic();
        return;
    }
    // Mix_Resume(-1) would also wake voices whose source is paused by hand, so each channel asks
    // its owner.
    for (int channel = 0; channel < VoiceCount; ++channel) {
        const Voice& voice = voices_[channel];
        if (voice.owner != nullptr && !voice.owner->Paused()) Mix_Resume(channel);
    }
    if (streaming_ != nullptr && !streaming_->Paused()) Mix_ResumeMusic();
}

void AudioDevice::StartVoice(const AudioSource& owner, std::shared_ptr<const AudioClip> clip, float scale, bool loop,
                             bool oneShot) {
    if (!open_ || clip == nullptr || clip->Empty()) return;
    // A finished voice keeps its clip alive until it is cleared, so each start also lets go of the
    // sounds that have ended.
    ReleaseFinishedVoices();
    // The first -1 takes any free channel. The last argument counts repeats after the first pass:
    // 0 plays once, -1 repeats until halted.
    int channel = Mix_PlayChannel(-1, clip->chunk_, loop ? -1 : 0);
    if (channel < 0 || channel >= VoiceCount) {
        Log::Debug("All audio voices are busy; a sound was dropped.");
        return;
    }
    if (listenerPaused_ || owner.Paused()) Mix_Pause(channel);
    // A channel keeps the volume of the sound it played before, so it is set on every start.
    Mix_Volume(channel, MixerVolume(owner.Volume() * scale));
    voices_[channel] = {&owner, std::move(clip), scale, oneShot};
}

// With oneShotsToo false only the voice begun by Play stops; SetClip and Play use this to let
// one-shots ring on.
void AudioDevice::StopVoices(const AudioSource& owner, bool oneShotsToo) {
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        if (voices_[channel].owner != &owner || (voices_[channel].oneShot && !oneShotsToo)) continue;
        // Halted before the entry is cleared, as that may drop the last reference to the clip.
        Mix_HaltChannel(channel);
        voices_[channel] = {};
    }
}

void AudioDevice::PauseVoices(const AudioSource& owner, bool paused) {
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        if (voices_[channel].owner != &owner) continue;
        if (paused) {
            // Pausing needs no look at the listener state, but resuming does: under a listener
            // pause it is left to SetListenerPaused, which finds the owner's flag already cleared.
            Mix_Pause(channel);
        } else if (!listenerPaused_) {
            Mix_Resume(channel);
        }
    }
}

void AudioDevice::ApplyVolume(const AudioSource& owner) {
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        // The stored scale is applied again each time: a one-shot scaled by 0.5 plays at 0.25 once
        // its source's volume drops to 0.5.
        if (voices_[channel].owner == &owner) Mix_Volume(channel, MixerVolume(owner.Volume() * voices_[channel].scale));
    }
}

bool AudioDevice::Sounding(const AudioSource& owner) const {
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        // The owner entry outlives the sound, so the mixer is asked too. Mix_Playing also counts
        // paused channels.
        if (voices_[channel].owner == &owner && Mix_Playing(channel) != 0) return true;
    }
    return false;
}

void AudioDevice::ReleaseFinishedVoices() {
    for (int channel = 0; channel < static_cast<int>(voices_.size()); ++channel) {
        if (voices_[channel].owner != nullptr && Mix_Playing(channel) == 0) voices_[channel] = {};
    }
}

void AudioDevice::StartStream(MusicSource& source, double position) {
    if (!open_ || source.track_ == nullptr || source.track_->Empty()) return;
    if (streaming_ != nullptr && streaming_ != &source) {
        MusicSource& previous = *streaming_;
        // Read before Mix_HaltMusic ends the playback it belongs to. A position that cannot be
        // told comes back negative, and that source later resumes from the start. The previous
        // track_ cannot be null, since SetTrack stops the stream before replacing it.
        double at = Mix_GetMusicPosition(static_cast<Mix_Music*>(previous.track_->music_));
        previous.resumeAt_ = at > 0 ? at : 0;
        if (previous.state_ == MusicSource::State::Playing) previous.state_ = MusicSource::State::Paused;
    }
    Mix_HaltMusic();
    // Set before the volume is applied, because ApplyStreamVolume ignores a source that does not
    // hold the stream.
    streaming_ = &source;
    ApplyStreamVolume(source);
    auto* music = static_cast<Mix_Music*>(source.track_->music_);
    // Music counts plays, not repeats as Mix_PlayChannel does: 1 plays once, -1 loops. The fade
    // lasts 0 ms; the call is used for its start position.
    if (Mix_FadeInMusicPos(music, source.loop_ ? -1 : 1, 0, position) != 0) {
        Log::Warning(std::string("Music cannot start: ") + Mix_GetError());
        streaming_ = nullptr;
        return;
    }
    if (listenerPaused_ || source.Paused()) Mix_PauseMusic();
}

void AudioDevice::StopStream(MusicSource& source) {
    // A source that lost the stream must not silence the one that holds it now.
    if (streaming_ != &source) return;
    Mix_HaltMusic();
    streaming_ = nullptr;
}

void AudioDevice::PauseStream(const MusicSource& source, bool paused) {
    if (streaming_ != &source) return;
    if (paused) {
        Mix_PauseMusic();
    } else if (!listenerPaused_) {
        Mix_ResumeMusic();
    }
}

void AudioDevice::ApplyStreamVolume(const MusicSource& source) {
    if (streaming_ == &source) Mix_VolumeMusic(MixerVolume(source.volume_));
}

bool AudioDevice::Streaming(const MusicSource& source) const {
    // streaming_ stays set after a track ends by itself, so the mixer must confirm that music is
    // still active.
    return streaming_ == &source && Mix_PlayingMusic() != 0;
}

}  // namespace quorvel
