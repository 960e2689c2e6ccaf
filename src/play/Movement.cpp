/*
 * Walks the player cell by cell, steered by the joystick or a found route, and reports the walk to
 * the server in batches. UpdateMovement advances predictedCell one step at a time, while
 * playerCell holds the last cell sent to or set by the server, so the first may run ahead until
 * SendWalk levels them. A new walk first cancels the pending work that would compete with it.
 * Portals and world interactions are triggered only after the step has ended and the route is
 * gone. A resting player has to ask to stand before the next step begins.
 */
#include "play/Movement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/MobileApp.h"
#include "combat/Companions.h"
#include "combat/Skills.h"
#include "economy/Exchange.h"
#include "economy/Gathering.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "economy/Miniland.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "play/Journeys.h"
#include "play/MobileMapViews.h"
#include "play/PlayerActions.h"
#include "play/SceneTaps.h"
#include "world/MobileWorld.h"

namespace quorvel {

// A speed of zero must count as unable to walk, because UpdateMovement divides by moveSpeed to
// time a step.
bool Movement::CanWalk() const {
    return canMove && moveSpeed > 0 && !app_.world->PlayerDefeated();
}

// While an interaction is pending the route belongs to it, so both go together. With none pending,
// a route made by WalkToMapCell survives this call.
void Movement::DropWorldInteraction() {
    if (!worldInteraction) return;
    worldInteraction.reset();
    walkRoute.reset();
}

// Leaves a plain map route in place, so callers must reset or replace walkRoute themselves.
void Movement::CancelOtherWalking() {
    app_.groundItems->CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    DropWorldInteraction();
    app_.journeys->StopWorldJourney(std::nullopt);
    app_.gathering->CancelGatheringApproach();
    app_.companions->FollowPlayerWithCompanions();
}

// --- joystick ---------------------------------------------------------------------------------------------------

void Movement::SetMovement(ui::Vec2 localPosition) {
    const ui::Rect content = joystick ? joystick->ContentRect() : ui::Rect{};
    // The floor of 1 keeps the division below valid when there is no joystick or its content has
    // no width yet.
    const float radius = std::max(1.0f, JoystickRadiusShare * content.width);
    const ui::Vec2 centre{content.x + content.width / 2, content.y + content.height / 2};
    SetJoystickOffset((localPosition - centre) * (1 / radius));
}

void Movement::SetJoystickOffset(ui::Vec2 offset) {
    app_.world->WakePlayer(app_.Now());
    const float length = std::hypot(offset.x, offset.y);
    // Only offsets beyond the rim are shortened: (3, 4) becomes (0.6, 0.8), while (0.3, 0.4) keeps
    // its strength.
    if (length > 1) offset = offset * (1 / length);
    if (joystickKnob) {
        joystickKnob->Style().SetTranslate(ui::Length::Px(offset.x * KnobTravel),
                                           ui::Length::Px(offset.y * KnobTravel));
    }
    // The UI's y grows downward, the grid heading's upward.
    movement = {offset.x, -offset.y};
}

void Movement::ResetJoystick() {
    app_.world->WakePlayer(app_.Now());
    joystickPointer = -1;
    movement = {0, 0};
    if (joystickKnob) joystickKnob->Style().SetTranslate(ui::Length::Px(0), ui::Length::Px(0));
}

void Movement::ResetJoystickForMap(bool enabled) {
    // Forgotten before the capture ends, so that its end has no walk to stop.
    const std::int32_t pointer = std::exchange(joystickPointer, -1);
    movement = {0, 0};
    if (!joystick) return;
    if (pointer >= 0 && joystick->HasPointerCapture(pointer)) joystick->ReleasePointer(pointer);
    joystickKnob->Style().SetTranslate(ui::Length::Px(0), ui::Length::Px(0));
    joystick->SetEnabled(enabled);
}

// Another finger lifting must not stop the walk. ResetJoystick clears joystickPointer before the
// capture is released, so a nested call for the same pointer ends at the first test.
void Movement::ReleaseJoystick(std::int32_t pointer) {
    if (pointer != joystickPointer) return;
    ResetJoystick();
    if (joystick && joystick->HasPointerCapture(pointer)) joystick->ReleasePointer(pointer);
}

void Movement::TakeJoystick(std::int32_t pointer) {
    CancelOtherWalking();
    walkRoute.reset();
    joystickPointer = pointer;
}

// Takes the first step at once instead of waiting for the next frame. The result of standing up
// can be ignored, since UpdateMovement asks again before it steps.
void Movement::StartJoystickWalk() {
    const double now = app_.Now();
    TryStandPlayer(now);
    UpdateMovement(now, app_.GetEngine().GetTime().UnscaledTime());
}

// --- the per-frame step -----------------------------------------------------------------------------------------

void Movement::UpdateMovement(double now, double frameTime) {
    MobileWorld& world = *app_.world;
    // Returning here leaves the step and the route untouched, so the walk resumes when the block
    // ends.
    if (!app_.worldLoaded || app_.miniland->minilandEdit != Miniland::MinilandEdit::None ||
        app_.guri->guriTeleportExpires > 0 || world.GuriPlayerMovementBlocked() || app_.skills->CastingAttack(now)) {
        return;
    }
    if (!CanWalk()) {
        walkRoute.reset();
        // Puts the player back on the last reported cell and discards steps not yet sent. The
        // reset makes this condition false, so the move is not repeated every frame.
        if (stepEndsAt > 0 || predictedCell != playerCell) {
            ResetWalkPrediction(playerCell, false);
            world.MovePlayer(playerCell.x, playerCell.y, 0);
        }
        return;
    }

    // Kept because stepEndsAt is cleared below, while the next step still needs the old end for
    // its direction and start time.
    const double previousStepEnd = stepEndsAt;
    // A stepEndsAt of 0 means no step is under way. The prediction moves on only when the step is
    // over, never at its start.
    if (stepEndsAt > 0 && frameTime >= stepEndsAt) {
        walkedDistance += stepLength;
        predictedCell = stepCell;
        stepEndsAt = 0;
        portalArrivalPending = true;
    }
    const float held = movement.x * movement.x + movement.y * movement.y;
    // With the stick at rest, a running step is still finished before the remaining distance is
    // reported.
    if (!walkRoute && held < MobileNavigation::JoystickDeadZoneSquared) {
        if (stepEndsAt <= 0) SendWalk();
        return;
    }
    if (stepEndsAt > 0) return;
    // The route is kept while the player is getting up, so the step is tried again on later
    // frames.
    if (!TryStandPlayer(now)) return;

    Cell next;
    if (walkRoute) {
        // An empty route is a finished walk, unlike a missing one. Clearing it lets the arrival
        // checks proceed.
        if (walkRoute->empty()) {
            walkRoute.reset();
            SendWalk();
            return;
        }
        next = walkRoute->front();
        walkRoute->pop_front();
    } else {
        // A direction is passed on only when this step directly follows another. From a standstill
        // it is an empty cell.
        const Cell previousDirection = previousStepEnd > 0 ? walkDirection : Cell{};
        if (!world.TryWalkStep(predictedCell, {movement.x, movement.y}, previousDirection, next)) {
            walkRoute.reset();
            SendWalk();
            return;
        }
    }

    // In 64 bits: the predicted cell comes from the server and may lie anywhere.
    const std::int64_t dx = std::int64_t{next.x} - predictedCell.x;
    const std::int64_t dy = std::int64_t{next.y} - predictedCell.y;
    const Cell delta{static_cast<std::int32_t>(std::clamp<std::int64_t>(dx, -1, 1)),
                     static_cast<std::int32_t>(std::clamp<std::int64_t>(dy, -1, 1))};
    stepLength = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    // The walk so far is sent before a turn or before the batch would overflow. At that moment
    // predictedCell is still the corner, so the server receives the corner rather than a cell
    // beyond it.
    const double batch = std::max(1.0, moveSpeed / BatchSpeedDivisor);
    if (walkedDistance > 0 && (delta != walkDirection || walkedDistance + stepLength > batch + BatchTolerance)) {
        SendWalk();
    }

    walkDirection = delta;
    stepCell = next;
    // At speed 10 a straight step of length 1 takes 0.25 seconds and a diagonal one about 0.35.
    const double duration = stepLength * 2.5 / moveSpeed;
    // Starting at the previous end keeps the pace steady despite late frames, but at most half a
    // step is caught up. With a duration of 0.25 and a previous end of 10.00, a frame at 10.02
    // starts at 10.00, and one at 10.50 starts at 10.375.
    const double start = previousStepEnd <= 0 ? frameTime : std::max(previousStepEnd, frameTime - duration / 2);
    stepEndsAt = start + duration;
    world.MovePlayer(next.x, next.y, static_cast<float>(duration), start);
}

void Movement::SendWalk() {
    walkedDistance = 0;
    // Nothing is sent when the cell is already reported, so callers may call this freely.
    if (predictedCell == playerCell) return;
    // Taken as reached without waiting for an answer; ApplyActorMove later overrides it if the
    // server disagrees.
    playerCell = predictedCell;
    Text::FormatInto(walkPacket, "walk {0} {1} 0 {2}", playerCell.x, playerCell.y, moveSpeed);
    app_.SendGame(walkPacket);
}

void Movement::ResetWalkPrediction(Cell cell, bool keepAttack) {
    app_.groundItems->CancelGroundPickup();
    if (!keepAttack) app_.skills->CancelAttackApproach();
    DropWorldInteraction();
    // Being placed on a cell is not an arrival. A flag left set could trigger a nearby portal
    // straight away.
    portalArrivalPending = false;
    predictedCell = playerCell = cell;
    walkedDistance = 0;
    app_.sceneTaps->lastSceneTap = {};
    stepEndsAt = 0;
    walkRoute.reset();
}

// --- moves from the server --------------------------------------------------------------------------------------

void Movement::ApplyActorMove(const MobileActorMove& move) {
    if (move.Type == 2) {
        auto controlled = app_.companions->controlledCompanions.find(move.Id);
        if (controlled != app_.companions->controlledCompanions.end()) {
            // The server's move replaces the companion's own route, and NextMoveAt is pushed back,
            // by a different pause after a teleport.
            controlled->second.Route.reset();
            controlled->second.NextMoveAt = app_.Now() + (move.Teleport ? CompanionTeleportPause : CompanionMovePause);
        }
    }
    if (app_.mapViews) app_.mapViews->MoveActor(move.Type, move.Id, move.Cell);
    if (move.Type == 1 && move.Id == app_.playerId) {
        app_.guri->guriRadius = 0;
        app_.guri->guriTeleportExpires = 0;
        // A teleport also ends an attack approach, while a mere correction keeps it and glides
        // instead of jumping.
        ResetWalkPrediction(move.Cell, !move.Teleport);
        app_.world->MovePlayer(move.Cell.x, move.Cell.y, move.Teleport ? 0 : CorrectionGlideSeconds);
        return;
    }
    app_.world->MoveActor(move.Type, move.Id, move.Cell.x, move.Cell.y, move.Speed);
}

// --- arrivals ---------------------------------------------------------------------------------------------------

void Movement::UpdatePortalArrival() {
    Gathering& gathering = *app_.gathering;
    // A gathering request uses up the arrival. It is tested twice because the cancel at the
    // deadline may clear it, and then the portal check goes on.
    if (gathering.gatherRequest != 0) {
        if (app_.Now() >= gathering.gatherDeadline) gathering.CancelGatheringApproach();
        if (gathering.gatherRequest != 0) {
            portalArrivalPending = false;
            return;
        }
    }
    MobileWorld& world = *app_.world;
    // If these conditions fail, the pending flag stays set and the arrival is tried again on a
    // later call.
    const bool settled = portalArrivalPending && stepEndsAt <= 0 && !walkRoute && world.PlayerAtCell(predictedCell) &&
                         joystickPointer < 0 && !worldInteraction;
    const bool free = app_.guri->guriTeleportExpires <= 0 && !world.GuriPlayerMovementBlocked() &&
                      !app_.skills->pendingAttack && !app_.groundItems->pickupDestination &&
                      !app_.groundItems->requestedPickup && CanWalk();
    if (app_.journeys->WorldJourneyActive() || !settled || !free) return;

    // Cleared before the search, so each arrival looks for a portal only once, even if none is
    // near.
    portalArrivalPending = false;
    const glm::vec2 at{static_cast<float>(predictedCell.x), static_cast<float>(predictedCell.y)};
    if (!world.NearestPortal(at, PortalRadiusSquared)) return;
    if (app_.timespaces->timespaceId > 0) app_.timespaces->ExpectTimespaceOperation("finish", nullptr, false);
    // The cell goes out before the request, so the server learns where the player stands first.
    SendWalk();
    app_.SendGame("preq");
}

// Within range no route is made, and UpdateWorldInteraction opens the target later. Both callbacks
// are stored, so whatever they capture must stay valid until then.
void Movement::ApproachWorldInteraction(Cell cell, std::function<bool()> isAvailable, std::function<void()> open) {
    if (!app_.worldLoaded || app_.world->PlayerDefeated() || joystickPointer >= 0 || app_.exchange->exchangePeer != 0) {
        return;
    }
    app_.groundItems->CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    DropWorldInteraction();
    walkRoute.reset();

    const Cell from = RouteStart();
    if (!MobileNavigation::WithinWalkRange(from, cell, InteractionRange)) {
        if (!CanWalk()) return;
        std::deque<Cell> route = app_.world->Navigation().FindWalkPath(from, cell, InteractionRange);
        // Without a path nothing is stored, though the earlier interaction and route are already
        // gone.
        if (route.empty()) return;
        app_.companions->FollowPlayerWithCompanions();
        walkRoute = std::move(route);
    }
    worldInteraction = WorldInteraction{cell, std::move(isAvailable), std::move(open)};
}

void Movement::UpdateWorldInteraction(double now) {
    if (!worldInteraction) return;
    if (app_.world->PlayerDefeated() || app_.exchange->exchangePeer != 0 || !worldInteraction->isAvailable()) {
        DropWorldInteraction();
        return;
    }
    if (stepEndsAt > 0 || walkRoute || !app_.world->PlayerAtCell(predictedCell) || app_.skills->CastingAttack(now)) {
        return;
    }
    // Moved out before open runs, so that open may start a new interaction without having it
    // overwritten.
    const WorldInteraction interaction = std::exchange(worldInteraction, std::nullopt).value();
    if (!MobileNavigation::WithinWalkRange(predictedCell, interaction.cell, InteractionRange)) return;
    SendWalk();
    interaction.open();
}

void Movement::WalkToMapCell(std::int32_t map, Cell destination, std::int32_t portalReach) {
    MobileWorld& world = *app_.world;
    if (!app_.worldLoaded || map != app_.journeys->worldMapId || app_.guri->guriTeleportExpires > 0 ||
        world.GuriPlayerMovementBlocked() || !CanWalk() || joystickPointer >= 0) {
        return;
    }
    CancelOtherWalking();

    const Cell from = RouteStart();
    if (portalReach <= 0) {
        portalArrivalPending = false;
    } else {
        // Already within reach, no step will end to raise the flag, so it is raised here and
        // UpdatePortalArrival takes over.
        portalArrivalPending = MobileNavigation::WithinWalkRange(from, destination, portalReach);
        if (portalArrivalPending) {
            walkRoute.reset();
            return;
        }
    }
    // An empty path is stored as well; UpdateMovement then treats it as a finished walk.
    walkRoute = world.Navigation().FindWalkPath(from, destination, portalReach);
}

// --- rest -------------------------------------------------------------------------------------------------------

bool Movement::TryStandPlayer(double now) {
    // A request to sit is still unanswered, so the wish to stand is remembered for
    // ApplyPlayerRest.
    if (pendingPlayerRest == true) {
        standAfterRestReply = true;
        return false;
    }
    // A pending request to stand already counts as standing, so walking need not wait for the
    // reply.
    if (!playerResting || pendingPlayerRest) return true;
    app_.playerActionBar->RequestPlayerRest(false, now);
    // If nothing is pending after the call, no request was made and the step has to wait.
    if (!pendingPlayerRest) return false;
    app_.world->SetPlayerInitialRest(app_.playerId, false);
    return true;
}

void Movement::ApplyPlayerRest(bool sitting) {
    playerResting = sitting;
    pendingPlayerRest.reset();
    // Taken and cleared on every reply, so an old wish cannot undo a later rest.
    const bool standWished = std::exchange(standAfterRestReply, false);
    if (!sitting) return;
    if (standWished) {
        app_.playerActionBar->RequestPlayerRest(false, app_.Now());
    } else {
        app_.groundItems->CancelGroundPickup();
    }
}

void Movement::UpdatePlayerRest(double now) {
    MobileWorld& world = *app_.world;
    // An overdue reply is given up, which frees TryStandPlayer to ask again. playerResting keeps
    // its last confirmed value.
    if (pendingPlayerRest && now >= playerRestReplyBy) {
        pendingPlayerRest.reset();
        standAfterRestReply = false;
        world.WakePlayer(now);
    }
    if (!world.AutoRestEnabled || !CanWalk() || attackBlocked || app_.exchange->exchangePeer != 0 ||
        app_.guri->guriTeleportExpires > 0 || world.GuriPlayerMovementBlocked() || joystickPointer >= 0 || walkRoute) {
        return;
    }
    const Skills& skills = *app_.skills;
    const GroundItems& items = *app_.groundItems;
    if (stepEndsAt > 0 || skills.pendingAttack || skills.repeatingAttack || skills.CastingAttack(now) ||
        items.pickupDestination || items.requestedPickup || !world.PlayerReadyToRest(now)) {
        return;
    }
    app_.playerActionBar->RequestPlayerRest(true, now);
}

// Clears only the local state; the server is told nothing.
void Movement::ResetPlayerRest() {
    playerResting = false;
    pendingPlayerRest.reset();
    standAfterRestReply = false;
}

}  // namespace quorvel
