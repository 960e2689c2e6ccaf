/*
 * Converts points between world, viewport and screen space, and keeps the camera registered with
 * the engine's scene while it is enabled. Matrices and points are computed anew on each call from
 * the node's transform and the lens values, so a change needs no refresh. The screen methods only
 * map through the pixel rectangle and leave the projection to the viewport ones.
 */
#include "platform/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {

PixelRect Camera::GetPixelRect() const {
    if (pixelRect_) return *pixelRect_;
    const PixelSize screen = GetEngine().GetDevice().ScreenSize();
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Camera::Aspect() const {
    const PixelRect rect = GetPixelRect();
    return rect.width > 0 && rect.height > 0 ? rect.width / rect.height : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's own frame without scale: a scaled camera node must not distort what it sees.
    const Transform& transform = Object().GetTransform();
    const glm::mat4 frame = glm::translate(glm::mat4(1), transform.WorldPosition()) *
                            glm::mat4_cast(transform.WorldRotation());
    // `frame` takes camera space to world space; the view matrix is the opposite direction.
    return glm::inverse(frame);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // w is the view depth for a perspective projection; a point on the camera plane has no image.
    if (clip.w == 0) return {0, 0, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // x and y go from -1..1 to 0..1, while z stays the view depth, which is what
    // ViewportToWorldPoint expects back.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // The point at view depth z on the ray through the viewport point.
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // At a 60 degree field of view, aspect 2 and depth 10, viewport (1, 0.5) gives x = 1 * 0.577 *
    // 2 * 10, about 11.5, and y = 0.
    const glm::vec3 view((viewport.x * 2 - 1) * tanHalf * Aspect() * viewport.z,
                         (viewport.y * 2 - 1) * tanHalf * viewport.z, viewport.z);
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const PixelRect rect = GetPixelRect();
    return {rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const PixelRect rect = GetPixelRect();
    // An empty rectangle would mean dividing by zero, so the camera's position is returned. The
    // negated comparison catches NaN as well.
    if (!(rect.width > 0) || !(rect.height > 0)) return Object().GetTransform().WorldPosition();
    return ViewportToWorldPoint({(screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 origin = Object().GetTransform().WorldPosition();
    // The near distance must not be 0, or this point would coincide with the origin and leave no
    // direction to normalize.
    const glm::vec3 onNear = ViewportToWorldPoint({viewport, near_});
    return {origin, glm::normalize(onNear - origin)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const PixelRect rect = GetPixelRect();
    if (!(rect.width > 0) || !(rect.height > 0)) return {Object().GetTransform().WorldPosition(), Forward()};
    return ViewportPointToRay({(screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height});
}

glm::vec3 Camera::Forward() const { return Object().GetTransform().Forward(); }
glm::vec3 Camera::Right() const { return Object().GetTransform().Right(); }
glm::vec3 Camera::Up() const { return Object().GetTransform().Up(); }

void Camera::SetDepth(float depth) {
    if (depth_ == depth) return;
    // A camera that is not running just stores the value; OnEnable adds it to the scene later.
    if (!Running()) {
        depth_ = depth;
        return;
    }
    Scene& scene = GetEngine().GetScene();
    // The camera leaves the scene under its old depth and returns with the new one, so its depth
    // never changes while it is listed.
    scene.RemoveCamera(*this);
    depth_ = depth;
    scene.AddCamera(*this);
}

void Camera::OnEnable() { GetEngine().GetScene().AddCamera(*this); }

void Camera::OnDisable() { GetEngine().GetScene().RemoveCamera(*this); }

}  // namespace quorvel::scene
