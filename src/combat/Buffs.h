#pragma once

#include <cstdint>
#include <optional>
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
    struct TimedBonus {
        std::int32_t Id = 0;
        double EndsAt = 0;
    };
    static constexpr std::size_t TimedBonusCapacity = 4;
    static constexpr std::int32_t MaxCard = 32767;
    // The longest static bonus the server may announce, in tenths of a second.
    static constexpr std::int32_t MaxBonusTenths = 21474836;

    explicit Buffs(MobileApp& app) : app_(app) { timedBonuses.reserve(TimedBonusCapacity); }

    std::vector<BuffEntry> timedBuffs;
    // Static bonuses are buff entries too, most without a timer.
    std::vector<BuffEntry> staticBonuses;
    std::vector<TimedBonus> timedBonuses;
    ElementRef buffStrip;
    ElementRef bonusStrip;

    void BuildBuffHud(const ElementRef& column);
    // The player's timed buffs and gauge ("bf"), static bonuses ("vb"), all cleared on a new map.
    void HandleBuffPacket(const GamePacket& fields);
    // Stores the card's entry in place, appends a new card, or with none removes the card.
    static void SetBuff(std::vector<BuffEntry>& entries, std::int32_t card, std::optional<BuffEntry> entry);
    void ResetBuffHud();

private:
    void ReadTimedBuffs(const GamePacket& fields);
    void ReadStaticBonus(const GamePacket& fields);

    MobileApp& app_;
};

}  // namespace quorvel
