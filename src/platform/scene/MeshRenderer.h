#pragma once

#include <memory>

#include "platform/scene/Mesh.h"
#include "platform/scene/SceneRenderable.h"

namespace quorvel::scene {

// Draws a mesh at its node with a material (and the node's property block). A node whose world matrix mirrors
// (negative determinant) is drawn with its face winding flipped, so mirrored maps keep their front faces.
class MeshRenderer final : public SceneRenderable {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material = nullptr) : mesh_(std::move(mesh)) {
        SetMaterial(std::move(material));
    }

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    Bounds LocalBounds() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace quorvel::scene
