#include "combat/Buffs.h"

#include <algorithm>
#include <string>

#include "app/MobileApp.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

// A timer of `tenths` tenths of a second starting now; 0 tenths is an entry without timer.
Buffs::BuffEntry Timed(std::int32_t card, std::int32_t tenths, double now) {
    return {card, tenths / 10.0, now + tenths / 10.0, 0, 0};
}

}  // namespace

void Buffs::BuildBuffHud(const ElementRef& column) {}

void Buffs::HandleBuffPacket(const GamePacket& fields) {
    if (fields.Is("bf")) {
        ReadTimedBuffs(fields);
    } else if (fields.Is("vb")) {
        ReadStaticBonus(fields);
    } else if (fields.Is("at") || fields.Is("c_map") || fields.Is("mapout")) {
        timedBuffs.clear();
        staticBonuses.clear();
    }
}

void Buffs::SetBuff(std::vector<BuffEntry>& entries, std::int32_t card, std::optional<BuffEntry> entry) {
    const auto found = std::ranges::find(entries, card, &BuffEntry::Card);
    if (!entry) {
        if (found != entries.end()) entries.erase(found);
    } else if (found != entries.end()) {
        *found = *entry;
    } else {
        entries.push_back(*entry);
    }
}

void Buffs::ReadTimedBuffs(const GamePacket& fields) {
    const auto entity = fields.TryInt(2);
    if (fields.Count() <= 3 || fields[1] != "1" || !entity || *entity == 0 || *entity != app_.playerId) return;
    const double now = app_.Now();
    for (std::size_t i = 3; i < fields.Count(); ++i) {
        // "a.b.c": card b with c tenths of a second (a 0), or the gauge (b 0) at a of c.
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        if (parts.size() != 3) continue;
        const auto a = Text::TryParseInt(parts[0]);
        const auto b = Text::TryParseInt(parts[1]);
        const auto c = Text::TryParseInt(parts[2]);
        if (!a || *a < 0 || !b || *b < 0 || *b > MaxCard || !c || *c < 0) continue;
        if (*b == 0) {
            const bool gauge = *a > 0 && *c != 0;
            SetBuff(timedBuffs, 0, gauge ? std::optional(BuffEntry{0, 0, 0, *a, *c}) : std::nullopt);
        } else if (*a == 0) {
            SetBuff(timedBuffs, *b, *c != 0 ? std::optional(Timed(*b, *c, now)) : std::nullopt);
        }
    }
}

void Buffs::ReadStaticBonus(const GamePacket& fields) {
    const auto operation = fields.TryInt(2);
    if (fields.Count() < 3 || !operation) return;
    if (*operation == 999) {
        staticBonuses.clear();
        return;
    }
    const auto card = fields.TryInt(1);
    if (!card || *card < 1 || *card > MaxCard) return;
    if (*operation == 0) {
        SetBuff(staticBonuses, *card, std::nullopt);
    } else if (*operation == 1) {
        std::int32_t tenths = 0;
        if (fields.Count() > 3) {
            const auto given = fields.TryInt(3);
            if (!given) return;
            tenths = std::clamp(*given, 0, MaxBonusTenths);
        }
        SetBuff(staticBonuses, *card, Timed(*card, tenths, app_.Now()));
    }
}

void Buffs::ResetBuffHud() {
    timedBuffs.clear();
    staticBonuses.clear();
    buffStrip.reset();
    bonusStrip.reset();
}

}  // namespace quorvel
