/*
 * Keeps the point pair of "sp" and the list of "tbi" bonuses up to date, then schedules a refresh
 * of the character tab; a rejected or unrelated packet returns before that refresh.
 */
#include "combat/Specialists.h"

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "platform/core/Text.h"

namespace quorvel {

void Specialists::HandleSpecialistStatus(const GamePacket& fields) {
    if (fields.Is("sp")) {
        const auto additional = fields.TryInt(1);
        const auto base = fields.TryInt(2);
        if (fields.Count() != 3 || !additional || !base || *additional < 0 || *base < 0) return;
        specialistPoints = std::pair(*additional, *base);
    } else if (fields.Is("tbi")) {
        // Too many entries leave the old list in place, while a bare "tbi" empties it.
        if (fields.Count() > MaxTimedBonuses + 1) return;
        auto& bonuses = app_.buffs->timedBonuses;
        bonuses.clear();
        const double now = app_.Now();
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            // "item.seconds": the bonus item and how long it still runs.
            const std::vector<std::string> parts = Text::Split(fields[i], '.');
            if (parts.size() != 2) continue;
            const auto item = Text::TryParseUInt(parts[0]);
            const auto seconds = Text::TryParseInt(parts[1]);
            if (!item || *item == 0 || *item > 0xFFFF || !seconds || *seconds <= 0) continue;
            // Stores the end time instead of the duration: "1500.90" received at 1000 ends at
            // 1090. Malformed entries are skipped without losing the others.
            bonuses.push_back({static_cast<std::int32_t>(*item), now + *seconds});
        }
    } else {
        return;
    }
    app_.equipment->ScheduleEquipmentRefresh(Equipment::EquipmentTab::Character);
}

}  // namespace quorvel
