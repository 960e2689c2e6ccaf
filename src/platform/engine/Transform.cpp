/*
 * Turns local position, rotation and scale into world-space values and back. The setters end in
 * `Invalidate`, which marks the transform and everything below it stale; the world matrix is then
 * rebuilt on the next read, parents first. A transform is fresh only while its ancestors are, and
 * that rule lets the marking stop early. World rotation and scale are not cached but multiplied up
 * the parent chain at each call.
 */
#include "platform/engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/scene/SceneMath.h"

namespace quorvel {

void Transform::SetLocalPosition(const glm::vec3& position) {
    position_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    rotation_ = rotation;
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    scale_ = scale;
    Invalidate();
}

glm::vec3 Transform::LocalEulerAngles() const { return scene::EulerAngles(rotation_); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(scene::EulerRotation(degrees)); }

glm::mat4 Transform::LocalMatrix() const {
    // Translation × rotation × scale, built directly: the rotation's columns scaled, the position as the last.
    glm::mat4 local = glm::mat4_cast(rotation_);
    local[0] *= scale_.x;
    local[1] *= scale_.y;
    local[2] *= scale_.z;
    local[3] = glm::vec4(position_, 1);
    return local;
}

const glm::mat4& Transform::WorldMatrix() const {
    // The recursion climbs to the nearest fresh ancestor and refreshes the matrices on the way
    // back down. The inverse is only marked here and waits until it is asked for.
    if (stale_) {
        const SceneObject* parent = owner_.Parent();
        world_ = parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
        stale_ = false;
        inverseStale_ = true;
    }
    return world_;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Must come first: it is what sets `inverseStale_` after a change.
    const glm::mat4& world = WorldMatrix();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return worldInverse_;
}

glm::quat Transform::WorldRotation() const {
    glm::quat rotation = rotation_;
    for (const SceneObject* parent = owner_.Parent(); parent; parent = parent->Parent()) {
        // Parents multiply from the left: a parent turned 90 degrees about Y and a child turned 30
        // give 120.
        rotation = parent->GetTransform().rotation_ * rotation;
    }
    return rotation;
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = scale_;
    for (const SceneObject* parent = owner_.Parent(); parent; parent = parent->Parent()) {
        scale *= parent->GetTransform().scale_;
    }
    return scale;
}

void Transform::SetWorldPosition(const glm::vec3& position) {
    const SceneObject* parent = owner_.Parent();
    // A parent at (10, 0, 0) without rotation or scale turns world (12, 0, 0) into local (2, 0,
    // 0).
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(position) : position);
}

void Transform::SetWorldRotation(const glm::quat& rotation) {
    const SceneObject* parent = owner_.Parent();
    // World is parent × local, so the local rotation is the parent's inverse × world.
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().WorldRotation()) * rotation : rotation);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // With w = 0 the matrix's translation column drops out.
    return glm::vec3(WorldMatrix() * glm::vec4(local, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return WorldRotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(WorldRotation()) * world;
}

glm::vec3 Transform::Forward() const { return WorldRotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return WorldRotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return WorldRotation() * glm::vec3(0, 1, 0); }

void Transform::Invalidate() {
    // A stale transform's descendants are stale too (they read it when refreshed), so the walk can stop there.
    if (stale_) return;
    stale_ = true;
    for (SceneObject* child : owner_.Children()) child->GetTransform().Invalidate();
}

}  // namespace quorvel
