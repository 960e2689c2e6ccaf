#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/SceneMath.h"
#include "platform/scene/ShaderProperties.h"

namespace quorvel::scene {

// What mesh and sprite renderers share: a material, an optional per-renderer property block, sorting keys and
// world bounds. A running renderer is known to its engine's Scene, which the draw pass walks.
class SceneRenderable : public Component {
public:
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    // Null leaves the shader's defaults of the renderer kind (Map Surface for meshes, ActorSprite for sprites).
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Values that override the material's for this renderer only; null when none was set.
    const MaterialPropertyBlock* PropertyBlock() const { return block_.get(); }
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock() { block_.reset(); }

    // Transparent renderers sort by sorting layer, then order, then view depth (far first); opaque ones ignore these.
    std::int32_t SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::int32_t layer) { sortingLayer_ = layer; }
    std::int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

    // Box in node space, and around it in world space.
    virtual Bounds LocalBounds() const = 0;
    Bounds WorldBounds() const;

protected:
    SceneRenderable() = default;
    SceneRenderable(const SceneRenderable& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    std::unique_ptr<MaterialPropertyBlock> block_;
    std::int32_t sortingLayer_ = 0;
    std::int32_t sortingOrder_ = 0;
};

}  // namespace quorvel::scene
