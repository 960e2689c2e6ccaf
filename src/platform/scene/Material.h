#pragma once

#include <memory>
#include <string_view>

#include "platform/scene/Shader.h"
#include "platform/scene/ShaderProperties.h"

namespace quorvel::scene {

// A shader with its own property values. Shared by many renderers (hold it by shared_ptr); per-renderer changes go
// into property blocks, per-variant changes into a copy.
class Material {
public:
    explicit Material(const Shader& shader) : shader_(&shader) {}

    // A material of the built-in shader of that name, or null when no such shader exists.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // An independent copy of the shader and values.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    const Shader& GetShader() const { return *shader_; }
    ShaderProperties& Properties() { return properties_; }
    const ShaderProperties& Properties() const { return properties_; }

    // Opaque shaders draw in the first pass, every other one with the sorted sprites.
    bool Transparent() const { return shader_->blend != BlendMode::Opaque; }

private:
    const Shader* shader_;
    ShaderProperties properties_;
};

}  // namespace quorvel::scene
