#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/scene/SceneMath.h"
#include "platform/ui/Geometry.h"
#include "world/MobileActorClips.h"
#include "world/MobileActorWear.h"
#include "world/MobileEquipmentGrade.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

class SceneObject;
class MobileWeaponGlow;
namespace scene {
class Camera;
class Material;
class SpriteRenderer;
}  // namespace scene

// Draws one actor as layered sprites standing in the map: picks the clip for the actor's state and its facing as
// the camera sees it, draws the frame as a stack of layer renderers under a sorting group, places the sprite plane
// so that it keeps a flat sprite's proportions under the perspective camera, and adds shadow, ground mark, cloak
// opacity, afterimages and the weapon glow. The carousel draws it flat (preview mode). Times are the unscaled frame
// clock. Main thread only.
class MobileActorVisual final : public Component {
public:
    // Ground marks under an actor.
    static constexpr std::int32_t GroundMarkNone = -1;
    static constexpr std::int32_t GroundMarkParty = 1;
    static constexpr std::int32_t GroundMarkSelected = 3;
    static constexpr std::int32_t GroundMarkUnselected = 6;

    static constexpr double FrameSeconds = 0.06;
    static constexpr float DesktopPixelsPerWorldUnit = 128;
    static constexpr float DesktopSpriteClearance = 0.17929688f;
    static constexpr float MaxWorldSpriteStretch = 2;
    static constexpr std::int32_t GroundTextureStart = 2141192192;

    // Direction code → unmirrored map vector (not normalised); the world vector has x negated.
    static const std::array<glm::vec3, 8> WorldDirections;
    // Octant 0..7 of a camera-space heading → screen facing code.
    static const std::array<std::int32_t, 8> ScreenOctants;
    static const std::array<ui::Color, 10> HairPalette;

    struct Afterimage {
        SceneObject* Root = nullptr;
        std::vector<scene::SpriteRenderer*> Layers;
        glm::vec3 Position{0};
        double SampledAt = 0;
        bool Sampled = false;
    };

    // The inputs of the last placement.
    struct Projection {
        glm::vec3 cameraPosition{0};
        glm::quat cameraRotation{1, 0, 0, 0};
        glm::vec3 position{0};
        float bodyScale = 1;
        bool world = false;
        friend bool operator==(const Projection&, const Projection&) = default;
    };

    // Adds the component to `actorNode` when a library exists for it (type 1 a player look, any other a creature's
    // visual number and form); null, with nothing added, otherwise.
    static MobileActorVisual* TryAttach(SceneObject& actorNode, std::int32_t type, std::int32_t visual,
                                        const MobilePlayerAppearance& look, std::int32_t creatureForm);
    // Adds the component drawing `library` (with the look's hair, and its gear parts when given).
    static MobileActorVisual& Attach(SceneObject& actorNode, std::shared_ptr<const MobileActorClips> library,
                                     std::optional<MobileActorWear> wear, bool player, const MobilePlayerAppearance& look);
    static std::shared_ptr<const MobileActorClips> LoadPlayerLibrary(const MobilePlayerAppearance& look,
                                                                     std::optional<MobileActorWear>& gear);
    static std::shared_ptr<const MobileActorClips> LoadCreatureLibrary(std::int32_t visual, std::int32_t form);
    // "Quorvel/Actors/{key}".
    static std::shared_ptr<const MobileActorClips> LoadLibrary(const std::string& key);
    static ui::Color PlayerHairTint(std::int32_t color);
    // The normalised world vector of a facing (clamped to 0..7).
    static glm::vec3 NativeWorldDirection(std::int32_t facing);

    MobileActorVisual(std::shared_ptr<const MobileActorClips> library, std::optional<MobileActorWear> wear, bool player);
    ~MobileActorVisual() override;

    void ApplyPlayerAppearance(const MobilePlayerAppearance& look);
    void ApplyCreatureForm(std::int32_t visual, std::int32_t form);
    void ApplyLibrary(std::shared_ptr<const MobileActorClips> next);
    void SetBodyScale(float scale) { bodyScale = scale; }

    // Animation state.
    void SetMotion(std::int32_t worldDirection, bool isMoving);
    void SetStatePose(std::int32_t pose);
    void ClearStatePose(std::int32_t pose);
    void PlayAttack(std::int32_t pose, std::int32_t reductionPercent);
    void PlayHitReaction();
    void StartOneShot(std::int32_t pose, double frameSeconds);
    void SetIdleRest(bool resting) { idleResting = resting; }
    void SetWorldDance(double beganAt) { worldDanceAt = beganAt; }
    bool DeathFinished() const;
    bool AttackAnimating() const { return oneShotAnimation >= 0 && oneShotAnimation != MobileActorClips::HitAnimation; }
    bool CanRestWhileIdle() const { return hasRestPose && stateAnimation < 0 && oneShotAnimation < 0; }
    bool HidesWings() const { return shownAnimation == 1 || shownAnimation == 4; }
    bool WingUsesIdleTurn() const { return shownAnimation == 9; }
    std::int32_t WingScreenDirection() const { return shownAnimation == 9 ? 2 : shownDirection < 0 ? 2 : shownDirection; }

    // Drawing, once a frame.
    void FaceCamera(const scene::Camera& camera, bool worldFacing);
    void DrawGroundMark(std::int32_t mark);
    void SetCloakOpacity(std::uint8_t alpha, bool hideGround);
    void DrawWeaponGlow(MobileEquipmentGrade grade);
    void ConfigureAfterimages(std::int32_t count, float intervalMilliseconds);
    glm::vec3 HeadPoint() const;
    bool TryGetScreenBounds(const scene::Camera& camera, ui::Rect& bounds, float& depth) const;

    // Places `plane` for a sprite standing at world point `position` under `camera`. Not finite or degenerate
    // results take the plain camera-facing placement.
    void ApplyWorldSpriteProjection(const scene::Camera& camera, SceneObject& plane, const glm::vec3& position) const;

    // Read by the scene actor and by tests.
    const MobileActorClips& Library() const { return *library; }
    const MobileActorClip* Clip() const { return clip; }
    std::int32_t Frame() const { return frame; }
    bool Mirrored() const { return mirrored; }
    std::int32_t ShownDirection() const { return shownDirection; }
    std::int32_t ShownAnimation() const { return shownAnimation; }
    std::int32_t ScreenDirection() const { return screenDirection; }
    const scene::Bounds& BodyBounds() const { return bodyBounds; }
    SceneObject& Billboard() const { return *billboard; }
    SceneObject& BodyLayers() const { return *bodyLayers; }
    // The body's layer renderers, those drawn this frame first.
    const std::vector<scene::SpriteRenderer*>& Renderers() const { return renderers; }
    std::size_t LayersDrawn() const { return layersDrawn; }
    const std::vector<Afterimage>& Afterimages() const { return afterimages; }
    scene::SpriteRenderer* Shadow() const { return shadow; }
    scene::SpriteRenderer* GroundMarker() const { return groundMark; }
    const MobileWeaponGlow* WeaponGlow() const { return weaponGlow.get(); }
    float AfterimageInterval() const { return afterimageInterval; }
    // How many times the sprite plane was placed and the screen facing computed: a still actor under a still camera
    // adds to neither.
    std::uint64_t Placements() const { return placements; }
    std::uint64_t FacingComputations() const { return facingComputations; }

    bool idleResting = false;
    double worldDanceAt = -1;

private:
    double Now() const;
    void Refresh(std::int32_t facing);
    void UpdateClip(std::int32_t animation, std::int32_t facing, double now);
    const MobileActorClip* SelectClip(std::int32_t animation, std::int32_t facing, bool& flip) const;
    void ShowFrame(std::int32_t index);
    void Draw(std::int32_t index);
    void DrawLayer(const MobileActorLayer& layer, std::int32_t slot, const ui::Color& tint);
    scene::SpriteRenderer& LayerRenderer(SceneObject& parent, std::vector<scene::SpriteRenderer*>& list, std::size_t index);
    void PlacePreview(const scene::Camera& camera, const Projection& key, bool clipChanged);
    void DrawAfterimages(const scene::Camera& camera);
    scene::SpriteRenderer* CreateGroundSprite(SceneObject& parent, std::int32_t index, std::int32_t order, float width,
                                              float height, const ui::Color& colour);
    static std::shared_ptr<const scene::Sprite> GetGroundSprite(std::int32_t index);
    void ApplyLayerAlpha(scene::SpriteRenderer& renderer) const;

    std::vector<Afterimage> afterimages;
    float afterimageInterval = 0.1f;
    double afterimageSampleAt = 0;
    std::int32_t nextAfterimage = 0;
    std::vector<scene::SpriteRenderer*> renderers;
    std::shared_ptr<const MobileActorClips> library;
    std::optional<MobileActorWear> wear;
    const MobileActorClip* clip = nullptr;
    SceneObject* billboard = nullptr;
    SceneObject* bodyLayers = nullptr;
    scene::SpriteRenderer* groundMark = nullptr;
    scene::SpriteRenderer* shadow = nullptr;
    scene::SpriteRenderer* weapon = nullptr;
    scene::SpriteRenderer* weaponPart = nullptr;
    std::unique_ptr<MobileWeaponGlow> weaponGlow;
    std::uint8_t cloakOpacity = 255;
    bool hideCloakedGround = false;
    std::int32_t currentGroundMark = -1;
    bool groundMarkEnabled = false;
    scene::Bounds bodyBounds;
    std::int32_t direction = 2;
    std::int32_t shownDirection = -1;
    std::int32_t shownAnimation = -1;
    std::int32_t hairStyle = 0;
    ui::Color hairTint{1, 1, 1, 1};
    bool moving = false;
    bool player = false;
    bool hasRestPose = false;
    bool hasDancePose = false;
    bool mirrored = false;
    float bodyScale = 1;
    float previewFootOffset = 0;
    std::int32_t frame = -1;
    double startedAt = 0;
    std::int32_t oneShotAnimation = -1;
    double oneShotStartedAt = 0;
    double oneShotFrameSeconds = FrameSeconds;
    std::int32_t stateAnimation = -1;
    double stateStartedAt = 0;
    std::optional<Projection> projection;
    std::int32_t facingDirection = -1;
    std::int32_t screenDirection = 2;
    std::size_t layersDrawn = 0;
    SceneObject* previewShadow = nullptr;
    std::uint32_t identity;
    std::uint64_t placements = 0;
    std::uint64_t facingComputations = 0;
};

}  // namespace quorvel
