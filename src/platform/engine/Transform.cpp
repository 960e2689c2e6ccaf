#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"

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

glm::mat4 Transform::LocalMatrix() const {
    return glm::scale(glm::translate(glm::mat4(1), position_) * glm::mat4_cast(rotation_), scale_);
}

const glm::mat4& Transform::WorldMatrix() const {
    if (stale_) {
        const SceneObject* parent = owner_.Parent();
        world_ = parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
        stale_ = false;
    }
    return world_;
}

void Transform::Invalidate() {
    // A stale transform's descendants are stale too (they read it when refreshed), so the walk can stop there.
    if (stale_) return;
    stale_ = true;
    for (SceneObject* child : owner_.Children()) child->GetTransform().Invalidate();
}

}  // namespace quorvel
