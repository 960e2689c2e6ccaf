#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "combat/MobileBasicAttacks.h"
#include "world/ActorKey.h"
#include "world/Cell.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The skill catalog, the character's attacks and skills, and casting with its approach and cooldowns. A cast
// names a slot (0 and 1 the basic attacks, 2 and up the catalog's slot of an attack skill); the client picks the
// target, walks into range, sends "u_s" and follows the server's replies. Main thread only.
class Skills {
public:
    static constexpr std::string_view CatalogPath = "Quorvel/Combat/skills";
    static constexpr std::string_view IconFolder = "Quorvel/Combat/Icons/";
    // Range in cells of a skill whose catalog range is 0 or less.
    static constexpr std::int32_t DefaultRange = 3;
    // A basic attack or skill without a selected target goes to the nearest monster this close.
    static constexpr float NearbyMonsterCells = 6;
    // The shortest gap between two casts, and the least time a sent cast counts as in progress.
    static constexpr double MinimumInterval = 0.8;
    static constexpr double ProvisionalCastSeconds = 3.0;
    static constexpr double AttackTintSeconds = 0.85;
    // The joystick pushed at least this far (squared length) holds a pending attack back.
    static constexpr float JoystickHoldSquared = 0.09f;

    // One row of the skill catalog.
    struct SkillCatalogEntry {
        std::int32_t CastSlot = 0;
        std::int32_t Range = 0;
        std::int32_t CastTenths = 0;
        std::int32_t IntervalTenths = 0;
        std::int32_t Icon = 0;
        // 0 training, 1 attack skill, 3 action.
        std::int32_t Kind = 0;
        // None for a skill the catalog does not hold.
        std::optional<std::string> Name;
        // 1 or 3 the caster; 2 the caster or the selection; otherwise the selection.
        std::int32_t TargetMode = 0;
        // 2: only an ally may be the target.
        std::int32_t AllyFlag = 0;
    };
    // The automatic repeat of a basic attack on a target.
    struct RepeatingAttack {
        std::int32_t Slot = 0;
        ActorKey Target;
    };
    // An attack approach in progress: the player walks into range, then the attack is sent. Range 0 for a
    // self-cast.
    struct PendingAttack {
        std::int32_t Slot = 0;
        ActorKey Target;
        std::int32_t Range = 0;
    };

    explicit Skills(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, SkillCatalogEntry> skillRanges;
    std::map<std::int32_t, std::vector<Cell>> skillCellMasks;
    std::string skillCatalogLanguage;
    std::int32_t skillCatalogRevision = -1;
    // Icon number -> texture; null for an icon that failed to load.
    std::map<std::int32_t, std::shared_ptr<const ui::Texture>> skillIcons;
    MobileBasicAttacks basicAttacks;
    // Cast slot -> skill number of every attack skill the character can cast.
    std::map<std::int32_t, std::int32_t> activeAttackSkills;
    std::set<std::int32_t> learnedTraining;

    std::optional<PendingAttack> pendingAttack;
    std::optional<RepeatingAttack> repeatingAttack;
    // The cast on the wire: its target ((0, 0) when none) and slot (-1 when none).
    ActorKey awaitingAttackTarget;
    std::int32_t awaitingAttackCast = -1;
    // The target cell the current approach route was planned for.
    Cell attackRouteTarget;
    // Real time until which a cast counts as in progress.
    double castExpiresAt = 0;
    // No cast starts before this real time.
    double nextAttack = 0;
    // Cast slot -> real time at which its cooldown ends.
    std::map<std::int32_t, double> cooldowns;
    // The skill number of the last cast sent.
    std::int32_t guriCastSkill = 0;

    // Rereads the catalog when it is empty or the language or the content revision changed.
    void ReadSkillCatalog();
    // The catalog's entry, or the all-zero entry without a name.
    const SkillCatalogEntry& Entry(std::int32_t vnum) const;
    // The skill's icon; null when it has none or it does not load.
    std::shared_ptr<const ui::Texture> SkillIcon(std::int32_t vnum);
    void RefreshJoystickAttackIcons();

    bool CanCast(std::int32_t castId, double now) const;
    void Cast(std::int32_t castId);
    bool CastingAttack(double now) const;
    void UpdateAttackApproach(double now);
    // "ski" while entering or in the world; "ct", "su" and "cancel" in the world.
    void HandleAttackSkillPacket(const GamePacket& fields);
    // A "cancel" of kind 0 that names the player or the awaited target.
    bool IsCancelledAttack(const GamePacket& fields) const;
    void CancelAttackApproach();
    std::int32_t SkillCooldownSeconds(std::int32_t castId, double now) const;

private:
    void ReadSkillList(const GamePacket& fields);
    void ReadCatalogRow(std::string_view line);
    // The target of a cast on `castId` with entry `entry`; `selfCast` when the caster aims at itself.
    ActorKey ChooseTarget(std::int32_t castId, const SkillCatalogEntry& entry, bool allyOnly, bool& selfCast) const;
    // Forgets the attack in flight, its repetition and its approach.
    void DropAttack();
    void DropPendingAttack();
    // Sends the pending attack from where the player stands.
    void SendAttack(const PendingAttack& attack, Cell targetCell, bool selfCast, double now);
    // Plans or keeps the walk into range of `targetCell`.
    void ApproachTarget(const PendingAttack& attack, Cell targetCell);
    void ShowHint(const std::string& text);

    MobileApp& app_;
};

}  // namespace quorvel
