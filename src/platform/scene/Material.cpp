/*
 * Builds a shared material from a shader looked up by name, passing a failed lookup on as null.
 */
#include "platform/scene/Material.h"

namespace quorvel::scene {

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    const Shader* shader = FindShader(shaderName);
    return shader ? std::make_shared<Material>(*shader) : nullptr;
}

}  // namespace quorvel::scene
