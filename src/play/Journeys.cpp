/*
 * Carries a planned route out over many updates as a small state machine. Each leg goes from
 * Preparing, which finds a path, to Walking, which waits for the player to get there, to Crossing,
 * which waits for the arrival; then the next leg is prepared, and after the last link comes a walk
 * to the target cell. UpdateWorldJourney drives this with the current time, and a deadline keeps a
 * phase from waiting forever. The walking itself is shared with Movement through its walkRoute and
 * predictedCell.
 */
#include "play/Journeys.h"

#include <algorithm>
#include <deque>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "combat/Companions.h"
#include "combat/Skills.h"
#include "content/MobileInventory.h"
#include "economy/Exchange.h"
#include "economy/Gathering.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "group/Raids.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "play/Movement.h"
#include "world/MobileNavigation.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

constexpr std::int32_t NpcActorType = 2;

}  // namespace

MobileJourneyLink Journeys::WorldJourney::Leg() const {
    // Past the last link there is no route entry to read, so this link carries just the target
    // map, which is enough for the map check in UpdateWorldJourney.
    if (FinalWalk()) return MobileJourneyLink(TargetMap, {}, 0, {}, 0, 0, 0);
    return Route[Index];
}

std::string Journeys::JourneyBlocked() {
    return MobileLanguage::Text("Travel stopped. The next step could not be reached.",
                                "Voyage interrompu. La prochaine étape est inaccessible.");
}

// Leaves WalkAttempts alone, so repeated tries within one leg keep counting towards the limit.
void Journeys::PrepareJourneyLeg(WorldJourney& journey, double now) {
    journey.Motion = JourneyMotion::Preparing;
    journey.Deadline = now + PrepareSeconds;
}

bool Journeys::TravelHalted() const {
    return !app_.worldLoaded || app_.world->PlayerDefeated() || app_.timespaces->timespaceId > 0 ||
           app_.raids->raidActive || app_.exchange->exchangePeer != 0;
}

std::int64_t Journeys::GoldHeld() const {
    // Without an inventory this is 0, so only routes that cost nothing can start.
    return app_.gameInventory ? app_.gameInventory->Gold() : 0;
}

bool Journeys::StartWorldJourney(std::int32_t map, Cell cell, const std::vector<MobileJourneyLink>& route) {
    const MobileWorld* world = app_.world;
    // Everything is checked before anything is cancelled, so a refusal leaves a running journey as
    // it was. The gold for the whole route must be held at the start: teleports of 500 and 700
    // need 1200.
    if (TravelHalted() || !world->SupportsPublicJourney() || app_.guri->guriTeleportExpires > 0 ||
        world->GuriPlayerMovementBlocked() || app_.movement->joystickPointer >= 0 || route.empty() ||
        route.front().Map != worldMapId || GoldHeld() < JourneyPlanner::RouteGold(route)) {
        return false;
    }
    // The old journey ends without a notice, and then the other activities that could steer the
    // player are dropped.
    StopWorldJourney(std::nullopt);
    app_.gathering->CancelGatheringApproach();
    app_.groundItems->CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    app_.movement->DropWorldInteraction();
    app_.companions->FollowPlayerWithCompanions();
    app_.movement->walkRoute.reset();
    WorldJourney journey;
    journey.Route = route;
    journey.TargetMap = map;
    journey.Target = cell;
    PrepareJourneyLeg(journey, app_.Now());
    worldJourney = std::move(journey);
    return true;
}

void Journeys::StopWorldJourney(const std::optional<std::string>& message) {
    if (!worldJourney) return;
    // This destroys the journey that the update methods hold by reference, so they must not touch
    // it after stopping.
    worldJourney.reset();
    app_.movement->portalArrivalPending = false;
    app_.movement->walkRoute.reset();
    if (message) app_.ShowPlayerNotice(*message);
}

bool Journeys::JourneyLinkAvailable(const MobileJourneyLink& link) const {
    if (!link.IsTeleport()) return app_.world->HasJourneyPortal(link.Source, link.Destination);
    Cell cell;
    // A teleport counts only while its NPC stands on the very cell the link names.
    return app_.world->TryGetInteractionCell(NpcActorType, link.Npc, cell) && cell == link.Source;
}

void Journeys::UpdateWorldJourney(double now) {
    if (!worldJourney) return;
    if (TravelHalted()) {
        StopWorldJourney(JourneyBlocked());
        return;
    }
    WorldJourney& journey = *worldJourney;
    // Comes before the map check below: a crossing changes the current map, which that check would
    // take for a lost route.
    if (journey.Motion == JourneyMotion::Crossing) {
        UpdateCrossing(journey, now);
        return;
    }
    if (journey.Leg().Map != worldMapId || !app_.world->SupportsPublicJourney() || now >= journey.Deadline) {
        StopWorldJourney(JourneyBlocked());
        return;
    }
    const Movement& movement = *app_.movement;
    // These conditions only postpone the step. The deadline was tested above and keeps running
    // meanwhile.
    if (app_.guri->guriTeleportExpires > 0 || app_.world->GuriPlayerMovementBlocked() ||
        app_.skills->CastingAttack(now) || movement.stepEndsAt > 0 ||
        !app_.world->PlayerAtCell(movement.predictedCell)) {
        return;
    }
    if (journey.Motion == JourneyMotion::Walking) {
        UpdateWalking(journey, now);
    } else {
        UpdatePreparing(journey, now);
    }
}

void Journeys::UpdateCrossing(WorldJourney& journey, double now) {
    const MobileJourneyLink leg = journey.Leg();
    const Cell cell = app_.movement->predictedCell;
    // Between two maps, being on the destination is proof enough. For a link within one map,
    // either the map was entered again since departure, or the player now stands on the arrival
    // cell and did not set out from it.
    const bool arrived = leg.Destination == worldMapId &&
                         (leg.Map != worldMapId || worldMapEntryRevision != journey.DepartureRevision ||
                          (cell == leg.Arrival && leg.Arrival != journey.DepartureCell));
    if (arrived) {
        ++journey.Index;
        journey.WalkAttempts = 0;
        PrepareJourneyLeg(journey, now);
    } else if ((leg.Destination != worldMapId && leg.Map != worldMapId) || now >= journey.Deadline) {
        StopWorldJourney(JourneyBlocked());
    }
}

void Journeys::UpdateWalking(WorldJourney& journey, double now) {
    Movement& movement = *app_.movement;
    if (movement.walkRoute) return;
    // The walk ended somewhere other than planned, so the leg is prepared again from the current
    // cell.
    if (movement.predictedCell != journey.WalkEnd) {
        PrepareJourneyLeg(journey, now);
        return;
    }
    if (journey.FinalWalk()) {
        StopWorldJourney(MobileLanguage::Text("You arrived at your destination.", "Vous êtes arrivé à destination."));
        return;
    }
    const MobileJourneyLink leg = journey.Leg();
    // Checked again after the walk, since position and gold may differ from when the journey
    // started.
    const bool reachable = !leg.IsTeleport() ||
                           (MobileNavigation::WithinWalkRange(movement.predictedCell, leg.Source,
                                                              JourneyPlanner::TeleportReach) &&
                            GoldHeld() >= leg.Gold);
    if (!JourneyLinkAvailable(leg) || !reachable) {
        StopWorldJourney(JourneyBlocked());
        return;
    }
    movement.SendWalk();
    movement.portalArrivalPending = false;
    // Recorded before the request goes out, because UpdateCrossing recognises an arrival within
    // the same map by comparing against these two.
    journey.DepartureRevision = worldMapEntryRevision;
    journey.DepartureCell = movement.predictedCell;
    journey.Motion = JourneyMotion::Crossing;
    journey.Deadline = now + CrossingSeconds;
    // A teleport with argument 5 at NPC 300 sends "n_run 16 5 2 300"; a road sends "preq".
    app_.SendGame(leg.IsTeleport() ? Text::Format("n_run 16 {0} 2 {1}", leg.Argument, leg.Npc) : "preq");
}

void Journeys::UpdatePreparing(WorldJourney& journey, double now) {
    Movement& movement = *app_.movement;
    const bool finalWalk = journey.FinalWalk();
    const MobileJourneyLink leg = journey.Leg();
    // The portal or NPC may not be known yet, so this waits, and the prepare deadline ends the
    // wait.
    if (!finalWalk && !JourneyLinkAvailable(leg)) return;
    if (!movement.canMove || movement.moveSpeed <= 0) return;
    const Cell goal = finalWalk ? journey.Target : leg.Source;
    const std::int32_t reach = !finalWalk && leg.IsTeleport() ? JourneyPlanner::TeleportReach : 0;
    // Already close enough: no path is needed, and the next update goes on from Walking with the
    // current cell as the walk's end.
    if (MobileNavigation::WithinWalkRange(movement.predictedCell, goal, reach)) {
        journey.WalkEnd = movement.predictedCell;
        journey.Motion = JourneyMotion::Walking;
        return;
    }
    if (++journey.WalkAttempts > MaxWalkAttempts) {
        StopWorldJourney(JourneyBlocked());
        return;
    }
    std::deque<Cell> path = app_.world->Navigation().FindWalkPath(movement.predictedCell, goal, reach);
    // The final walk may stop short of its goal, and its last cell then counts as the arrival. A
    // walk to a link must end within reach, or the crossing could not be made.
    if (path.empty() || (!finalWalk && !MobileNavigation::WithinWalkRange(path.back(), goal, reach))) {
        StopWorldJourney(JourneyBlocked());
        return;
    }
    journey.WalkEnd = path.back();
    // 20 cells at speed 10 allow 20 * 4 / 10 = 8 seconds plus the slack, but no less than the
    // shortest walk time. The speed check above rules out a division by zero.
    journey.Deadline =
        now + std::max(ShortestWalkSeconds,
                       static_cast<double>(path.size()) * 4 / movement.moveSpeed + WalkSlackSeconds);
    journey.Motion = JourneyMotion::Walking;
    movement.walkRoute = std::move(path);
}

}  // namespace quorvel
