#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/GamePacket.h"
#include "platform/engine/Component.h"
#include "platform/scene/ModelCache.h"
#include "platform/scene/ShaderProperties.h"
#include "platform/ui/Geometry.h"
#include "world/ActorKey.h"
#include "world/Cell.h"
#include "world/MobileNavigation.h"
#include "world/MobilePlayerAppearance.h"
#include "world/MinilandObject.h"
#include "world/MobileSceneActor.h"

namespace quorvel {

class MobileActorVisual;
class MobileMapCamera;
class MobilePortalEffect;
class SceneObject;
namespace scene {
class Camera;
class Model;
class Material;
class MeshRenderer;
class SceneRenderable;
}

// The map scene component on the application's scene object: it shows the lobby carousel or one game map with its
// actors, and owns everything in the scene — map model, camera, actor registry, walk grid, selection marker,
// effects, portals and miniland objects. Its late pass (actors, camera) runs before the application's HUD pass.
// Main thread only.
class MobileWorld : public Component {
public:
    using MinilandObject = ::quorvel::MinilandObject;
    static constexpr float GridSpacing = 0.5f;
    static constexpr float CameraDistance = 30;
    static constexpr float DefaultFieldOfView = 12;
    static constexpr float MinFieldOfView = 11.459156f;
    static constexpr float MaxFieldOfView = 18.485916f;
    static constexpr float NearPlane = 3;
    static constexpr float FarPlane = 200;
    static constexpr float LookHeight = 0.6f;
    static constexpr float FollowRate = 10;
    static constexpr float HeadingPerPixel = 0.28f;
    static constexpr float PitchPerPixel = 0.24f;
    static constexpr double ShakeSeconds = 0.2;
    static constexpr float ShakeAmplitude = 0.1f;
    static constexpr float WorldPanelPixelsPerUnit = 100;
    static constexpr std::int32_t FamilyMinilandMap = 3000;
    static constexpr std::int32_t PersonalMinilandMap = 20001;
    static constexpr std::string_view PortalEffects = "Quorvel/PortalEffects/";
    static constexpr std::int32_t GroundLayer = 8;
    static constexpr std::uint32_t GroundMask = 1u << GroundLayer;
    // Runs before the application's late step, which draws the HUD over the actors this pass has placed.
    static constexpr int LateOrder = -100;

    MobileWorld();
    ~MobileWorld() override;

    std::set<std::int32_t> personalShopOwners;
    std::optional<glm::vec4> weatherClearColor;
    std::map<ActorKey, std::unique_ptr<MobileSceneActor>> actors;
    std::map<std::int32_t, std::int32_t> actorParties;
    std::vector<ActorKey> completedDeaths;
    std::map<std::pair<std::int32_t, std::int32_t>, glm::vec3> cellPositions;
    SceneObject* content = nullptr;
    std::unique_ptr<MobileSceneActor> avatar;
    std::int32_t avatarId = 0;
    SceneObject* ground = nullptr;
    MobileMapCamera* mapCamera = nullptr;
    scene::Camera* view = nullptr;
    std::shared_ptr<scene::Material> actorMaterial;
    MobileNavigation navigation;
    std::map<std::int32_t, MinilandObject> minilandObjects;
    // Map id -> (cell -> placement zone); read once per map and kept across scenes.
    std::map<std::int32_t, std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>> minilandZones;
    bool occupancyChanged = false;
    // The renderers of the map child that stands for the current gathering node.
    std::vector<scene::SceneRenderable*> gatheringScenery;
    float cameraHeading = 0;
    float cameraPitch = 0;
    double worldDanceAt = -1;
    glm::vec3 focus{0};
    glm::vec3 previousCameraTarget{0};
    const MobileSceneActor* cameraFocusActor = nullptr;
    bool followAvatar = false;
    bool allControlledActorsSelected = true;
    std::int32_t focusedCompanionId = 0;
    bool AutoRestEnabled = true;
    bool VisualEffectsEnabled = true;
    bool CriticalShakeEnabled = true;
    double criticalShakeAt = -1;
    MobileSceneActor* selectedActor = nullptr;
    SceneObject* selectionMarker = nullptr;
    std::vector<scene::MeshRenderer*> selectionMeshes;
    std::unique_ptr<scene::MaterialPropertyBlock> selectionMaterial;

    // Scene life.
    bool ShowMap(std::int32_t id, std::int32_t playerId, const MobilePlayerAppearance& look, Cell cell,
                 std::int32_t direction);
    void Hide();
    void ClearScene();
    void EnsureScene(const glm::vec4& background);
    bool MapShown() const { return ground != nullptr; }

    // Registry.
    MobileSceneActor* FindActor(std::int32_t type, std::int32_t id) const;
    MobileSceneActor* PlayerActor(std::int32_t id) const { return FindActor(1, id); }
    bool TryFindActor(std::string_view typeToken, std::string_view idToken, std::int32_t& type,
                      MobileSceneActor*& actor) const;
    void PlaceActor(std::int32_t type, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t appearance,
                    std::int32_t direction, std::optional<std::int32_t> companionOwner, bool isCompanion,
                    std::int32_t creatureForm = -1, bool elite = false);
    void PlacePlayerActor(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t direction,
                          const MobilePlayerAppearance& look, bool resting);
    void RemoveActor(std::int32_t type, std::int32_t id);
    void MovePlayer(std::int32_t x, std::int32_t y, float duration, std::optional<double> startsAt = {});
    void WakePlayer(double now);
    void SetPlayerInitialRest(std::int32_t id, bool resting);

    // The local player (false, zero or default without its actor).
    std::int32_t PlayerDirection() const { return avatar ? avatar->Direction : 2; }
    bool PlayerDefeated() const { return avatar && avatar->Defeated; }
    bool GuriPlayerMovementBlocked() const { return avatar && avatar->GuriMovementBlocked(); }
    bool PlayerAttackAnimating() const { return avatar && avatar->AttackAnimating(); }
    bool PlayerMoving() const { return avatar && !avatar->Stationary(); }
    bool PlayerAtCell(Cell cell) const { return avatar && avatar->Stationary() && avatar->Cell == cell; }
    glm::vec2 PlayerGridPosition() const;
    bool PlayerReadyToRest(double now) const { return avatar && worldDanceAt < 0 && avatar->CanIdleRest(now); }

    // Conversion between cells and world points.
    glm::vec3 Position(std::int32_t x, std::int32_t y);
    static glm::vec2 GridPosition(const glm::vec3& point);
    // The current map's walk grid with the miniland footprints applied.
    MobileNavigation& Navigation();
    // The joystick's next cell for a joystick vector in screen space, turned into a grid heading through the
    // camera. False while there is no camera.
    bool TryWalkStep(Cell cell, glm::vec2 input, Cell previousDirection, Cell& next);

    void SetWeatherEnvironment(std::optional<glm::vec4> ambient, std::optional<glm::vec4> objects,
                               std::optional<glm::vec4> fog, glm::vec2 fogRange);

    // Camera.
    void TrackCamera();
    void OrbitCamera(glm::vec2 drag);
    void ZoomCamera(float distanceRatio);
    void ShakeFromCriticalHit(double now);
    glm::vec2 CriticalShake(double now) const;
    void UpdateCameraFocus(const MobileSceneActor& actor, float elapsed);
    void FocusControlledActors(std::int32_t companionId, bool all);
    bool IsCompanionSelected(std::int32_t id) const { return allControlledActorsSelected || id == focusedCompanionId; }
    float DowsingScreenAngle(float angle) const { return angle + 90 - cameraHeading; }

    // Picking, selection and projection; viewport points 0..1 and screen points in pixels, both from the
    // bottom-left. Every query is false, none or 0 without camera, map or actor, or off screen.
    bool TryPickGroundCell(glm::vec2 viewport, Cell& cell) const;
    ActorKey PickActor(glm::vec2 normalized) const;
    // Whether PickActor could return this actor where it stands: registered, selectable and not hidden.
    bool CanPickActor(ActorKey key) const;
    void SetSelectedActor(std::int32_t type, std::int32_t id);
    void SetSelectionAttackTint(bool attacking);
    void TrackSelectionMarker();
    bool TryGetSelectedScreenPoint(glm::vec2& point) const;
    bool TryGetActorScreenPoint(std::int32_t type, std::int32_t id, glm::vec2& point) const;
    bool TryGetActorFeetScreenPoint(std::int32_t type, std::int32_t id, glm::vec2& point) const;
    bool TryProjectActorPoint(const MobileSceneActor* actor, bool head, glm::vec2& point) const;
    const MobileSceneActor* ActorForOverhead(std::int32_t type, std::int32_t id) const;
    bool TryGetPickupTarget(std::int32_t type, std::int32_t id, glm::vec3& target) const;
    bool TryGetDamageAnchor(std::int32_t type, std::int32_t id, glm::vec3& point) const;
    bool TryProjectDamage(const glm::vec3& anchor, const glm::vec3& offset, glm::vec2& screen, float& pixelsPerUnit) const;
    bool TryGetQuestScreenDirection(glm::vec2 destination, glm::vec2 feet, glm::vec2& direction) const;
    bool TryGetCombatTargetCell(ActorKey target, Cell& cell) const;
    bool TryGetAttackTargetCell(std::int32_t id, Cell& cell) const { return TryGetCombatTargetCell({3, id}, cell); }
    bool TryGetInteractionCell(std::int32_t type, std::int32_t id, Cell& cell) const;
    bool TryGetControlledCompanionCell(std::int32_t id, Cell& cell) const;
    std::int32_t NearbyMonster(float range, std::int32_t preferred) const;
    std::int32_t NearbyMonsterFrom(glm::vec2 origin, float range, std::int32_t preferred) const;
    std::string SkillCellTargets(Cell origin, Cell target, std::int32_t primary, const std::vector<Cell>& mask) const;

    // What the other actors do: cloaks, hits and deaths, companions, facings, guri poses and afterimages, parties,
    // rest, dances, shop flags, creature forms and revivals.
    void HandleActorPresentationPacket(const GamePacket& fields);
    // A timed move of a registered actor (never the local player): √(dx² + dy²) × 2.5 / speed seconds.
    void MoveActor(std::int32_t type, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t speed);
    void PlayAttack(std::int32_t attackerType, std::int32_t attackerId, std::int32_t targetType,
                    std::int32_t targetId, std::int32_t playerId, std::int32_t pose, std::int32_t reduction);
    // Monsters are marked to leave the scene once their death animation ends; the others stay defeated.
    void DefeatActor(MobileSceneActor& actor, std::int32_t type);
    bool PlayerHasShop(std::int32_t id) const { return personalShopOwners.contains(id); }
    bool FullyCloakedPlayer(std::int32_t id) const {
        const MobileSceneActor* actor = PlayerActor(id);
        return actor && actor->CloakAlpha == 0;
    }

    // Miniland furniture: the object packets, the editor's tap pick and placement test.
    void HandleMinilandObjectPacket(const GamePacket& fields);
    std::vector<const MinilandObject*> MinilandObjects() const;
    const MinilandObject* FindMinilandObject(std::int32_t slot) const;
    const MinilandObject* PickMinilandObject(glm::vec2 viewport, Cell cell) const;
    bool MinilandPlacementFits(std::int32_t map, const MinilandObject& item, Cell cell);
    void ClearMinilandObjects();
    static bool MinilandCell(std::string_view x, std::string_view y, Cell& cell);
    static bool MinilandSlot(std::string_view value, std::int32_t& slot);
    // The footprint's centre on the ground plane (y 0).
    static glm::vec3 MinilandModelOrigin(Cell cell, std::int32_t width, std::int32_t height);
    MinilandObject& MinilandObjectAt(std::int32_t slot);
    void RemoveMinilandModel(MinilandObject& object);

    // Scene services of gathering, guri throws and ground items.
    void BindGatheringPlacement(std::optional<glm::vec3> pivot);
    bool CanGatherAt(Cell cell) { return Navigation().IsWalkable(cell.x, cell.y); }
    bool TryPickGatheringNode(glm::vec2 viewport, Cell marker);
    bool TryGetGroundItemPosition(Cell cell, glm::vec3& position);
    // Scales and turns `marker` so that it keeps its size on screen (`pixelsPerUiUnit` screen pixels per UI unit)
    // with its icon centre `iconOffset` UI units above `anchor`; false when the anchor is off screen.
    bool PlaceGroundMarker(SceneObject& marker, const glm::vec3& anchor, float pixelsPerUiUnit, float iconOffset,
                           glm::vec2& screen) const;
    void SetGroundPickupGesture(bool active);
    bool TryPickGuriDestination(glm::vec2 viewport, Cell& cell);
    bool ApplyGuriDisplacement(const GamePacket& fields, Cell& localCell);

    // Re-dressing players; each does nothing while the player has no actor (the local one included).
    void UpdatePlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look);
    void UpdatePlayerMorph(std::int32_t id, std::int32_t morph);
    // A new look that keeps the actor's current morph.
    void UpdatePlayerStyle(std::int32_t id, const MobilePlayerAppearance& style);
    void UpdatePlayerFairy(std::int32_t id, const MobileFairyState& fairy);
    MobileFairyState PlayerFairy() const { return avatar ? avatar->Fairy : MobileFairyState{}; }
    void UpdateEquipmentGrades(std::int32_t id, MobileEquipmentGrade weapon, MobileEquipmentGrade armor);
    void SetPlayerWingUpgrade(std::int32_t id, std::int32_t morph, std::int32_t upgrade);
    // The wing effect a morph shows at a wing upgrade; 0 for none.
    static std::int32_t WingEffectId(std::int32_t morph, std::int32_t upgrade);

    // Portals and time-space stones of the current map ("gp", "wp", "c_map", "mapout", "mapclear").
    struct PortalView {
        quorvel::Cell Cell;
        std::int32_t EffectId = -1;
        std::int32_t Destination = 0;
        std::int32_t Type = 0;
        std::pair<std::int32_t, std::int32_t> Levels{0, 0};
        SceneObject* Root = nullptr;
        SceneObject* Effect = nullptr;
        MobileActorVisual* Marker = nullptr;
    };
    // A stone: (true, stone id, (0, 0)); a public map's portal with an id of 0 or more: (false, id, (0, 0)); any
    // other portal: (false, destination, its cell).
    struct PortalKey {
        bool isTimespace = false;
        std::int32_t number = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        friend auto operator<=>(const PortalKey&, const PortalKey&) = default;
    };
    static constexpr std::int32_t StoneMarkerVisual = 930;
    static constexpr float PortalPickLift = 0.25f;
    std::map<PortalKey, PortalView> portalViews;
    bool portalMapInstanced = false;

    void HandlePortalPacket(const GamePacket& fields);
    // The effect model number of a portal type, −1 for none.
    static std::int32_t PortalEffectFor(std::int32_t type);
    void ShowPortal(const PortalKey& key, Cell cell, std::int32_t effect, std::int32_t destination,
                    std::int32_t portalType, std::pair<std::int32_t, std::int32_t> levels);
    void ClearPortals();
    bool TryPickPortal(glm::vec2 viewport, Cell& cell, bool& isTimespace, std::int32_t& destinationMap) const;
    // The nearest public portal within that squared distance of a continuous grid position.
    std::optional<Cell> NearestPortal(glm::vec2 position, float radiusSquared) const;
    bool HasJourneyPortal(Cell cell, std::int32_t destination) const;
    bool SupportsPublicJourney() const { return !portalMapInstanced; }
    bool HasTimespaceStone(Cell cell) const;
    bool TryGetTimespaceLevels(Cell cell, std::pair<std::int32_t, std::int32_t>& levels) const;
    static bool HasMapContent(std::int32_t mapId);
    void DrawTimespaceMarkers();

    // World effects: skill effects ("ct", "su"), effects over actors ("eff") and on cells ("eff_g"). The actors an
    // effect follows or aims at are kept by key and looked up each frame, so one that left is never touched.
    struct WorldEffect {
        SceneObject* View = nullptr;
        std::int32_t Type = 0;
        std::int32_t Owner = 0;
        std::int32_t Id = 0;
        std::optional<std::int32_t> Duration;
        std::optional<ActorKey> Actor;
        std::optional<ActorKey> Target;
        MobilePortalEffect* Visual = nullptr;
    };
    static constexpr std::string_view WorldEffects = "Quorvel/WorldEffects/";
    static constexpr std::string_view WorldEffectIcons = "Quorvel/WorldEffects/Icons/";
    std::vector<WorldEffect> worldEffects;

    void HandleWorldEffectPacket(const GamePacket& fields);
    void ShowWorldEffect(std::int32_t type, std::int32_t owner, std::int32_t id, std::optional<std::int32_t> duration,
                         const glm::vec3& position, std::optional<ActorKey> actor, std::optional<ActorKey> target,
                         bool secondary);
    void ShowSkillWorldEffect(const GamePacket& fields, std::size_t index, bool secondary);
    void RemoveWorldEffects(std::int32_t type, std::int32_t owner);
    void RemoveWorldEffect(std::size_t index);
    void RemoveDefeatedActorEffects(const MobileSceneActor& actor);
    void UpdateWorldEffects();
    // An absent duration (exactly `index` fields) or field `index` as an integer of −1 or more.
    static bool TryEffectDuration(const GamePacket& fields, std::size_t index, std::optional<std::int32_t>& duration);

    // The lobby carousel behind the character screens: the chosen character in the middle, its neighbours on the
    // stones, its companions around it. A negative class marks an empty slot; `direction` (-1, 0, +1) is the side
    // the new character spins in from; the first `summonedCompanions` companions stand beside it.
    void ShowCharacterCarousel(const std::vector<MobilePlayerAppearance>& slots, std::int32_t selected,
                               std::int32_t direction, const std::vector<std::int32_t>& companions,
                               std::int32_t summonedCompanions);
    // -1, 0 or +1: the side a viewport point (0..1, origin bottom-left) picks.
    std::int32_t LobbySideAt(ui::Vec2 point) const;
    // Turns the middle character by a drag of `amount` UI pixels, stopping its spin-in.
    void RotateCharacter(float amount);
    // Re-dresses the middle character (character creation).
    void UpdateCharacterPreview(const MobilePlayerAppearance& look);
    // Where a side (-1, 0, +1) of the stage stands.
    glm::vec3 LobbySlotPosition(std::int32_t side) const;
    void DrawCharacterPreview();
    // The stage stands from ShowCharacterCarousel until a map is shown or the world hidden.
    bool CarouselShown() const;
    // The middle character's facing for a yaw in degrees (0 faces the camera).
    static std::int32_t PreviewDirection(float yaw);

    static constexpr glm::vec4 LobbyBackground{0.67058825f, 0.8117647f, 0.88235295f, 1};
    static constexpr std::array<std::int32_t, 8> PreviewDirections{2, 7, 3, 4, 0, 5, 1, 6};
    static constexpr std::array<glm::vec2, 13> LobbyCompanionPositions{{{-1.27f, -1.64f}, {1.27f, -1.64f},
        {2.55f, -1.32f}, {-2.55f, -1.32f}, {-3.22f, 1.05f}, {3.22f, 1.05f}, {2.68f, 2.18f}, {-2.68f, 2.18f},
        {-1.83f, 3.00f}, {1.83f, 3.00f}, {0.71f, 3.52f}, {-0.71f, 3.52f}, {-0.44f, -3.16f}}};
    static constexpr float LobbyCompanionScale = 0.74f;
    static constexpr float SpinInYaw = 85;
    static constexpr float SpinInSpeed = -140;
    static constexpr float YawPerPixel = -0.8f;

    SceneObject* lobbyBackdrop = nullptr;
    std::vector<std::unique_ptr<MobileSceneActor>> lobbySideCharacters;
    std::vector<std::unique_ptr<MobileSceneActor>> lobbyCompanions;
    float yaw = 0;
    float rotationSpeed = 0;

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    std::unique_ptr<MobileSceneActor> Actor(std::int32_t type, std::int32_t id, std::int32_t visual, const MobilePlayerAppearance& look,
                            std::int32_t creatureForm);
    std::int32_t GroundMarkOf(const ActorKey& key, const MobileSceneActor& actor) const;
    void PlaceCamera(const glm::vec3& position, const glm::quat& rotation);
    bool ReadMinilandFootprint(std::string_view slot, std::string_view visible, std::string_view x,
                               std::string_view y, std::string_view width, std::string_view height,
                               std::string_view durability, std::string_view warehouse);
    void ReadMinilandObjectList(const GamePacket& fields);
    void ReadMinilandModel(const GamePacket& fields);
    void ShowMinilandModel(MinilandObject& object, std::int32_t rotation, float scale, float rise);

    scene::ModelCache maps_;
    scene::ModelCache portalEffects_;
    std::int32_t portalEnvironment_ = -1;
    // Effect models by (number, icon); a missing one is remembered as none. Lives as long as the world.
    std::map<std::pair<std::int32_t, bool>, std::shared_ptr<const scene::Model>> worldEffectModels_;
    std::int32_t mapsRevision_ = -1;
};

}  // namespace quorvel
