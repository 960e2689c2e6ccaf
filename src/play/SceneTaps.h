#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// What a short tap on the world means: the guri, miniland and companion commands first, then an actor (selected,
// and on a second tap within DoubleTapSeconds attacked or walked to and opened), a miniland object or gathering
// node, a portal or time-space stone, and finally the ground. Main thread only.
class SceneTaps {
public:
    static constexpr double DoubleTapSeconds = 0.4;

    // The actor and sign flag of the last single tap on an actor, and the real time it came at.
    struct SceneTap {
        ActorKey actor;
        bool banner = false;
        double time = 0;
        friend bool operator==(const SceneTap&, const SceneTap&) = default;
    };

    explicit SceneTaps(MobileApp& app) : app_(app) {}

    // The default value means none.
    SceneTap lastSceneTap;

    // `viewport`: the tap as fractions of the HUD page, x from the left, y from the bottom. `pressed`: the actor
    // that was under the finger when it came down, which the tap is on while it can still be picked.
    void TapScene(glm::vec2 viewport, ActorKey pressed = {});
    // `banner`: the tap came from a shop sign rather than the scene.
    void TapSceneActor(std::int32_t type, std::int32_t id, bool banner);
    // The actor a tap at `viewport` is on: `pressed` while it can still be picked, else the one picked there; none
    // when there is none.
    ActorKey TappedActor(glm::vec2 viewport, ActorKey pressed) const;

private:
    MobileApp& app_;
};

}  // namespace quorvel
