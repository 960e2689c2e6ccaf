#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace quorvel {

class SceneObject;

// Local position, rotation and scale of a scene object relative to its parent, with the world matrix cached
// until this transform or one of its ancestors changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& LocalPosition() const { return position_; }
    const glm::quat& LocalRotation() const { return rotation_; }
    const glm::vec3& LocalScale() const { return scale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    // Local rotation as Euler degrees in the scene's order (Z, then X, then Y).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    // Parent's world matrix × local matrix; recomputed only after a change on the path to the root.
    const glm::mat4& WorldMatrix() const;
    // Inverse of WorldMatrix, cached alongside it.
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 WorldPosition() const { return glm::vec3(WorldMatrix()[3]); }
    // World rotation: the product of the local rotations to the root (scale, and the mirror of a negative
    // scale, are not part of it).
    glm::quat WorldRotation() const;
    // Product of the local scales to the root; exact without rotations, approximate under rotated parents.
    glm::vec3 LossyScale() const;
    // Sets the local values so that the world position or rotation becomes the given one.
    void SetWorldPosition(const glm::vec3& position);
    void SetWorldRotation(const glm::quat& rotation);

    glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Vectors carry rotation and scale; directions carry rotation only (their length is kept).
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    // The world rotation's +Z, +X and +Y.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Marks this transform and its descendants stale; the scene object calls it on re-parenting.
    void Invalidate();

private:
    SceneObject& owner_;
    glm::vec3 position_{0};
    glm::quat rotation_{1, 0, 0, 0};
    glm::vec3 scale_{1};
    mutable glm::mat4 world_{1};
    mutable glm::mat4 worldInverse_{1};
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
};

}  // namespace quorvel
