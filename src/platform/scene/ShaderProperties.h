#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/ui/Texture.h"

namespace quorvel::scene {

// The process-wide number of a shader property name ("_BaseColor"): the same name always gives the same id.
std::int32_t ShaderPropertyId(std::string_view name);

// A property's value: a float, a four-component colour or vector (colours are linear 0..1 RGBA), or a texture.
using ShaderValue = std::variant<float, glm::vec4, std::shared_ptr<const ui::Texture>>;

// A small set of named shader values, used for a material's own values, for per-renderer property blocks and for
// the scene's global values. Setting a property keeps its place; lookups are linear (sets hold a handful).
class ShaderProperties {
public:
    void SetFloat(std::int32_t id, float value);
    void SetColor(std::int32_t id, const glm::vec4& color);
    void SetVector(std::int32_t id, const glm::vec4& vector);
    void SetTexture(std::int32_t id, std::shared_ptr<const ui::Texture> texture);
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderPropertyId(name), value); }
    void SetColor(std::string_view name, const glm::vec4& color) { SetColor(ShaderPropertyId(name), color); }
    void SetVector(std::string_view name, const glm::vec4& vector) { SetVector(ShaderPropertyId(name), vector); }
    void SetTexture(std::string_view name, std::shared_ptr<const ui::Texture> texture) {
        SetTexture(ShaderPropertyId(name), std::move(texture));
    }
    // "{name}_ST": the texture's scale (x, y) and offset (z, w).
    void SetTextureScaleOffset(std::string_view textureName, const glm::vec4& scaleOffset);
    void Remove(std::int32_t id);

    // Null when absent or of another kind.
    const float* Float(std::int32_t id) const;
    const glm::vec4* Vector(std::int32_t id) const;
    const ui::Texture* Texture(std::int32_t id) const;
    bool Has(std::int32_t id) const;

    void Clear();
    bool Empty() const { return entries_.empty(); }
    // Moves whenever a value is set, removed or cleared; renderers use it to skip re-uploads.
    std::uint64_t Revision() const { return revision_; }

    struct Entry {
        std::int32_t id;
        ShaderValue value;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void Set(std::int32_t id, ShaderValue value);

    std::vector<Entry> entries_;
    std::uint64_t revision_ = 0;
};

// Per-renderer overrides of its material's values, so that one shared material serves many tints.
using MaterialPropertyBlock = ShaderProperties;

}  // namespace quorvel::scene
