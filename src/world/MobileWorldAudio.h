#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "world/ActorKey.h"

namespace quorvel {

class AudioClip;
class AudioSource;
class MobileWorld;
class MusicSource;

// World sound and music: the map's music and ambience, footsteps, the skill and hit sounds of every actor (softer
// with distance from the player), the player's own effect sounds and the music of story scenes, all chosen
// through the sound table. Sound goes to the app's audio device when there is one, and every sound started,
// stopped or paused is told to the sink when one is set (tests record it). Main thread only.
class MobileWorldAudio {
public:
    static constexpr std::string_view AudioArt = "Quorvel/Audio/";
    static constexpr double CastMemorySeconds = 12;
    static constexpr double HitRepeatSeconds = 0.2;
    static constexpr double ImpactDelaySeconds = 0.32;
    static constexpr double FootstepSeconds = 0.18;

    // The portrait number of an actor (type, id), 0 when it has none.
    using ActorPortrait = std::function<std::int32_t(std::int32_t type, std::int32_t id)>;

    enum class Channel { Music, Ambience, Effects, Story };
    enum class Action { Play, Stop, Pause, Resume };
    // One thing world audio did: a sample played once (effects, ambience) or a track started (music, story) with
    // its number and volume; a channel stopped, paused or resumed (number -1).
    struct SoundEvent {
        double At = 0;
        Channel Source = Channel::Effects;
        Action What = Action::Play;
        std::int32_t Number = -1;
        float Volume = 0;
        bool operator==(const SoundEvent&) const = default;
    };
    using Sink = std::function<void(const SoundEvent&)>;

    struct AudioCast {
        std::int32_t Skill = 0;
        bool HitPlayed = false;
        double Expiry = 0;
    };
    struct AudioImpact {
        std::int32_t Sample = 0;
        float Gain = 0;
        double Due = 0;
    };

    MobileWorldAudio(MobileWorld& world, ActorPortrait actorPortrait);
    ~MobileWorldAudio();
    MobileWorldAudio(const MobileWorldAudio&) = delete;
    MobileWorldAudio& operator=(const MobileWorldAudio&) = delete;

    void SetSink(Sink sink) { sink_ = std::move(sink); }

    std::array<double, 4> nextAmbientSound{};
    std::map<ActorKey, AudioCast> audioCasts;
    std::vector<AudioImpact> audioImpacts;
    // The sound table by (group, key, phase); loaded on the first lookup.
    std::optional<std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::int32_t>> worldSounds;
    std::int32_t worldTrack = -1;
    std::int32_t worldAmbientKey = -1;
    double heardStepEnd = 0;
    double nextStepSound = 0;
    float musicVolume = 1;
    float ambientVolume = 1;
    float effectsVolume = 1;
    bool worldAudioPausedForStory = false;
    bool worldMusicNeedsStart = false;

    void SetVolumes(float music, float ambient, float effects);
    // Every packet received in the world; `stepEndsAt` is the unscaled time the player's current step ends (0
    // when standing).
    void HandlePacket(const GamePacket& fields, std::int32_t playerId, double stepEndsAt);
    void Update(double now, double stepEndsAt);
    void Reset();

    void PlayStoryMusic(std::int32_t key);
    void StopStoryMusic();
    void PauseForStory(bool pause);

    // The sample for (group, key, phase), -1 when the table has none. A table of the wrong size is reported once
    // and leaves the table empty.
    std::int32_t WorldSound(std::int32_t group, std::int32_t key, std::int32_t phase);
    // 1 within 2 units of the player, falling to 0 at 14; 1 when either is not in the scene.
    float WorldEffectGain(std::int32_t playerId, std::int32_t type, std::int32_t id) const;
    void PlayWorldEffect(std::int32_t sample, float gain);
    void SetWorldMusic(std::int32_t key);

private:
    struct LoadedSample {
        bool present = false;
        std::shared_ptr<const AudioClip> clip;  // none without an audio device
    };
    struct LoadedTrack;

    double Now() const;
    double UnscaledNow() const;
    const LoadedSample& Sample(std::int32_t number);
    // A music track by number; none when it is missing or cannot be decoded.
    std::optional<LoadedTrack> Track(std::int32_t number) const;
    // Plays a sample once on the ambience or effects channel at `volume`.
    void PlayOnce(Channel channel, std::int32_t sample, float volume);
    void StopChannel(Channel channel);
    void Tell(Channel channel, Action action, std::int32_t number = -1, float volume = 0);
    AudioSource* Effects(Channel channel);
    MusicSource* Music(Channel channel);
    void HandleHit(const GamePacket& fields, std::int32_t playerId, double now);

    MobileWorld& world_;
    ActorPortrait actorPortrait_;
    Sink sink_;
    std::map<std::int32_t, LoadedSample> samples_;
    std::unique_ptr<MusicSource> worldMusic_;
    std::unique_ptr<AudioSource> worldAmbience_;
    std::unique_ptr<AudioSource> worldEffects_;
    std::unique_ptr<MusicSource> storyAudio_;
    bool storyPlaying_ = false;
};

}  // namespace quorvel
