#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quorvel {

class AudioClip;
class AudioSource;
class MusicSource;
class MusicTrack;

// The process's audio output through SDL2_mixer: voices for samples and one music stream. It tries the drivers
// in order ("" is SDL's own choice, which honours SDL_AUDIODRIVER) and, when none opens, runs silent: every load
// gives an empty clip and every play does nothing, so a machine without sound never fails. Either way it says in
// one log line where the sound goes; the sound libraries' own complaints go to the debug log. One at a time; its
// sources must not outlive it. Main thread only.
class AudioDevice {
public:
    static constexpr int VoiceCount = 32;
    // SDL's own choice when SDL_AUDIODRIVER names a driver or there is a sound card or a sound server to reach;
    // none otherwise, so a machine without sound is not probed (which is slow and noisy).
    static std::vector<std::string> DefaultDrivers();

    explicit AudioDevice(const std::vector<std::string>& drivers = DefaultDrivers());
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return open_; }
    // The SDL driver in use, empty when silent.
    const std::string& DriverName() const { return driver_; }

    // Throws InvalidDataError when an open device cannot decode the bytes (WAV, OGG).
    std::shared_ptr<const AudioClip> LoadClip(std::span<const std::uint8_t> bytes);
    std::shared_ptr<const MusicTrack> LoadMusic(std::vector<std::uint8_t> bytes);

    // The global listener pause: holds every voice and the music, whatever each source's own state, and
    // voices started meanwhile begin paused. Un-pausing leaves sources that were paused by hand paused.
    void SetListenerPaused(bool paused);
    bool ListenerPaused() const { return listenerPaused_; }

private:
    friend class AudioSource;
    friend class MusicSource;

    struct Voice {
        const AudioSource* owner = nullptr;
        std::shared_ptr<const AudioClip> clip;  // kept alive while it sounds
        float scale = 1;
        bool oneShot = false;
    };

    void StartVoice(const AudioSource& owner, std::shared_ptr<const AudioClip> clip, float scale, bool loop,
                    bool oneShot);
    void StopVoices(const AudioSource& owner, bool oneShotsToo);
    void PauseVoices(const AudioSource& owner, bool paused);
    void ApplyVolume(const AudioSource& owner);
    bool Sounding(const AudioSource& owner) const;
    void ReleaseFinishedVoices();

    void StartStream(MusicSource& source, double position);
    void StopStream(MusicSource& source);
    void PauseStream(const MusicSource& source, bool paused);
    void ApplyStreamVolume(const MusicSource& source);
    bool Streaming(const MusicSource& source) const;

    bool open_ = false;
    std::string driver_;
    bool listenerPaused_ = false;
    std::vector<Voice> voices_;
    MusicSource* streaming_ = nullptr;
};

}  // namespace quorvel
