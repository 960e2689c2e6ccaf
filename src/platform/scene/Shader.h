#pragma once

#include <string>
#include <string_view>

namespace quorvel::scene {

// How a shader's output meets what is already drawn.
enum class BlendMode {
    Opaque,       // depth-tested and depth-written, drawn first
    Alpha,        // straight alpha over the target, drawn back to front with the sprites
    Additive,     // colour × alpha added to the target, drawn back to front with the sprites
};

// One of the shaders the scene renderer knows. Materials name them; the renderer owns the programs.
struct Shader {
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    // Back faces are culled unless the shader is double-sided (sprites and effects are).
    bool doubleSided = false;
    // Reads the global fog and weather values.
    bool fogged = true;
};

// The built-in shader of that name, or null (how each reads its values: docs/formats.md, "Scene shaders"):
//   "Quorvel/Map Surface"       lit-looking opaque surface: _BaseColor, _BaseMap (+_ST); map fog, weather colours
//   "Quorvel/ActorSprite"       alpha-blended sprite: _BaseMap from the sprite, vertex tint, _ApplyEntityLighting
//   "Quorvel/Unlit Transparent" alpha-blended, unlit: _BaseColor, _BaseMap (+_ST), _EffectUvU, _EffectUvV
//   "Quorvel/Unlit Additive"    additive, unlit: the same properties
const Shader* FindShader(std::string_view name);

}  // namespace quorvel::scene
