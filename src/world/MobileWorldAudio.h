#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/GamePacket.h"

namespace quorvel {

class MobileWorld;

// World sound and music: the sound table, map music and the samples in-world packets trigger.
class MobileWorldAudio {
public:
    // The portrait number of an actor (type, id), 0 when it has none.
    using ActorPortrait = std::function<std::int32_t(std::int32_t type, std::int32_t id)>;

    MobileWorldAudio(MobileWorld& world, ActorPortrait actorPortrait)
        : world_(world), actorPortrait_(std::move(actorPortrait)) {}

    float musicVolume = 1;
    float ambientVolume = 1;
    float effectsVolume = 1;

    void SetVolumes(float music, float ambient, float effects) {
        musicVolume = music;
        ambientVolume = ambient;
        effectsVolume = effects;
    }
    // Every packet received in the world; `stepEndsAt` is the unscaled time the player's current step ends (0
    // when standing).
    void HandlePacket(const GamePacket& fields, std::int32_t playerId, double stepEndsAt) {}
    void Update(double now, double stepEndsAt) {}
    void Reset() {}

private:
    [[maybe_unused]] MobileWorld& world_;
    ActorPortrait actorPortrait_;
};

}  // namespace quorvel
