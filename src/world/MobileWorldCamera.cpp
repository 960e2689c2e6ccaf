// The map camera of MobileWorld: placement from heading, pitch and focus, orbit, zoom, follow and shake.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileMapCamera.h"
#include "world/MobileWorld.h"

namespace quorvel {

void MobileWorld::TrackCamera() {
    if (!view) return;
    const glm::quat rotation = scene::EulerRotation({cameraPitch, cameraHeading + 180, 0});
    const glm::vec2 shake = CriticalShake(GetEngine().GetTime().RealtimeSinceStartup());
    PlaceCamera(focus + rotation * glm::vec3(shake.x, shake.y + LookHeight, -CameraDistance), rotation);
}

void MobileWorld::PlaceCamera(const glm::vec3& position, const glm::quat& rotation) {
    auto& transform = view->Object().GetTransform();
    // Writing only on a change keeps a still camera from invalidating every cached projection.
    if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
    if (transform.LocalRotation() != rotation) transform.SetLocalRotation(rotation);
}

void MobileWorld::OrbitCamera(glm::vec2 drag) {
    if (!mapCamera) return;
    cameraHeading = mapCamera->ClampHeading(cameraHeading + drag.x * HeadingPerPixel);
    cameraPitch = mapCamera->ClampPitch(cameraPitch + drag.y * PitchPerPixel);
    TrackCamera();
}

void MobileWorld::ZoomCamera(float distanceRatio) {
    if (!mapCamera || !view) return;
    const float current = glm::radians(view->FieldOfView());
    const float next = glm::degrees(2 * std::atan(std::tan(current / 2) * distanceRatio));
    view->SetFieldOfView(std::clamp(next, MinFieldOfView, MaxFieldOfView));
}

void MobileWorld::ShakeFromCriticalHit(double now) {
    if (CriticalShakeEnabled && mapCamera) criticalShakeAt = now;
}

glm::vec2 MobileWorld::CriticalShake(double now) const {
    if (criticalShakeAt < 0 || now >= criticalShakeAt + ShakeSeconds) return {0, 0};
    const double t = (now - criticalShakeAt) / ShakeSeconds;
    double amplitude = t <= 0.5 ? ShakeAmplitude : ShakeAmplitude * std::sin(glm::pi<double>() * t);
    // Alternate frames pull the other way, so the view trembles instead of drifting.
    if (GetEngine().GetTime().FrameCount() % 2 == 1) amplitude = -amplitude;
    const double turn = glm::two_pi<double>() * t;
    return {static_cast<float>(std::sin(turn) * amplitude), static_cast<float>(std::cos(turn) * amplitude)};
}

void MobileWorld::UpdateCameraFocus(const MobileSceneActor& actor, float elapsed) {
    if (elapsed <= 0) return;
    const glm::vec3 p = actor.Transform.GetTransform().WorldPosition();
    glm::vec3 q = previousCameraTarget;
    if (&actor != cameraFocusActor) {
        cameraFocusActor = &actor;
        q = p;
    }
    // The exact first-order lag behind a target moving linearly from q to p during the frame, so the follow
    // looks the same at any frame rate.
    const float a = 1 - std::exp(-FollowRate * elapsed);
    const float b = 1 - a / (FollowRate * elapsed);
    focus = focus + a * (q - focus) + b * (p - q);
    previousCameraTarget = p;
}

void MobileWorld::FocusControlledActors(std::int32_t companionId, bool all) {
    focusedCompanionId = companionId;
    allControlledActorsSelected = all;
}

}  // namespace quorvel
