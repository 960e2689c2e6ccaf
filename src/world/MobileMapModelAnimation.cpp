/*
 * Moves the nodes of a map model along authored translation, rotation and scale tracks. Loading
 * reads the tracks with the names of their pivots; creation resolves the names and records each
 * pivot's rest pose; enabling and updating turn the real-time clock into a looping key time and
 * write sampled poses to the pivots. The rest pose has to be taken before the first sampled pose
 * is written, since it stands in for tracks without keys. The track readers and samplers take all
 * they need as arguments, so they work without a component instance.
 */
#include "world/MobileMapModelAnimation.h"

#include <algorithm>

#include <cmath>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/AuthoredValues.h"

namespace quorvel {

namespace {

// A key is a time with its value; a track whose lists differ in length has only the keys both give.
template <class Value>
Value SampleTrack(const std::vector<std::int32_t>& times, const std::vector<Value>& values, std::int32_t time,
                  const Value& rest, std::int32_t span, auto mix) {
    const std::size_t count = std::min(times.size(), values.size());
    // Without keys the rest value is returned, so a node that only rotates keeps its place and
    // size.
    if (count == 0) return rest;
    // Only the first `count` times are searched, so both indices are valid in the value list too.
    const KeyBlend keys = MobileMapModelAnimation::KeyPair(std::span(times).first(count), time, span);
    return mix(values[keys.a], values[keys.b], keys.fraction);
}

constexpr std::string_view Name = "MobileMapModelAnimation";

// {"times": [...], "values": [[...], ...]} with `width` numbers per value, turned into scene space by `convert`.
template <class Track, class Convert>
Track ReadTrack(const nlohmann::json& node, std::string_view component, const char* key, std::size_t width,
                std::size_t maxKeys, Convert convert) {
    Track track;
    const auto found = node.find(key);
    // A missing track is allowed and stays empty, which samples as the rest value.
    if (found == node.end()) return track;
    const std::string where = std::string(component) + " needs ";
    if (!found->is_object()) throw FormatError(where + "an object in " + key);
    const auto times = found->find("times");
    const auto values = found->find("values");
    if (times == found->end() || values == found->end() || !times->is_array() || !values->is_array() ||
        times->size() != values->size()) {
        throw FormatError(where + "as many times as values in " + key);
    }
    // Checked before the loop, so an overlong list is refused before any key is converted.
    if (times->size() > maxKeys) throw FormatError(where + "at most " + std::to_string(maxKeys) + " keys in " + key);
    for (std::size_t i = 0; i < times->size(); ++i) {
        // A time such as 1.5 is refused, not rounded.
        if (!(*times)[i].is_number_integer()) throw FormatError(where + "integer times in " + key);
        track.Times.push_back(AuthoredValues::Integer((*times)[i], component, key));
        track.Values.push_back(convert(AuthoredValues::Array((*values)[i], component, key, width)));
        // Equal times are accepted, which lets a value jump at one moment.
        if (i > 0 && track.Times[i] < track.Times[i - 1]) throw FormatError(where + "ascending times in " + key);
    }
    return track;
}

glm::vec3 PlainVector(const std::vector<float>& v) { return {v[0], v[1], v[2]}; }
// The numbers come as x, y, z, w, while the glm constructor takes w first. Normalising gives slerp
// the unit quaternions it expects.
glm::quat PlainRotation(const std::vector<float>& v) { return glm::normalize(glm::quat(v[3], v[0], v[1], v[2])); }

}  // namespace

void MobileMapModelAnimation::Register() {
    scene::ComponentRegistry::Shared().Register(std::string(Name), [](SceneObject& object, const nlohmann::json& values) {
        auto& animation = object.AddComponent<MobileMapModelAnimation>();
        animation.duration = AuthoredValues::IntegerOr(values, Name, "duration", 0);
        animation.rate = AuthoredValues::IntegerOr(values, Name, "rate", 0);
        animation.phase = AuthoredValues::IntegerOr(values, Name, "phase", 0);
        const auto nodes = values.find("nodes");
        // The component stays on the object without nodes, and Animate then does nothing.
        if (nodes == values.end()) return;
        if (!nodes->is_array()) throw FormatError(std::string(Name) + " needs a list of nodes");
        for (const nlohmann::json& item : *nodes) {
            const auto pivot = item.is_object() ? item.find("pivot") : item.end();
            if (pivot == item.end() || !pivot->is_string()) throw FormatError(std::string(Name) + " needs a pivot name");
            Node node;
            // Translation and rotation are mirrored into scene space. Scale is read plainly,
            // because a mirror along an axis leaves the scale factors as they are.
            node.Translation = ReadVectorTrack(item, Name, "translation", true);
            node.Rotation = ReadRotationTrack(item, Name, "rotation", true);
            node.Scale = ReadVectorTrack(item, Name, "scale", false);
            animation.nodes.push_back(std::move(node));
            // Pushed in step with `nodes`: OnCreate matches a name to its node by index, so both
            // lists must grow together.
            animation.pivotNames.push_back(pivot->get<std::string>());
        }
    });
}

void MobileMapModelAnimation::OnCreate() {
    // The whole model stands by now (it comes alive once built), so every pivot can be found.
    for (std::size_t i = 0; i < pivotNames.size() && i < nodes.size(); ++i) {
        Node& node = nodes[i];
        // The object itself can be the pivot, so its own name is tried before the search below it.
        node.Pivot = Object().Name() == pivotNames[i] ? &Object() : Object().FindDescendant(pivotNames[i]);
        // A missing pivot costs only its own node: the pointer stays null, ApplyTime passes over
        // it and the other nodes still move.
        if (!node.Pivot) {
            Log::Warning(std::string(Name) + ": no node " + pivotNames[i] + " under " + Object().Name());
            continue;
        }
        const auto& transform = node.Pivot->GetTransform();
        // Must run before ApplyTime touches the pivot, or an animated pose would be kept as the
        // rest pose.
        node.RestPosition = transform.LocalPosition();
        node.RestRotation = transform.LocalRotation();
        node.RestScale = transform.LocalScale();
    }
    // The names serve only this lookup; from here on the nodes hold pointers.
    pivotNames.clear();
}

void MobileMapModelAnimation::OnEnable() { Animate(); }
void MobileMapModelAnimation::Update() { Animate(); }

void MobileMapModelAnimation::Animate() {
    // Besides skipping idle components, this keeps a zero duration out of the remainder below.
    if (nodes.empty() || duration <= 0) return;
    // `phase` is added in milliseconds, before the rate is applied, and may make the time
    // negative.
    const double ms = GetEngine().GetTime().RealtimeSinceStartup() * 1000 + phase;
    // Rounds down, not towards zero, so step 0 is no longer than the others when the time crosses
    // it: −0.5 becomes −1. At a rate of 100 per second, 2500 ms gives 250 steps.
    const auto steps = static_cast<std::int64_t>(std::floor(ms * rate / 1000));
    // The C++ remainder keeps the sign of the dividend, so the duration is added and reduced once
    // more. With a duration of 100, −30 gives 70 and 250 gives 50.
    const std::int64_t looped = ((steps % duration) + duration) % duration;
    // The cast loses nothing, because the looped time is below `duration`.
    ApplyTime(static_cast<std::int32_t>(looped));
}

// Writes all three parts of each pivot's pose, even for tracks without keys, so a change made to a
// pivot elsewhere is overwritten at the next call.
void MobileMapModelAnimation::ApplyTime(std::int32_t time) {
    for (const Node& node : nodes) {
        if (!node.Pivot) continue;
        auto& transform = node.Pivot->GetTransform();
        // The time has already been looped by Animate, and the span of 0 asks for no blending from
        // the last key back to the first.
        transform.SetLocalPosition(node.Translation.Sample(time, node.RestPosition, 0));
        transform.SetLocalRotation(node.Rotation.Sample(time, node.RestRotation, 0));
        transform.SetLocalScale(node.Scale.Sample(time, node.RestScale, 0));
    }
}

MobileMapModelAnimation::VectorTrack MobileMapModelAnimation::ReadVectorTrack(const nlohmann::json& values,
                                                                           std::string_view component,
                                                                           const char* key, bool mirrored,
                                                                           std::size_t maxKeys) {
    // The conditional picks one function pointer, so both converters must share a signature.
    // `component` only names the owner in error messages, which lets other components use this
    // reader.
    return ReadTrack<VectorTrack>(values, component, key, 3, maxKeys,
                                  mirrored ? AuthoredValues::MirroredPosition : PlainVector);
}

MobileMapModelAnimation::RotationTrack MobileMapModelAnimation::ReadRotationTrack(const nlohmann::json& values,
                                                                               std::string_view component,
                                                                               const char* key, bool mirrored,
                                                                               std::size_t maxKeys) {
    // Four numbers per key, x, y, z, w. The plain converter normalises them itself.
    return ReadTrack<RotationTrack>(values, component, key, 4, maxKeys,
                                    mirrored ? AuthoredValues::MirroredRotation : PlainRotation);
}

KeyBlend MobileMapModelAnimation::KeyPair(std::span<const std::int32_t> times, std::int32_t time,
                                          std::int32_t span) {
    // The same helper blends the keys of MobileMapEffect, so a change to it alters both
    // components.
    return BlendKeys(times, time, span);
}

std::size_t MobileMapModelAnimation::LeftKey(std::span<const std::int32_t> times, std::int32_t time) {
    // Shares its search with the texture lookup of MobileMapEffect, so the result is 0 both at the
    // first key and before it.
    return LastKeyAtOrBefore(times, time);
}

glm::vec3 MobileMapModelAnimation::VectorTrack::Sample(std::int32_t time, const glm::vec3& rest,
                                                       std::int32_t span) const {
    // Blends each component linearly: (0, 0, 0) and (4, 2, 0) at 0.25 give (1, 0.5, 0).
    return SampleTrack(Times, Values, time, rest, span,
                       [](const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); });
}

glm::quat MobileMapModelAnimation::RotationTrack::Sample(std::int32_t time, const glm::quat& rest,
                                                         std::int32_t span) const {
    // Uses slerp, which turns at an even rate along the shorter arc; a linear mix of the
    // components would vary in speed and lose unit length.
    return SampleTrack(Times, Values, time, rest, span,
                       [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); });
}

}  // namespace quorvel
