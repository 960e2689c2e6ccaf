#include "mapgen/EffectModels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "mapgen/GltfWriter.h"

// Effects are made of glowing meshes (added light, vertex colours with alpha as coverage) and the effect player's
// layers in the root's extras. Coordinates are glTF's; every shape is symmetric in x, so the import mirror leaves
// it as drawn.
namespace quorvel::mapgen {
namespace {

constexpr float Tau = 6.2831853f;

using Json = nlohmann::json;

tinygltf::Value ToValue(const Json& json) {
    if (json.is_object()) {
        tinygltf::Value::Object object;
        for (const auto& [key, value] : json.items()) object[key] = ToValue(value);
        return tinygltf::Value(std::move(object));
    }
    if (json.is_array()) {
        tinygltf::Value::Array array;
        for (const Json& value : json) array.push_back(ToValue(value));
        return tinygltf::Value(std::move(array));
    }
    if (json.is_boolean()) return tinygltf::Value(json.get<bool>());
    if (json.is_number_integer()) return tinygltf::Value(json.get<int>());
    if (json.is_number()) return tinygltf::Value(json.get<double>());
    return tinygltf::Value(json.get<std::string>());
}

void Triangle(MeshData& mesh, glm::vec3 a, glm::vec4 ca, glm::vec3 b, glm::vec4 cb, glm::vec3 c, glm::vec4 cc) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c});
    mesh.colors.insert(mesh.colors.end(), {ca, cb, cc});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

// A flat disc on the ground plane, bright at its centre; every other sector dimmer so that a turn shows.
MeshData Disc(float radius, int sectors, glm::vec4 centre, glm::vec4 edge) {
    MeshData mesh;
    for (int i = 0; i < sectors; ++i) {
        const float a0 = Tau * static_cast<float>(i) / static_cast<float>(sectors);
        const float a1 = Tau * static_cast<float>(i + 1) / static_cast<float>(sectors);
        const glm::vec4 rim = i % 2 ? edge * glm::vec4(0.45f, 0.45f, 0.45f, 1) : edge;
        Triangle(mesh, {0, 0, 0}, centre, {std::cos(a0) * radius, 0, std::sin(a0) * radius}, rim,
                 {std::cos(a1) * radius, 0, std::sin(a1) * radius}, rim);
    }
    return mesh;
}

// A flat band between two radii, faded at its inner rim.
MeshData Ring(float inner, float outer, int sectors, glm::vec4 color) {
    MeshData mesh;
    const glm::vec4 faded{color.r, color.g, color.b, 0};
    for (int i = 0; i < sectors; ++i) {
        const float a0 = Tau * static_cast<float>(i) / static_cast<float>(sectors);
        const float a1 = Tau * static_cast<float>(i + 1) / static_cast<float>(sectors);
        const glm::vec3 i0{std::cos(a0) * inner, 0, std::sin(a0) * inner}, i1{std::cos(a1) * inner, 0, std::sin(a1) * inner};
        const glm::vec3 o0{std::cos(a0) * outer, 0, std::sin(a0) * outer}, o1{std::cos(a1) * outer, 0, std::sin(a1) * outer};
        Triangle(mesh, i0, faded, o0, color, o1, color);
        Triangle(mesh, i0, faded, o1, color, i1, faded);
    }
    return mesh;
}

// A soft spot in the x-y plane (the side a camera-facing layer turns toward the camera).
MeshData Spot(float radius, glm::vec4 color) {
    MeshData mesh;
    const glm::vec4 faded{color.r, color.g, color.b, 0};
    constexpr int Points = 8;
    for (int i = 0; i < Points; ++i) {
        const float a0 = Tau * static_cast<float>(i) / Points, a1 = Tau * static_cast<float>(i + 1) / Points;
        Triangle(mesh, {0, 0, 0}, color, {std::cos(a0) * radius, std::sin(a0) * radius, 0}, faded,
                 {std::cos(a1) * radius, std::sin(a1) * radius, 0}, faded);
    }
    return mesh;
}

// An upright eight-faced crystal standing on its lower tip.
MeshData Crystal(float height, float radius, glm::vec4 top, glm::vec4 bottom) {
    MeshData mesh;
    const glm::vec3 low{0, 0, 0}, high{0, height, 0};
    for (int i = 0; i < 4; ++i) {
        const float a0 = Tau * static_cast<float>(i) / 4, a1 = Tau * static_cast<float>(i + 1) / 4;
        const glm::vec3 p0{std::cos(a0) * radius, height * 0.45f, std::sin(a0) * radius};
        const glm::vec3 p1{std::cos(a1) * radius, height * 0.45f, std::sin(a1) * radius};
        const glm::vec4 side = (top + bottom) * 0.5f;
        Triangle(mesh, p0, side, p1, side, high, top);
        Triangle(mesh, p0, side, p1, side, low, bottom);
    }
    return mesh;
}

// Colour keys are stored blue, green, red, alpha.
Json Bgra(glm::vec4 rgba) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return Json::array({byte(rgba.b), byte(rgba.g), byte(rgba.r), byte(rgba.a)});
}

Json Track(std::vector<int> times, Json values) { return {{"times", std::move(times)}, {"values", std::move(values)}}; }

// A turn about the vertical axis in `keys` steps over `span` key units.
Json Spin(int span, int keys) {
    std::vector<int> times;
    Json values = Json::array();
    for (int i = 0; i <= keys; ++i) {
        const float half = Tau * static_cast<float>(i) / static_cast<float>(keys) / 2;
        times.push_back(span * i / keys);
        values.push_back({0, std::sin(half), 0, std::cos(half)});
    }
    return Track(std::move(times), std::move(values));
}

Json Uniform(float s) { return Json::array({s, s, s}); }

// Builds one effect model: a root with the effect player and, per layer, a basis node holding its mesh node.
class EffectBuilder {
public:
    explicit EffectBuilder(std::string name) : model_(EmptyDocument()), glow_(AddGlowMaterial(model_)) {
        tinygltf::Node root;
        root.name = std::move(name);
        model_.nodes.push_back(root);
    }

    // A layer whose basis hangs under `parentNode` (0 the root); returns its model node.
    int Layer(const std::string& name, const MeshData& mesh, Json values, int parentNode = 0) {
        const int basis = AddNode(name, parentNode);
        const int model = AddNode(name + " Mesh", basis);
        model_.nodes[static_cast<std::size_t>(model)].mesh = AddMesh(model_, mesh, name, glow_);
        values["basis"] = name;
        values["model"] = name + " Mesh";
        layers_.push_back(std::move(values));
        return model;
    }

    std::string Finish(int duration) {
        Json player = {{"type", "MobilePortalEffect"}, {"duration", duration}, {"layers", layers_}};
        tinygltf::Value::Object extras;
        extras["components"] = tinygltf::Value(tinygltf::Value::Array{ToValue(player)});
        model_.nodes[0].extras = tinygltf::Value(std::move(extras));
        tinygltf::Scene scene;
        scene.nodes = {0};
        model_.scenes.push_back(scene);
        model_.defaultScene = 0;
        return WriteGlb(model_);
    }

private:
    int AddNode(const std::string& name, int parent) {
        tinygltf::Node node;
        node.name = name;
        model_.nodes.push_back(node);
        const int index = static_cast<int>(model_.nodes.size()) - 1;
        model_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    }

    tinygltf::Model model_;
    int glow_;
    Json layers_ = Json::array();
};

// A swirling pool on the ground with a pulsing rim and motes rising from it.
std::string Portal(std::int32_t number, glm::vec3 tint) {
    EffectBuilder effect("Portal " + std::to_string(number));
    const glm::vec4 bright{tint * 0.9f + glm::vec3(0.1f), 0.95f}, edge{tint, 0.35f};
    effect.Layer("Swirl", Disc(0.55f, 12, bright, edge),
                 {{"offset", {0, 0.03, 0}}, {"rate", 30}, {"span", 120}, {"rotation", Spin(120, 4)},
                  {"colors", Track({0, 60}, {Bgra({1, 1, 1, 1}), Bgra({0.7f, 0.7f, 0.7f, 1})})}});
    effect.Layer("Rim", Ring(0.5f, 0.64f, 24, {tint, 0.9f}),
                 {{"offset", {0, 0.04, 0}}, {"rate", 30}, {"span", 60},
                  {"scale", Track({0, 30}, {Uniform(1), Uniform(1.08f)})}});
    effect.Layer("Motes", Spot(0.06f, {tint * 0.5f + glm::vec3(0.5f), 1}),
                 {{"orientation", 1}, {"offset", {0, 0.1, 0}},
                  {"emitter", {{"extent", {1.0, 0.1, 1.0}}, {"velocity", {0.06, 0.25, 0.06}}, {"capacity", 24},
                               {"firstCount", 8}, {"rate", 2}, {"gravity", -48}, {"delay", 150},
                               {"delayVariance", 100}, {"life", 1200}, {"lifeVariance", 600}}}});
    return effect.Finish(-1);
}

// A floating crystal over a halo on the ground, sparkling.
std::string Stone(std::int32_t number, glm::vec3 tint) {
    EffectBuilder effect("Time-Space Stone " + std::to_string(number));
    effect.Layer("Crystal", Crystal(0.9f, 0.22f, {tint * 0.6f + glm::vec3(0.4f), 1}, {tint, 0.6f}),
                 {{"offset", {0, 0.35, 0}}, {"rate", 20}, {"span", 160}, {"rotation", Spin(160, 4)},
                  {"translation", Track({0, 80}, {{0, 0, 0}, {0, 0.08, 0}})}});
    effect.Layer("Halo", Ring(0.25f, 0.55f, 24, {tint, 0.8f}), {{"offset", {0, 0.03, 0}}});
    effect.Layer("Sparkles", Spot(0.05f, {1, 1, 1, 1}),
                 {{"orientation", 1}, {"offset", {0, 0.8, 0}},
                  {"emitter", {{"extent", {0.6, 0.8, 0.6}}, {"velocity", {0.1, 0.1, 0.1}}, {"capacity", 12},
                               {"firstCount", 4}, {"rate", 1}, {"delay", 200}, {"delayVariance", 200},
                               {"life", 700}, {"lifeVariance", 300}}}});
    return effect.Finish(-1);
}

Json Burst(int count, float speed, int life) {
    return {{"extent", {0.1, 0.1, 0.1}}, {"velocity", {speed, speed, speed}}, {"capacity", count},
            {"firstCount", count}, {"rate", 0}, {"gravity", 160}, {"life", life}, {"lifeVariance", life / 2}};
}

// A bolt flying from the caster to its target, trailing sparks, bursting where it lands.
std::string Projectile() {
    EffectBuilder effect("Skill 101");
    const glm::vec4 fire{1, 0.55f, 0.15f, 1};
    const int bolt = effect.Layer("Bolt", Spot(0.2f, fire),
                                  {{"billboard", true}, {"height", 0.5}, {"travelSpeed", 9}, {"travelArc", 0.12},
                                   {"axisDistance", 0.3}, {"rate", 100}, {"span", 20},
                                   {"scale", Track({0, 10}, {Uniform(1), Uniform(1.25f)})}});
    effect.Layer("Trail", Spot(0.07f, {1, 0.8f, 0.3f, 1}),
                 {{"orientation", 1},
                  {"emitter", {{"extent", {0.1, 0.1, 0.1}}, {"velocity", {0.2, 0.2, 0.2}}, {"capacity", 20},
                               {"firstCount", 2}, {"rate", 1}, {"delay", 25}, {"life", 240}, {"lifeVariance", 80}}}},
                 bolt);
    effect.Layer("Burst", Spot(0.06f, {1, 0.7f, 0.2f, 1}),
                 {{"trigger", 2}, {"targetsActor", true}, {"height", 0.5}, {"orientation", 1}, {"duration", 250},
                  {"emitter", Burst(16, 1.8f, 320)}});
    return effect.Finish(100);
}

// A flash that swells and fades with sparks thrown out.
std::string Impact() {
    EffectBuilder effect("Skill 102");
    effect.Layer("Flash", Spot(0.3f, {1, 0.95f, 0.8f, 1}),
                 {{"billboard", true}, {"height", 0.5}, {"duration", 260}, {"rate", 100},
                  {"scale", Track({0, 26}, {Uniform(0.4f), Uniform(1.6f)})},
                  {"colors", Track({0, 26}, {Bgra({1, 1, 1, 1}), Bgra({1, 0.6f, 0.2f, 0})})}});
    effect.Layer("Sparks", Spot(0.05f, {1, 0.85f, 0.4f, 1}),
                 {{"height", 0.5}, {"orientation", 1}, {"duration", 200}, {"emitter", Burst(20, 2.2f, 300)}});
    return effect.Finish(520);
}

// A ring spreading over the ground around a glowing floor, embers rising.
std::string Area() {
    EffectBuilder effect("Skill 103");
    effect.Layer("Wave", Ring(0.8f, 1.0f, 32, {0.45f, 0.8f, 1, 1}),
                 {{"offset", {0, 0.05, 0}}, {"duration", 900}, {"rate", 100},
                  {"scale", Track({0, 60}, {Uniform(0.2f), Uniform(2)})},
                  {"colors", Track({0, 60, 90}, {Bgra({1, 1, 1, 1}), Bgra({1, 1, 1, 0.8f}), Bgra({1, 1, 1, 0})})}});
    effect.Layer("Floor", Disc(1.8f, 16, {0.3f, 0.6f, 1, 0.5f}, {0.2f, 0.4f, 1, 0}),
                 {{"offset", {0, 0.04, 0}}, {"duration", 1100}, {"rate", 100},
                  {"colors", Track({0, 20, 110}, {Bgra({1, 1, 1, 0}), Bgra({1, 1, 1, 1}), Bgra({1, 1, 1, 0})})}});
    effect.Layer("Embers", Spot(0.06f, {0.6f, 0.85f, 1, 1}),
                 {{"orientation", 1}, {"offset", {0, 0.1, 0}}, {"duration", 900},
                  {"emitter", {{"extent", {3.2, 0.1, 3.2}}, {"velocity", {0.1, 0.5, 0.1}}, {"capacity", 40},
                               {"firstCount", 16}, {"rate", 4}, {"gravity", -40}, {"delay", 60},
                               {"delayVariance", 40}, {"life", 700}, {"lifeVariance", 300}}}});
    return effect.Finish(1400);
}

// A mark hovering over an actor's head for as long as it lasts.
std::string Mark(std::int32_t number, glm::vec3 tint) {
    EffectBuilder effect("Mark " + std::to_string(number));
    effect.Layer("Mark", Crystal(0.22f, 0.09f, {tint, 1}, {tint * 0.6f, 0.8f}),
                 {{"height", 1.15}, {"offset", {0, 0.1, 0}}, {"rate", 20}, {"span", 80}, {"rotation", Spin(80, 4)}});
    return effect.Finish(-1);
}

// A rune circle lying on the ground, turning slowly.
std::string GroundRune() {
    EffectBuilder effect("Ground 18");
    effect.Layer("Rune", Disc(0.9f, 12, {0.9f, 0.5f, 1, 0.7f}, {0.5f, 0.2f, 0.9f, 0.2f}),
                 {{"offset", {0, 0.04, 0}}, {"rate", 10}, {"span", 120}, {"rotation", Spin(120, 4)}});
    effect.Layer("Edge", Ring(0.85f, 1.0f, 24, {0.8f, 0.5f, 1, 0.9f}), {{"offset", {0, 0.05, 0}}});
    return effect.Finish(-1);
}

// A pair of feathered wings in the x-y plane, their tips leaning back (+z, away from the actor's facing); each
// wing a fan of feathers from a root beside the spine.
MeshData WingPair(float span, float height, glm::vec3 tint) {
    MeshData mesh;
    const glm::vec4 root{tint * 0.4f + glm::vec3(0.6f), 0.9f}, tip{tint, 0.45f};
    constexpr float Angles[] = {1.25f, 0.8f, 0.4f, 0.0f, -0.35f};
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 base{side * 0.05f, 0, 0};
        for (std::size_t i = 0; i + 1 < std::size(Angles); ++i) {
            const auto at = [&](float angle, float reach) {
                const float x = side * (0.05f + std::cos(angle) * span * reach);
                return glm::vec3(x, std::sin(angle) * height, std::abs(x) * 0.6f);
            };
            // Upper feathers reach farther than the lower ones.
            const float reach = 1 - 0.12f * static_cast<float>(i);
            Triangle(mesh, base, root, at(Angles[i], reach), tip, at(Angles[i + 1], reach * 0.94f), tip * 0.85f);
        }
    }
    return mesh;
}

// Upgrade wings: the pair beats slowly (a squeeze of their span); the grander ones shed sparkles. Endless, the
// wearer's effect player keeps them until they change.
std::string Wings(std::int32_t id, glm::vec3 tint, float size, bool sparkles) {
    EffectBuilder effect("Wings " + std::to_string(id));
    const int wings = effect.Layer(
        "Wings", WingPair(0.42f * size, 0.48f * size, tint),
        {{"orientation", 4}, {"height", 0.55}, {"rate", 30}, {"span", 60},
         {"scale", Track({0, 30, 60}, {Uniform(1), Json::array({0.8, 1, 1}), Uniform(1)})}});
    if (sparkles) {
        effect.Layer("Sparkles", Spot(0.035f, {tint * 0.5f + glm::vec3(0.5f), 1}),
                     {{"orientation", 1},
                      {"emitter", {{"extent", {0.8 * size, 0.5, 0.2}}, {"velocity", {0.05, 0.05, 0.05}},
                                   {"capacity", 10}, {"firstCount", 3}, {"rate", 1}, {"gravity", 24}, {"delay", 220},
                                   {"delayVariance", 160}, {"life", 900}, {"lifeVariance", 400}}}},
                     wings);
    }
    return effect.Finish(-1);
}

// An armour effect, spawned around its wearer every few seconds: a glowing ring swells on the ground while motes
// spiral up from an orbiting anchor (whose own mesh the wearer hides).
std::string ArmorGlow(std::int32_t id, glm::vec3 tint, int motes) {
    EffectBuilder effect("Armour " + std::to_string(id));
    effect.Layer("Aura", Ring(0.3f, 0.45f, 24, {tint, 0.8f}),
                 {{"offset", {0, 0.03, 0}}, {"duration", 1600}, {"rate", 100},
                  {"scale", Track({0, 160}, {Uniform(0.7f), Uniform(1.25f)})},
                  {"colors", Track({0, 40, 160}, {Bgra({1, 1, 1, 0}), Bgra({1, 1, 1, 1}), Bgra({1, 1, 1, 0})})}});
    const int orbit = effect.Layer("Orbit", Spot(0.04f, {1, 1, 1, 1}),
                                   {{"duration", 1400}, {"rate", 100}, {"span", 70}, {"rotation", Spin(70, 4)}});
    effect.Layer("Motes", Spot(0.07f, {tint * 0.6f + glm::vec3(0.4f), 1}),
                 {{"orientation", 1}, {"offset", {0.32, 0.1, 0}},
                  {"emitter", {{"extent", {0.08, 0.1, 0.08}}, {"velocity", {0.04, 0.3, 0.04}}, {"capacity", motes},
                               {"firstCount", 2}, {"rate", 1}, {"gravity", -30}, {"delay", 70},
                               {"delayVariance", 40}, {"life", 600}, {"lifeVariance", 250}}}},
                 orbit);
    return effect.Finish(1800);
}

}  // namespace

std::vector<EffectModel> EffectModels() {
    // Portal effects by number (the portal types' table picks among them), each its own colour.
    const std::pair<std::int32_t, glm::vec3> portals[] = {
        {800, {0.35f, 0.55f, 1.0f}}, {810, {0.3f, 0.9f, 1.0f}},  {811, {0.4f, 1.0f, 0.45f}}, {812, {1.0f, 0.35f, 0.3f}},
        {813, {0.75f, 0.45f, 1.0f}}, {814, {1.0f, 0.8f, 0.3f}},  {817, {0.95f, 0.95f, 1.0f}}, {818, {1.0f, 0.6f, 0.25f}},
        {819, {0.3f, 1.0f, 0.8f}},   {832, {1.0f, 0.5f, 0.8f}},
    };
    std::vector<EffectModel> models;
    for (const auto& [number, tint] : portals) {
        models.push_back({"Quorvel/PortalEffects/" + std::to_string(number), Portal(number, tint)});
    }
    models.push_back({"Quorvel/PortalEffects/815", Stone(815, {0.4f, 0.6f, 1.0f})});
    models.push_back({"Quorvel/PortalEffects/816", Stone(816, {0.8f, 0.4f, 1.0f})});
    models.push_back({"Quorvel/WorldEffects/101", Projectile()});
    models.push_back({"Quorvel/WorldEffects/102", Impact()});
    models.push_back({"Quorvel/WorldEffects/103", Area()});
    models.push_back({"Quorvel/WorldEffects/18", GroundRune()});
    models.push_back({"Quorvel/WorldEffects/Icons/5001", Mark(5001, {1, 0.85f, 0.3f})});
    models.push_back({"Quorvel/WorldEffects/Icons/5002", Mark(5002, {0.4f, 0.9f, 1})});
    // The upgrade wings 1200 to 1209, each its own colour, larger with the upgrade.
    const glm::vec3 wingTints[] = {
        {0.9f, 0.95f, 1.0f}, {0.4f, 0.7f, 1.0f}, {0.4f, 1.0f, 0.5f}, {1.0f, 0.85f, 0.3f}, {0.75f, 0.45f, 1.0f},
        {1.0f, 0.35f, 0.3f}, {0.3f, 1.0f, 0.9f}, {1.0f, 0.5f, 0.8f}, {1.0f, 0.6f, 0.2f}, {1.0f, 0.95f, 0.6f},
    };
    for (int i = 0; i < 10; ++i) {
        const std::int32_t id = 1200 + i;
        models.push_back({"Quorvel/ActorAccessories/Wings/" + std::to_string(id),
                          Wings(id, wingTints[i], 1 + 0.04f * static_cast<float>(i), i >= 5)});
    }
    // Armour effects of a few grades: upgrade 1, 2, 5 and 9 of the common rarities, 10 of the common and the high.
    const std::tuple<std::int32_t, glm::vec3, int> armour[] = {
        {3034, {0.85f, 0.9f, 1.0f}, 6}, {3025, {1.0f, 0.4f, 0.35f}, 8}, {3028, {0.4f, 1.0f, 0.5f}, 10},
        {3032, {0.5f, 0.75f, 1.0f}, 12}, {3002, {1.0f, 0.85f, 0.35f}, 16}, {3035, {0.8f, 0.5f, 1.0f}, 20},
    };
    for (const auto& [id, tint, motes] : armour) {
        models.push_back({"Quorvel/WorldEffects/" + std::to_string(id), ArmorGlow(id, tint, motes)});
    }
    return models;
}

}  // namespace quorvel::mapgen
