// Casting: the cast gate, the choice of target, the walk into range, the "u_s" on the wire and the server's
// replies that start, finish or cancel it.
#include "combat/Skills.h"

#include <algorithm>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "combat/Companions.h"
#include "combat/Quicklist.h"
#include "combat/SkillWindow.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "play/WorldFrame.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// Turns a cast request into an attack on the wire and tracks it until a reply or a timeout ends
// it. Cast picks the target and stores pendingAttack; UpdateAttackApproach, run again each frame,
// walks into range and lets SendAttack send it. With nothing pending, that driver refills
// pendingAttack from repeatingAttack, which is how a basic attack goes on by itself. SendAttack
// sets the awaiting fields and the time locks that CanCast tests, and HandleAttackSkillPacket
// adjusts or clears them.
bool IsSkillSlot(std::int32_t castId) {
    return castId >= 2;
}

std::int32_t RangeOf(const Skills::SkillCatalogEntry& entry) {
    return entry.Range > 0 ? entry.Range : Skills::DefaultRange;
}

}  // namespace

// --- the gate ---------------------------------------------------------------------------------------------------

bool Skills::CanCast(std::int32_t castId, double now) const {
    const MobileWorld& world = *app_.world;
    // UpdateAttackApproach asks this gate again before sending, so miniland editing that begins
    // during the walk holds the attack back without dropping it.
    if (!app_.worldLoaded || app_.arena->duelMode == 3 || app_.miniland->minilandEdit != Miniland::MinilandEdit::None ||
        app_.guri->guriTeleportExpires > 0 || world.GuriPlayerMovementBlocked() || app_.movement->attackBlocked ||
        world.PlayerDefeated() || castId < 0 || CastingAttack(now) || now < nextAttack) {
        return false;
    }
    // Entries that ran out stay in the map and count as ready, because the stored end time is
    // compared with now.
    const auto cooldown = cooldowns.find(castId);
    return cooldown == cooldowns.end() || now >= cooldown->second;
}

// The animation counts besides the time window, so a reply that zeroes castExpiresAt does not open
// the gate while the attack animation still runs.
bool Skills::CastingAttack(double now) const {
    return now < castExpiresAt || app_.world->PlayerAttackAnimating();
}

// Rounds up so that a running cooldown does not read as 0: 2.1 seconds left gives 3, 0.2 gives 1.
std::int32_t Skills::SkillCooldownSeconds(std::int32_t castId, double now) const {
    const auto found = cooldowns.find(castId);
    if (found == cooldowns.end() || now >= found->second) return 0;
    return static_cast<std::int32_t>(std::ceil(found->second - now));
}

// --- a request --------------------------------------------------------------------------------------------------

ActorKey Skills::ChooseTarget(std::int32_t castId, const SkillCatalogEntry& entry, bool allyOnly,
                              bool& selfCast) const {
    const ActorKey self{1, app_.playerId};
    const ActorKey selected = app_.targetHud->selectedTarget;
    const bool nothing = selected.id == 0 || selected == self;
    const auto nearestMonster = [this] { return ActorKey{3, app_.world->NearbyMonster(NearbyMonsterCells, 0)}; };
    selfCast = false;
    if (IsSkillSlot(castId) && (entry.TargetMode == 1 || entry.TargetMode == 3)) {
        selfCast = true;
        return self;
    }
    // Mode 2 falls back to the caster when an ally is required but nothing or a monster (type 3)
    // is selected. Without that requirement, an empty selection means the nearest monster.
    if (IsSkillSlot(castId) && entry.TargetMode == 2) {
        if (selected == self || (allyOnly && (selected.id == 0 || selected.type == 3))) {
            selfCast = true;
            return self;
        }
        if (allyOnly) return selected;
        return selected.id == 0 ? nearestMonster() : selected;
    }
    // An ally-only cast returns even an empty selection, which Cast then rejects with a hint. For
    // the rest, selecting oneself counts as selecting nothing.
    if (allyOnly) return selected;
    return nothing ? nearestMonster() : selected;
}

void Skills::Cast(std::int32_t castId) {
    const double now = app_.Now();
    const auto active = activeAttackSkills.find(castId);
    if (!app_.game || !CanCast(castId, now) || active == activeAttackSkills.end()) return;
    const SkillCatalogEntry& entry = Entry(active->second);

    // Must be cleared before UpdateAttackApproach runs below: an expired cast still awaited there
    // would trigger DropAttack and take the new pendingAttack with it.
    awaitingAttackTarget = {};
    app_.groundItems->CancelGroundPickup();
    app_.movement->DropWorldInteraction();

    const bool allyOnly = IsSkillSlot(castId) && entry.AllyFlag == 2;
    bool selfCast = false;
    const ActorKey target = ChooseTarget(castId, entry, allyOnly, selfCast);
    Cell cell;
    if (target.id <= 0 || (!selfCast && allyOnly && target.type != 1 && target.type != 2) ||
        (!selfCast && !allyOnly && (target.type < 1 || target.type > 3)) ||
        !app_.world->TryGetCombatTargetCell(target, cell)) {
        ShowHint(allyOnly ? MobileLanguage::Text("Select an ally.", "Sélectionnez un allié.")
                          : MobileLanguage::Text("Select a target.", "Sélectionnez une cible."));
        return;
    }

    // The driver cancels an approach whose target is not the selected one, so a monster picked
    // automatically has to become the selection first.
    if (!selfCast) app_.targetHud->SetTarget(target.type, target.id);
    if (target.type == 3 && !allyOnly) app_.companions->AssistPlayerWithCompanions(target.id);
    // ApproachTarget keeps an existing route when the target cell equals attackRouteTarget, so a
    // leftover route has to go before the new approach.
    app_.movement->walkRoute.reset();
    if (!allyOnly && !selfCast) {
        // An attack skill also sets up the basic attack that follows it. Slot 5 keeps a repeat
        // already running on slot 1, or starts one on slot 0; a basic attack repeats its own slot.
        const std::int32_t repeat = !IsSkillSlot(castId) ? castId : repeatingAttack ? repeatingAttack->Slot : 0;
        if (basicAttacks.ForCast(repeat) != 0) repeatingAttack = RepeatingAttack{repeat, target};
    }
    pendingAttack = PendingAttack{castId, target, selfCast ? 0 : RangeOf(entry)};
    UpdateAttackApproach(now);
}

// --- the per-frame driver ---------------------------------------------------------------------------------------

void Skills::UpdateAttackApproach(double now) {
    MobileWorld& world = *app_.world;
    Movement& movement = *app_.movement;
    // A lost reply: the cast and its repetition end with the window.
    if (awaitingAttackTarget.id != 0 && now >= castExpiresAt) DropAttack();

    if (!pendingAttack) {
        if (!repeatingAttack) return;
        const RepeatingAttack repeat = *repeatingAttack;
        Cell cell;
        const std::int32_t basic = basicAttacks.ForCast(repeat.Slot);
        if (!app_.game || world.PlayerDefeated() || repeat.Target != app_.targetHud->selectedTarget ||
            !world.TryGetCombatTargetCell(repeat.Target, cell) || basic == 0) {
            CancelAttackApproach();
            return;
        }
        // The repetition survives a closed gate and is tried again on the next call.
        if (!CanCast(repeat.Slot, now)) return;
        pendingAttack = PendingAttack{repeat.Slot, repeat.Target, RangeOf(Entry(basic))};
    }

    // A copy, because SendAttack resets pendingAttack first and still reads the slot and target
    // afterwards.
    const PendingAttack attack = *pendingAttack;
    if (!movement.TryStandPlayer(now)) return;
    const bool selfCast = attack.Target == ActorKey{1, app_.playerId};
    Cell cell;
    // A self-cast is exempt from the selection check, since the player may keep a monster selected
    // while casting on themselves.
    if (world.PlayerDefeated() || (!selfCast && attack.Target != app_.targetHud->selectedTarget) ||
        !world.TryGetCombatTargetCell(attack.Target, cell)) {
        CancelAttackApproach();
        return;
    }
    if (!CanCast(attack.Slot, now)) return;
    // Compares squared lengths: a stick at (0.2, 0.2) gives 0.08 and lets the attack through,
    // (0.3, 0.1) gives 0.10 and holds it back.
    const float held = movement.movement.x * movement.movement.x + movement.movement.y * movement.movement.y;
    if (held >= JoystickHoldSquared) return;

    // Sending waits until no step is under way, so that range is measured from a cell the player
    // has settled on.
    if (movement.stepEndsAt == 0 && !world.PlayerMoving()) {
        if (selfCast || MobileNavigation::WithinWalkRange(movement.predictedCell, cell, attack.Range)) {
            SendAttack(attack, cell, selfCast, now);
            return;
        }
    } else if (selfCast) {
        // A self-cast has no distance to close, so it only waits for the current step to end.
        return;
    }
    ApproachTarget(attack, cell);
}

void Skills::SendAttack(const PendingAttack& attack, Cell targetCell, bool selfCast, double now) {
    Movement& movement = *app_.movement;
    // Clears the route together with the pending attack, so that the approach ends here and the
    // driver does not send the same attack twice.
    DropPendingAttack();
    movement.SendWalk();
    if (!selfCast) {
        app_.targetHud->selectionAttackUntil = now + AttackTintSeconds;
        app_.world->SetSelectionAttackTint(true);
    }
    const auto active = activeAttackSkills.find(attack.Slot);
    const std::int32_t skill = active == activeAttackSkills.end() ? 0 : active->second;
    const SkillCatalogEntry& entry = Entry(skill);
    awaitingAttackTarget = attack.Target;
    awaitingAttackCast = attack.Slot;
    guriCastSkill = skill;
    // A provisional limit until "ct" arrives: 10 tenths of cast time give max(3.0, 2.0) = 3
    // seconds, 50 tenths give 6.
    castExpiresAt = now + std::max(ProvisionalCastSeconds, entry.CastTenths * 0.1 + 1.0);
    // Only basic attacks use the catalog interval: 12 tenths lock for 1.2 seconds, 5 tenths for
    // the minimum 0.8. Skills rely on the cooldown that "su" brings.
    nextAttack = now + (IsSkillSlot(attack.Slot) ? MinimumInterval : std::max(MinimumInterval, entry.IntervalTenths * 0.1));
    std::optional<std::string> area;
    // The area list goes along only when the target is a monster and the skill has a cell mask.
    if (const auto mask = skillCellMasks.find(skill); attack.Target.type == 3 && mask != skillCellMasks.end()) {
        area = app_.world->SkillCellTargets(movement.predictedCell, targetCell, attack.Target.id, mask->second);
    }
    app_.SendGame(Text::Format("u_s {0} {1} {2}", attack.Slot, attack.Target.type, attack.Target.id),
                  std::move(area));
}

void Skills::ApproachTarget(const PendingAttack& attack, Cell targetCell) {
    Movement& movement = *app_.movement;
    if (movement.joystickPointer >= 0) return;
    // A route is planned again only when the target has changed cells.
    if (movement.walkRoute && targetCell == attackRouteTarget) return;
    // During a step the plan starts from the cell that step leads to, so the new route joins on to
    // it.
    const Cell from = movement.stepEndsAt > 0 ? movement.stepCell : movement.predictedCell;
    if (MobileNavigation::WithinWalkRange(from, targetCell, attack.Range)) {
        // Emptying the route leaves no further cells to walk; the attack goes out on a later call,
        // once the current step has ended.
        if (movement.walkRoute) movement.walkRoute->clear();
        return;
    }
    if (!movement.canMove || movement.moveSpeed <= 0) {
        CancelAttackApproach();
        return;
    }
    attackRouteTarget = targetCell;
    std::deque<Cell> route = app_.world->Navigation().FindWalkPath(from, targetCell, attack.Range);
    if (route.empty()) {
        CancelAttackApproach();
        ShowHint("No path to the target.");
        return;
    }
    movement.walkRoute = std::move(route);
}

// --- the server's replies ---------------------------------------------------------------------------------------

void Skills::HandleAttackSkillPacket(const GamePacket& fields) {
    // Handled ahead of the inWorld check because the skill list may arrive while the character is
    // still entering.
    if (fields.Is("ski")) {
        ReadSkillList(fields);
        return;
    }
    if (!app_.inWorld) return;
    const double now = app_.Now();
    const bool own = fields[1] == "1" && fields.TryInt(2) == app_.playerId;
    if (fields.Is("ct")) {
        if (fields.Count() < 8 || !own) return;
        const std::string& reduction = fields[8];
        // Field 8 shortens the cast by 10 or 20 percent; other values leave it whole. With 30
        // tenths and "20" the window is 30 * 80 * 0.001 + 0.5 = 2.9 seconds.
        const double percent = reduction == "10" || reduction == "20" ? 100 - Text::ParseInt(reduction) : 100;
        castExpiresAt = now + std::max(1.0, Entry(fields.Int(7)).CastTenths * percent * 0.001 + 0.5);
    } else if (fields.Is("su")) {
        if (fields.Count() < 16 || !own) return;
        const auto active = activeAttackSkills.find(awaitingAttackCast);
        const auto tenths = fields.TryInt(6);
        // The cooldown is stored only if the reply names the skill in the awaited slot; 120 tenths
        // then block that slot for 12 seconds.
        if (awaitingAttackCast >= 0 && active != activeAttackSkills.end() && fields.TryInt(5) == active->second &&
            tenths && *tenths > 0) {
            cooldowns[awaitingAttackCast] = now + *tenths * 0.1;
        }
        // Ends the cast even when no cooldown was stored. The repetition is left alone, so basic
        // attacks continue after a hit.
        awaitingAttackTarget = {};
        awaitingAttackCast = -1;
        castExpiresAt = 0;
    } else if (fields.Is("cancel")) {
        if (fields[1] == "2" || (fields[1] == "0" && fields.Count() >= 4 && IsCancelledAttack(fields))) DropAttack();
    }
}

bool Skills::IsCancelledAttack(const GamePacket& fields) const {
    const auto type = fields.TryInt(2);
    const auto id = fields.TryInt(3);
    if (fields[1] != "0" || !type || !id) return false;
    const ActorKey named{*type, *id};
    // The id check keeps an empty awaited target, (0, 0), from matching a "cancel" that names 0 0.
    return named == ActorKey{1, app_.playerId} || (awaitingAttackTarget.id != 0 && named == awaitingAttackTarget);
}

void Skills::ReadSkillList(const GamePacket& fields) {
    CancelAttackApproach();
    // With no awaited slot, a late "su" cannot put a cooldown on a slot that now holds another
    // skill.
    awaitingAttackCast = -1;
    activeAttackSkills.clear();
    basicAttacks = MobileBasicAttacks::Read(fields);
    learnedTraining.clear();
    app_.skillWindow->CancelSkillDrag();
    app_.quicklist->ResetQuicklistEditing();
    // Has to come before the loop, which looks up each number in skillRanges.
    ReadSkillCatalog();
    for (std::size_t k = 1; k < fields.Count(); ++k) {
        const auto skill = fields.TryInt(k);
        const auto found = skill ? skillRanges.find(*skill) : skillRanges.end();
        if (found == skillRanges.end()) continue;
        const SkillCatalogEntry& entry = found->second;
        if (entry.Kind == 0) learnedTraining.insert(*skill);
        if (entry.Kind != 1 || entry.CastSlot < 0) continue;
        // The first two positions are the basic attacks: position 1 takes slot 0, position 2 takes
        // slot 1 if there is a secondary attack and slot 0 otherwise. From position 3 on the
        // catalog decides.
        const std::int32_t slot = k == 2 && basicAttacks.Secondary != 0 ? 1 : k <= 2 ? 0 : entry.CastSlot;
        // emplace keeps the first skill given a slot, so without a secondary attack position 2
        // does not replace a primary already in slot 0.
        activeAttackSkills.emplace(slot, *skill);
    }
    app_.skillWindow->RefreshSkillWindow();
    RefreshJoystickAttackIcons();
}

// --- resets -----------------------------------------------------------------------------------------------------

void Skills::DropPendingAttack() {
    // Without a pending attack the route is left untouched, since it may belong to an ordinary
    // walk.
    if (!pendingAttack) return;
    pendingAttack.reset();
    app_.movement->walkRoute.reset();
}

void Skills::CancelAttackApproach() {
    repeatingAttack.reset();
    DropPendingAttack();
}

// Goes further than CancelAttackApproach by also ending the cast in flight. nextAttack and the
// cooldowns stay, so a cancelled cast does not shorten the wait for the next one.
void Skills::DropAttack() {
    awaitingAttackCast = -1;
    castExpiresAt = 0;
    awaitingAttackTarget = {};
    CancelAttackApproach();
}

void Skills::ShowHint(const std::string& text) {
    if (app_.worldFrame->target) app_.worldFrame->target->SetText(text);
}

}  // namespace quorvel
