/*
 * Ties a renderer to its engine's Scene while it is enabled, and handles the copying of its
 * property block and its box in world space.
 */
#include "platform/scene/SceneRenderable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {

// The material stays shared with the original, while the block is duplicated, so an override set
// on the copy leaves the original alone.
SceneRenderable::SceneRenderable(const SceneRenderable& other)
    : Component(other),
      material_(other.material_),
      block_(other.block_ ? std::make_unique<MaterialPropertyBlock>(*other.block_) : nullptr),
      sortingLayer_(other.sortingLayer_),
      sortingOrder_(other.sortingOrder_) {}

void SceneRenderable::SetPropertyBlock(const MaterialPropertyBlock& block) {
    // An existing block is overwritten in place, so a pointer taken earlier from PropertyBlock()
    // shows the new values.
    if (block_) {
        *block_ = block;
    } else {
        block_ = std::make_unique<MaterialPropertyBlock>(block);
    }
}

Bounds SceneRenderable::WorldBounds() const {
    return LocalBounds().Transformed(Object().GetTransform().WorldMatrix());
}

void SceneRenderable::OnEnable() { GetEngine().GetScene().AddRenderable(*this); }

void SceneRenderable::OnDisable() { GetEngine().GetScene().RemoveRenderable(*this); }

}  // namespace quorvel::scene
