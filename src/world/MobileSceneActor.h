#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/ui/Geometry.h"
#include "world/Cell.h"
#include "world/MobileEquipmentGrade.h"
#include "world/MobileFairyState.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

class MobileActorVisual;
class MobilePortalEffect;
class SceneObject;
namespace scene {
class Camera;
}

// The world's record of one actor on the map: look, cell, facing, timed moves between cells, poses, defeat and
// revival, cloak and the companion relation. It draws through its sprite visual, or shows the world's fallback body
// when there is none. Clocks: `now` of movement is the unscaled frame clock, idle and cloak times are real time
// since start-up (read from the node's engine). Main thread only.
class MobileSceneActor {
public:
    static constexpr double IdleRestDelay = 2;
    static constexpr float EliteScale = 1.25f;
    static constexpr float StandingHeight = 0.84f;

    MobileSceneActor(SceneObject& node, MobileActorVisual* sprite, const MobilePlayerAppearance& look,
                     std::int32_t prototypeVisual, std::int32_t creatureForm, SceneObject* fallbackBody);

    SceneObject& Transform;
    MobilePlayerAppearance Look;
    ::quorvel::Cell Cell;
    std::int32_t Direction = 2;
    bool Selectable = true;
    std::optional<std::int32_t> CompanionOwner;
    bool IsCompanion = false;
    bool Defeated = false;
    bool RemoveAfterDeath = false;
    std::uint8_t CloakAlpha = 255;
    MobileFairyState Fairy;
    // The upgrade wings' model id, 0 for none; played by the model's effect player.
    std::int32_t WingEffectId = 0;
    // Seconds between two armour effects (unscaled time).
    static constexpr double ArmorEffectInterval = 5;

    // Look.
    void ChangeAppearance(const MobilePlayerAppearance& look);
    void ChangeCreatureForm(std::int32_t form);
    void SetElite(bool value);
    void EnableSprite();
    // The grade of the wielded weapon (its halo) and of the armour (its effect id).
    void SetEquipmentGrades(MobileEquipmentGrade weapon, MobileEquipmentGrade armor);
    bool Elite() const { return elite; }
    MobileActorVisual* Sprite() const { return sprite; }
    SceneObject* FallbackBody() const { return fallbackBody; }

    // Movement.
    void Move(::quorvel::Cell cell, const glm::vec3& position, float seconds, std::optional<double> startsAt = {});
    void Glide(::quorvel::Cell cell, const glm::vec3& position, float seconds, std::int32_t pose, std::int32_t landing);
    void Advance(double now);
    void FaceCell(::quorvel::Cell cell);
    bool Stationary() const { return duration <= 0; }
    bool GuriMovementBlocked() const { return !Defeated && (gliding || glideEndsProne); }

    // Poses and life.
    void PlayAttack(const MobileSceneActor* target, std::int32_t pose, std::int32_t reduction);
    void PlayHitReaction();
    void SetGesture(std::int32_t pose, bool clearMovement);
    void ClearGesture(std::int32_t pose);
    void Defeat(bool removeAfterDeath);
    void Revive(bool waitForAnimation);
    bool DeathFinished() const;
    bool AttackAnimating() const;

    // Idle rest: an idle actor sits after IdleRestDelay seconds.
    void DelayIdleRest(double now);
    bool CanIdleRest(double now) const;
    void UpdateIdleRest(double now, bool enabled);

    // Cloak.
    void SetCloak(bool hidden, bool local, bool spectator);
    void UpdateCloak(double now);
    void ApplyCloak();
    bool CanBeSelected() const { return Selectable && CloakAlpha != 0; }
    bool HideOverhead() const { return remoteStealth; }
    bool HasCloak() const { return translucentCloak || remoteStealth; }

    void SetAfterimages(std::int32_t count, float interval);

    // Geometry.
    glm::vec3 HeadPoint() const;
    bool TryGetScreenBounds(const scene::Camera& camera, ui::Rect& bounds, float& depth) const;

    // Drawing, once per frame from the world's late pass.
    void Draw(const scene::Camera& camera, bool worldFacing, std::int32_t groundMark, double danceAt, bool showEffects);
    // The fairy, the wings, the weapon glow and the armour effect.
    void DrawAccessories(const scene::Camera& camera, bool showEffects);
    void DrawWings(const scene::Camera& camera, bool showEffects);
    // Spawns the armour effect `effect` (0 none) every ArmorEffectInterval seconds; a new id replaces the old at once.
    void DrawArmorEffect(const scene::Camera& camera, std::int32_t effect);
    SceneObject* FairyVisual() const { return fairyVisual; }
    std::int32_t ShownFairy() const { return shownFairy; }
    std::int32_t FairySector() const { return fairySector; }
    std::int32_t ArmorEffect() const { return armorEffect; }
    SceneObject* WingVisual() const { return wingVisual; }
    MobilePortalEffect* WingEffect() const { return wingEffect; }
    std::int32_t ShownWings() const { return shownWings; }
    SceneObject* ArmorVisual() const { return armorVisual; }
    std::int32_t ShownArmorEffect() const { return shownArmorEffect; }
    MobileEquipmentGrade WeaponGrade() const { return weaponGrade; }

private:
    double RealTime() const;
    double FrameTime() const;
    void EndMove();
    void DrawFairy();

    MobileActorVisual* sprite;
    SceneObject* fallbackBody;
    std::int32_t prototypeVisual;
    std::int32_t creatureForm;
    bool elite = false;
    bool waitingForRevive = false;
    glm::vec3 origin{0};
    glm::vec3 destination{0};
    double moveStartedAt = 0;
    float duration = 0;
    double idleSince = 0;
    bool preserveMovementPose = false;
    bool gliding = false;
    std::int32_t glideLanding = -1;
    bool glideEndsProne = false;
    bool translucentCloak = false;
    bool remoteStealth = false;
    bool hasCloakPosition = false;
    double cloakRevealAt = 0;
    glm::vec3 lastCloakPosition{0};
    SceneObject* fairyVisual = nullptr;
    SceneObject* wingVisual = nullptr;
    MobilePortalEffect* wingEffect = nullptr;
    std::int32_t shownFairy = -1;
    std::int32_t shownWings = 0;
    std::int32_t fairySector = 0;
    float fairyPhase = 0;
    glm::vec3 fairyPosition{0};
    MobileEquipmentGrade weaponGrade;
    std::int32_t armorEffect = 0;
    std::int32_t shownArmorEffect = 0;
    SceneObject* armorVisual = nullptr;
    double nextArmorEffect = 0;
};

}  // namespace quorvel
