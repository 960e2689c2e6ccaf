/*
 * Maps property names to process-wide integer ids and keeps small lists of values by id. The
 * setters all go through Set, which holds each id at most once and moves the revision; the typed
 * getters go through Find, which gives null for a missing id or a value of another kind. The id
 * table is shared and locked, while a ShaderProperties object has no lock of its own.
 */
#include "platform/scene/ShaderProperties.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quorvel::scene {

namespace {

// is_transparent, together with std::equal_to<>, lets the map be searched with a string_view
// directly.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

}  // namespace

std::int32_t ShaderPropertyId(std::string_view name) {
    // Ids are handed out once per name for the whole process; a known name is looked up without making a string,
    // so renderers may ask by name every frame.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> ids;
    std::lock_guard lock(mutex);
    if (auto known = ids.find(name); known != ids.end()) return known->second;
    // The size is read before the insertion, so the first name gets 1, the next 2, and 0 is never
    // given out.
    return ids.emplace(std::string(name), static_cast<std::int32_t>(ids.size()) + 1).first->second;
}

void ShaderProperties::Set(std::int32_t id, ShaderValue value) {
    // Moves on every call, even when the same value is stored again.
    ++revision_;
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.value = std::move(value);
            return;
        }
    }
    entries_.push_back({id, std::move(value)});
}

void ShaderProperties::SetFloat(std::int32_t id, float value) { Set(id, value); }
void ShaderProperties::SetColor(std::int32_t id, const glm::vec4& color) { Set(id, color); }
void ShaderProperties::SetVector(std::int32_t id, const glm::vec4& vector) { Set(id, vector); }
void ShaderProperties::SetTexture(std::int32_t id, std::shared_ptr<const ui::Texture> texture) {
    Set(id, std::move(texture));
}

void ShaderProperties::SetTextureScaleOffset(std::string_view textureName, const glm::vec4& scaleOffset) {
    SetVector(ShaderPropertyId(std::string(textureName) + "_ST"), scaleOffset);
}

void ShaderProperties::Remove(std::int32_t id) {
    // At most one entry can match; an absent id leaves the revision as it was.
    if (std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; })) ++revision_;
}

void ShaderProperties::Clear() {
    if (entries_.empty()) return;
    entries_.clear();
    ++revision_;
}

template <class T>
static const T* Find(const std::vector<ShaderProperties::Entry>& entries, std::int32_t id) {
    for (const auto& entry : entries) {
        // Ids are unique, so a value of another kind ends the search with null.
        if (entry.id == id) return std::get_if<T>(&entry.value);
    }
    return nullptr;
}

const float* ShaderProperties::Float(std::int32_t id) const { return Find<float>(entries_, id); }
const glm::vec4* ShaderProperties::Vector(std::int32_t id) const { return Find<glm::vec4>(entries_, id); }
const ui::Texture* ShaderProperties::Texture(std::int32_t id) const {
    const auto* texture = Find<std::shared_ptr<const ui::Texture>>(entries_, id);
    // A stored null texture also comes back as null; Has tells it from an absent one.
    return texture ? texture->get() : nullptr;
}

bool ShaderProperties::Has(std::int32_t id) const {
    for (const auto& entry : entries_) {
        if (entry.id == id) return true;
    }
    return false;
}

}  // namespace quorvel::scene
