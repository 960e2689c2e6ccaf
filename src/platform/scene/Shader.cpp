/*
 * Looks up one of four built-in shader descriptions by exact name in a fixed table.
 */
#include "platform/scene/Shader.h"

#include <array>

namespace quorvel::scene {

const Shader* FindShader(std::string_view name) {
    // Built on the first call and kept until the process ends, so callers may hold the returned
    // pointers.
    static const std::array<Shader, 4> shaders{{
        {"Quorvel/Map Surface", BlendMode::Opaque, false, true},
        {"Quorvel/ActorSprite", BlendMode::Alpha, true, true},
        {"Quorvel/Unlit Transparent", BlendMode::Alpha, true, true},
        {"Quorvel/Unlit Additive", BlendMode::Additive, true, false},
    }};
    for (const Shader& shader : shaders) {
        if (shader.name == name) return &shader;
    }
    return nullptr;
}

}  // namespace quorvel::scene
