#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

class SceneObject;
namespace scene {
class Camera;
}

// The layered sprite drawing of one actor. The sprite libraries come with the actor art; until they exist no actor
// has a visual (TryAttach finds no library) and every actor stands as its fallback body, so the drawing operations
// below have nothing to draw yet.
class MobileActorVisual final : public Component {
public:
    // Ground marks under an actor.
    static constexpr std::int32_t GroundMarkNone = -1;
    static constexpr std::int32_t GroundMarkParty = 1;
    static constexpr std::int32_t GroundMarkSelected = 3;
    static constexpr std::int32_t GroundMarkUnselected = 6;

    static MobileActorVisual* TryAttach(SceneObject& actorNode, std::int32_t type, std::int32_t visual,
                                        const MobilePlayerAppearance& look, std::int32_t creatureForm) {
        return nullptr;
    }

    bool idleResting = false;
    double worldDanceAt = -1;

    void ApplyPlayerAppearance(const MobilePlayerAppearance& look) {}
    void ApplyCreatureForm(std::int32_t visual, std::int32_t form) {}
    void SetBodyScale(float scale) {}
    void SetCloakOpacity(std::uint8_t alpha, bool hideGround) {}
    void SetStatePose(std::int32_t pose) {}
    void ClearStatePose(std::int32_t pose) {}
    void PlayAttack(std::int32_t pose, std::int32_t reduction) {}
    void PlayHitReaction() {}
    void ConfigureAfterimages(std::int32_t count, float interval) {}
    void SetMotion(std::int32_t direction, bool moving) {}
    void FaceCamera(const scene::Camera& camera, bool worldFacing) {}
    void DrawGroundMark(std::int32_t mark) {}
    bool DeathFinished() const { return true; }
    bool AttackAnimating() const { return false; }
    bool CanRestWhileIdle() const { return false; }
    glm::vec3 HeadPoint() const { return {}; }
    bool TryGetScreenBounds(const scene::Camera& camera, ui::Rect& bounds, float& depth) const { return false; }
};

}  // namespace quorvel
