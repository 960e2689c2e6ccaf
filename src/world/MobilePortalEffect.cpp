/*
 * Plays a layered effect on a scene node: models that move, turn, change colour or texture, fly to
 * a target or spray particles. Authored values are checked by Read, held until OnCreate can find
 * the named nodes, then handed to Configure as layers. Face fixes the camera, launch point,
 * arrival time and lifetime, and Draw does nothing until it has been given a camera. From then on
 * LateUpdate turns the clock into elapsed milliseconds, and Draw works out each layer's time
 * window and place before passing it to DrawModel or DrawParticles. The emitters list runs
 * parallel to layers, and one property block is shared by all drawing.
 */
#include "world/MobilePortalEffect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneMath.h"
#include "world/AuthoredValues.h"
#include "world/KeyBlend.h"
#include "world/SceneSearch.h"

namespace quorvel {

const std::int32_t MobilePortalEffect::BaseMap = scene::ShaderPropertyId("_BaseMap");
const std::int32_t MobilePortalEffect::BaseMapTransform = scene::ShaderPropertyId("_BaseMap_ST");
const std::int32_t MobilePortalEffect::BaseColor = scene::ShaderPropertyId("_BaseColor");
const std::int32_t MobilePortalEffect::EffectUvU = scene::ShaderPropertyId("_EffectUvU");
const std::int32_t MobilePortalEffect::EffectUvV = scene::ShaderPropertyId("_EffectUvV");

namespace {

constexpr std::string_view Name = "MobilePortalEffect";
constexpr glm::vec3 Up{0, 1, 0};

// The text completes a sentence that begins with the component name, as in "MobilePortalEffect
// needs a boolean in billboard".
[[noreturn]] void Refuse(const std::string& what) {
    throw FormatError(std::string(Name) + " needs " + what);
}

// The pointer leads into `values` and is valid only while that object lives. Null means the key is
// absent; a JSON null counts as present and meets the caller's type checks.
const nlohmann::json* Member(const nlohmann::json& values, const char* key) {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}

bool BooleanOr(const nlohmann::json& values, const char* key, bool fallback) {
    const nlohmann::json* member = Member(values, key);
    if (!member) return fallback;
    if (!member->is_boolean()) Refuse(std::string("a boolean in ") + key);
    return member->get<bool>();
}

// The number is wrapped in a list of one so that it passes through the same reader as the longer
// number lists.
float NumberOr(const nlohmann::json& values, const char* key, float fallback) {
    const nlohmann::json* member = Member(values, key);
    if (!member) return fallback;
    return AuthoredValues::Array(nlohmann::json::array({*member}), Name, key, 1)[0];
}

std::string NodeName(const nlohmann::json& values, const char* key) {
    const nlohmann::json* member = Member(values, key);
    if (!member || !member->is_string() || member->get_ref<const std::string&>().empty()) {
        Refuse(std::string("a node name in ") + key);
    }
    return member->get<std::string>();
}

// {"times": [...], "values": [...]} read by `value`; both lists of one length, times ascending.
template <class Value>
void ReadKeys(const nlohmann::json& values, const char* key, std::vector<std::int32_t>& times, std::vector<Value>& out,
              Value (*value)(const nlohmann::json&, const char*)) {
    const nlohmann::json* member = Member(values, key);
    if (!member) return;
    // For anything but an object both iterators become end(), so the single test below refuses a
    // wrong type, a missing list and unequal lengths alike.
    const auto t = member->is_object() ? member->find("times") : member->end();
    const auto v = member->is_object() ? member->find("values") : member->end();
    if (t == member->end() || v == member->end() || !t->is_array() || !v->is_array() || t->size() != v->size()) {
        Refuse(std::string("as many times as values in ") + key);
    }
    // Checked before the loop, so an oversized list is refused without copying any of it.
    if (t->size() > MobilePortalEffect::MaxKeys) Refuse(std::string("fewer keys in ") + key);
    for (std::size_t i = 0; i < t->size(); ++i) {
        times.push_back(AuthoredValues::Integer((*t)[i], Name, key));
        // Equal neighbouring times pass; only a step backward is refused. The index i fits `times`
        // because the caller hands in an empty list.
        if (i > 0 && times[i] < times[i - 1]) Refuse(std::string("ascending times in ") + key);
        out.push_back(value((*v)[i], key));
    }
}

glm::u8vec4 ColorBytes(const nlohmann::json& item, const char* key) {
    const auto bytes = AuthoredValues::Array(item, Name, key, 4);
    glm::u8vec4 color;
    for (int i = 0; i < 4; ++i) {
        // 127.5, -1 and 256 are all refused, so the cast below loses nothing. The four channels
        // stay in authored order here; DrawModel reorders them.
        if (bytes[i] < 0 || bytes[i] > 255 || bytes[i] != std::floor(bytes[i])) Refuse(std::string("bytes in ") + key);
        color[i] = static_cast<std::uint8_t>(bytes[i]);
    }
    return color;
}

std::string TexturePath(const nlohmann::json& item, const char* key) {
    if (!item.is_string()) Refuse(std::string("texture paths in ") + key);
    return item.get<std::string>();
}

glm::vec3 Vector(const nlohmann::json& values, const char* key, bool mirrored) {
    const auto v = AuthoredValues::NumbersOr(values, Name, key, {0, 0, 0});
    return mirrored ? AuthoredValues::MirroredPosition(v) : glm::vec3(v[0], v[1], v[2]);
}

MobilePortalEffect::ParticleEmitter ReadEmitter(const nlohmann::json& values) {
    if (!values.is_object()) Refuse("an object in emitter");
    MobilePortalEffect::ParticleEmitter e;
    // A box and speeds per axis: sizes, not positions, so only their magnitudes count.
    e.Extent = glm::abs(Vector(values, "extent", false));
    e.Velocity = glm::abs(Vector(values, "velocity", false));
    e.Capacity = AuthoredValues::IntegerOr(values, Name, "capacity", 0);
    e.FirstCount = AuthoredValues::IntegerOr(values, Name, "firstCount", 0);
    e.Rate = AuthoredValues::IntegerOr(values, Name, "rate", 0);
    e.Gravity = AuthoredValues::IntegerOr(values, Name, "gravity", 0);
    e.Delay = AuthoredValues::IntegerOr(values, Name, "delay", 0);
    e.DelayVariance = AuthoredValues::IntegerOr(values, Name, "delayVariance", 0);
    e.Life = AuthoredValues::IntegerOr(values, Name, "life", 0);
    e.LifeVariance = AuthoredValues::IntegerOr(values, Name, "lifeVariance", 0);
    return e;
}

// Nodes and textures are kept as names and paths at this stage, because the model they belong to
// may not be complete yet. OnCreate turns them into pointers.
MobilePortalEffect::AuthoredLayer ReadLayer(const nlohmann::json& values) {
    if (!values.is_object()) Refuse("layer objects");
    MobilePortalEffect::AuthoredLayer authored;
    authored.basis = NodeName(values, "basis");
    authored.model = NodeName(values, "model");
    MobilePortalEffect::Layer& layer = authored.layer;
    layer.Billboard = BooleanOr(values, "billboard", false);
    layer.TargetsActor = BooleanOr(values, "targetsActor", false);
    layer.Orientation = AuthoredValues::IntegerOr(values, Name, "orientation", 0);
    layer.Delay = AuthoredValues::IntegerOr(values, Name, "delay", 0);
    // Without a value the layer gets -1, which Draw takes as no end of its own; a 0 would end it
    // the moment it starts.
    layer.Duration = AuthoredValues::IntegerOr(values, Name, "duration", -1);
    layer.Rate = AuthoredValues::IntegerOr(values, Name, "rate", 0);
    layer.Span = AuthoredValues::IntegerOr(values, Name, "span", 0);
    layer.Trigger = AuthoredValues::IntegerOr(values, Name, "trigger", 0);
    layer.Offset = Vector(values, "offset", true);
    layer.Travel = Vector(values, "travel", true);
    layer.Height = NumberOr(values, "height", 0);
    layer.TravelHeight = NumberOr(values, "travelHeight", 0);
    layer.TravelSpeed = NumberOr(values, "travelSpeed", 0);
    layer.TravelArc = NumberOr(values, "travelArc", 0);
    layer.AxisDistance = NumberOr(values, "axisDistance", 0);
    using Animation = MobileMapModelAnimation;
    // Rotation and translation move things in the scene and are mirrored with it. Scale and the
    // three texture tracks are not scene positions, so they are read as written.
    layer.Rotation = Animation::ReadRotationTrack(values, Name, "rotation", true, MobilePortalEffect::MaxKeys);
    layer.UVRotation = Animation::ReadRotationTrack(values, Name, "uvRotation", false, MobilePortalEffect::MaxKeys);
    layer.Translation = Animation::ReadVectorTrack(values, Name, "translation", true, MobilePortalEffect::MaxKeys);
    layer.Scale = Animation::ReadVectorTrack(values, Name, "scale", false, MobilePortalEffect::MaxKeys);
    layer.UVTranslation = Animation::ReadVectorTrack(values, Name, "uvTranslation", false, MobilePortalEffect::MaxKeys);
    layer.UVScale = Animation::ReadVectorTrack(values, Name, "uvScale", false, MobilePortalEffect::MaxKeys);
    ReadKeys(values, "colors", layer.ColorTimes, layer.Colors, &ColorBytes);
    ReadKeys(values, "textures", layer.TextureTimes, authored.texturePaths, &TexturePath);
    if (const nlohmann::json* emitter = Member(values, "emitter")) layer.Emitter = ReadEmitter(*emitter);
    return authored;
}

// The rotation C the camera's axes give a mirrored scene, and the upright rotation G toward it.
glm::quat CameraFacing(const scene::Camera& camera) {
    // The view direction is negated to face the camera and then mirrored in x: (-f.x, -f.y, -f.z)
    // becomes (f.x, -f.y, -f.z). The up vector is only mirrored. A camera looking along (0, 0, 1)
    // gives the direction (0, 0, -1).
    const glm::vec3 f = camera.Forward(), u = camera.Up();
    return scene::LookRotation({f.x, -f.y, -f.z}, {-u.x, u.y, u.z});
}

glm::quat UprightFacing(const scene::Camera& camera) {
    // The same turn with the height left out, so the model swings around the vertical axis but
    // never tilts.
    const glm::vec3 f = camera.Forward();
    return scene::LookRotation({f.x, 0, -f.z}, Up);
}

std::vector<scene::MeshRenderer*> RenderersUnder(SceneObject& node) {
    std::vector<scene::MeshRenderer*> renderers;
    ForEachInSubtree(node, [&renderers](SceneObject& object) {
        if (auto* renderer = object.GetComponent<scene::MeshRenderer>()) renderers.push_back(renderer);
    });
    return renderers;
}

bool HasKeys(const MobileMapModelAnimation::VectorTrack& track) {
    return !track.Times.empty() && !track.Values.empty();
}

}  // namespace

MobilePortalEffect::Authored MobilePortalEffect::Read(const nlohmann::json& values) {
    if (!values.is_object()) Refuse("an object of values");
    Authored authored;
    authored.duration = AuthoredValues::IntegerOr(values, Name, "duration", -1);
    const nlohmann::json* list = Member(values, "layers");
    // No list of layers is accepted and gives an effect that draws nothing; a member of another
    // type is refused.
    if (!list) return authored;
    if (!list->is_array()) Refuse("a list of layers");
    if (list->size() > MaxLayers) Refuse("at most " + std::to_string(MaxLayers) + " layers");
    for (const nlohmann::json& item : *list) authored.layers.push_back(ReadLayer(item));
    return authored;
}

void MobilePortalEffect::Register() {
    scene::ComponentRegistry::Shared().Register(std::string(Name), [](SceneObject& node, const nlohmann::json& values) {
        // Reading comes before AddComponent so that values which throw leave the node without a
        // half-made component.
        Authored authored = Read(values);
        auto& effect = node.AddComponent<MobilePortalEffect>();
        effect.authored_ = std::move(authored);
    });
}

void MobilePortalEffect::OnCreate() {
    // Made even without authored values, since layers given straight to Configure are drawn
    // through it too.
    if (!properties) properties = std::make_unique<scene::MaterialPropertyBlock>();
    if (!authored_) return;
    // The whole model stands by now, so every named node can be found.
    std::vector<Layer> resolved;
    for (AuthoredLayer& authored : authored_->layers) {
        Layer layer = std::move(authored.layer);
        const auto find = [this](const std::string& name) {
            return Object().Name() == name ? &Object() : Object().FindDescendant(name);
        };
        layer.Basis = find(authored.basis);
        layer.Model = find(authored.model);
        // Draw moves the basis and switches it on and off, so the effect's own node cannot serve
        // as one: hiding a layer would hide the whole effect. The model must hang below the basis
        // to inherit its place and rotation. A layer that fails is skipped with a warning and the
        // others still play.
        if (!layer.Basis || !layer.Model || !layer.Model->IsDescendantOf(*layer.Basis) || layer.Basis == &Object()) {
            Log::Warning(std::string(Name) + ": layer nodes " + authored.basis + " / " + authored.model +
                         " are not a basis with its model under " + Object().Name());
            continue;
        }
        layer.NodeAnimation = FindInSubtree<MobileMapModelAnimation>(*layer.Model);
        layer.Renderers = RenderersUnder(*layer.Model);
        // One entry is added per path, in order, so that Textures[i] belongs to TextureTimes[i].
        for (const std::string& path : authored.texturePaths)
            layer.Textures.push_back(MobileContentAssets::LoadTexture(path));
        resolved.push_back(std::move(layer));
    }
    Configure(std::move(resolved), authored_->duration);
    authored_.reset();
}

void MobilePortalEffect::OnEnable() {
    // Every activation starts the clock again from zero.
    startsAt = GetEngine().GetTime().RealtimeSinceStartup();
}

void MobilePortalEffect::LateUpdate() {
    const double elapsed = (GetEngine().GetTime().RealtimeSinceStartup() - startsAt) * 1000;
    // A negative lifetime never ends. At exactly the lifetime the node is already switched off,
    // without a last draw.
    if (lifetime >= 0 && elapsed >= lifetime) {
        Object().SetActive(false);
        return;
    }
    Draw(elapsed);
}

// Each layer gets an empty emitter slot, which keeps both lists the same length for Draw. Arrival
// and lifetime are not worked out here, so Face has to follow.
void MobilePortalEffect::Configure(std::vector<Layer> effectLayers, std::int32_t milliseconds) {
    layers = std::move(effectLayers);
    duration = milliseconds;
    emitters.assign(layers.size(), std::nullopt);
}

// Face copies the target for flights, so set it before that call. A later change moves only layers
// with TargetsActor, which read it again at each draw.
void MobilePortalEffect::SetTarget(const glm::vec3& position, float height) {
    targetPosition = position;
    targetHeight = height;
}

glm::vec3 MobilePortalEffect::TargetOffset() const {
    if (!targetPosition) return glm::vec3(0);
    return Object().GetTransform().InverseTransformPoint(*targetPosition);
}

glm::vec3 MobilePortalEffect::TravelVector(const Layer& layer) const {
    // Draw starts a flying layer at Height × entityHeight, so that much is taken off again to land
    // at the right height. With Height 0.5, TravelHeight 0.2, an entity of 2 and a target of 3, h
    // is 3 × 0.7 - 1 = 1.1, and the start at 1 plus 1.1 gives 2.1, which is 3 × 0.7.
    const float h = launchTargetHeight * (layer.Height + layer.TravelHeight) - layer.Height * entityHeight;
    return layer.Travel + launchTarget + Up * h;
}

double MobilePortalEffect::FlightMilliseconds(const Layer& layer, const glm::vec3& travel) {
    // A way of 10 with an AxisDistance of 2 and a speed of 4 takes 2000 ms; a Duration of 1500
    // would cap it there. Both callers test Travels() first.
    const double f = std::max(static_cast<double>(glm::length(travel)) - layer.AxisDistance, 0.0) * 1000 /
                     static_cast<double>(layer.TravelSpeed);
    return layer.Duration > 0 ? std::min<double>(layer.Duration, f) : f;
}

void MobilePortalEffect::Face(const scene::Camera* camera, std::optional<std::int32_t> durationOverride, float height,
                              bool secondary) {
    sceneCamera = camera;
    requestedDuration = durationOverride;
    entityHeight = height;
    secondaryHit = secondary;
    // Launch point and target are frozen here so that a flight under way keeps its course when the
    // node or the target moves. The launch point is kept in world space, the target offset in the
    // node's local space.
    launchPosition = Object().GetTransform().WorldPosition();
    launchTarget = TargetOffset();
    launchTargetHeight = targetPosition ? targetHeight : height;

    arrival = 0;
    // The latest landing counts: flights of 400 ms after a delay of 100 and of 700 ms without one
    // give 700. A secondary hit keeps 0, so its waiting layers start after nothing but their own
    // delay.
    if (!secondary) {
        for (const Layer& layer : layers) {
            if ((layer.Trigger == 0 || layer.Trigger == 1) && layer.Travels()) {
                arrival = std::max(arrival, FlightMilliseconds(layer, TravelVector(layer)) + layer.Delay);
            }
        }
    }
    if (durationOverride) {
        // A requested duration is taken as it is and is not stretched for layers that wait for the
        // arrival.
        lifetime = *durationOverride;
    } else {
        lifetime = duration;
        // An endless effect needs no extension. Otherwise a duration of 1000 with an arrival at
        // 800 and a waiting layer of delay 100, duration 500 and particles living up to 300 ms
        // grows to 1700.
        if (arrival > 0 && duration >= 0) {
            for (const Layer& layer : layers) {
                if (!layer.WaitsForArrival()) continue;
                const double particles =
                    layer.Emitter ? static_cast<double>(layer.Emitter->Life) + layer.Emitter->LifeVariance : 0.0;
                lifetime = std::max(lifetime, arrival + layer.Delay + layer.Duration + particles);
            }
        }
    }
    // Places every layer for time 0 at once, so nothing shows at stale positions before the next
    // LateUpdate.
    Draw(0);
}

// The particle pool is kept and only emptied. NextEmission 0 makes the next burst use FirstCount
// again, and Born and Life of 0 mark a slot as free at any age.
void MobilePortalEffect::Replay() {
    for (auto& state : emitters) {
        if (!state) continue;
        state->NextEmission = 0;
        for (Particle& particle : state->Particles) {
            particle.Born = 0;
            particle.Life = 0;
            particle.View->SetActive(false);
        }
    }
    Object().SetActive(true);
    // Set here as well because a node that was already active need not pass through OnEnable.
    startsAt = GetEngine().GetTime().RealtimeSinceStartup();
}

// Only the renderers are switched, so time, flights and particles run on while hidden. The flag is
// remembered for particle copies made later.
void MobilePortalEffect::SetVisible(bool show) {
    visible = show;
    for (const Layer& layer : layers) {
        for (scene::MeshRenderer* renderer : layer.Renderers) renderer->SetEnabled(show);
    }
    for (const auto& state : emitters) {
        if (!state) continue;
        for (const Particle& particle : state->Particles) {
            for (scene::MeshRenderer* renderer : particle.Renderers) renderer->SetEnabled(show);
        }
    }
}

void MobilePortalEffect::SetOrientedActor(const glm::vec3& nativeForward) {
    // Used by layers of orientation 4 from the next draw on.
    actorFacing = scene::LookRotation(-nativeForward, Up);
}

// An anchor is a layer without emitter, colours or textures whose model carries the basis of the
// emitting layer right after it. Only its renderers go off; the node stays, because the emitter
// hangs below it. SetVisible(true) switches these renderers on again, so this call belongs after
// it.
void MobilePortalEffect::HideArmorEmitterAnchors() {
    for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
        const Layer& anchor = layers[i];
        const Layer& next = layers[i + 1];
        if (anchor.Emitter || !anchor.Colors.empty() || !anchor.Textures.empty() || !next.Emitter) continue;
        if (!next.Basis->IsDescendantOf(*anchor.Model) || next.Basis == anchor.Model) continue;
        for (scene::MeshRenderer* renderer : anchor.Renderers) renderer->SetEnabled(false);
    }
}

std::size_t MobilePortalEffect::LiveParticles(std::size_t layer) const {
    if (layer >= emitters.size() || !emitters[layer]) return 0;
    return static_cast<std::size_t>(std::count_if(emitters[layer]->Particles.begin(), emitters[layer]->Particles.end(),
                                                  [](const Particle& p) { return p.View->ActiveSelf(); }));
}

void MobilePortalEffect::Draw(double elapsed) {
    if (!sceneCamera) return;
    const glm::quat cameraFacing = CameraFacing(*sceneCamera);
    const glm::quat upright = UprightFacing(*sceneCamera);
    const glm::vec3 target = TargetOffset();
    const float targetAt = targetPosition ? targetHeight : entityHeight;
    // The launch point is brought into the node's present local space at each draw, so the path
    // still begins where the effect was launched if the node has moved since.
    const glm::vec3 launch = Object().GetTransform().InverseTransformPoint(launchPosition);

    double groupEnd = Endless;
    double groupStart = 0;
    const SceneObject* groupModel = nullptr;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const Layer& layer = layers[index];
        double start = (layer.WaitsForArrival() ? arrival : 0) + layer.Delay;
        glm::vec3 travel{0};
        double flight = 0;
        if (layer.Travels()) {
            travel = TravelVector(layer);
            flight = FlightMilliseconds(layer, travel);
        }

        double end = Endless;
        // A layer whose basis lies below the current group's model belongs to that group and
        // cannot outlast it; any other layer opens a new group. In a group from 100 to 600 ms, a
        // child due at 50 starts at 100 and ends at 600. Order therefore matters: a parent must
        // come before its children.
        if (groupModel && layer.Basis->IsDescendantOf(*groupModel) && layer.Basis != groupModel) {
            start = std::max(start, groupStart);
            end = groupEnd;
        } else {
            groupModel = layer.Model;
            groupStart = start;
            // A flight ends the group on landing. Otherwise a start of 200 with a Duration of 300
            // ends at 500, and a negative Duration leaves it open.
            groupEnd = layer.Travels() ? start + flight : layer.Duration >= 0 ? start + layer.Duration : Endless;
        }

        // Trigger 3 is not drawn at all, and a secondary hit shows only layers of trigger 2. An
        // emitter stays on past its end so that living particles can finish; DrawParticles stops
        // new ones by the end it is given.
        const bool shown = elapsed >= start && layer.Trigger != 3 && (!secondaryHit || layer.Trigger == 2) &&
                           (elapsed < end || layer.Emitter);
        layer.Basis->SetActive(shown);
        if (!shown) continue;

        glm::quat rotation{1, 0, 0, 0};
        if (layer.Billboard || layer.Orientation == 1 || layer.Orientation == 3) {
            rotation = cameraFacing;
        } else if (layer.Orientation == 2) {
            rotation = upright;
        } else if (layer.Orientation == 4) {
            rotation = actorFacing;
        }

        glm::vec3 position = layer.Offset + (layer.TargetsActor ? target + Up * targetAt * layer.Height
                                                                : Up * entityHeight * layer.Height);
        if (layer.Travels()) {
            // The floor of 1 ms avoids dividing by zero when the target is closer than
            // AxisDistance and the flight takes no time.
            const double t = std::clamp((elapsed - start) / std::max(1.0, flight), 0.0, 1.0);
            const float d = glm::length(travel);
            const glm::vec3 n = d <= 1e-5f ? glm::vec3(0) : travel / d;
            const auto tf = static_cast<float>(t);
            // The layer starts AxisDistance ahead along its path, and this lead shrinks to 0 on
            // landing, which is why the flight time leaves that stretch out. The arc term 4 × t ×
            // (1 - t) is 0 at both ends and 1 halfway: a way of 10 with TravelArc 0.2 rises 2 in
            // the middle.
            position += launch + travel * tf + n * (1 - tf) * layer.AxisDistance +
                        Up * ((1 - tf) * tf * d * layer.TravelArc * 4);
            // Set at each draw in both directions, because an earlier run may have left the model
            // switched off after landing.
            layer.Model->SetActive(elapsed - start < flight);
        }

        Transform& basis = layer.Basis->GetTransform();
        basis.SetLocalPosition(position);
        basis.SetLocalRotation(rotation);
        if (layer.Emitter) {
            // The rotation is handed on because particle copies hang under the effect node and do
            // not inherit it from the basis.
            DrawParticles(index, layer, rotation, elapsed - start, end - start);
        } else {
            DrawModel(layer, *layer.Model, layer.NodeAnimation, layer.Renderers, glm::vec3(0), glm::quat(1, 0, 0, 0),
                      elapsed - start);
        }
    }
}

void MobilePortalEffect::DrawModel(const Layer& layer, SceneObject& model, MobileMapModelAnimation* nodes,
                                   const std::vector<scene::MeshRenderer*>& renderers, const glm::vec3& position,
                                   const glm::quat& orientation, double age) {
    // Key times stay inside 32 bits whatever rate and age an effect is given.
    const double keys = std::floor(static_cast<double>(layer.Rate) * age / 1000);
    // A rate of 30 at an age of 500 ms gives key time 15, and a span of 12 wraps it to 3. The
    // limits must be applied before the conversion, since a double outside the integer range has
    // no defined result.
    auto k = static_cast<std::int32_t>(std::clamp(keys, 0.0, 2147483647.0));
    if (layer.Span > 0) k %= layer.Span;

    Transform& transform = model.GetTransform();
    // Key translation is turned along with the orientation, so a particle's own movement follows
    // the way it faces. Plain layers pass no turn here, as their basis already carries it.
    transform.SetLocalPosition(position + orientation * layer.Translation.Sample(k, glm::vec3(0), layer.Span));
    transform.SetLocalRotation(orientation * layer.Rotation.Sample(k, glm::quat(1, 0, 0, 0), layer.Span));
    transform.SetLocalScale(layer.Scale.Sample(k, glm::vec3(1), layer.Span));
    if (nodes) nodes->ApplyTime(k);

    const bool uvTracks = HasKeys(layer.UVTranslation) || HasKeys(layer.UVScale) || !layer.UVRotation.Times.empty();
    if (layer.Colors.empty() && layer.Textures.empty() && !uvTracks) return;
    // The block is shared by every layer and particle, so values left from the one drawn before
    // must go first.
    properties->Clear();
    if (!layer.Colors.empty()) {
        // Layers given to Configure may bring lists of different lengths; the shorter one bounds
        // the keys that are used.
        const std::size_t count = std::min(layer.ColorTimes.size(), layer.Colors.size());
        const KeyBlend pair = BlendKeys(std::span(layer.ColorTimes).first(count), k, layer.Span);
        const auto bgra = glm::mix(glm::vec4(layer.Colors[pair.a]), glm::vec4(layer.Colors[pair.b]), pair.fraction);
        // Colours are stored blue, green, red, alpha. Bytes (0, 128, 255, 255) become about (1,
        // 0.5, 0, 1).
        properties->SetColor(BaseColor, glm::vec4(bgra.z, bgra.y, bgra.x, bgra.w) / 255.0f);
    }
    // Textures switch at their key without blending. Until the first key time is reached none is
    // set, and the material's own stays.
    if (!layer.Textures.empty() && !layer.TextureTimes.empty() && layer.TextureTimes.front() <= k) {
        const std::size_t count = std::min(layer.TextureTimes.size(), layer.Textures.size());
        const std::size_t key = LastKeyAtOrBefore(std::span(layer.TextureTimes).first(count), k);
        if (layer.Textures[key]) properties->SetTexture(BaseMap, layer.Textures[key]);
    }
    if (uvTracks) {
        const glm::vec3 s = layer.UVScale.Sample(k, glm::vec3(1), layer.Span);
        const glm::vec3 u = layer.UVTranslation.Sample(k, glm::vec3(0), layer.Span);
        // The tracks count v from the opposite edge. Turning s × v + u around gives 1 - (s × (1 -
        // v) + u) = s × v + (1 - s - u), so a scale of 0.5 with a shift of 0.25 yields an offset
        // of 0.25.
        properties->SetVector(BaseMapTransform, {s.x, s.y, u.x, 1 - s.y - u.y});
        if (!layer.UVRotation.Times.empty()) {
            const glm::quat r = layer.UVRotation.Sample(k, glm::quat(1, 0, 0, 0), layer.Span);
            const glm::vec3 a = r * glm::vec3(1, 0, 0), b = r * glm::vec3(0, 1, 0);
            // Each vector holds the factors of u and v and a constant, with v turned around as for
            // the offset above. No rotation gives (1, 0, 0) and (0, 1, 0), which leaves the
            // coordinates as they are.
            properties->SetVector(EffectUvU, {a.x, -b.x, b.x, 0});
            properties->SetVector(EffectUvV, {-a.y, b.y, 1 - b.y, 0});
        }
    }
    for (scene::MeshRenderer* renderer : renderers) renderer->SetPropertyBlock(*properties);
}

void MobilePortalEffect::DrawParticles(std::size_t index, const Layer& layer, const glm::quat& rotation, double age,
                                       double emissionEnd) {
    const ParticleEmitter& emitter = *layer.Emitter;
    std::optional<EmitterState>& slot = emitters[index];
    if (!slot) slot.emplace();
    EmitterState& state = *slot;
    Random& random = GetEngine().GetRandom();

    double length = layer.Duration;
    // The requested time counts from the start of the effect but age from the start of the layer,
    // so the delay comes off: 3000 with a delay of 500 leaves 2500. A -1 means no limit.
    if (requestedDuration)
        length = *requestedDuration == -1 ? -1.0 : std::max(0.0, static_cast<double>(*requestedDuration) - layer.Delay);
    std::int64_t emissions = 0;
    // A NextEmission of 0 also means that nothing was emitted yet, which selects FirstCount. At
    // most one burst happens per draw, however long the last frame took.
    if (age < emissionEnd && age >= state.NextEmission && (length == -1 || age < length)) {
        emissions = state.NextEmission == 0 ? emitter.FirstCount : emitter.Rate;
        // A rate of 0 or less makes the first burst the only one. Otherwise a delay of 100 with a
        // variance of 50 and a random value of 0.5 waits 125 ms, and never less than 16.
        state.NextEmission =
            emitter.Rate <= 0
                ? Endless
                : age + std::max(16.0, emitter.Delay + static_cast<double>(random.Value()) * emitter.DelayVariance);
    }

    // The whole pool is made at the first emission, so that a replay with more particles alive than any run before
    // clones nothing in the middle of play.
    if (emissions > 0 && state.Particles.empty()) {
        // Even a capacity of 0 gets one particle, and no capacity goes beyond MaxParticles.
        state.Particles.resize(static_cast<std::size_t>(std::max(1, std::min(emitter.Capacity, MaxParticles))));
        for (Particle& particle : state.Particles) {
            // Copies hang under the effect node, not the basis, so they do not follow the basis
            // when it moves or turns.
            particle.View = &layer.Model->Clone(&Object());
            particle.Renderers = RenderersUnder(*particle.View);
            particle.Nodes = FindInSubtree<MobileMapModelAnimation>(*particle.View);
            // The template may hang under a hidden armour anchor: its copies show by the effect's own visibility.
            for (scene::MeshRenderer* renderer : particle.Renderers) renderer->SetEnabled(visible);
            particle.View->SetActive(false);
        }
    }
    for (Particle& particle : state.Particles) {
        // A slot is reused in the same draw in which its particle dies. What finds no free slot is
        // dropped, not saved up: ten slots with eight alive and a burst of five give two new
        // particles.
        if (age < particle.Born + particle.Life) {
            DrawParticle(particle, layer, rotation, age);
        } else if (emissions > 0) {
            --emissions;
            SpawnParticle(particle, layer, age);
            DrawParticle(particle, layer, rotation, age);
        } else {
            particle.View->SetActive(false);
        }
    }
    // The layer's own model serves only as the template for the copies and is not shown itself.
    layer.Model->SetActive(false);
}

void MobilePortalEffect::SpawnParticle(Particle& particle, const Layer& layer, double age) {
    const ParticleEmitter& emitter = *layer.Emitter;
    Random& random = GetEngine().GetRandom();
    // Drawn x, then y, then z (arguments of one call would be drawn in no fixed order).
    const auto draw = [&random] {
        glm::vec3 v;
        for (int axis = 0; axis < 3; ++axis) v[axis] = random.Range(-1.0f, 1.0f);
        return v;
    };
    particle.View->SetActive(true);
    particle.Born = age;
    particle.Life = std::max(1.0, emitter.Life + static_cast<double>(random.Value()) * emitter.LifeVariance);
    // Spawn box and speeds go through the effect node's whole transform, scale included, so a scaled effect sprays
    // in proportion and the way back into local space is exact.
    const Transform& node = Object().GetTransform();
    const glm::vec3 p = draw();
    // Draws run from -1 to 1, so half the extent reaches both sides: an extent of 4 spreads from
    // -2 to 2 around the basis. Origin and velocity are kept in world space, which lets particles
    // already in the air ignore later movement of the node.
    particle.Origin = layer.Basis->GetTransform().WorldPosition() + node.TransformVector(p * 0.5f * emitter.Extent);
    const glm::vec3 q = draw();
    particle.Velocity = node.TransformVector(q * emitter.Velocity);
}

void MobilePortalEffect::DrawParticle(const Particle& particle, const Layer& layer, const glm::quat& rotation,
                                      double age) {
    // Gravity pulls along world y however the effect is turned: 512 after 1.5 s drops a particle
    // by 2.25 × 512 / 256 = 4.5. The result goes back to local space because the copy is a child
    // of the effect node.
    const double s = (age - particle.Born) / 1000;
    const glm::vec3 world = particle.Origin + particle.Velocity * static_cast<float>(s) -
                            glm::vec3(0, static_cast<float>(s * s * layer.Emitter->Gravity / 256), 0);
    const glm::vec3 local = Object().GetTransform().InverseTransformPoint(world);
    // The particle's own age is passed, so its key tracks start at its birth and not with the
    // layer.
    DrawModel(layer, *particle.View, particle.Nodes, particle.Renderers, local, rotation, age - particle.Born);
}

}  // namespace quorvel
