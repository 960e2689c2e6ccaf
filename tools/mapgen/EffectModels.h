#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::mapgen {

// One effect model we make: its resource path without extension and its .glb bytes.
struct EffectModel {
    std::string path;
    std::string glb;
};

// The portal effects of every portal type and the two time-space stones ("Quorvel/PortalEffects/{number}"), and
// the skill effects ("Quorvel/WorldEffects/{number}": 101 a bolt flying to its target and bursting there, 102 an
// impact, 103 a ring spreading over the ground, 18 a rune circle on the ground; "Icons/5001" and "Icons/5002" marks
// over an actor's head), the upgrade wings ("Quorvel/ActorAccessories/Wings/1200" to "1209") and armour effects of a
// few grades ("Quorvel/WorldEffects/3002", "3025", "3028", "3032", "3034", "3035"). Each root carries the effect
// player's authored layers; the same bytes on every run.
std::vector<EffectModel> EffectModels();

}  // namespace quorvel::mapgen
