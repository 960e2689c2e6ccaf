// MobileWorld's picking, selection marker and screen projections.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

// Turns taps into ground cells and actors, keeps a marker over the selected actor, projects world
// points to the screen, and finds targets for combat and skills. Lookups start from the actors
// table, and each applies its own filter for what may be selected, seen or attacked.
// SetSelectedActor stores the actor and builds the marker on first use; TrackSelectionMarker has
// to run again whenever the actor moves or its state changes. Screen queries need the camera in
// view and fail without it.
constexpr std::string_view MarkerModel = "Quorvel/Target/marker";
constexpr float MarkerRise = 0.2f;
constexpr std::size_t MaxSkillTargets = 30;

// A point behind the camera can still project to plausible x and y, so depth is tested too. The
// far edges are excluded: with x 0 and width 100, 99.5 is on screen and 100 is not.
bool OnScreen(const scene::Camera& camera, const glm::vec3& screen) {
    const PixelRect rect = camera.GetPixelRect();
    return screen.z > 0 && screen.x >= rect.x && screen.x < rect.x + rect.width && screen.y >= rect.y &&
           screen.y < rect.y + rect.height;
}

// Another player's stealth hides an actor from picking even while its reveal pulse shows it faintly.
bool Pickable(const MobileSceneActor& actor) {
    return actor.CanBeSelected() && !actor.HideOverhead();
}

}  // namespace

bool MobileWorld::TryPickGroundCell(glm::vec2 viewport, Cell& cell) const {
    if (!view || !MapShown()) return false;
    const scene::Ray ray = view->ViewportPointToRay(viewport);
    scene::RaycastHit hit;
    if (!GetEngine().GetScene().Physics().RayCast(ray.origin, ray.direction, 300, GroundMask, hit)) return false;
    // Grid x runs toward negative X with two cells per world unit: a hit at x -5.3, z 7.8 is cell
    // (10, 15). Floor matters just outside the grid: x 0.2 gives -1, which Contains can refuse,
    // where plain truncation would give cell 0.
    const Cell picked{static_cast<std::int32_t>(std::floor(-2 * hit.point.x)),
                      static_cast<std::int32_t>(std::floor(2 * hit.point.z))};
    if (!navigation.Contains(picked.x, picked.y)) return false;
    cell = picked;
    return true;
}

// Measures from the cursor to the nearest point of each actor's screen bounds, so a near miss
// still picks. Returns a default key when nothing is close enough.
ActorKey MobileWorld::PickActor(glm::vec2 normalized) const {
    if (!view || !MapShown()) return {};
    const PixelRect rect = view->GetPixelRect();
    const glm::vec2 cursor{rect.x + normalized.x * rect.width, rect.y + normalized.y * rect.height};
    // The reach scales with the screen: 1600 pixels wide gives 20, and the result stays between 12
    // and 30 pixels.
    const float tolerance = std::clamp(rect.width / 80, 12.0f, 30.0f);
    float bestDistance = tolerance * tolerance;
    float bestDepth = std::numeric_limits<float>::infinity();
    ActorKey picked;
    for (const auto& [key, actor] : actors) {
        ui::Rect bounds;
        float depth = 0;
        if (!Pickable(*actor) || !actor->TryGetScreenBounds(*view, bounds, depth)) continue;
        const glm::vec2 clamped{std::clamp(cursor.x, bounds.x, bounds.x + bounds.width),
                                std::clamp(cursor.y, bounds.y, bounds.y + bounds.height)};
        const glm::vec2 d = cursor - clamped;
        const float distance = glm::dot(d, d);
        // Distances are squared. A cursor inside several overlapping bounds is at distance 0 from
        // each, and then the smaller depth wins.
        if (distance > bestDistance || (distance == bestDistance && !(depth < bestDepth))) continue;
        bestDistance = distance;
        bestDepth = depth;
        picked = key;
    }
    return picked;
}

bool MobileWorld::CanPickActor(ActorKey key) const {
    const auto found = actors.find(key);
    return view && MapShown() && found != actors.end() && Pickable(*found->second);
}

void MobileWorld::SetSelectedActor(std::int32_t type, std::int32_t id) {
    const auto found = actors.find({type, id});
    // A plain pointer to an actor owned by the table, so the selection must be changed before that
    // actor is removed. An unknown key clears the selection and hides the marker.
    selectedActor = found == actors.end() ? nullptr : found->second.get();
    if (!selectedActor) {
        if (selectionMarker) selectionMarker->SetActive(false);
        return;
    }
    if (!selectionMarker) {
        auto model = maps_.Load(MarkerModel,
                                [](std::string_view at) { return MobileContentAssets::Load(at, AssetType::Model); });
        // Without the model the selection itself still stands, and loading is tried again at the
        // next selection.
        if (!model || !content) return;
        selectionMarker = &model->Instantiate(*content, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
        // The renderers are gathered once, when the marker is created, so a tint change needn't
        // walk the subtree.
        ForEachInSubtree(*selectionMarker, [this](SceneObject& node) {
            if (auto* renderer = node.GetComponent<scene::MeshRenderer>()) selectionMeshes.push_back(renderer);
        });
    }
    TrackSelectionMarker();
    // The marker is shared by successive targets; this clears an attack tint left from the one
    // before.
    SetSelectionAttackTint(false);
}

void MobileWorld::SetSelectionAttackTint(bool attacking) {
    if (!selectionMarker) return;
    if (!selectionMaterial) selectionMaterial = std::make_unique<scene::MaterialPropertyBlock>();
    selectionMaterial->SetColor("_BaseColor", attacking ? glm::vec4(1, 0, 1, 1) : glm::vec4(1, 1, 1, 1));
    for (scene::MeshRenderer* renderer : selectionMeshes) renderer->SetPropertyBlock(*selectionMaterial);
}

void MobileWorld::TrackSelectionMarker() {
    if (!selectionMarker) return;
    // An actor that can't be selected for now hides the marker but remains the selection, so the
    // marker returns once it can.
    const bool shown = selectedActor && selectedActor->CanBeSelected();
    selectionMarker->SetActive(shown);
    if (shown)
        selectionMarker->GetTransform().SetLocalPosition(selectedActor->HeadPoint() + glm::vec3(0, MarkerRise, 0));
}

bool MobileWorld::TryGetSelectedScreenPoint(glm::vec2& point) const {
    return selectedActor && selectedActor->CanBeSelected() && TryProjectActorPoint(selectedActor, true, point);
}

// Gives null for an unknown actor as well as for one whose overhead is hidden, so the projections
// built on it fail in both cases.
const MobileSceneActor* MobileWorld::ActorForOverhead(std::int32_t type, std::int32_t id) const {
    const MobileSceneActor* actor = FindActor(type, id);
    return actor && !actor->HideOverhead() ? actor : nullptr;
}

// Projects the head point or the object's own position. The point is written only when it falls
// inside the camera's pixel rectangle.
bool MobileWorld::TryProjectActorPoint(const MobileSceneActor* actor, bool head, glm::vec2& point) const {
    if (!actor || !view) return false;
    const glm::vec3 world = head ? actor->HeadPoint() : actor->Transform.GetTransform().WorldPosition();
    const glm::vec3 screen = view->WorldToScreenPoint(world);
    if (!OnScreen(*view, screen)) return false;
    point = {screen.x, screen.y};
    return true;
}

bool MobileWorld::TryGetActorScreenPoint(std::int32_t type, std::int32_t id, glm::vec2& point) const {
    return TryProjectActorPoint(ActorForOverhead(type, id), true, point);
}

bool MobileWorld::TryGetActorFeetScreenPoint(std::int32_t type, std::int32_t id, glm::vec2& point) const {
    return TryProjectActorPoint(ActorForOverhead(type, id), false, point);
}

bool MobileWorld::TryGetPickupTarget(std::int32_t type, std::int32_t id, glm::vec3& target) const {
    // Zeroed up front, so a failed call overwrites the caller's old value, unlike the screen point
    // queries.
    target = glm::vec3(0);
    const MobileSceneActor* actor = ActorForOverhead(type, id);
    if (!actor) return false;
    target = actor->HeadPoint();
    return true;
}

bool MobileWorld::TryGetDamageAnchor(std::int32_t type, std::int32_t id, glm::vec3& point) const {
    // Uses FindActor, not ActorForOverhead, so an actor with a hidden overhead still gets an
    // anchor.
    const MobileSceneActor* actor = FindActor(type, id);
    if (!actor) return false;
    const glm::vec3 position = actor->Transform.GetTransform().WorldPosition();
    // Sits at 70 percent of the head height: a head 2 units up gives 1.4. Heights under 0.18 count
    // as 0.18, which keeps the anchor at least 0.126 above the feet even if the head point is at
    // or below them.
    point = position + glm::vec3(0, 0.7f * std::max(0.18f, actor->HeadPoint().y - position.y), 0);
    return true;
}

bool MobileWorld::TryProjectDamage(const glm::vec3& anchor, const glm::vec3& offset, glm::vec2& screen,
                                   float& pixelsPerUnit) const {
    if (!view) return false;
    const glm::vec3 right = view->Right();
    // The offset follows the camera's own right and up axes, so it moves the same way on screen
    // however the camera is turned.
    const glm::vec3 p = anchor + offset.x * right + offset.y * view->Up();
    const glm::vec3 projected = view->WorldToScreenPoint(p);
    // Just the depth is tested, so the result may lie outside the screen edges.
    if (projected.z <= 0) return false;
    screen = {projected.x, projected.y};
    // The scale at this depth is found by projecting a second point one unit to the right: 400 and
    // 460 give 60 pixels per unit.
    pixelsPerUnit = view->WorldToScreenPoint(p + right).x - projected.x;
    return pixelsPerUnit > 0;
}

bool MobileWorld::TryGetQuestScreenDirection(glm::vec2 destination, glm::vec2 feet, glm::vec2& direction) const {
    if (!avatar || !view) return false;
    const glm::vec2 d = destination - PlayerGridPosition();
    // Within one cell there is no direction to show. This also keeps a zero vector away from
    // normalize.
    if (glm::dot(d, d) <= 1) return false;
    const glm::vec2 n = glm::normalize(d);
    // Grid x runs toward −X in the world.
    const glm::vec3 position = avatar->Transform.GetTransform().WorldPosition();
    // Projects a point 1.5 units from the player toward the destination, and the arrow direction
    // is taken from the feet to it. Projecting a near point avoids the destination itself, which
    // may be behind the camera.
    const glm::vec3 w{position.x - 1.5f * n.x, position.y, position.z + 1.5f * n.y};
    const glm::vec3 projected = view->WorldToScreenPoint(w);
    const glm::vec2 v = glm::vec2(projected) - feet;
    // A shift of half a pixel or less is too small to give a direction.
    if (projected.z <= 0 || glm::dot(v, v) <= 0.25f) return false;
    direction = glm::normalize(v);
    return true;
}

bool MobileWorld::TryGetCombatTargetCell(ActorKey target, Cell& cell) const {
    const MobileSceneActor* actor = FindActor(target.type, target.id);
    if (!actor || !actor->CanBeSelected()) return false;
    // Actors of type 2 count as targets only when they have an owner.
    if (target.type == 2 && !actor->CompanionOwner) return false;
    cell = actor->Cell;
    return true;
}

bool MobileWorld::TryGetInteractionCell(std::int32_t type, std::int32_t id, Cell& cell) const {
    const auto found = actors.find({type, id});
    if (found == actors.end() || !found->second->CanBeSelected() || found->second->IsCompanion) return false;
    cell = found->second->Cell;
    return true;
}

bool MobileWorld::TryGetControlledCompanionCell(std::int32_t id, Cell& cell) const {
    const auto found = actors.find({2, id});
    if (found == actors.end()) return false;
    const MobileSceneActor& companion = *found->second;
    // The companion must belong to this avatar, and gives no cell while defeated or in the middle
    // of an attack animation.
    if (companion.CompanionOwner != avatarId || companion.Defeated || companion.AttackAnimating()) return false;
    cell = companion.Cell;
    return true;
}

// Returns 0 when there is no avatar, the same value as when no monster is in range.
std::int32_t MobileWorld::NearbyMonster(float range, std::int32_t preferred) const {
    return avatar ? NearbyMonsterFrom(PlayerGridPosition(), range, preferred) : 0;
}

std::int32_t MobileWorld::NearbyMonsterFrom(glm::vec2 origin, float range, std::int32_t preferred) const {
    const float limit = range * range;
    std::int32_t chosen = 0;
    float best = limit;
    for (const auto& [key, actor] : actors) {
        if (key.type != 3 || !actor->Selectable) continue;
        const glm::vec2 d = GridPosition(actor->Transform.GetTransform().WorldPosition()) - origin;
        const float distance = glm::dot(d, d);
        // The preferred monster wins anywhere within range, even over a closer one already chosen.
        if (key.id == preferred && distance <= limit) return preferred;
        // The second test lets in a monster exactly at the limit: with range 5, best starts at 25,
        // and a distance of 25 is accepted while nothing is chosen.
        if (distance < best || (distance == best && chosen == 0)) {
            chosen = key.id;
            best = distance;
        }
    }
    return chosen;
}

std::string MobileWorld::SkillCellTargets(Cell origin, Cell target, std::int32_t primary,
                                          const std::vector<Cell>& mask) const {
    // Reduces the direction to a sign per axis, so there are eight facings. Target (8, 5) seen
    // from (5, 5) gives a 1 and c 0.
    const int a = (target.x > origin.x) - (target.x < origin.x);
    const int c = (target.y > origin.y) - (target.y < origin.y);
    std::set<std::pair<std::int32_t, std::int32_t>> hit;
    for (const Cell& m : mask) {
        Cell offset = m;
        // The mask is drawn for a caster facing (0, −1); turn it toward the target.
        if (!(target == origin)) offset = {-(a * m.y + c * m.x), a * m.x - c * m.y};
        hit.emplace(origin.x + offset.x, origin.y + offset.y);
    }
    std::vector<std::int32_t> ids;
    for (const auto& [key, actor] : actors) {
        if (key.type != 3 || key.id == primary || !actor->Selectable) continue;
        if (!MobileNavigation::WithinWalkRange(origin, actor->Cell, 10)) continue;
        if (hit.contains({actor->Cell.x, actor->Cell.y})) ids.push_back(key.id);
    }
    // Sorting before the cut makes the result independent of table order: the lowest ids stay when
    // there are more than 30.
    std::sort(ids.begin(), ids.end());
    if (ids.size() > MaxSkillTargets) ids.resize(MaxSkillTargets);
    // The count comes first, then a type and id pair for each monster: ids 12 and 40 give "mtlist
    // 2 3 12 3 40".
    std::string list = Text::Format("mtlist {0}", static_cast<std::int32_t>(ids.size()));
    for (std::int32_t id : ids) list += Text::Format(" 3 {0}", id);
    return list;
}

}  // namespace quorvel
