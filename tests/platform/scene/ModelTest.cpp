/*
 * Builds small binary glTF documents in memory, parses them into models and checks the scene
 * nodes, meshes, colliders and components that instantiating them gives. WriteModel makes the
 * well-formed document, and its `edit` hook or ReplaceJson turns that into the broken variants.
 * The fixture supplies a headless engine, a parent node and a registered test component. Tests
 * that cast rays sync the physics scene first, because colliders are seen at the place of the last
 * sync. The last test loads through a cache with a source that counts its reads.
 */
#include "platform/scene/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/TinyGltf.h"

#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshCollider.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelCache.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {
namespace {

// A component the tests register as an authored type.
class Marker final : public Component {
public:
    explicit Marker(int value) : value(value) {}
    int value;
};

// Appends the floats as they lie in memory, four bytes each, so that accessors can address them by
// byte offset.
void AppendFloats(std::vector<unsigned char>& buffer, const std::vector<float>& values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    buffer.insert(buffer.end(), bytes, bytes + values.size() * sizeof(float));
}

// Gives each accessor a buffer view of its own into buffer 0 and returns the accessor's index,
// which primitives refer to. The length is passed apart from the count, so a test can later raise
// the count beyond what the view holds.
int AddAccessor(tinygltf::Model& model, std::size_t offset, std::size_t length, int componentType, int type,
                std::size_t count) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

// Converts recursively, since node extras are tinygltf values while the tests write them as JSON.
// The integer check has to stand before the general number check, which is true for integers as
// well; otherwise a layer of 8 would be written as a floating-point number. Whatever matches no
// earlier case is taken as an object.
tinygltf::Value ToValue(const nlohmann::json& json) {
    if (json.is_boolean()) return tinygltf::Value(json.get<bool>());
    if (json.is_number_integer()) return tinygltf::Value(json.get<int>());
    if (json.is_number()) return tinygltf::Value(json.get<double>());
    if (json.is_string()) return tinygltf::Value(json.get<std::string>());
    if (json.is_array()) {
        tinygltf::Value::Array array;
        for (const auto& item : json) array.push_back(ToValue(item));
        return tinygltf::Value(std::move(array));
    }
    tinygltf::Value::Object object;
    for (const auto& [key, value] : json.items()) object[key] = ToValue(value);
    return tinygltf::Value(std::move(object));
}

// A two-node model: "Ground" holds one triangle (a collider on layer 8 carrying a Marker), its child "Post" is
// moved and turned. `edit` changes the document before it is written.
std::string WriteModel(const std::function<void(tinygltf::Model&)>& edit = {}) {
    tinygltf::Model model;
    tinygltf::Buffer buffer;
    // A triangle in the XZ plane at height 2, counter-clockwise seen from below: glTF's front faces −Y.
    AppendFloats(buffer.data, {1, 2, 0, 0, 2, 1, 0, 2, 0});
    // Nine floats of four bytes put the indices at byte 36, which is also the exact length of the
    // position view.
    const std::size_t indexOffset = buffer.data.size();
    const std::uint16_t indices[] = {0, 1, 2};
    buffer.data.insert(buffer.data.end(), reinterpret_cast<const unsigned char*>(indices),
                       reinterpret_cast<const unsigned char*>(indices) + sizeof(indices));
    model.buffers.push_back(buffer);
    const int positions = AddAccessor(model, 0, indexOffset, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
    const int index = AddAccessor(model, indexOffset, sizeof(indices), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                  TINYGLTF_TYPE_SCALAR, 3);
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = positions;
    primitive.indices = index;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);

    tinygltf::Node ground;
    ground.name = "Ground";
    ground.mesh = 0;
    ground.translation = {1, 0, 3};
    ground.children = {1};
    // The extras carry what glTF has no field for: the layer, the collider flag and the list of
    // authored components. json::array keeps the components a list even though there is one object
    // in it.
    ground.extras = ToValue({{"layer", 8},
                             {"collider", true},
                             {"components", nlohmann::json::array({{{"type", "TestMarker"}, {"value", 5}}})}});
    tinygltf::Node post;
    post.name = "Post";
    post.translation = {2, 0, 0};
    // 90° about +Y in glTF's right-handed space.
    post.rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)};
    model.nodes = {ground, post};
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    model.asset.version = "2.0";
    // The edit runs on the finished document, so it can rely on node 0 being Ground, node 1 being
    // Post, and accessor 0 holding the positions.
    if (edit) edit(model);

    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The last two arguments turn pretty printing off and binary output on; the result is a .glb
    // with a JSON chunk and a binary chunk.
    EXPECT_TRUE(writer.WriteGltfSceneToStream(&model, out, false, true));
    return out.str();
}

// The direct child of that name (a path a/b descends).
SceneObject* Child(const SceneObject& node, std::string_view path) {
    const SceneObject* at = &node;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : at->Children()) {
            if (child->Name() == name && !child->Destroying()) next = child;
        }
        at = next;
        // After the last segment the path becomes empty, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
}

class ModelTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process and this runs before each test, so the same name
    // is registered again and again. The factory throws FormatError when the value is absent or
    // not an integer, which the test of bad values relies on.
    void SetUp() override {
        ComponentRegistry::Shared().Register("TestMarker", [](SceneObject& node, const nlohmann::json& values) {
            if (!values.contains("value") || !values["value"].is_number_integer()) {
                throw FormatError("TestMarker needs an integer value");
            }
            node.AddComponent<Marker>(values["value"].get<int>());
        });
    }

    // The order of these members matters: the engine reference comes from the runner, and the
    // world node is created by the engine.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& world = engine.CreateObject("World");
};

TEST_F(ModelTest, ComesBackWithHierarchyMirroredXLayersCollidersAndComponents) {
    auto model = Model::Parse(WriteModel(), "Test/Model");
    // glm::quat takes w first, so this is no rotation. With a scale of 1 as well, the mirroring
    // checked below can come only from the model itself.
    SceneObject& root = model->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    EXPECT_EQ(root.Name(), "Test/Model");
    SceneObject* ground = Child(root, "Ground");
    ASSERT_NE(ground, nullptr);
    SceneObject* post = Child(root, "Ground/Post");
    ASSERT_NE(post, nullptr);

    // glTF x is negated: translation (1, 0, 3) lands at (−1, 0, 3), its child's +x offset at −x.
    ExpectNear(ground->GetTransform().LocalPosition(), {-1, 0, 3});
    ExpectNear(post->GetTransform().LocalPosition(), {-2, 0, 0});
    // A turn of 90° about +Y that takes glTF's +Z to +X takes our +Z to −X: the mirror reverses yaw.
    ExpectNear(post->GetTransform().LocalRotation() * glm::vec3(0, 0, 1), {-1, 0, 0});

    EXPECT_EQ(ground->Layer(), 8);
    auto* renderer = ground->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const Mesh& mesh = *renderer->GetMesh();
    ExpectNear(mesh.positions[0], {-1, 2, 0});
    // The front still faces −Y: clockwise seen from there, so that the right-hand rule over the scene's numbers
    // points to the front as it did over glTF's.
    const glm::vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
                    c = mesh.positions[mesh.indices[2]];
    // Negating x alone would turn the face over: in the file's index order the corners (−1, 2, 0),
    // (0, 2, 1), (0, 2, 0) give a cross product of (0, 1, 0). The check therefore passes only if
    // the winding was reversed too.
    ExpectNear(glm::normalize(glm::cross(b - a, c - a)), {0, -1, 0});
    EXPECT_EQ(renderer->GetMaterial()->GetShader().name, "Quorvel/Map Surface");
    ASSERT_NE(ground->GetComponent<MeshCollider>(), nullptr);
    auto* marker = ground->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 5);
    EXPECT_EQ(post->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(ModelTest, MirroredInstanceIsHitWhereItIsDrawn) {
    auto model = Model::Parse(WriteModel(), "Test/Model");
    model->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    PhysicsScene& physics = engine.GetScene().Physics();
    physics.SyncTransforms();
    // Mirrored twice, the triangle is back at glTF's x: (1, 2, 3), (2, 2, 3), (1, 2, 4) after the ground's offset.
    RaycastHit hit;
    // At (1.2, 3.2) the ray is 0.2 in from the right-angled corner along both x and z, well inside
    // the triangle. It starts at height 16 and meets the plane at 2, hence the distance of 14. The
    // mask has a bit per layer, and bit 8 stands for the ground's.
    ASSERT_TRUE(physics.RayCast({1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4);
    EXPECT_NEAR(hit.distance, 14, 1e-4);
    EXPECT_EQ(hit.node->Name(), "Ground");
    // The same ray with every layer except 8 finds nothing, so it is the mask that decides.
    EXPECT_FALSE(physics.RayCast({1.2f, 16, 3.2f}, {0, -1, 0}, 30, ~(1u << 8), hit));
}

TEST_F(ModelTest, CollidersAreSeenWhereTheLastSyncLeftThem) {
    auto model = Model::Parse(WriteModel(), "Test/Model");
    SceneObject& root = model->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    PhysicsScene& physics = engine.GetScene().Physics();
    RaycastHit hit;
    EXPECT_FALSE(physics.RayCast({-1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit)) << "not synced yet";
    physics.SyncTransforms();
    // Unmirrored, the triangle spans x from −2 to −1, so the ray stands at −1.2 here. It comes
    // from above while the front faces −Y, so a hit on the back has to count.
    ASSERT_TRUE(physics.RayCast({-1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit));

    root.GetTransform().SetLocalPosition({0, 5, 0});
    ASSERT_TRUE(physics.RayCast({-1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-4) << "moved, not synced";
    physics.SyncTransforms();
    ASSERT_TRUE(physics.RayCast({-1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit));
    // The height of 2 plus the move of 5.
    EXPECT_NEAR(hit.point.y, 7, 1e-4);

    // Unlike a move, deactivating takes effect without another sync.
    root.SetActive(false);
    EXPECT_FALSE(physics.RayCast({-1.2f, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit)) << "inactive colliders leave";
}

// Instances of one mesh share what was baked for a place: each collides where it stands, also once another
// instance at the same place has left and after moving away and back.
TEST_F(ModelTest, InstancesOfOneMeshCollideWhereEachStands) {
    auto model = Model::Parse(WriteModel(), "Test/Model");
    SceneObject& first = model->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    model->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    // Shifted by 10, this instance's triangle spans x from 8 to 9, where the ray at 8.8 meets it
    // and no other instance.
    SceneObject& moving = model->Instantiate(world, {10, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    PhysicsScene& physics = engine.GetScene().Physics();
    // The height is checked along with the hit, so a collider left at a wrong height does not
    // pass.
    const auto hits = [&](float x) {
        RaycastHit hit;
        return physics.RayCast({x, 16, 3.2f}, {0, -1, 0}, 30, 1u << 8, hit) && std::abs(hit.point.y - 2) < 1e-4f;
    };
    physics.SyncTransforms();
    EXPECT_TRUE(hits(-1.2f));
    EXPECT_TRUE(hits(8.8f));
    first.SetActive(false);
    physics.SyncTransforms();
    EXPECT_TRUE(hits(-1.2f)) << "the other instance there stays";
    // At 0 the moving instance joins the one that stayed, and at 10 it stands alone. The ray at
    // 8.8 may hit only in the second round, while the ray at −1.2 must hit in all three, as the
    // resting instance never leaves.
    for (const float x : {0.f, 10.f, 0.f}) {
        moving.GetTransform().SetLocalPosition({x, 0, 0});
        physics.SyncTransforms();
        EXPECT_EQ(hits(8.8f), x == 10) << x;
        EXPECT_TRUE(hits(-1.2f)) << x;
    }
}

// A .glb whose JSON chunk has `from` replaced by `to`, with the chunk and file lengths rewritten to match.
std::string ReplaceJson(std::string glb, const std::string& from, const std::string& to) {
    std::uint32_t length;
    std::memcpy(&length, glb.data() + 12, 4);
    std::string json = glb.substr(20, length);
    const auto at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    json.replace(at, from.size(), to);
    while (json.size() % 4) json.push_back(' ');
    // Taken after the text was padded with spaces to a multiple of four, the alignment chunks
    // need; the padding belongs to the chunk's length.
    const auto newLength = static_cast<std::uint32_t>(json.size());
    std::string out = glb.substr(0, 12);
    out.append(reinterpret_cast<const char*>(&newLength), 4);
    out.append(glb.substr(16, 4));
    out += json;
    out += glb.substr(20 + length);
    const auto total = static_cast<std::uint32_t>(out.size());
    // The file length can be written only now that every part is in place.
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}

TEST_F(ModelTest, MalformedInputIsRefusedWithAReason) {
    const std::string good = WriteModel();
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The 200 brackets are balanced and the lengths are rewritten, so the file is well formed and
    // its depth is the one thing left to refuse.
    std::string deep = ReplaceJson(good, "\"asset\"", "\"deep\":" + std::string(200, '[') + std::string(200, ']') + ",\"asset\"");
    // Each reason is a part of the expected message; an empty one matches any message. Cutting at
    // 40 bytes leaves 20 bytes of JSON under a chunk length that still promises all of it. A count
    // of 4 needs 48 bytes of positions where the view has 36. Layer 40 has no bit in a 32-bit
    // mask.
    const Case cases[] = {
        {"empty", "", "not a binary glTF"},
        {"wrong magic", "gLTF" + good.substr(4), "not a binary glTF"},
        {"truncated", good.substr(0, good.size() - 10), ""},
        {"truncated JSON", good.substr(0, 40), "past the end"},
        {"accessor past its buffer", WriteModel([](tinygltf::Model& m) { m.accessors[0].count = 4; }), "past the end"},
        {"index out of range", WriteModel([](tinygltf::Model& m) {
             // Byte 36 is the first byte after the positions and so part of the first index, which
             // then points past the three vertices.
             m.buffers[0].data[36] = 7;
         }), "index points past"},
        {"huge count", WriteModel([](tinygltf::Model& m) { m.accessors[0].count = 4000000000u; }), ""},
        {"missing mesh", WriteModel([](tinygltf::Model& m) { m.nodes[0].mesh = 9; }), "missing mesh"},
        {"node cycle", WriteModel([](tinygltf::Model& m) { m.nodes[1].children = {0}; }), "twice"},
        {"layer out of range", WriteModel([](tinygltf::Model& m) { m.nodes[0].extras = ToValue({{"layer", 40}}); }), "layer"},
        {"component without type", WriteModel([](tinygltf::Model& m) {
             m.nodes[0].extras = ToValue({{"components", nlohmann::json::array({{{"value", 1}}})}});
         }), "no type"},
        {"deep JSON", deep, "nested too deeply"},
    };
    for (const Case& c : cases) {
        try {
            Model::Parse(c.bytes, "Bad");
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const FormatError& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.reason), std::string::npos) << c.name << ": " << failure.what();
        }
    }
}

TEST_F(ModelTest, UnknownComponentsAreSkippedAndBadValuesInstantiateNothing) {
    auto unknown = Model::Parse(WriteModel([](tinygltf::Model& m) {
                                    m.nodes[0].extras = ToValue({{"components", nlohmann::json::array({{{"type", "Nobody"}}})}});
                                }),
                                "Test/Unknown");
    SceneObject& root = unknown->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1});
    EXPECT_NE(Child(root, "Ground"), nullptr);

    // Parsing accepts this component because its type is given; the missing value comes to light
    // when the factory runs during instantiation.
    auto bad = Model::Parse(WriteModel([](tinygltf::Model& m) {
                                m.nodes[0].extras = ToValue({{"components", nlohmann::json::array({{{"type", "TestMarker"}}})}});
                            }),
                            "Test/Bad");
    EXPECT_THROW(bad->Instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 1}), FormatError);
    runner.Step();
    // The model's root would carry this name under the world node, so a half-built instance left
    // behind would be found here.
    EXPECT_EQ(Child(world, "Test/Bad"), nullptr);
}

TEST_F(ModelTest, CacheRemembersModelsAndMisses) {
    int reads = 0;
    const std::string bytes = WriteModel();
    ModelCache cache;
    // Stands for the three outcomes of a read: a good model, bytes that do not parse, and nothing
    // at all. The counter shows how often the cache really asks.
    auto source = [&](std::string_view path) -> std::shared_ptr<const std::string> {
        ++reads;
        if (path == "Maps/1") return std::make_shared<const std::string>(bytes);
        if (path == "Maps/bad") return std::make_shared<const std::string>("junk");
        return nullptr;
    };
    auto first = cache.Load("Maps/1", source);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Load("Maps/1", source), first);
    EXPECT_EQ(cache.Load("Maps/none", source), nullptr);
    EXPECT_EQ(cache.Load("Maps/none", source), nullptr);
    // Through the cache, malformed bytes give null, where Model::Parse would throw.
    EXPECT_EQ(cache.Load("Maps/bad", source), nullptr);
    EXPECT_EQ(cache.Load("Maps/bad", source), nullptr);
    // Six loads of three paths cost three reads, so the missing and the malformed path are
    // remembered as well as the good one.
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace quorvel::scene
