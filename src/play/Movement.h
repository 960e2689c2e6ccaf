#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"
#include "world/MobileActorMove.h"

namespace quorvel {

class MobileApp;

// The player's movement: the client walks ahead of the server cell by cell, animating each step at once and
// reporting the cells reached in batched "walk" packets, which the server's own moves confirm or correct. Steps
// come from the joystick or from a route of the path finder (ground taps, approaches to an interaction). Also the
// server's movement condition and the player's rest state. Main thread only.
class Movement {
public:
    // One "walk" covers a straight run of at most max(1, speed / BatchSpeedDivisor) cells.
    static constexpr double BatchSpeedDivisor = 3;
    static constexpr double BatchTolerance = 0.0001;
    // An own move glides the actor to the server's cell; a teleport places it.
    static constexpr float CorrectionGlideSeconds = 0.12f;
    // A controlled companion moved by the server gets no move of ours for this long.
    static constexpr double CompanionTeleportPause = 0.35;
    static constexpr double CompanionMovePause = 0.15;
    static constexpr std::int32_t InteractionRange = 3;
    static constexpr float PortalRadiusSquared = 2;
    // The joystick's reach is this share of its content width; the knob travels this far in UI pixels.
    static constexpr float JoystickRadiusShare = 0.4f;
    static constexpr float KnobTravel = 40;

    // What the player walks to and then opens: an NPC, a shop, a time-space stone.
    struct WorldInteraction {
        Cell cell;
        std::function<bool()> isAvailable;
        std::function<void()> open;
    };

    explicit Movement(MobileApp& app) : app_(app) {}

    // The cell the server knows: last sent in a "walk" or received in an own move.
    Cell playerCell;
    // The end of the last finished step of the prediction.
    Cell predictedCell;
    // The destination of the step being animated.
    Cell stepCell;
    // The cell delta of the last step taken.
    Cell walkDirection;
    // Cells still to walk, the next step first.
    std::optional<std::deque<Cell>> walkRoute;
    // Joystick vector: x to the right, y up, length at most 1.
    ui::Vec2 movement;
    // The pointer holding the joystick; -1 when none.
    std::int32_t joystickPointer = -1;
    // The joystick of the current HUD page and its knob; none before the first HUD.
    ElementRef joystick;
    ElementRef joystickKnob;
    // From the server's condition packet.
    std::int32_t moveSpeed = 0;
    bool canMove = false;
    bool attackBlocked = false;
    // Grid distance walked since the last "walk" was sent.
    double walkedDistance = 0;
    // The last "walk" sent: its storage serves the next one.
    std::string walkPacket;
    // 1 for a straight step, √2 for a diagonal one.
    double stepLength = 0;
    // Unscaled time at which the current step ends; 0 when no step runs.
    double stepEndsAt = 0;
    bool portalArrivalPending = false;
    std::optional<WorldInteraction> worldInteraction;
    bool playerResting = false;
    // The rest state asked for (true to sit) and not yet answered.
    std::optional<bool> pendingPlayerRest;
    bool standAfterRestReply = false;
    double playerRestReplyBy = 0;

    // The joystick vector from a pointer position local to the joystick element.
    void SetMovement(ui::Vec2 localPosition);
    // The joystick vector from the knob's offset as a share of the joystick's reach, in UI axes (y down).
    void SetJoystickOffset(ui::Vec2 offset);
    void ResetJoystick();
    // A new map's joystick: let go, its knob centred, enabled where the map could be shown.
    void ResetJoystickForMap(bool enabled);
    void ReleaseJoystick(std::int32_t pointer);
    // The joystick taken by `pointer`: whatever the player was walking to or approaching is dropped.
    void TakeJoystick(std::int32_t pointer);
    // The first step of a joystick walk, in the frame the joystick was taken.
    void StartJoystickWalk();

    void UpdateMovement(double now, double frameTime);
    // Flushes the prediction to the server.
    void SendWalk();
    // Makes `cell` both the known and the predicted cell and drops everything in flight; the actor is not moved.
    void ResetWalkPrediction(Cell cell, bool keepAttack);
    void ApplyActorMove(const MobileActorMove& move);
    void UpdatePortalArrival();
    void UpdateWorldInteraction(double now);
    // Routes the player to a cell of the current map; within `portalReach` (when positive) of it the portal
    // test of the next frame takes over.
    void WalkToMapCell(std::int32_t map, Cell destination, std::int32_t portalReach);
    // Walks to within 3 cells of `cell`, then runs `open` while `isAvailable` holds.
    void ApproachWorldInteraction(Cell cell, std::function<bool()> isAvailable, std::function<void()> open);

    // Makes sure the player stands before moving; true when moving may start now.
    bool TryStandPlayer(double now);
    // The server's answer to a rest request for the own player.
    void ApplyPlayerRest(bool sitting);
    // Forgets an unanswered rest request, and sits an idle player down when the automatic rest is on.
    void UpdatePlayerRest(double now);
    void ResetPlayerRest();

    // A pending world interaction is dropped with the walk route.
    void DropWorldInteraction();

private:
    // The player may walk: allowed by the server with a positive speed and not defeated.
    bool CanWalk() const;
    // Where a new route starts: the end of the running step, else the predicted cell.
    Cell RouteStart() const { return stepEndsAt > 0 ? stepCell : predictedCell; }
    // What else the player was walking to or approaching: the ground pickup, the attack, the interaction, the
    // journey and the gathering; the companions follow the player again.
    void CancelOtherWalking();

    MobileApp& app_;
};

}  // namespace quorvel
