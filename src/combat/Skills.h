#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "combat/MobileBasicAttacks.h"
#include "world/Cell.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The skill catalog, the character's attacks and skills, and casting with its approach and cooldowns.
class Skills {
public:
    // One row of the skill catalog as the encyclopedia and casting read it.
    struct SkillCatalogEntry {
        std::optional<std::string> Name;
        std::int32_t Range = 0;
        std::int32_t CooldownTenths = 0;
    };
    // The automatic repeat of a basic attack on a target.
    struct RepeatingAttack {
        std::int32_t Slot = 0;
        std::int32_t Target = 0;
    };
    // An attack approach in progress: the player walks into range, then the attack is sent.
    struct PendingAttack {
        std::int32_t Slot = 0;
        std::int32_t Target = 0;
        std::int32_t Range = 0;
    };

    explicit Skills(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, SkillCatalogEntry> skillRanges;
    std::map<std::int32_t, std::int32_t> activeAttackSkills;
    std::map<std::int32_t, std::shared_ptr<const ui::Texture>> skillIcons;
    std::map<std::int32_t, std::vector<Cell>> skillCellMasks;
    std::int32_t skillCatalogRevision = -1;
    std::int32_t awaitingAttackCast = -1;
    // Cast slot -> real time at which its cooldown ends.
    std::map<std::int32_t, double> cooldowns;
    std::set<std::int32_t> learnedTraining;
    MobileBasicAttacks basicAttacks;
    std::optional<RepeatingAttack> repeatingAttack;
    std::optional<PendingAttack> pendingAttack;
    double castExpiresAt = 0;
    // No cast starts before this real time.
    double nextAttack = 0;

    bool CanCast(std::int32_t castId, double now) const;
    void CancelAttackApproach();
    void Cast(std::int32_t castId);
    bool CastingAttack(double now) const;
    void HandleAttackSkillPacket(const GamePacket& fields);
    void ReadSkillCatalog();
    void RefreshJoystickAttackIcons();
    std::int32_t SkillCooldownSeconds(std::int32_t castId, double now) const;
    void UpdateAttackApproach(double now);

private:
    MobileApp& app_;
};

}  // namespace quorvel
