// Our generated maps drawn by the GL scene renderer the way the runtime draws a frame: the map model instantiated
// mirrored under a node, the map camera 30 units from its focus at a pitch of 40° and a field of view of 12°,
// fallback capsules and layered sprite actors on the ground. The frames are saved as build artifacts.
#include <GLES3/gl3.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/assets/Assets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Model.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneMath.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteRenderer.h"
#include "support/RenderSupport.h"

namespace quorvel {
namespace {

using scene::Camera;

constexpr int Width = 960;
constexpr int Height = 540;
constexpr std::uint32_t GroundMask = 1u << 8;

std::string MapBytes(int id) {
    const auto file = Assets::FindBuiltInFolder() / "Quorvel/Maps" / (std::to_string(id) + ".glb");
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

glm::vec4 Colour(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

Rgba8 Byte(const glm::vec4& c) {
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// A colour seen under some light between `darkest` and full: every channel the same share of the colour's.
MATCHER_P2(ShadeOf, colour, darkest, "") {
    const float share = static_cast<float>(std::max({arg.r, arg.g, arg.b})) /
                        static_cast<float>(std::max({colour.r, colour.g, colour.b}));
    auto close = [&](int seen, int base) { return std::abs(seen - share * static_cast<float>(base)) <= 4; };
    return share >= darkest && share <= 1.02f && close(arg.r, colour.r) && close(arg.g, colour.g) &&
           close(arg.b, colour.b);
}

// A map on a headless engine with the map camera, drawn through the Renderer with the GL scene renderer plugged in.
class SceneSnapshotTest : public ::testing::Test {
protected:
    SceneSnapshotTest() { renderer_.SetSceneRenderer(&scene_); }

    // Map `id` under a node, with the given scale, and the camera looking at `focus` (on the ground under the
    // point when it is given as x, z) with the game's placement: rotation (pitch, heading + 180, 0), 30 units back
    // and 0.6 up.
    void ShowMap(int id, glm::vec3 scale = {-1, 1, 1}) {
        model_ = scene::Model::Parse(MapBytes(id), std::to_string(id));
        SceneObject& content = engine_.CreateObject("World content");
        model_->Instantiate(content, {0, 0, 0}, glm::quat(1, 0, 0, 0), scale);
        engine_.GetScene().Physics().SyncTransforms();
        SceneObject& view = engine_.CreateObject("Mobile Camera");
        camera_ = &view.AddComponent<Camera>();
        camera_->SetFieldOfView(12);
        camera_->SetNearClip(3);
        camera_->SetFarClip(200);
    }

    void LookAt(glm::vec3 focus, float pitch = 40, float heading = 0) {
        const glm::quat rotation = scene::EulerRotation({pitch, heading + 180, 0});
        Transform& transform = camera_->Object().GetTransform();
        transform.SetLocalRotation(rotation);
        transform.SetLocalPosition(focus + rotation * glm::vec3(0, 0.6f, -30));
    }

    // The ground under (x, z), from a ray cast down against layer 8.
    glm::vec3 Ground(float x, float z) const {
        scene::RaycastHit hit;
        EXPECT_TRUE(engine_.GetScene().Physics().RayCast({x, 50, z}, {0, -1, 0}, 100, GroundMask, hit))
            << x << ", " << z;
        return hit.point;
    }

    // A fallback actor body as the world makes it: a capsule on the ground with a shared Map Surface material and
    // its colour in a property block.
    void AddCapsule(glm::vec3 feet, glm::vec4 colour) {
        if (!capsuleMaterial_) capsuleMaterial_ = scene::Material::Create("Quorvel/Map Surface");
        SceneObject& actor = engine_.CreateObject("Character", content());
        actor.GetTransform().SetLocalPosition(feet);
        SceneObject& body = engine_.CreateObject("Body", &actor);
        body.GetTransform().SetLocalPosition({0, 0.42f, 0});
        body.GetTransform().SetLocalScale({0.38f, 0.42f, 0.38f});
        auto& renderer = body.AddComponent<scene::MeshRenderer>(scene::Mesh::Capsule(), capsuleMaterial_);
        scene::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", colour);
        renderer.SetPropertyBlock(block);
    }

    // Draws a frame as the runtime does (engine frame, then the renderer with an empty UI).
    Snapshot Render() {
        runner_.Step();
        renderer_.RenderFrame(target_.Target(), ui_, 1, {0, 0, 0, 1});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return Snapshot::Capture(target_.Target());
    }

    // The snapshot pixel (rows from the top) where a world point is drawn.
    Rgba8 At(const Snapshot& shot, glm::vec3 world) const {
        const glm::vec3 screen = camera_->WorldToScreenPoint(world);
        return shot.At(static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y));
    }

    SceneObject* content() { return engine_.Find("World content"); }

    HeadlessGlContext& context_ = SharedGlContext();
    OffscreenTarget target_{Width, Height};
    HeadlessRunner runner_{{Width, Height}};
    Engine& engine_ = runner_.GetEngine();
    Renderer renderer_;
    GlSceneRenderer scene_{engine_.GetScene(), engine_.GetDevice(), renderer_.Textures()};
    ui::DrawList ui_;
    std::shared_ptr<const scene::Model> model_;
    Camera* camera_ = nullptr;
    std::shared_ptr<scene::Material> capsuleMaterial_;
};

// Cell (x, y) of a mirrored map lies at X = −(x + 0.5) × 0.5, Z = (y + 0.5) × 0.5.
glm::vec2 CellPoint(int x, int y) { return {-(x + 0.5f) * 0.5f, (y + 0.5f) * 0.5f}; }

// A 64 × 64 atlas of four flat-coloured rectangles, premultiplied (all opaque): body, tunic, hair, blade.
struct ActorAtlas {
    static constexpr Rgba8 Body{222, 184, 135, 255};
    static constexpr Rgba8 Tunic{40, 150, 140, 255};
    static constexpr Rgba8 Hair{60, 40, 30, 255};
    static constexpr Rgba8 Blade{200, 205, 215, 255};
    // Pixel rectangles from the image's bottom-left: (x, y, width, height).
    static constexpr glm::vec4 Rects[4] = {{0, 0, 32, 48}, {32, 0, 24, 24}, {32, 32, 24, 12}, {56, 0, 8, 64}};

    std::shared_ptr<ui::Texture> texture = [] {
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 0);
        const Rgba8 colours[4] = {Body, Tunic, Hair, Blade};
        for (int i = 0; i < 4; ++i) {
            const glm::vec4& r = Rects[i];
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w); ++y) {
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x) {
                    std::uint8_t* p = &pixels[(static_cast<std::size_t>(63 - y) * 64 + static_cast<std::size_t>(x)) * 4];
                    p[0] = colours[i].r, p[1] = colours[i].g, p[2] = colours[i].b, p[3] = colours[i].a;
                }
            }
        }
        return std::make_shared<ui::Texture>(64, 64, std::move(pixels));
    }();
};

TEST_F(SceneSnapshotTest, AMapWithCapsulesAndSortedSpriteActors) {
    ShowMap(1);
    const glm::vec2 spawn = CellPoint(48, 52);
    const glm::vec3 focus = Ground(spawn.x, spawn.y);
    LookAt(focus);
    camera_->SetBackgroundColor(Colour(150, 186, 204));

    // The colours of the world's fallback bodies: NPC, monster, player.
    const glm::vec4 npc = Colour(189, 154, 87), monster = Colour(180, 87, 78), player = Colour(68, 133, 179);
    const glm::vec3 npcFeet = Ground(spawn.x + 1.5f, spawn.y - 0.5f);
    const glm::vec3 monsterFeet = Ground(spawn.x - 1.5f, spawn.y + 0.5f);
    AddCapsule(npcFeet, npc);
    AddCapsule(monsterFeet, monster);
    AddCapsule(focus, player);

    // Two sprite actors of four layers facing the camera, each layer node made in the reverse of its drawing order;
    // the second stands nearer the camera, overlapping the first, tinted.
    ActorAtlas atlas;
    auto material = scene::Material::Create("Quorvel/ActorSprite");
    // In world units the body is 0.5 × 0.75 from the feet up, the tunic 0.375 square from 0.25 up, the hair
    // 0.375 × 0.1875 from 0.6 up, the blade 0.125 × 1 from 0.1 up with its middle 0.22 right of the feet.
    const glm::vec3 feet[2] = {Ground(spawn.x + 0.2f, spawn.y - 1.4f), Ground(spawn.x, spawn.y - 0.8f)};
    const glm::vec4 tints[2] = {{1, 1, 1, 1}, {1, 0.6f, 0.6f, 1}};
    const glm::vec2 offsets[4] = {{0, 0}, {0, 0.25f}, {0, 0.6f}, {0.22f, 0.1f}};
    for (int a = 0; a < 2; ++a) {
        SceneObject& actor = engine_.CreateObject("Actor", content());
        actor.GetTransform().SetLocalPosition(feet[a]);
        SceneObject& billboard = engine_.CreateObject("Sprite layers", &actor);
        billboard.GetTransform().SetWorldRotation(camera_->Object().GetTransform().WorldRotation());
        billboard.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        SceneObject& body = engine_.CreateObject("Body layers", &billboard);
        body.AddComponent<scene::SortingGroup>();
        for (int layer = 3; layer >= 0; --layer) {
            SceneObject& node = engine_.CreateObject("Layer " + std::to_string(layer), &body);
            node.GetTransform().SetLocalPosition({offsets[layer] * 2.0f, 0});
            auto sprite = std::make_shared<scene::Sprite>();
            sprite->texture = atlas.texture;
            sprite->rect = ActorAtlas::Rects[layer];
            sprite->pivot = {0.5f, 0};
            sprite->pixelsPerUnit = 32;
            auto& renderer = node.AddComponent<scene::SpriteRenderer>();
            renderer.SetSprite(sprite);
            renderer.SetMaterial(material);
            renderer.SetSortingOrder(3 * layer);
            renderer.SetColor(tints[a]);
        }
    }

    const Snapshot shot = Render();
    SaveArtifact(shot, "scene-map-capsules-sprites");

    // Capsules in their colours, lit between 0.6 and full, at the middle of each body.
    EXPECT_THAT(At(shot, focus + glm::vec3(0, 0.42f, 0)), ShadeOf(Byte(player), 0.6f));
    EXPECT_THAT(At(shot, npcFeet + glm::vec3(0, 0.42f, 0)), ShadeOf(Byte(npc), 0.6f));
    EXPECT_THAT(At(shot, monsterFeet + glm::vec3(0, 0.42f, 0)), ShadeOf(Byte(monster), 0.6f));

    // Layers sort by their order inside each actor, though made the other way round: the tunic over the body, the
    // hair over its top, the blade over its side. The nearer actor, 0.6 nearer and so about 0.39 lower on the
    // screen and 0.2 to the right, covers the farther one.
    const glm::vec3 up = camera_->Up(), right = camera_->Right();
    auto onFirst = [&](float x, float y) { return feet[0] + right * x + up * y; };
    auto onSecond = [&](float x, float y) { return feet[1] + right * x + up * y; };
    EXPECT_THAT(At(shot, onFirst(-0.1f, 0.45f)), NearColor(ActorAtlas::Tunic, 3));
    EXPECT_THAT(At(shot, onFirst(-0.1f, 0.15f)), NearColor(ActorAtlas::Body, 3)) << "below the tunic";
    EXPECT_THAT(At(shot, onFirst(-0.1f, 0.7f)), NearColor(ActorAtlas::Hair, 3));
    EXPECT_THAT(At(shot, onFirst(0.23f, 0.6f)), NearColor(ActorAtlas::Blade, 3));
    // (0, 0.45) of the second is about (0.2, 0.06) of the first, on its body; (−0.1, 0.7) about (0.1, 0.31), on its
    // tunic.
    EXPECT_THAT(At(shot, onSecond(0, 0.45f)), NearColor(Byte(glm::vec4(40, 90, 84, 255) / 255.f), 3))
        << "the nearer actor's tinted tunic";
    EXPECT_THAT(At(shot, onSecond(-0.1f, 0.7f)), NearColor(Byte(glm::vec4(60, 24, 18, 255) / 255.f), 3))
        << "the nearer actor's tinted hair";

    // Every sprite layer went out in one batch: ground, scenery, the field's ember stump, three capsules and the
    // sprites.
    EXPECT_EQ(scene_.DrawCalls(), 7);
    // The atlas is one texture for both renderers' cache.
    EXPECT_EQ(renderer_.CachedTextureCount(), 1u);
    ui::DrawList list;
    const std::uint32_t white = ui::Color{1, 1, 1, 1}.PackPremultiplied();
    list.vertices = {{0, 0, 0, 0, white}, {10, 0, 1, 0, white}, {10, 10, 1, 1, white}};
    const std::uint32_t indices[] = {0, 1, 2};
    list.AddTriangles(atlas.texture.get(), {0, 0, Width, Height}, 0, indices, 3);
    renderer_.RenderFrame(target_.Target(), list, 1, {0, 0, 0, 1});
    EXPECT_EQ(renderer_.CachedTextureCount(), 1u);
}

struct FacesCase {
    const char* name;
    glm::vec3 scale;
    float pitch;     // negative looks up from under the ground
    bool groundSeen;
};

void PrintTo(const FacesCase& c, std::ostream* os) { *os << c.name; }

class SceneFacesTest : public SceneSnapshotTest, public ::testing::WithParamInterface<FacesCase> {};

// Back faces are culled: a mirrored map keeps its front faces only because its winding is flipped, and from under
// the ground nothing of it shows.
TEST_P(SceneFacesTest, TheMapShowsItsFrontFacesWhetherMirroredOrNot) {
    const FacesCase& c = GetParam();
    ShowMap(2, c.scale);
    const glm::vec2 spawn = CellPoint(24, 30) * glm::vec2(-c.scale.x, 1);
    LookAt(Ground(spawn.x, spawn.y), c.pitch);
    const glm::vec4 background = Colour(255, 0, 255);
    camera_->SetBackgroundColor(background);
    // Houses and the well stand open at their feet: from below only the ground is looked at.
    if (!c.groundSeen) engine_.Find("Scenery")->SetActive(false);
    const Snapshot shot = Render();
    SaveArtifact(shot, std::string("scene-faces-") + c.name);

    // Nine points over the frame: all ground, or all background.
    int ground = 0;
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x) ground += shot.At(x * Width / 4, y * Height / 4) == Byte(background) ? 0 : 1;
    }
    EXPECT_EQ(ground, c.groundSeen ? 9 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFacesTest,
                         ::testing::Values(FacesCase{"mirrored", {-1, 1, 1}, 40, true},
                                           FacesCase{"unmirrored", {1, 1, 1}, 40, true},
                                           FacesCase{"mirrored-from-below", {-1, 1, 1}, -40, false}));

TEST_F(SceneSnapshotTest, FogTakesFarGroundToItsColour) {
    ShowMap(1);
    const glm::vec2 spawn = CellPoint(48, 52);
    LookAt(Ground(spawn.x, spawn.y));
    // Across the frame the ground lies about 27 to 35 units from the camera; the fog runs from 28 to 33.
    const glm::vec4 fog = Colour(220, 90, 200);
    scene::ShaderProperties& globals = engine_.GetScene().Globals();
    const Snapshot clear = Render();
    globals.SetColor("_QuorvelMapFogColor", fog);
    globals.SetVector("_QuorvelMapFogRange", {28, 33, 0, 0});
    const Snapshot fogged = Render();
    SaveArtifact(fogged, "scene-fog");

    // Where the ground is, the fogged frame is the clear one mixed toward the fog by (distance − 28) / 5.
    const glm::vec3 eye = camera_->Object().GetTransform().WorldPosition();
    int full = 0, none = 0;
    for (float v : {0.04f, 0.2f, 0.5f, 0.8f, 0.96f}) {
        for (float u : {0.1f, 0.5f, 0.9f}) {
            const scene::Ray ray = camera_->ViewportPointToRay({u, v});
            scene::RaycastHit hit;
            ASSERT_TRUE(engine_.GetScene().Physics().RayCast(ray.origin, ray.direction, 100, GroundMask, hit));
            const float amount = std::clamp((glm::length(hit.point - eye) - 28) / 5, 0.f, 1.f);
            full += amount == 1 ? 1 : 0;
            none += amount == 0 ? 1 : 0;
            const int x = static_cast<int>(u * Width), y = Height - 1 - static_cast<int>(v * Height);
            const Rgba8 before = clear.At(x, y);
            auto mix = [&](std::uint8_t c, float f) { return c + (f * 255 - c) * amount; };
            const Rgba8 expected{static_cast<std::uint8_t>(std::lround(mix(before.r, fog.r))),
                                 static_cast<std::uint8_t>(std::lround(mix(before.g, fog.g))),
                                 static_cast<std::uint8_t>(std::lround(mix(before.b, fog.b))), 255};
            EXPECT_THAT(fogged.At(x, y), NearColor(expected, 3)) << u << ", " << v << " fog " << amount;
        }
    }
    EXPECT_GT(full, 0) << "some points lie past the fog's end";
    EXPECT_GT(none, 0) << "some before its start";
}

}  // namespace
}  // namespace quorvel
