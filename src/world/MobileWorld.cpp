/*
 * Holds the shown map, its actors and the camera that follows them. ShowMap loads the model and
 * walking grid, builds everything under one content node and places the player's avatar, which is
 * kept apart from the actors map; the placing and moving calls then change actors by type and id.
 * LateUpdate advances them, aims the camera and draws, in that order. ClearScene tears it all
 * down, and must drop the raw pointers into the content together with the nodes they refer to.
 */
#include "world/MobileWorld.h"

#include <algorithm>
#include <cmath>

#include "content/MobileContentAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileActorVisual.h"
#include "world/MobileMapCamera.h"
#include "world/MobileMapEffect.h"
#include "world/MobileMapLighting.h"
#include "world/MobileMapModelAnimation.h"
#include "world/MobilePortalEffect.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

constexpr glm::vec4 DefaultBackground{130 / 255.0f, 171 / 255.0f, 193 / 255.0f, 1};

glm::vec4 Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }


}  // namespace

MobileWorld::MobileWorld() { SetLateUpdateOrder(LateOrder); }

MobileWorld::~MobileWorld() = default;

void MobileWorld::OnCreate() {
    MobileMapCamera::Register();
    MobileMapEffect::Register();
    MobileMapLighting::Register();
    MobileMapModelAnimation::Register();
    MobilePortalEffect::Register();
}

// Scene life --------------------------------------------------------------------------------------------------------

void MobileWorld::EnsureScene(const glm::vec4& background) {
    // The camera is created once and reused for later maps, while the content node is new on each
    // call. The previous content must therefore be cleared first, or its pointer would be lost.
    if (!view) {
        SceneObject& node = GetEngine().CreateObject("Mobile Camera", &Object());
        view = &node.AddComponent<scene::Camera>();
    }
    view->SetBackgroundColor(background);
    view->SetEnabled(true);
    content = &GetEngine().CreateObject("World content", &Object());
}

// The old scene is hidden before anything is loaded, so a false result leaves no map shown rather
// than the previous one. The model, the grid and the camera settings are required; the background
// is optional.
bool MobileWorld::ShowMap(std::int32_t id, std::int32_t playerId, const MobilePlayerAppearance& look, Cell cell,
                          std::int32_t direction) {
    Hide();
    if (mapsRevision_ != MobileContentAssets::Revision()) {
        // New packs may carry other maps: models read from the previous ones are stale.
        maps_.Clear();
        mapsRevision_ = MobileContentAssets::Revision();
    }
    const std::string path = Text::Format("Quorvel/Maps/{0}", id);
    auto model = maps_.Load(path, [](std::string_view at) { return MobileContentAssets::Load(at, AssetType::Model); });
    auto grid = MobileContentAssets::Load(path + ".grid", AssetType::Bytes);
    if (!model || !grid) return false;
    if (!navigation.Load({reinterpret_cast<const std::uint8_t*>(grid->data()), grid->size()})) return false;

    glm::vec4 background = DefaultBackground;
    // Only a file of exactly three bytes, read as red, green and blue, replaces the default
    // colour; anything else is ignored without failing the map.
    if (auto bytes = MobileContentAssets::Load(path + ".background", AssetType::Bytes); bytes && bytes->size() == 3) {
        const auto* rgb = reinterpret_cast<const std::uint8_t*>(bytes->data());
        background = Rgb(rgb[0], rgb[1], rgb[2]);
    }
    EnsureScene(background);
    // The model is mirrored in x to match Position, where a growing cell x means a falling world
    // x.
    ground = &model->Instantiate(*content, {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    mapCamera = FindInSubtree<MobileMapCamera>(*ground);
    if (!mapCamera) {
        // A map the camera cannot be set up for is no map: leave nothing of it behind.
        Log::Warning("Map " + path + " carries no camera settings");
        ClearScene();
        navigation.Clear();
        return false;
    }
    cameraHeading = mapCamera->Heading();
    cameraPitch = mapCamera->Pitch();
    view->SetFieldOfView(DefaultFieldOfView);
    view->SetNearClip(NearPlane);
    view->SetFarClip(FarPlane);
    // Position casts rays at the ground just below. Without this step they could miss the newly
    // placed colliders, and a miss is cached as height 0 for that cell.
    GetEngine().GetScene().Physics().SyncTransforms();

    // The avatar's node is named with id 0 and stays outside `actors`; FindActor reaches it
    // through avatarId instead.
    avatar = Actor(1, 0, look.Class, look, -1);
    followAvatar = true;
    avatarId = playerId;
    avatar->Cell = cell;
    avatar->Direction = std::clamp(direction, 0, 7);
    avatar->Move(cell, Position(cell.x, cell.y), 0);
    // Sets the focus straight onto the avatar, so the first camera placement starts there and not
    // at the previous map's focus.
    focus = avatar->Transform.GetTransform().WorldPosition();
    TrackCamera();
    return true;
}

void MobileWorld::Hide() {
    ClearScene();
    // The stage is kept for the next carousel, out of sight.
    if (lobbyBackdrop) lobbyBackdrop->SetActive(false);
}

void MobileWorld::ClearScene() {
    ClearMinilandObjects();
    gatheringScenery.clear();
    if (content) {
        content->SetActive(false);
        content->Destroy();
    }
    content = nullptr;
    ground = nullptr;
    mapCamera = nullptr;
    // The actors belong to this object but their nodes to the content, so both go in the same
    // call; an actor kept longer would hold a reference to a destroyed node.
    avatar.reset();
    lobbySideCharacters.clear();
    lobbyCompanions.clear();
    yaw = 0;
    rotationSpeed = 0;
    // Plain pointers to actors or nodes that are going away; nothing resets them by itself.
    cameraFocusActor = nullptr;
    selectedActor = nullptr;
    selectionMarker = nullptr;
    selectionMeshes.clear();
    criticalShakeAt = -1;
    worldDanceAt = -1;
    avatarId = 0;
    navigation.Clear();
    // Cached points hold ground heights of this map and would put actors at wrong heights on the
    // next one.
    cellPositions.clear();
    actors.clear();
    actorParties.clear();
    personalShopOwners.clear();
    completedDeaths.clear();
    // Their nodes went with the content.
    portalViews.clear();
    portalMapInstanced = false;
    worldEffects.clear();
    // Clearing the weather also puts back and forgets the saved clear colour. If it survived, the
    // end of a later fog would give the new map the old map's background.
    SetWeatherEnvironment(std::nullopt, std::nullopt, std::nullopt, {0, 0});
    if (view) view->SetEnabled(false);
}

// Registry ----------------------------------------------------------------------------------------------------------

MobileSceneActor* MobileWorld::FindActor(std::int32_t type, std::int32_t id) const {
    // The avatar takes precedence over an entry in `actors` with the same player id.
    if (type == 1 && id == avatarId && avatar) return avatar.get();
    const auto found = actors.find({type, id});
    return found == actors.end() ? nullptr : found->second.get();
}

// Once both tokens parse, `type` is written even when no actor is found; `actor` is then null. If
// either token fails to parse, neither output is touched.
bool MobileWorld::TryFindActor(std::string_view typeToken, std::string_view idToken, std::int32_t& type,
                               MobileSceneActor*& actor) const {
    const auto parsedType = Text::TryParseInt(typeToken);
    const auto parsedId = Text::TryParseInt(idToken);
    if (!parsedType || !parsedId) return false;
    type = *parsedType;
    actor = FindActor(*parsedType, *parsedId);
    return actor != nullptr;
}

// Builds the node and attaches a sprite visual; if that gives none, a capsule stands in. The
// caller owns the returned record, while the node belongs to the current content.
std::unique_ptr<MobileSceneActor> MobileWorld::Actor(std::int32_t type, std::int32_t id, std::int32_t visual,
                                     const MobilePlayerAppearance& look, std::int32_t creatureForm) {
    SceneObject& node = GetEngine().CreateObject(Text::Format(type == 3 ? "Monster {0}" : "Character {0}", id), content);
    MobileActorVisual* sprite = MobileActorVisual::TryAttach(node, type, visual, look, creatureForm);
    SceneObject* body = nullptr;
    if (!sprite) {
        body = &GetEngine().CreateObject("Body", &node);
        // The body's centre sits at 0.42, half of the actor's StandingHeight of 0.84.
        body->GetTransform().SetLocalPosition({0, 0.42f, 0});
        body->GetTransform().SetLocalScale({0.38f, 0.42f, 0.38f});
        auto& renderer = body->AddComponent<scene::MeshRenderer>(scene::Mesh::Capsule());
        if (!actorMaterial) actorMaterial = scene::Material::Create("Quorvel/Map Surface");
        if (actorMaterial) {
            renderer.SetMaterial(actorMaterial);
            // One material serves every fallback body; the colour by type goes into the renderer's
            // own property block, so it does not tint the others.
            scene::MaterialPropertyBlock block;
            block.SetColor("_BaseColor", type == 2 ? Rgb(189, 154, 87) : type == 3 ? Rgb(180, 87, 78) : Rgb(68, 133, 179));
            renderer.SetPropertyBlock(block);
        }
    }
    return std::make_unique<MobileSceneActor>(node, sprite, look, visual, creatureForm, body);
}

// Adds the actor or updates the one already there. An existing actor keeps its visual, so
// `appearance` matters only on creation; for type 3 the creature form is still applied. A
// zero-second move places it at once.
void MobileWorld::PlaceActor(std::int32_t type, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t appearance,
                             std::int32_t direction, std::optional<std::int32_t> companionOwner, bool isCompanion,
                             std::int32_t creatureForm, bool elite) {
    if (!MapShown()) return;
    // The lookup inserts an empty entry for a new key, which must be filled before leaving:
    // FindActor and LateUpdate expect no null records.
    auto& slot = actors[{type, id}];
    if (!slot) {
        slot = Actor(type, id, appearance, MobilePlayerAppearance{}, creatureForm);
    } else if (type == 3) {
        slot->ChangeCreatureForm(creatureForm);
    }
    MobileSceneActor& actor = *slot;
    // A reused record may still be defeated, so it is brought back to life before its new state is
    // set, without waiting for an animation.
    actor.Revive(false);
    actor.Selectable = true;
    actor.CompanionOwner = companionOwner;
    actor.IsCompanion = isCompanion;
    actor.SetElite(elite);
    actor.Direction = std::clamp(direction, 0, 7);
    actor.Move({x, y}, Position(x, y), 0);
}

void MobileWorld::PlacePlayerActor(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t direction,
                                   const MobilePlayerAppearance& look, bool resting) {
    if (!MapShown()) return;
    auto& slot = actors[{1, id}];
    if (slot) {
        slot->Revive(false);
        slot->ChangeAppearance(look);
    } else {
        slot = Actor(1, id, look.Class, look, -1);
    }
    slot->Direction = std::clamp(direction, 0, 7);
    slot->Move({x, y}, Position(x, y), 0);
    // Comes after the move because it also clears movement: the player is put on the cell and then
    // rests or stands there.
    slot->SetGesture(resting ? 1 : 0, true);
}

void MobileWorld::RemoveActor(std::int32_t type, std::int32_t id) {
    if (type == 1) personalShopOwners.erase(id);
    const auto found = actors.find({type, id});
    if (found == actors.end()) return;
    MobileSceneActor& actor = *found->second;
    // An actor still playing its death is only marked. LateUpdate calls again once the death has
    // finished, and that call gets past this test.
    if (actor.Defeated && !actor.DeathFinished()) {
        actor.RemoveAfterDeath = true;
        return;
    }
    if (cameraFocusActor == &actor) cameraFocusActor = nullptr;
    if (selectedActor == &actor) selectedActor = nullptr;
    // The node must go first, as it is reached through the record that the erase frees.
    actor.Transform.Destroy();
    actors.erase(found);
}

void MobileWorld::MovePlayer(std::int32_t x, std::int32_t y, float duration, std::optional<double> startsAt) {
    if (!MapShown() || !avatar) return;
    avatar->Move({x, y}, Position(x, y), duration, startsAt);
}

void MobileWorld::WakePlayer(double now) {
    if (MapShown() && avatar) avatar->DelayIdleRest(now);
}

void MobileWorld::SetPlayerInitialRest(std::int32_t id, bool resting) {
    MobileSceneActor* actor = PlayerActor(id);
    if (!actor) return;
    if (resting) {
        // Resting stops a running move; ending the rest leaves one untouched.
        actor->SetGesture(1, true);
    } else {
        actor->SetGesture(0, false);
    }
}

glm::vec2 MobileWorld::PlayerGridPosition() const {
    if (!avatar) return {0, 0};
    return GridPosition(avatar->Transform.GetTransform().WorldPosition());
}

// Conversion --------------------------------------------------------------------------------------------------------

glm::vec3 MobileWorld::Position(std::int32_t x, std::int32_t y) {
    if (auto cached = cellPositions.find({x, y}); cached != cellPositions.end()) return cached->second;
    const float worldX = (static_cast<float>(x) + 0.5f) * -GridSpacing;
    const float worldZ = (static_cast<float>(y) + 0.5f) * GridSpacing;
    // Cells outside the grid, or asked for while no map is shown, get height 0 and are not cached,
    // so a real height can still be found later.
    if (!MapShown() || !navigation.Contains(x, y)) return {worldX, 0, worldZ};
    scene::RaycastHit hit;
    // The ray starts at height 16 and reaches down to -14. A miss inside the grid gives height 0,
    // and that result is cached as well.
    const bool found = GetEngine().GetScene().Physics().RayCast({worldX, 16, worldZ}, {0, -1, 0}, 30, GroundMask, hit);
    const glm::vec3 point{worldX, found ? hit.point.y : 0.0f, worldZ};
    cellPositions.emplace(std::pair{x, y}, point);
    return point;
}

// Reverses Position for cells half a unit wide; whole results are cell centres. World x -1.75 and
// z 2.75 give cell (3, 5).
glm::vec2 MobileWorld::GridPosition(const glm::vec3& point) { return {-0.5f - 2 * point.x, 2 * point.z - 0.5f}; }

bool MobileWorld::TryWalkStep(Cell cell, glm::vec2 input, Cell previousDirection, Cell& next) {
    // Callers get their own cell back when there is no camera to turn the stick's direction into a
    // map heading.
    next = cell;
    if (!view) return false;
    const glm::vec2 heading = MobileNavigation::JoystickHeading(input, view->Forward(), view->Right());
    return Navigation().TryWalkStep(cell, heading, previousDirection, next);
}

void MobileWorld::SetWeatherEnvironment(std::optional<glm::vec4> ambient, std::optional<glm::vec4> objects,
                                        std::optional<glm::vec4> fog, glm::vec2 fogRange) {
    scene::ShaderProperties& globals = GetEngine().GetScene().Globals();
    globals.SetColor("_QuorvelWeatherAmbient", ambient.value_or(glm::vec4(0)));
    globals.SetColor("_QuorvelWeatherObject", objects.value_or(glm::vec4(0)));
    globals.SetColor("_QuorvelWeatherFogColor", fog.value_or(glm::vec4(0)));
    // The third component tells the shaders whether fog is on, since a missing fog colour is sent
    // as zeros.
    globals.SetVector("_QuorvelWeatherFogRange", {fogRange.x, fogRange.y, fog ? 1.0f : 0.0f, 0});
    if (!view) return;
    if (fog) {
        // Saved only on the first fog. A change from one fog to another would otherwise store the
        // earlier fog colour as the map's own background.
        if (!weatherClearColor) weatherClearColor = view->BackgroundColor();
        view->SetBackgroundColor(*fog);
    } else if (weatherClearColor) {
        view->SetBackgroundColor(*weatherClearColor);
        weatherClearColor.reset();
    }
}

// Late pass ---------------------------------------------------------------------------------------------------------

std::int32_t MobileWorld::GroundMarkOf(const ActorKey& key, const MobileSceneActor& actor) const {
    // Companions are settled first and never reach the party test. One owned by another player
    // gets the unselected mark even while all controlled actors are selected.
    if (actor.CompanionOwner) {
        const bool mine = *actor.CompanionOwner == avatarId && (allControlledActorsSelected || key.id == focusedCompanionId);
        return mine ? MobileActorVisual::GroundMarkSelected : MobileActorVisual::GroundMarkUnselected;
    }
    if (key.type == 1) {
        const auto own = actorParties.find(avatarId);
        const auto theirs = actorParties.find(key.id);
        // Both players need a party entry; two players without one do not count as sharing a
        // party.
        if (own != actorParties.end() && theirs != actorParties.end() && own->second == theirs->second) {
            return MobileActorVisual::GroundMarkParty;
        }
    }
    return MobileActorVisual::GroundMarkNone;
}

void MobileWorld::LateUpdate() {
    const Time& time = GetEngine().GetTime();
    if (CarouselShown()) {
        if (rotationSpeed != 0) {
            // The speed has to oppose the sign of yaw: 30 degrees at -90 a second comes to rest
            // after about a third of a second, while 30 at +90 stops in the first frame.
            yaw += rotationSpeed * static_cast<float>(time.DeltaTime());
            // Done when close to facing the camera or once past it.
            if (std::abs(yaw) < 1 || yaw * rotationSpeed > 0) yaw = rotationSpeed = 0;
        }
        DrawCharacterPreview();
        return;
    }
    if (!avatar || !followAvatar || !view) return;
    // Two clocks are needed: cloak and idle rest run on real time, movement on the unscaled frame
    // clock.
    const double now = time.RealtimeSinceStartup();
    const double t = time.UnscaledTime();
    // Advanced before the camera is aimed, so the focus uses this frame's position and not the
    // last one.
    avatar->Advance(t);

    MobileSceneActor* subject = avatar.get();
    if (focusedCompanionId > 0) {
        MobileSceneActor* companion = FindActor(2, focusedCompanionId);
        // A companion that is gone, not selectable or fully cloaked hands the camera back to the
        // avatar.
        if (companion && companion->CanBeSelected()) {
            subject = companion;
            subject->Advance(t);
        }
    }
    UpdateCameraFocus(*subject, static_cast<float>(time.UnscaledDeltaTime()));
    TrackCamera();

    const bool avatarMarked = subject == avatar.get() || allControlledActorsSelected;
    avatar->Draw(*view, true,
                 avatarMarked ? MobileActorVisual::GroundMarkSelected : MobileActorVisual::GroundMarkUnselected,
                 worldDanceAt, VisualEffectsEnabled);
    DrawTimespaceMarkers();

    for (const auto& [key, actor] : actors) {
        // The focused companion was already advanced above, ahead of the camera. The avatar is not
        // in this map, so the test skips nobody when the avatar is the subject.
        if (actor.get() != subject) actor->Advance(t);
        actor->UpdateCloak(now);
        // Automatic rest is limited to companions of the local player; for all others the call
        // passes false.
        actor->UpdateIdleRest(now, AutoRestEnabled && actor->IsCompanion && actor->CompanionOwner == avatarId);
        actor->Draw(*view, true, GroundMarkOf(key, *actor), key.type == 1 ? worldDanceAt : -1, VisualEffectsEnabled);
        // Keys are collected here and removed after the loop, because RemoveActor erases from the
        // map being walked and would invalidate the current iterator.
        if (actor->RemoveAfterDeath && actor->DeathFinished()) completedDeaths.push_back(key);
    }
    for (const ActorKey& key : completedDeaths) RemoveActor(key.type, key.id);
    completedDeaths.clear();
    UpdateWorldEffects();
    TrackSelectionMarker();
}

}  // namespace quorvel
