// MobileWorld's scene services of gathering nodes, guri throws and ground items.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRenderable.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

// Compared with a squared distance, so a child may lie about 0.0016 units from the pivot.
constexpr float PivotToleranceSquared = 0.0000025f;
constexpr float GroundRayLength = 300;
constexpr float GatheringMarkerRise = 0.18f;
// The larger of this and the height share wins: a 600 pixel high view gives 9.6 and so uses 12, a
// 1000 pixel high one uses 16. The two meet at 750.
constexpr float GatheringMinRadius = 12;
constexpr float GatheringRadiusShare = 0.016f;
constexpr float BehindGroundSlack = 0.25f;
constexpr float GroundItemRise = 0.22f;
constexpr std::int32_t PickupPose = 43;

// Both bounds are inclusive. A field that does not read as an integer and one outside the range
// give the same empty result, so callers need a single check.
std::optional<std::int32_t> InRange(const GamePacket& fields, std::size_t index, std::int32_t min, std::int32_t max) {
    const auto value = fields.TryInt(index);
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

}  // namespace

// Gathering -------------------------------------------------------------------------------------------------------

void MobileWorld::BindGatheringPlacement(std::optional<glm::vec3> pivot) {
    // Cleared before any early return, so a failed bind leaves no scenery from the previous
    // placement to be picked.
    gatheringScenery.clear();
    if (!pivot || !ground) return;
    SceneObject* bound = nullptr;
    std::size_t counted = 0;
    for (SceneObject* child : ground->Children()) {
        // Only direct children of the ground whose whole name reads as an integer are candidates.
        if (!Text::TryParseInt(child->Name())) continue;
        const glm::vec3 d = child->GetTransform().LocalPosition() - *pivot;
        if (glm::dot(d, d) > PivotToleranceSquared) continue;
        bound = child;
        ++counted;
    }
    // The match must be unique. With two children on the same pivot neither is bound, and picking
    // falls back to the cell and the marker circle.
    if (counted != 1) return;
    ForEachInSubtree(*bound, [this](SceneObject& node) {
        if (auto* renderer = node.GetComponent<scene::SceneRenderable>()) gatheringScenery.push_back(renderer);
    });
}

// Accepts a tap in three ways, tried in order: on the marker's own ground cell, within a circle
// around the marker on screen, or on the bounds of the scenery that BindGatheringPlacement
// collected.
bool MobileWorld::TryPickGatheringNode(glm::vec2 viewport, Cell marker) {
    if (!view || !MapShown() || !navigation.Contains(marker.x, marker.y)) return false;
    if (Cell picked; TryPickGroundCell(viewport, picked) && picked == marker) return true;

    // The ground hit limits how far the later tests may reach, so a node hidden behind a hill is
    // not picked. A ray that misses the ground counts as reaching the full 300 units.
    const scene::Ray ray = view->ViewportPointToRay(viewport);
    scene::RaycastHit hit;
    const float groundDistance =
        GetEngine().GetScene().Physics().RayCast(ray.origin, ray.direction, GroundRayLength, GroundMask, hit)
            ? hit.distance
            : GroundRayLength;

    const PixelRect rect = view->GetPixelRect();
    // The tap arrives as a fraction of the view and is turned into pixels, the unit in which the
    // marker is projected and the radius is measured.
    const glm::vec2 tap{rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height};
    const glm::vec3 p = Position(marker.x, marker.y);
    const glm::vec3 screen = view->WorldToScreenPoint(p + glm::vec3(0, GatheringMarkerRise, 0));
    const float radius = std::max(GatheringMinRadius, GatheringRadiusShare * rect.height);
    // A point behind the camera can still project onto the screen, hence the depth check. The
    // slack keeps a marker standing on the ground from being rejected when the ray hits slightly
    // in front of it.
    if (screen.z > 0 && glm::distance(glm::vec2(screen), tap) <= radius &&
        glm::distance(p, ray.origin) <= groundDistance + BehindGroundSlack) {
        return true;
    }
    for (const scene::SceneRenderable* renderer : gatheringScenery) {
        if (!renderer || !renderer->Enabled() || !renderer->Object().ActiveInHierarchy()) continue;
        float distance = 0;
        // This tests bounding boxes rather than meshes, so a tap just beside the visible shape can
        // count. No slack applies here: the box must be entered before the ground.
        if (scene::IntersectRay(renderer->WorldBounds(), ray, distance) && distance < groundDistance) return true;
    }
    return false;
}

// Ground items ----------------------------------------------------------------------------------------------------

bool MobileWorld::TryGetGroundItemPosition(Cell cell, glm::vec3& position) {
    if (!MapShown() || !navigation.Contains(cell.x, cell.y)) return false;
    position = Position(cell.x, cell.y) + glm::vec3(0, GroundItemRise, 0);
    return true;
}

// Returns false without touching the marker's transform when the anchor is outside the view. By
// then `screen` is already written; only a missing view leaves it unchanged.
bool MobileWorld::PlaceGroundMarker(SceneObject& marker, const glm::vec3& anchor, float pixelsPerUiUnit,
                                    float iconOffset, glm::vec2& screen) const {
    if (!view) return false;
    const glm::vec3 projected = view->WorldToScreenPoint(anchor);
    screen = {projected.x, projected.y};
    const PixelRect rect = view->GetPixelRect();
    if (projected.z < view->NearClip() || projected.z > view->FarClip() || projected.x < rect.x ||
        projected.x >= rect.x + rect.width || projected.y < rect.y || projected.y >= rect.y + rect.height) {
        return false;
    }
    // World units one UI unit covers at the anchor's depth.
    const float fov = view->FieldOfView() * 3.14159265358979f / 180;
    // At depth 10 with a 60 degree field of view and a height of 1000 pixels, one pixel covers 10
    // * 2 * 0.577 / 1000 = 0.0115 world units; with 2 pixels per UI unit, u is 0.023. Scaling by
    // it keeps the marker's screen size constant at any depth.
    const float u = projected.z * 2 * std::tan(fov / 2) / rect.height * pixelsPerUiUnit;
    Transform& transform = marker.GetTransform();
    transform.SetLocalScale(glm::vec3(u * WorldPanelPixelsPerUnit));
    // Shifts the marker down along the camera's up axis, so that the point `iconOffset` UI units
    // above its origin lands on the anchor.
    transform.SetWorldPosition(anchor - u * iconOffset * view->Up());
    transform.SetWorldRotation(view->Object().GetTransform().WorldRotation());
    return true;
}

void MobileWorld::SetGroundPickupGesture(bool active) {
    if (!avatar) return;
    if (active) {
        avatar->SetGesture(PickupPose, false);
    } else {
        avatar->ClearGesture(PickupPose);
    }
}

// Guri --------------------------------------------------------------------------------------------------------------

bool MobileWorld::TryPickGuriDestination(glm::vec2 viewport, Cell& cell) {
    // Picked into a local so that the caller's cell stays unchanged when the tap misses or the
    // cell cannot be walked on.
    Cell picked;
    if (!TryPickGroundCell(viewport, picked) || !Navigation().IsWalkable(picked.x, picked.y)) return false;
    cell = picked;
    return true;
}

// True means that the local avatar was moved, not merely that the packet was applied: another
// actor glides too, yet the result is false. `localCell` is written in both cases, so use it only
// after true.
bool MobileWorld::ApplyGuriDisplacement(const GamePacket& fields, Cell& localCell) {
    if (fields.Count() < 10 || !MapShown()) return false;
    std::int32_t type = 0;
    MobileSceneActor* actor = nullptr;
    if (!TryFindActor(fields[2], fields[3], type, actor) || actor->Defeated) return false;
    const auto x = fields.TryInt(4), y = fields.TryInt(5);
    if (!x || !y || !navigation.Contains(*x, *y)) return false;
    if (fields[6] != "0" && fields[6] != "3") return false;
    const auto tenths = InRange(fields, 7, 1, 100);
    const auto pose = InRange(fields, 8, 0, 127);
    const auto landing = InRange(fields, 9, -1, 127);
    // Every field is checked before Glide, so a rejected packet moves nothing. Field 7 counts
    // tenths: 25 is passed on as 2.5.
    if (!tenths || !pose || !landing) return false;
    const Cell cell{*x, *y};
    actor->Glide(cell, Position(cell.x, cell.y), static_cast<float>(*tenths) * 0.1f, *pose, *landing);
    localCell = cell;
    return actor == avatar.get();
}

}  // namespace quorvel
