#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/ActorKey.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

class MobileApp;

// Actors as the HUD and the features see them, the selected target and its panel, and the relay of the local
// player's look. The panel, selection and packets come with the target HUD; until then nothing is selected.
class TargetHud {
public:
    struct TargetEntity {
        std::int32_t Vnum = 0;
        std::string Name;
        std::int32_t Owner = 0;
        std::int32_t Level = 0;
        std::int32_t Portrait = 0;
    };

    explicit TargetHud(MobileApp& app) : app_(app) {}

    std::map<ActorKey, TargetEntity> targetEntities;
    std::array<ImageRef, 8> targetBuffs;
    ActorKey selectedTarget;

    void BuildTargetHud(const ElementRef& page) {}
    void ClearCloakedTarget() {}
    void HandleTargetPacket(const GamePacket& fields) {}
    void RegisterLocalTarget() {}
    void ResetTargetHud() {
        targetBuffs = {};
        selectedTarget = {};
    }
    // Stores the local player's look; re-dressing the avatar comes with the appearance packets.
    void UpdateLocalPlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look);
    void UpdateTargetHud(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
