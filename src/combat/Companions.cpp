/*
 * Drives the player's companions from the client. Packets fill in each companion's grant, speed,
 * blocks and loyalty; taps, mode buttons and the player's own fights set its mode and target;
 * UpdateCompanionControl turns both into steps and attack requests. TrackCompanion has to enter a
 * companion first, because the packet code changes only ids it already finds. A companion is
 * driven once "ctl" has granted control and "cond" has told its speed. Dropping a Route, done in
 * many places here, is how a new path search gets asked for.
 */
#include "combat/Companions.h"

#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "economy/Exchange.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "world/MobileNavigation.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// A goal that has drifted by one cell keeps the old path, so following a walking player doesn't
// need a new search for every step.
bool NeedsRoute(const Companions::ControlledCompanion& c, Cell goal) {
    return !c.Route || c.Route->empty() || !MobileNavigation::WithinWalkRange(c.RouteGoal, goal, 1);
}

}  // namespace

// Gives 1 while there is no catalog. TrackCompanion asks once per companion and keeps the answer
// in Range.
std::int32_t Companions::CompanionAttackRange(std::int32_t vnum) const {
    const auto& catalog = app_.targetHud->targetCatalog;
    return catalog ? catalog->AttackRange(vnum) : 1;
}

void Companions::TrackCompanion(std::int32_t companionId, std::int32_t appearance) {
    // A companion announced again keeps its mode, target, route and grant.
    if (controlledCompanions.contains(companionId)) return;
    controlledCompanions[companionId].Range = CompanionAttackRange(appearance);
}

void Companions::HandleCompanionControlPacket(const GamePacket& fields) {
    const std::size_t count = fields.Count();
    // Null when the field holds no number or an id that isn't tracked, so packets about other
    // actors change nothing and add no entry.
    const auto tracked = [&](std::size_t field) -> ControlledCompanion* {
        const auto id = fields.TryInt(field);
        const auto found = id ? controlledCompanions.find(*id) : controlledCompanions.end();
        return found == controlledCompanions.end() ? nullptr : &found->second;
    };
    if (fields.Is("ctl")) {
        ControlledCompanion* c = count > 3 && fields[1] == "2" ? tracked(2) : nullptr;
        if (!c) return;
        c->Granted = fields[3] == "3";
        // Mode and CommandCell outlive a lost grant, so a companion granted again goes on in the
        // mode it had.
        if (!c->Granted) {
            c->Route.reset();
            c->Target = 0;
        }
    } else if (fields.Is("cond")) {
        ControlledCompanion* c = count > 5 && fields[1] == "2" ? tracked(2) : nullptr;
        const auto speed = fields.TryInt(5);
        if (!c || !speed) return;
        const bool attackBlocked = fields[3] != "0";
        const bool movementBlocked = fields[4] != "0";
        // A repeat with equal values leaves the path alone; any change makes the next move search
        // again from where the companion stands.
        if (attackBlocked != c->AttackBlocked || movementBlocked != c->MovementBlocked || *speed != c->Speed) {
            c->Route.reset();
        }
        c->ConditionKnown = true;
        c->AttackBlocked = attackBlocked;
        c->MovementBlocked = movementBlocked;
        c->Speed = *speed;
    } else if (fields.Is("sc_p")) {
        ControlledCompanion* c = count > 5 ? tracked(3) : nullptr;
        const auto loyalty = fields.TryInt(5);
        // Loyalty of 0 or less stops the companion from being driven until a later packet brings a
        // value above 0.
        if (c && loyalty) c->NoLoyalty = *loyalty <= 0;
    } else if (fields.Is("out")) {
        const auto id = fields.TryInt(2);
        if (count > 2 && fields[1] == "2" && id) controlledCompanions.erase(*id);
    } else if (fields.Is("cancel")) {
        ControlledCompanion* c = count > 3 && fields[1] == "0" && fields[2] == "2" ? tracked(3) : nullptr;
        // AttackRequested is set when a request is sent and cleared by the companion's own "su",
        // so a cancel that comes outside that span leaves the target as it is.
        if (c && c->AttackRequested) {
            c->Route.reset();
            c->AttackRequested = false;
            c->Target = 0;
        }
    } else if (fields.Is("su") && count > 15) {
        UpdateCompanionCombat(fields, app_.Now());
    }
}

// Handles two kinds of hit: one by a tracked companion, which sets its cooldown, and one by a
// monster on a tracked companion, which may give it a target.
void Companions::UpdateCompanionCombat(const GamePacket& fields, double now) {
    if (fields[1] == "2") {
        const auto found = controlledCompanions.find(fields.Int(2));
        if (!fields.TryInt(2) || found == controlledCompanions.end()) return;
        ControlledCompanion& c = found->second;
        c.AttackRequested = false;
        if (const auto tenths = fields.TryInt(6)) {
            // The field counts tenths of a second, with one second as the floor: 7 gives max(1.0,
            // 0.7) = 1.0 s, 25 gives 2.5 s. The outer max keeps a later time that was already set.
            c.NextAttackAt = std::max(c.NextAttackAt, now + std::max(CompanionBasicCooldown, *tenths * 0.1));
        }
        return;
    }
    // A monster dealing damage to an idle defender makes it strike back.
    const std::string& kind = fields[14];
    const bool damaging = kind == "0" || kind == "3" || kind == "5" || kind == "6";
    const auto damage = fields.TryInt(13);
    const auto target = fields.TryInt(4);
    const auto attacker = fields.TryInt(2);
    if (fields[1] != "3" || fields[3] != "2" || fields[11] != "1" || !damaging || !damage || *damage <= 0 || !target) {
        return;
    }
    const auto found = controlledCompanions.find(*target);
    if (found == controlledCompanions.end()) return;
    ControlledCompanion& c = found->second;
    // Idle means no target, no steps left and the last step's time over; a defender still walking
    // after the player isn't turned round by a hit.
    if (c.Mode != CompanionMode::Defend || c.Target != 0 || (c.Route && !c.Route->empty()) || now < c.NextMoveAt ||
        !attacker) {
        return;
    }
    // Marks the target as the companion's own, so SelectControlledActors lets it finish this fight
    // after it is deselected.
    c.AssistingPlayer = false;
    c.Target = *attacker;
}

void Companions::AssistPlayerWithCompanions(std::int32_t monster) {
    if (!app_.world) return;
    for (auto& [id, c] : controlledCompanions) {
        // A companion already on this monster is skipped, which keeps its path and its
        // AssistingPlayer flag.
        if (c.Mode != CompanionMode::Defend || !app_.world->IsCompanionSelected(id) || c.Target == monster) continue;
        c.Route.reset();
        c.Target = monster;
        c.AssistingPlayer = true;
        // Lifts the wait between path searches, so the new target is approached on the next
        // update.
        c.NextRouteAt = 0;
    }
}

void Companions::FollowPlayerWithCompanions() {
    if (!app_.world) return;
    for (auto& [id, c] : controlledCompanions) {
        if (c.Mode != CompanionMode::Defend || !app_.world->IsCompanionSelected(id) || c.Target == 0) continue;
        // With no target, UpdateCompanionControl takes the player's cell as the goal again.
        c.Target = 0;
        c.Route.reset();
        c.AssistingPlayer = false;
    }
}

void Companions::SelectControlledActors(std::int32_t companionId, bool all) {
    if (!app_.world) return;
    // Has to come before the loop, which reads the new selection.
    app_.world->FocusControlledActors(companionId, all);
    for (auto& [id, c] : controlledCompanions) {
        if (c.Mode != CompanionMode::Defend || app_.world->IsCompanionSelected(id)) continue;
        // Of the defenders no longer selected, one helping the player gives up its target and one
        // merely following drops its path. One striking back for itself matches neither case and
        // fights on.
        if (c.AssistingPlayer) {
            c.Target = 0;
            c.AssistingPlayer = false;
            c.Route.reset();
        } else if (c.Target == 0) {
            c.Route.reset();
        }
    }
}

void Companions::SetCompanionMode(std::int32_t id, CompanionMode mode) {
    const auto found = controlledCompanions.find(id);
    if (found == controlledCompanions.end()) return;
    if (mode == CompanionMode::Defend || mode == CompanionMode::Stay) {
        // A command still waiting for its tap is dropped, even one meant for another companion,
        // since there is a single slot for all.
        companionCommand.reset();
        ControlledCompanion& c = found->second;
        c.Route.reset();
        c.Mode = mode;
        c.Target = 0;
        c.AssistingPlayer = false;
        return;
    }
    // The companion keeps its present mode until TryCommandCompanion gets a usable tap; a second
    // Move or Attack before that replaces the first.
    companionCommand = std::pair(id, mode);
    app_.ShowPlayerNotice(
        mode == CompanionMode::Attack
            ? MobileLanguage::Text("Tap a monster or a destination.", "Touchez un monstre ou une destination.")
            : MobileLanguage::Text("Tap a destination for your companion.",
                                   "Touchez une destination pour votre compagnon."));
}

// True means the tap was used up by a waiting command. False, with no command or with its
// companion gone, leaves the tap to the caller.
bool Companions::TryCommandCompanion(ui::Vec2 viewport) {
    if (!companionCommand) return false;
    const auto found = controlledCompanions.find(companionCommand->first);
    if (found == controlledCompanions.end()) {
        companionCommand.reset();
        return false;
    }
    MobileWorld& world = *app_.world;
    const glm::vec2 point{viewport.x, viewport.y};
    std::int32_t target = 0;
    Cell cell;
    const ActorKey picked = companionCommand->second == CompanionMode::Attack ? world.PickActor(point) : ActorKey{};
    // For a tapped monster, cell becomes its position and later CommandCell, so a companion whose
    // target disappears heads for the place where it was tapped.
    if (picked.type == 3 && world.TryGetAttackTargetCell(picked.id, cell)) {
        target = picked.id;
    } else if (!world.TryPickGroundCell(point, cell)) {
        return true;  // used up; the command waits for another tap
    }
    ControlledCompanion& c = found->second;
    c.Route.reset();
    c.Mode = companionCommand->second;
    c.CommandCell = cell;
    c.Target = target;
    c.AssistingPlayer = false;
    // Path search and target scan may run on the next update; NextMoveAt stays, so a step under
    // way still takes its full time.
    c.NextRouteAt = 0;
    c.NextTargetScanAt = 0;
    companionCommand.reset();
    return true;
}

void Companions::UpdateCompanionControl(double now) {
    MobileWorld* world = app_.world;
    const std::shared_ptr<GameConnection>& connection = app_.game;
    if (!world || !app_.worldLoaded || !connection || !connection->Active() || world->PlayerDefeated() ||
        app_.exchange->exchangePeer != 0) {
        return;
    }
    companionMoves.clear();
    companionAttacks.clear();
    const Movement& movement = *app_.movement;
    // The cell the player steps onto while a step runs.
    const Cell player = movement.stepEndsAt > 0 ? movement.stepCell : movement.predictedCell;
    for (auto& [id, c] : controlledCompanions) {
        if (!c.Granted || !c.ConditionKnown || c.NoLoyalty || c.Mode == CompanionMode::Stay) continue;
        Cell from;
        // Attacks wait for the running step too, as this skips the companion altogether.
        if (!world->TryGetControlledCompanionCell(id, from) || now < c.NextMoveAt) continue;
        Cell goal = c.Mode == CompanionMode::Defend ? player : c.CommandCell;
        Cell targetCell;
        // The call also fills targetCell, which becomes the goal below. When it fails, a defender
        // falls back to the player's cell and an attacker to CommandCell.
        if (c.Target != 0 && !world->TryGetAttackTargetCell(c.Target, targetCell)) {
            c.Route.reset();
            c.Target = 0;
            c.AssistingPlayer = false;
        }
        // The scan starts from the companion's own cell, so it can pick up a monster on the way to
        // CommandCell. The second lookup is needed to fill targetCell for the new target.
        if (c.Mode == CompanionMode::Attack && c.Target == 0 && now >= c.NextTargetScanAt) {
            c.NextTargetScanAt = now + RouteSeconds;
            const std::int32_t nearby =
                world->NearbyMonsterFrom({static_cast<float>(from.x), static_cast<float>(from.y)}, TargetScanCells, 0);
            if (nearby != 0 && world->TryGetAttackTargetCell(nearby, targetCell)) c.Target = nearby;
        }
        const bool selected = world->IsCompanionSelected(id);
        std::int32_t range = 1;
        bool attacking = false;
        if (c.Target != 0) {
            // While attacks are blocked the goal stays the player or CommandCell with range 1; an
            // unselected defender stands still instead.
            if (c.AttackBlocked) {
                if (c.Mode == CompanionMode::Defend && !selected) continue;
            } else {
                goal = targetCell;
                range = c.Range;
                attacking = true;
            }
        } else if (c.Mode == CompanionMode::Defend && !selected) {
            continue;
        }
        if (MobileNavigation::WithinWalkRange(from, goal, range)) {
            c.Route.reset();
            if (attacking && now >= c.NextAttackAt) {
                // Holds for one second until the companion's "su" may push it further; without an
                // answer, another request can follow after that second.
                c.NextAttackAt = now + CompanionBasicCooldown;
                c.AttackRequested = true;
                companionAttacks.push_back({id, c.Target});
            }
        } else if (!c.MovementBlocked && c.Speed > 0) {
            MoveCompanionToward(id, c, from, goal, range, now);
        }
    }
    const std::int32_t map = app_.journeys->worldMapId;
    // Companion 10 stepping to (5, 6) and 11 to (7, 8) on map 1 give "ptctl 1 2 10 5 6 11 7 8". A
    // companion is in one batch at most, since being in range decides between attacking and
    // walking.
    if (!companionMoves.empty()) {
        std::string steps;
        for (const CompanionMove& move : companionMoves)
            steps += Text::Format(" {0} {1} {2}", move.Id, move.To.x, move.To.y);
        app_.SendGame(Text::Format("ptctl {0} {1}", map, companionMoves.size()) + steps);
    }
    if (!companionAttacks.empty()) {
        std::string requests;
        for (const CompanionAttack& attack : companionAttacks)
            requests += Text::Format(" {0} 3 {1}", attack.Id, attack.Target);
        app_.SendGame(Text::Format("suctl {0} {1}", map, companionAttacks.size()) + requests);
    }
}

void Companions::MoveCompanionToward(std::int32_t id, ControlledCompanion& c, Cell from, Cell goal, std::int32_t range,
                                     double now) {
    if (NeedsRoute(c, goal) && now >= c.NextRouteAt) {
        c.RouteGoal = goal;
        c.Route = app_.world->Navigation().FindWalkPath(from, goal, range);
        // Set even when no path was found, so an unreachable goal costs one search per
        // RouteSeconds. Until then a path with steps left is still followed, though its goal has
        // moved.
        c.NextRouteAt = now + RouteSeconds;
    }
    if (!c.Route || c.Route->empty()) return;
    const Cell next = c.Route->front();
    c.Route->pop_front();
    const double dx = next.x - from.x;
    const double dy = next.y - from.y;
    // At speed 10 a straight step takes 1 × 2.5 / 10 = 0.25 s and a diagonal one about 0.35 s. The
    // caller lets only speeds above 0 through, which keeps this division valid.
    c.NextMoveAt = now + std::sqrt(dx * dx + dy * dy) * 2.5 / c.Speed;
    companionMoves.push_back({id, next});
    // Moves the actor in the local world at once; the packet leaves at the end of the same update.
    app_.world->MoveActor(2, id, next.x, next.y, c.Speed);
}

}  // namespace quorvel
