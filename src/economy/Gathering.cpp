/*
 * Binds the gathering node of the current map, asks the server to gather it when tapped, and walks
 * the player to the cell the server answers with. A "gather_node" packet sets the node; a tap
 * sends "gather" and opens a request with a deadline; "gather_walk" is obeyed only while that
 * request stands, and the delay of the timed action then moves the deadline once more. Cancelling
 * drops request, deadline and route but keeps the node, while resetting drops the node and its
 * placement too.
 */
#include "economy/Gathering.h"

#include <algorithm>
#include <limits>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "combat/Companions.h"
#include "combat/Skills.h"
#include "economy/Exchange.h"
#include "economy/GroundItems.h"
#include "economy/Guri.h"
#include "platform/core/Text.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "world/MobileNavigation.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// The map must be positive, so a worldMapId of 0 matches no packet.
bool IsCurrentMap(const MobileApp& app, std::int32_t map) {
    return map > 0 && map == app.journeys->worldMapId;
}

}  // namespace

// Both coordinates must lie in 0 to 32767; the cell is written only on success.
bool Gathering::TryGatherCell(const GamePacket& fields, std::size_t offset, Cell& cell) {
    const auto x = fields.TryInt(offset), y = fields.TryInt(offset + 1);
    constexpr std::int32_t Most = std::numeric_limits<std::int16_t>::max();
    if (!x || !y || *x < 0 || *y < 0 || *x > Most || *y > Most) return false;
    cell = {*x, *y};
    return true;
}

// "gather_node 7 0" says that map 7 has no node: it yields id 0 and leaves pivot and marker
// untouched. The other valid form has exactly ten fields and a positive node. The marker is parsed
// last, so a refused packet changes none of the outputs.
bool Gathering::TryGatherNode(const GamePacket& fields, std::int32_t& map, std::int32_t& id, glm::vec3& pivot,
                              Cell& marker) {
    if (!fields.Is("gather_node")) return false;
    const auto mapId = fields.TryInt(1), node = fields.TryInt(2);
    if (!mapId || *mapId <= 0 || !node) return false;
    if (fields.Count() == 3) {
        if (*node != 0) return false;
        map = *mapId;
        id = 0;
        return true;
    }
    const auto number = Text::TryParseUInt(fields[3]);
    const auto x = fields.TryInt(5), y = fields.TryInt(6), z = fields.TryInt(7);
    if (fields.Count() != 10 || *node <= 0 || !number || *number > std::numeric_limits<std::uint16_t>::max() ||
        fields[4] != "-1" || !x || !y || !z || !TryGatherCell(fields, 8, marker)) {
        return false;
    }
    map = *mapId;
    id = *node;
    // Positions arrive in thousandths: 1500 becomes 1.5.
    pivot = glm::vec3(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)) / 1000.0f;
    return true;
}

// "gather_walk 7 12 40 55" means map 7, node 12 and cell 40,55. As above, a refused packet leaves
// the outputs alone.
bool Gathering::TryGatherWalk(const GamePacket& fields, std::int32_t& map, std::int32_t& id, Cell& approach) {
    const auto mapId = fields.TryInt(1), node = fields.TryInt(2);
    if (!fields.Is("gather_walk") || fields.Count() != 5 || !mapId || *mapId <= 0 || !node || *node <= 0 ||
        !TryGatherCell(fields, 3, approach)) {
        return false;
    }
    map = *mapId;
    id = *node;
    return true;
}

bool Gathering::HitsPlayer(const GamePacket& fields) const {
    if (fields.Is("dm")) {
        const auto damage = fields.TryInt(3);
        return fields.Count() == 4 && fields[1] == "1" && fields.TryInt(2) == app_.playerId && damage && *damage > 0;
    }
    if (fields.Is("su")) {
        const auto damage = fields.TryInt(13);
        return fields.Count() >= 16 && fields[3] == "1" && fields.TryInt(4) == app_.playerId && damage && *damage > 0;
    }
    return false;
}

void Gathering::HandleGatheringPacket(const GamePacket& fields) {
    if (fields.Is("at") || fields.Is("scene") || fields.Is("mapout") || fields.Is("mapclear")) {
        ResetGathering();
        return;
    }
    std::int32_t map = 0, id = 0;
    if (glm::vec3 pivot; fields.Is("gather_node")) {
        Cell marker;
        if (TryGatherNode(fields, map, id, pivot, marker) && IsCurrentMap(app_, map)) {
            SetNode(id, marker, id > 0 ? std::optional<glm::vec3>(pivot) : std::nullopt);
        }
    } else if (Cell approach; fields.Is("gather_walk")) {
        // The id must match both the bound node and the pending request, so an answer that arrives
        // after a cancel, when gatherRequest is 0, starts no walk.
        if (TryGatherWalk(fields, map, id, approach) && IsCurrentMap(app_, map) && id == gatherNode.Id &&
            id == gatherRequest && GatheringApproachActive()) {
            WalkToGatheringNode(approach);
        }
    } else if (HitsPlayer(fields)) {
        CancelGatheringApproach();
    }
}

void Gathering::SetNode(std::int32_t id, Cell marker, std::optional<glm::vec3> pivot) {
    // A repeat of the bound node must not disturb an approach that is under way. Id 0 passes here
    // when a node is bound and so clears it.
    if (id == gatherNode.Id) return;
    ResetGathering();
    gatherNode = {id, marker};
    if (pivot && app_.world) app_.world->BindGatheringPlacement(pivot);
}

// Expiry does not clear the request; it only stops counting here until something cancels it.
bool Gathering::GatheringApproachActive() const {
    return gatherRequest != 0 && app_.Now() < gatherDeadline;
}

// True means the tap was used up, even when the player's state lets no request go out; false means
// it did not hit the node.
bool Gathering::TryGatheringTap(ui::Vec2 viewport) {
    if (gatherNode.Id == 0 || !app_.worldLoaded) return false;
    if (!app_.world->TryPickGatheringNode({viewport.x, viewport.y}, gatherNode.Marker)) return false;
    Movement& movement = *app_.movement;
    if (GatheringApproachActive() || app_.world->PlayerDefeated() || !movement.canMove || movement.moveSpeed <= 0 ||
        movement.joystickPointer >= 0 || !app_.game || app_.exchange->exchangePeer != 0) {
        return true;
    }
    app_.groundItems->CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    movement.DropWorldInteraction();
    app_.journeys->StopWorldJourney(std::nullopt);
    // Clears what an expired request left behind. It has to run before the new request is stored,
    // because it zeroes both id and deadline.
    CancelGatheringApproach();
    movement.walkRoute.reset();
    movement.portalArrivalPending = false;
    gatherRequest = gatherNode.Id;
    gatherDeadline = app_.Now() + ReplySeconds;
    app_.SendWindowPacket(Text::Format("gather {0}", gatherNode.Id));
    return true;
}

void Gathering::WalkToGatheringNode(Cell target) {
    Movement& movement = *app_.movement;
    MobileWorld& world = *app_.world;
    // The state is checked again because it may have changed between the tap and the answer.
    if (!app_.worldLoaded || !world.CanGatherAt(target) || app_.guri->guriTeleportExpires > 0 ||
        world.GuriPlayerMovementBlocked() || world.PlayerDefeated() || app_.exchange->exchangePeer != 0 ||
        movement.joystickPointer >= 0 || !movement.canMove || movement.moveSpeed <= 0) {
        CancelGatheringApproach();
        return;
    }
    const Cell start = movement.stepEndsAt > 0 ? movement.stepCell : movement.predictedCell;
    std::deque<Cell> path = world.Navigation().FindWalkPath(start, target, 0);
    // Standing on the target already counts as arrived, whatever the path holds. Otherwise an
    // empty path, or one that ends elsewhere, means the cell is out of reach.
    if (start == target || (!path.empty() && path.back() == target)) {
        app_.companions->FollowPlayerWithCompanions();
        // Movement gets a copy and gatheringRoute keeps the same cells, which lets
        // CancelGatheringApproach recognise its own route later.
        movement.walkRoute = path;
        gatheringRoute = std::move(path);
        gatherDeadline = app_.Now() + WalkSeconds;
        return;
    }
    CancelGatheringApproach();
    app_.ShowPlayerNotice(
        MobileLanguage::Text("This gathering spot cannot be reached.", "Ce point de récolte est inaccessible."));
}

// Only the player's own gathering action counts. A delay of 5000 ms started at 100 keeps the
// approach alive until 106, slack included; a delay of zero or less cancels it.
void Gathering::ApplyGatheringDelay(const std::string& packet, std::int32_t milliseconds, double startedAt) {
    if (gatherRequest == 0 || packet != Text::Format("guri 5 1 {0} 0 3", app_.playerId)) return;
    if (milliseconds > 0) {
        gatherDeadline = startedAt + milliseconds / 1000.0 + DelaySlackSeconds;
    } else {
        CancelGatheringApproach();
    }
}

void Gathering::CancelGatheringApproach() {
    if (gatherRequest == 0) return;
    Movement& movement = *app_.movement;
    // The route is walked from its front, so it is still ours while what is left of it ends ours.
    const auto& walking = movement.walkRoute;
    // With a route of A, B, C, a remainder of B, C is still ours, while a route ending elsewhere
    // belongs to another action and is kept. The size test also keeps the comparison from running
    // past the stored route.
    if (gatheringRoute && walking && walking->size() <= gatheringRoute->size() &&
        std::equal(walking->rbegin(), walking->rend(), gatheringRoute->rbegin())) {
        movement.walkRoute.reset();
    }
    gatheringRoute.reset();
    gatherRequest = 0;
    gatherDeadline = 0;
    movement.portalArrivalPending = false;
}

void Gathering::ResetGathering() {
    CancelGatheringApproach();
    gatherNode = {};
    if (app_.world) app_.world->BindGatheringPlacement(std::nullopt);
}

}  // namespace quorvel
