#pragma once

#include <cstdint>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Timed buffs with their gauges, static bonuses and the timed bonuses of specialists, and their HUD strips.
class Buffs {
public:
    struct BuffEntry {
        std::int32_t Card = 0;
        double Duration = 0;
        double EndsAt = 0;
        std::int32_t Value = 0;
        std::int32_t Maximum = 0;
    };
    struct StaticBonus {
        std::int32_t Id = 0;
        std::int32_t Value = 0;
    };
    struct TimedBonus {
        std::int32_t Id = 0;
        double EndsAt = 0;
    };
    static constexpr std::size_t TimedBonusCapacity = 4;

    explicit Buffs(MobileApp& app) : app_(app) { timedBonuses.reserve(TimedBonusCapacity); }

    std::vector<BuffEntry> timedBuffs;
    std::vector<StaticBonus> staticBonuses;
    std::vector<TimedBonus> timedBonuses;
    ElementRef buffStrip;
    ElementRef bonusStrip;

    void BuildBuffHud(const ElementRef& column);
    void HandleBuffPacket(const GamePacket& fields);
    void ResetBuffHud();

private:
    MobileApp& app_;
};

}  // namespace quorvel
