/*
 * Turns game packets into music, ambience and effects, and reports what is played, paused or
 * stopped to an optional sink. HandlePacket starts music and cast sounds at once and queues impact
 * sounds, which Update plays when they fall due, along with ambience and footsteps. WorldSound
 * maps a group, key and phase to a sample or track number, with -1 for none. Sources are created
 * on first use; without an audio device they stay absent, but the bookkeeping and the reports go
 * on. While a story holds the world audio, effects are dropped and new world music waits.
 */
#include "world/MobileWorldAudio.h"

#include <algorithm>
#include <span>
#include <string>

#include <glm/geometric.hpp>

#include "app/AppServices.h"
#include "content/MobileContentAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/MusicTrack.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "world/MobileSoundTable.h"
#include "world/MobileWorld.h"

namespace quorvel {

// Lets Track tell two cases apart: an empty optional means there is nothing to play, while a
// LoadedTrack with a null pointer means the music exists but no device can play it, so its start
// is still reported.
struct MobileWorldAudio::LoadedTrack {
    std::shared_ptr<const MusicTrack> track;  // none without an audio device
};

namespace {

// The span only points into the string, which must outlive it and stay unchanged while it is in
// use.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// MobileWorld tests the same four modes before it plays a hit reaction. Changing one list alone
// would let the impact sound and the reaction disagree.
bool IsImpactMode(const std::string& mode) {
    return mode == "0" || mode == "3" || mode == "5" || mode == "6";
}

}  // namespace

// The world is held by reference and must outlive this object. The portrait callback may be empty;
// HandleHit then takes the portrait as 0.
MobileWorldAudio::MobileWorldAudio(MobileWorld& world, ActorPortrait actorPortrait)
    : world_(world), actorPortrait_(std::move(actorPortrait)) {}

MobileWorldAudio::~MobileWorldAudio() = default;

// This clock times casts, impacts, ambience and reported events. The time passed to Update is
// compared with those values, so it must come from the same clock.
double MobileWorldAudio::Now() const {
    return world_.GetEngine().GetTime().RealtimeSinceStartup();
}

// Step ends are measured on this clock, which is why Update does not compare them with its own
// time argument.
double MobileWorldAudio::UnscaledNow() const {
    return world_.GetEngine().GetTime().UnscaledTime();
}

// The values are stored even when a source does not exist yet, because Effects and Music apply
// them on creation. Story music follows the music volume.
void MobileWorldAudio::SetVolumes(float music, float ambient, float effects) {
    musicVolume = music;
    ambientVolume = ambient;
    effectsVolume = effects;
    if (worldMusic_) worldMusic_->SetVolume(music);
    if (storyAudio_) storyAudio_->SetVolume(music);
    if (worldAmbience_) worldAmbience_->SetVolume(ambient);
    if (worldEffects_) worldEffects_->SetVolume(effects);
}

std::int32_t MobileWorldAudio::WorldSound(std::int32_t group, std::int32_t key, std::int32_t phase) {
    if (!worldSounds) {
        // The table is created before the load, so a missing or unreadable file is tried only once
        // and later lookups return -1. If records share a group, key and phase, the first one
        // wins.
        worldSounds.emplace();
        if (auto bytes = MobileContentAssets::Load(std::string(AudioArt) + "sndinfo", AssetType::Bytes)) {
            try {
                MobileSoundTable::Read(Bytes(*bytes), [this](const MobileSoundTable::Record& record) {
                    worldSounds->try_emplace({record.Group, record.Key, record.Phase}, record.Sample);
                });
            } catch (const FormatError& failure) {
                // Records read before the error are dropped too, so a damaged table never works in
                // part.
                worldSounds->clear();
                Log::Warning("The sound table cannot be read; the world stays silent", failure);
            }
        }
    }
    const auto found = worldSounds->find({group, key, phase});
    return found == worldSounds->end() ? -1 : found->second;
}

float MobileWorldAudio::WorldEffectGain(std::int32_t playerId, std::int32_t type, std::int32_t id) const {
    // If either position is unknown the sound plays at full gain.
    glm::vec3 player, actor;
    if (!world_.TryGetDamageAnchor(1, playerId, player) || !world_.TryGetDamageAnchor(type, id, actor)) return 1;
    // Gain falls in a straight line from 2 to 14 units: at 8 units it is 1 - 6 / 12 = 0.5, and
    // from 14 on it is 0. At distance 0 the formula exceeds 1 and the clamp brings it back.
    const float distance = glm::distance(player, actor);
    // Within 2 units an actor is as loud as the player's own sounds, never louder.
    return std::clamp(1 - std::min((distance - 2) / 12, 1.0f), 0.0f, 1.0f);
}

const MobileWorldAudio::LoadedSample& MobileWorldAudio::Sample(std::int32_t number) {
    // The entry is added before loading, so a missing or broken sample is remembered as not
    // present and is not loaded again until samples_ is cleared.
    auto [at, added] = samples_.try_emplace(number);
    if (!added) return at->second;
    const auto bytes =
        MobileContentAssets::Load(std::string(AudioArt) + "Samples/" + std::to_string(number), AssetType::Audio);
    if (!bytes) return at->second;
    AudioDevice* device = AppAudio();
    try {
        if (device) at->second.clip = device->LoadClip(Bytes(*bytes));
        // This is set without a device as well, so that PlayOnce still reports the sound. A clip
        // that cannot be decoded throws before this line and stays not present.
        at->second.present = true;
    } catch (const InvalidDataError& failure) {
        Log::Warning(Text::Format("Sound sample {0} cannot be played", number), failure);
    }
    return at->second;
}

std::optional<MobileWorldAudio::LoadedTrack> MobileWorldAudio::Track(std::int32_t number) const {
    // This also catches the -1 that WorldSound returns for an unknown key.
    if (number <= 0) return std::nullopt;
    const auto bytes =
        MobileContentAssets::Load(std::string(AudioArt) + "Music/" + std::to_string(number), AssetType::Audio);
    if (!bytes) return std::nullopt;
    LoadedTrack loaded;
    if (AudioDevice* device = AppAudio()) {
        try {
            loaded.track = device->LoadMusic(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
        } catch (const InvalidDataError& failure) {
            Log::Warning(Text::Format("Music track {0} cannot be played", number), failure);
            return std::nullopt;
        }
    }
    return loaded;
}

// Returns null without a device, so callers must check. Any channel other than Ambience gets the
// effects source.
AudioSource* MobileWorldAudio::Effects(Channel channel) {
    AudioDevice* device = AppAudio();
    if (!device) return nullptr;
    auto& source = channel == Channel::Ambience ? worldAmbience_ : worldEffects_;
    if (!source) {
        source = std::make_unique<AudioSource>(*device);
        source->SetVolume(channel == Channel::Ambience ? ambientVolume : effectsVolume);
    }
    return source.get();
}

// Any channel other than Story gets the world music source. Both sources loop and start at the
// music volume.
MusicSource* MobileWorldAudio::Music(Channel channel) {
    AudioDevice* device = AppAudio();
    if (!device) return nullptr;
    auto& source = channel == Channel::Story ? storyAudio_ : worldMusic_;
    if (!source) {
        source = std::make_unique<MusicSource>(*device);
        source->SetLoop(true);
        source->SetVolume(musicVolume);
    }
    return source.get();
}

void MobileWorldAudio::Tell(Channel channel, Action action, std::int32_t number, float volume) {
    if (sink_) sink_(SoundEvent{Now(), channel, action, number, volume});
}

void MobileWorldAudio::PlayOnce(Channel channel, std::int32_t sample, float volume) {
    if (sample <= 0) return;
    const LoadedSample& loaded = Sample(sample);
    if (!loaded.present) return;
    if (AudioSource* source = Effects(channel)) {
        // The volume passed in already contains the channel volume, so it is divided out for the
        // one-shot. With an effects volume of 0.8 and a gain of 0.5 it arrives as 0.4 and is
        // played at 0.4 / 0.8 = 0.5, while the sink is told 0.4. A silent channel would divide by
        // zero, hence the test.
        const float sourceVolume = channel == Channel::Ambience ? ambientVolume : effectsVolume;
        source->SetVolume(sourceVolume);
        source->PlayOneShot(loaded.clip, sourceVolume > 0 ? volume / sourceVolume : 0);
    }
    Tell(channel, Action::Play, sample, volume);
}

void MobileWorldAudio::StopChannel(Channel channel) {
    switch (channel) {
        case Channel::Music:
            if (worldMusic_) worldMusic_->Stop();
            break;
        case Channel::Story:
            if (storyAudio_) storyAudio_->Stop();
            break;
        case Channel::Ambience:
            if (worldAmbience_) worldAmbience_->Stop();
            break;
        case Channel::Effects:
            if (worldEffects_) worldEffects_->Stop();
            break;
    }
    // The stop is reported even when the channel has no source.
    Tell(channel, Action::Stop);
}

void MobileWorldAudio::PlayWorldEffect(std::int32_t sample, float gain) {
    // Effects blocked here are lost, not saved for later.
    if (worldAudioPausedForStory || gain <= 0 || effectsVolume <= 0) return;
    PlayOnce(Channel::Effects, sample, effectsVolume * gain);
}

void MobileWorldAudio::SetWorldMusic(std::int32_t key) {
    const std::int32_t track = WorldSound(3, key, 0);
    // Track numbers are compared, not keys, so two keys that share a track let the music run on.
    // The number is stored before loading, so a track that failed is not tried again for the same
    // number.
    if (track == worldTrack) return;
    worldTrack = track;
    StopChannel(Channel::Music);
    worldMusicNeedsStart = false;
    const std::optional<LoadedTrack> loaded = Track(track);
    if (!loaded) return;
    MusicSource* music = Music(Channel::Music);
    if (music) {
        music->SetVolume(musicVolume);
        music->SetTrack(loaded->track);
    }
    if (worldAudioPausedForStory) {
        // The new track is already set on the source, but it must not sound during the story;
        // PauseForStory starts it afterwards.
        worldMusicNeedsStart = true;
        return;
    }
    if (music) music->Play();
    Tell(Channel::Music, Action::Play, track, musicVolume);
}

void MobileWorldAudio::HandlePacket(const GamePacket& fields, std::int32_t playerId, double stepEndsAt) {
    const std::size_t n = fields.Count();
    const double now = Now();
    if (fields.Is("at")) {
        const auto key = n >= 8 ? fields.TryInt(7) : std::nullopt;
        if (!key) return;
        SetWorldMusic(*key);
        // Entering a map forgets the casts, queued impacts and cached samples of the previous one.
        worldAmbientKey = *key;
        StopChannel(Channel::Ambience);
        StopChannel(Channel::Effects);
        audioCasts.clear();
        audioImpacts.clear();
        samples_.clear();
        // A step already under way counts as heard, so it makes no footstep on the new map.
        heardStepEnd = stepEndsAt;
        nextStepSound = now;
        Random& random = world_.GetEngine().GetRandom();
        // Random first times within 10 seconds keep the ambient slots from all sounding on
        // arrival.
        for (double& next : nextAmbientSound) next = now + random.Range(0.0f, 10.0f);
    } else if (fields.Is("bgm")) {
        if (const auto key = n >= 2 ? fields.TryInt(1) : std::nullopt) SetWorldMusic(*key);
    } else if (fields.Is("ct")) {
        if (n < 8) return;
        const auto type = fields.TryInt(1), id = fields.TryInt(2), skill = fields.TryInt(7);
        if (!type || !id || !skill || *skill <= 0) return;
        // A new cast replaces the attacker's previous memory with HitPlayed false, so the next hit
        // of this skill is heard even shortly after an earlier one.
        audioCasts[ActorKey{*type, *id}] = AudioCast{*skill, false, now + CastMemorySeconds};
        PlayWorldEffect(WorldSound(2, *skill, 0), WorldEffectGain(playerId, *type, *id));
    } else if (fields.Is("su")) {
        if (n >= 15) HandleHit(fields, playerId, now);
    } else if (fields.Is("out")) {
        const auto type = n >= 3 ? fields.TryInt(1) : std::nullopt, id = n >= 3 ? fields.TryInt(2) : std::nullopt;
        if (type && id) audioCasts.erase(ActorKey{*type, *id});
    } else if (fields.Is("eff")) {
        // Only effects on the local player count. An unreadable id gives an empty optional, which
        // never equals playerId.
        if (n < 4 || fields[1] != "1" || fields.TryInt(2) != playerId) return;
        if (fields[3] == "6") PlayWorldEffect(WorldSound(1, 0, 11), 1);
        if (fields[3] == "8") PlayWorldEffect(WorldSound(1, 0, 12), 1);
    } else if (fields.Is("guri")) {
        if (n < 5 || fields[1] != "19" || fields[2] != "1" || fields.TryInt(3) != playerId) return;
        // The packet carries the sample number itself, so the sound table is not consulted.
        if (const auto sample = fields.TryInt(4)) PlayWorldEffect(*sample, 1);
    }
}

void MobileWorldAudio::HandleHit(const GamePacket& fields, std::int32_t playerId, double now) {
    const auto type = fields.TryInt(1), id = fields.TryInt(2), skill = fields.TryInt(5);
    if (!type || !id || !skill) return;
    const ActorKey attacker{*type, *id};
    if (*skill > 0) {
        const auto memory = audioCasts.find(attacker);
        // Repeated hits with the same skill by one attacker share one hit sound. A repeat does not
        // renew the entry, so the quiet time runs from the last hit that was heard. The impact
        // sound further down is not held back by this.
        const bool heard = memory != audioCasts.end() && memory->second.Skill == *skill &&
                           memory->second.Expiry >= now && memory->second.HitPlayed;
        if (!heard) {
            audioCasts[attacker] = AudioCast{*skill, true, now + HitRepeatSeconds};
            PlayWorldEffect(WorldSound(2, *skill, 1), WorldEffectGain(playerId, *type, *id));
        }
    }
    const auto targetType = fields.TryInt(3), targetId = fields.TryInt(4);
    if (!IsImpactMode(fields[14]) || !targetType || !targetId) return;
    std::int32_t impact = *skill > 0 ? WorldSound(2, *skill, 2) : -1;
    // Without an impact sound for the skill, attackers of type 2 and 3 fall back on their
    // portrait: 8005 looks up key 5 in group 0. Portraits below 8000 give no sound.
    if (impact <= 0 && (*type == 2 || *type == 3)) {
        const std::int32_t portrait = actorPortrait_ ? actorPortrait_(*type, *id) : 0;
        if (portrait >= 8000) impact = WorldSound(0, portrait - 8000, 3);
    }
    if (impact <= 0) return;
    // The gain is worked out now, so the target may move or leave before the impact is due.
    audioImpacts.push_back(AudioImpact{impact, WorldEffectGain(playerId, *targetType, *targetId),
                                       now + ImpactDelaySeconds});
}

void MobileWorldAudio::Update(double now, double stepEndsAt) {
    if (worldAudioPausedForStory) return;
    std::vector<AudioImpact> due;
    // Due impacts leave the queue before they are played, and they play in the order in which they
    // were queued.
    std::erase_if(audioImpacts, [&](const AudioImpact& impact) {
        if (impact.Due > now) return false;
        due.push_back(impact);
        return true;
    });
    for (const AudioImpact& impact : due) PlayWorldEffect(impact.Sample, impact.Gain);
    // Without a map key there is neither ambience nor footsteps, but the impacts above have still
    // been played.
    if (worldAmbientKey < 0) return;

    Random& random = world_.GetEngine().GetRandom();
    for (std::size_t slot = 0; slot < nextAmbientSound.size(); ++slot) {
        if (now < nextAmbientSound[slot]) continue;
        // Later slots wait longer: slot 0 sounds again after 5 to 15 seconds, slot 1 after 10 to
        // 20. The next time is set before the volume test, so raising the volume from zero does
        // not release overdue sounds at once.
        nextAmbientSound[slot] = now + double(slot + 1) * 5 + random.Range(0.0f, 10.0f);
        if (ambientVolume <= 0) continue;
        const std::int32_t phase = 3 * static_cast<std::int32_t>(slot) + random.Range(0, 3);
        PlayOnce(Channel::Ambience, WorldSound(4, worldAmbientKey, phase), ambientVolume);
    }
    // The end time identifies a step, so each step sounds at most once. A step that comes too soon
    // after the last footstep is not marked as heard and may still sound later while it lasts.
    if (stepEndsAt > UnscaledNow() && stepEndsAt != heardStepEnd && now >= nextStepSound) {
        heardStepEnd = stepEndsAt;
        nextStepSound = now + FootstepSeconds;
        PlayWorldEffect(WorldSound(4, worldAmbientKey, 12), 1);
    }
}

void MobileWorldAudio::PlayStoryMusic(std::int32_t key) {
    // Stopping first makes a repeated key start its track again, unlike SetWorldMusic. If the
    // track cannot be loaded, the source is left empty and the story stays silent.
    StopChannel(Channel::Story);
    const std::int32_t track = WorldSound(3, key, 0);
    const std::optional<LoadedTrack> loaded = Track(track);
    MusicSource* story = Music(Channel::Story);
    if (story) {
        story->SetVolume(musicVolume);
        story->SetTrack(loaded ? loaded->track : nullptr);
    }
    if (!loaded) return;
    if (story) story->Play();
    Tell(Channel::Story, Action::Play, track, musicVolume);
}

void MobileWorldAudio::StopStoryMusic() {
    StopChannel(Channel::Story);
    if (storyAudio_) storyAudio_->SetTrack(nullptr);
}

void MobileWorldAudio::PauseForStory(bool pause) {
    if (pause == worldAudioPausedForStory) return;
    worldAudioPausedForStory = pause;
    if (pause) {
        if (worldMusic_) worldMusic_->Pause();
        Tell(Channel::Music, Action::Pause);
        StopChannel(Channel::Ambience);
        StopChannel(Channel::Effects);
        // Impacts queued before the story would otherwise all sound together when it ends.
        audioImpacts.clear();
        return;
    }
    // Music chosen during the story has not played yet and needs Play; music that was merely
    // paused goes on with Resume.
    if (worldMusicNeedsStart) {
        worldMusicNeedsStart = false;
        if (worldMusic_) worldMusic_->Play();
        Tell(Channel::Music, Action::Play, worldTrack, musicVolume);
    } else {
        if (worldMusic_) worldMusic_->Resume();
        Tell(Channel::Music, Action::Resume);
    }
}

void MobileWorldAudio::Reset() {
    // Clearing the number matters because SetWorldMusic ignores a track equal to the current one;
    // without it the same music would not start again after a reset. The sound table stays loaded,
    // and story music is not touched.
    worldTrack = -1;
    worldAmbientKey = -1;
    audioCasts.clear();
    audioImpacts.clear();
    samples_.clear();
    StopChannel(Channel::Music);
    if (worldMusic_) worldMusic_->SetTrack(nullptr);
    StopChannel(Channel::Ambience);
    StopChannel(Channel::Effects);
}

}  // namespace quorvel
