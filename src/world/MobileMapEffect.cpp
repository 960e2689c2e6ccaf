/*
 * Plays authored key tracks on the real-time clock and pushes the resulting texture, tint and
 * texture coordinates to the meshes below a node. Loading fills up to four optional tracks;
 * enabling collects the renderers and applies once, and each update applies again. A track turns
 * elapsed milliseconds into a looping key time and then looks up or blends its keys. The last
 * applied values are remembered, so an unchanged result costs no push.
 */
#include "world/MobileMapEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "world/AuthoredValues.h"
#include "world/SceneSearch.h"

namespace quorvel {

namespace {

// Authored values far outside the key-time range saturate instead of overflowing.
std::int32_t Saturated(std::int64_t value) {
    // The clamp must come before the cast, which would otherwise wrap a large value to an
    // unrelated one.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

constexpr std::string_view Name = "MobileMapEffect";

// A track authored as {"first", "last", "ticks", "step", "keys": [{"time", "texture" | "color" | "vector"}]}.
std::optional<MobileMapEffect::Track> ReadTrack(const nlohmann::json& values, const char* key) {
    const auto found = values.find(key);
    // An absent track is no error; Apply then leaves that property out of the block.
    if (found == values.end()) return std::nullopt;
    if (!found->is_object()) throw FormatError(std::string(Name) + " needs an object in " + key);
    const nlohmann::json& track = *found;
    std::vector<MobileMapEffect::Key> keys;
    if (auto list = track.find("keys"); list != track.end()) {
        if (!list->is_array()) throw FormatError(std::string(Name) + " needs a list of keys in " + key);
        for (const nlohmann::json& item : *list) {
            if (!item.is_object()) throw FormatError(std::string(Name) + " needs key objects in " + key);
            MobileMapEffect::Key k;
            k.Time = AuthoredValues::IntegerOr(item, Name, "time", 0);
            // A texture that is missing or not a string leaves the key with a null texture, and
            // Apply sets none while that key is current.
            if (auto texture = item.find("texture"); texture != item.end() && texture->is_string()) {
                k.Texture = MobileContentAssets::LoadTexture(texture->get<std::string>());
            }
            const auto color = AuthoredValues::NumbersOr(item, Name, "color", {255, 255, 255, 255});
            // Clamped as floats before narrowing, because converting a float outside 0 … 255 to a
            // byte is undefined.
            k.Color = glm::u8vec4(glm::clamp(glm::vec4(color[0], color[1], color[2], color[3]), 0.0f, 255.0f));
            const auto vector = AuthoredValues::NumbersOr(item, Name, "vector", {0, 0});
            k.Vector = {vector[0], vector[1]};
            keys.push_back(std::move(k));
        }
    }
    // The key searches rely on ascending times, so authored order does not matter. Keys with equal
    // times may end up in either order.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
    return MobileMapEffect::Track(AuthoredValues::IntegerOr(track, Name, "first", 0),
                                  AuthoredValues::IntegerOr(track, Name, "last", 0),
                                  AuthoredValues::IntegerOr(track, Name, "ticks", 0),
                                  AuthoredValues::IntegerOr(track, Name, "step", 0), std::move(keys));
}

// A track authored without keys counts as absent, so it does not override the material.
bool Keyed(const std::optional<MobileMapEffect::Track>& track) { return track && track->HasKeys(); }

}  // namespace

void MobileMapEffect::Register() {
    scene::ComponentRegistry::Shared().Register(std::string(Name), [](SceneObject& node, const nlohmann::json& values) {
        auto& effect = node.AddComponent<MobileMapEffect>();
        effect.phase = AuthoredValues::IntegerOr(values, Name, "phase", 0);
        effect.textureTrack = ReadTrack(values, "texture");
        effect.colorTrack = ReadTrack(values, "color");
        effect.translationTrack = ReadTrack(values, "translation");
        effect.scaleTrack = ReadTrack(values, "scale");
    });
}

void MobileMapEffect::OnEnable() {
    // The list is rebuilt on each enabling, so renderers are not gathered twice. The pointers are
    // not owned, and a renderer added to the subtree later is not driven until the next enabling.
    renderers.clear();
    ForEachInSubtree(Object(), [this](SceneObject& node) {
        if (auto* renderer = node.GetComponent<scene::MeshRenderer>()) renderers.push_back(renderer);
    });
    // Forces the next Apply to push, because the collected renderers may not carry the remembered
    // values yet.
    applied = false;
    // Seconds become milliseconds here, so `phase` is a shift in milliseconds and may make the sum
    // negative.
    Apply(GetEngine().GetTime().RealtimeSinceStartup() * 1000 + phase);
}

void MobileMapEffect::Update() { Apply(GetEngine().GetTime().RealtimeSinceStartup() * 1000 + phase); }

void MobileMapEffect::Apply(double elapsed) {
    std::shared_ptr<const ui::Texture> texture = Keyed(textureTrack) ? textureTrack->SampleTexture(elapsed) : nullptr;
    const glm::vec4 tint = Keyed(colorTrack) ? colorTrack->SampleColor(elapsed) : glm::vec4(1);
    const glm::vec2 offset = Keyed(translationTrack) ? translationTrack->SampleVector(elapsed, {0, 0}) : glm::vec2(0);
    const glm::vec2 scale = Keyed(scaleTrack) ? scaleTrack->SampleVector(elapsed, {1, 1}) : glm::vec2(1);
    // Turns the v axis over: scale 1 with offset 0.25 gives −0.25, and scale 0.5 with offset 0
    // gives 0.5. Without offset and at scale 1 the result is the identity (1, 1, 0, 0).
    const glm::vec4 uv{scale.x, scale.y, offset.x, 1 - scale.y - offset.y};
    if (applied && texture == previousTexture && tint == previousTint && uv == previousUV) return;
    // Starts from an empty block, so a texture from an earlier key does not linger once the
    // current key has none.
    properties.Clear();
    if (texture) properties.SetTexture("_BaseMap", texture);
    if (Keyed(colorTrack)) properties.SetColor("_BaseColor", tint);
    // One keyed track of the two is enough; the other contributes its neutral value from above.
    if (Keyed(translationTrack) || Keyed(scaleTrack)) properties.SetTextureScaleOffset("_BaseMap", uv);
    for (scene::MeshRenderer* renderer : renderers) renderer->SetPropertyBlock(properties);
    // The move has to come after the last use of `texture` above.
    previousTexture = std::move(texture);
    previousTint = tint;
    previousUV = uv;
    applied = true;
}

MobileMapEffect::Track::Track(std::int32_t first, std::int32_t last, std::int32_t ticks, std::int32_t step,
                              std::vector<Key> keys)
    : start(Saturated(std::int64_t{first} * step)),
      span(Saturated(std::int64_t{step} * (std::int64_t{last} - first + 1))),
      rate(Saturated(std::int64_t{ticks} * step)),
      keys(std::move(keys)) {}

std::int64_t MobileMapEffect::Track::GetTime(double elapsed) const {
    // Also keeps a zero span away from fmod, which would return NaN.
    if (span <= 0 || rate <= 0) return start;
    // The loop position counts from 0 even while `elapsed` is still negative (a negative phase).
    double looped = std::fmod(std::floor(rate * elapsed / 1000), span);
    // fmod keeps the sign of its first argument: −200 in a span of 1000 becomes 800.
    if (looped < 0) looped += span;
    return start + static_cast<std::int64_t>(looped);
}

// A result of 0 does not prove that the first key has been reached; a time before all keys gives
// it too.
std::size_t MobileMapEffect::Track::FindKey(std::int64_t time) const {
    return LastKeyAtOrBefore(keys, time, &Key::Time);
}

KeyBlend MobileMapEffect::Track::GetPair(double elapsed) const {
    // The span passed is 0, so the last key holds and does not blend back towards the first.
    return BlendKeys(keys, GetTime(elapsed), 0, &Key::Time);
}

std::shared_ptr<const ui::Texture> MobileMapEffect::Track::SampleTexture(double elapsed) const {
    // FindKey gives 0 for an empty list as well, so indexing needs this check.
    if (!HasKeys()) return nullptr;
    // Textures switch at their key and are not blended, so the index alone is enough.
    return keys[FindKey(GetTime(elapsed))].Texture;
}

glm::vec4 MobileMapEffect::Track::SampleColor(double elapsed) const {
    if (!HasKeys()) return glm::vec4(1);
    const KeyBlend pair = GetPair(elapsed);
    // Mixes in the 0 … 255 range and scales once at the end: 0 and 255 at fraction 0.5 give 0.5.
    return glm::mix(glm::vec4(keys[pair.a].Color), glm::vec4(keys[pair.b].Color), pair.fraction) / 255.0f;
}

glm::vec2 MobileMapEffect::Track::SampleVector(double elapsed, glm::vec2 none) const {
    // The caller names the neutral value because it differs by use: (0, 0) for a translation, (1,
    // 1) for a scale.
    if (!HasKeys()) return none;
    const KeyBlend pair = GetPair(elapsed);
    return glm::mix(keys[pair.a].Vector, keys[pair.b].Vector, pair.fraction);
}

}  // namespace quorvel
