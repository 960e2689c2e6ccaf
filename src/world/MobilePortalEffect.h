#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/scene/ShaderProperties.h"
#include "platform/ui/Texture.h"
#include "world/MobileMapModelAnimation.h"

namespace quorvel {

class SceneObject;
namespace scene {
class Camera;
class MeshRenderer;
}

// Plays an effect model (skills, portals, wings, armour glow): timed layers of meshes that face the camera or the
// actor, fly from the caster to a target along an arc, follow key tracks and spray particles. Started by Face, it
// plays itself in the late step until its lifetime ends and then deactivates its node. Main thread only.
class MobilePortalEffect final : public Component {
public:
    // Makes models able to carry the component (type "MobilePortalEffect"); safe to call more than once.
    static void Register();

    static constexpr std::int32_t MaxParticles = 48;
    // After the world's late pass (−100) has placed the camera and the actors the effects follow.
    static constexpr int LateOrder = -90;
    static constexpr double Endless = std::numeric_limits<double>::infinity();

    MobilePortalEffect() { SetLateUpdateOrder(LateOrder); }

    static const std::int32_t BaseMap;
    static const std::int32_t BaseMapTransform;
    static const std::int32_t BaseColor;
    static const std::int32_t EffectUvU;
    static const std::int32_t EffectUvV;

    struct ParticleEmitter {
        glm::vec3 Extent{0};
        glm::vec3 Velocity{0};
        std::int32_t Capacity = 0;
        std::int32_t FirstCount = 0;
        std::int32_t Rate = 0;
        std::int32_t Gravity = 0;
        std::int32_t Delay = 0;
        std::int32_t DelayVariance = 0;
        std::int32_t Life = 0;
        std::int32_t LifeVariance = 0;
    };

    // Times in milliseconds, key times in key units.
    struct Layer {
        SceneObject* Basis = nullptr;
        SceneObject* Model = nullptr;
        MobileMapModelAnimation* NodeAnimation = nullptr;
        std::vector<scene::MeshRenderer*> Renderers;
        bool Billboard = false;
        bool TargetsActor = false;
        std::int32_t Orientation = 0;
        std::int32_t Delay = 0;
        std::int32_t Duration = -1;
        std::int32_t Rate = 0;
        std::int32_t Span = 0;
        std::int32_t Trigger = 0;
        glm::vec3 Offset{0};
        glm::vec3 Travel{0};
        float Height = 0;
        float TravelHeight = 0;
        float TravelSpeed = 0;
        float TravelArc = 0;
        float AxisDistance = 0;
        MobileMapModelAnimation::RotationTrack Rotation;
        MobileMapModelAnimation::RotationTrack UVRotation;
        MobileMapModelAnimation::VectorTrack Translation;
        MobileMapModelAnimation::VectorTrack Scale;
        MobileMapModelAnimation::VectorTrack UVTranslation;
        MobileMapModelAnimation::VectorTrack UVScale;
        std::vector<std::int32_t> ColorTimes;
        std::vector<glm::u8vec4> Colors;  // blue, green, red, alpha
        std::vector<std::int32_t> TextureTimes;
        std::vector<std::shared_ptr<const ui::Texture>> Textures;
        std::optional<ParticleEmitter> Emitter;

        bool WaitsForArrival() const { return Trigger == 2 || (Trigger == 1 && TravelSpeed <= 0); }
        bool Travels() const { return TravelSpeed > 0; }
    };

    struct Particle {
        SceneObject* View = nullptr;
        std::vector<scene::MeshRenderer*> Renderers;
        MobileMapModelAnimation* Nodes = nullptr;
        glm::vec3 Origin{0};
        glm::vec3 Velocity{0};
        double Born = 0;
        double Life = 0;
    };

    struct EmitterState {
        std::vector<Particle> Particles;
        double NextEmission = 0;
    };

    // What a model's extras author: layers naming their nodes, resolved once the model stands.
    struct AuthoredLayer {
        std::string basis;
        std::string model;
        std::vector<std::string> texturePaths;
        Layer layer;
    };
    struct Authored {
        std::int32_t duration = -1;
        std::vector<AuthoredLayer> layers;
    };
    static constexpr std::size_t MaxLayers = 64;
    static constexpr std::size_t MaxKeys = 1024;
    // The component's values as docs/formats.md gives them; throws FormatError naming the fault.
    static Authored Read(const nlohmann::json& values);

    std::vector<Layer> layers;
    std::int32_t duration = -1;
    double startsAt = 0;
    std::optional<std::int32_t> requestedDuration;
    float entityHeight = 0;
    std::optional<glm::vec3> targetPosition;
    float targetHeight = 0;
    glm::vec3 launchPosition{0};
    glm::vec3 launchTarget{0};
    float launchTargetHeight = 0;
    double arrival = 0;
    double lifetime = -1;
    bool visible = true;
    bool secondaryHit = false;
    const scene::Camera* sceneCamera = nullptr;
    glm::quat actorFacing{1, 0, 0, 0};
    std::unique_ptr<scene::MaterialPropertyBlock> properties;
    std::vector<std::optional<EmitterState>> emitters;

    void Configure(std::vector<Layer> effectLayers, std::int32_t milliseconds);
    void SetTarget(const glm::vec3& position, float height);
    void Face(const scene::Camera* camera, std::optional<std::int32_t> durationOverride, float height, bool secondary);
    // Plays the effect again from its start on the nodes it stands on: its particles' copies are kept for the new
    // run, dead until emitted again. Face it afterwards as a new one.
    void Replay();
    void SetVisible(bool show);
    void SetOrientedActor(const glm::vec3& nativeForward);
    void HideArmorEmitterAnchors();
    glm::vec3 TargetOffset() const;
    void Draw(double elapsed);

    glm::vec3 TravelVector(const Layer& layer) const;
    static double FlightMilliseconds(const Layer& layer, const glm::vec3& travel);
    // Live particles of a layer's emitter (0 for other layers or before its first emission).
    std::size_t LiveParticles(std::size_t layer) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void DrawModel(const Layer& layer, SceneObject& model, MobileMapModelAnimation* nodes,
                   const std::vector<scene::MeshRenderer*>& renderers, const glm::vec3& position,
                   const glm::quat& orientation, double age);
    void DrawParticles(std::size_t index, const Layer& layer, const glm::quat& rotation, double age,
                       double emissionEnd);
    void SpawnParticle(Particle& particle, const Layer& layer, double age);
    void DrawParticle(const Particle& particle, const Layer& layer, const glm::quat& rotation, double age);

    std::optional<Authored> authored_;
};

}  // namespace quorvel
