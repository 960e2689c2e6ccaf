#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// Actors as the HUD and the features see them, the selected target and its panel.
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

    void ResetTargetHud() {
        targetBuffs = {};
        selectedTarget = {};
    }

private:
    MobileApp& app_;
};

}  // namespace quorvel
