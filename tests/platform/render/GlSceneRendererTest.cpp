// The GL scene renderer on hand-built draw lists. The lists use identity view and projection matrices, so world
// x and y are clip coordinates: world (−1, −1) is the framebuffer's bottom-left corner, (1, 1) its top-right, and a
// quad scaled by 2 fills the 64 × 48 target. Smaller world z is nearer.
#include "platform/render/GlSceneRenderer.h"

#include <GLES3/gl3.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"
#include "support/RenderSupport.h"

namespace quorvel {
namespace {

using scene::Material;
using scene::Mesh;
using scene::SceneDrawItem;
using scene::SceneDrawList;
using scene::ShaderProperties;
using scene::Sprite;

constexpr int Width = 64;
constexpr int Height = 48;
constexpr Rgba8 Black{0, 0, 0, 255};
constexpr Rgba8 Red{255, 0, 0, 255};
constexpr Rgba8 Green{0, 255, 0, 255};
constexpr Rgba8 Blue{0, 0, 255, 255};
constexpr Rgba8 White{255, 255, 255, 255};

auto Near(Rgba8 expected) {
    return NearColor(expected, 2);
}

std::shared_ptr<ui::Texture> Solid(Rgba8 c, int size = 2) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < size * size; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<ui::Texture>(size, size, std::move(pixels));
}

// 4 × 4 in quadrants, rows top to bottom: red green / blue white.
std::shared_ptr<ui::Texture> Quadrants() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba8 c = y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : White);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return std::make_shared<ui::Texture>(4, 4, std::move(pixels));
}

glm::mat4 Place(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1), position), scale);
}

const glm::mat4 FullScreen = Place({0, 0, 0}, {2, 2, 1});

// The unit quad with white vertex colours, so that its normals do not light it.
const Mesh& Plain() {
    static const Mesh plain = [] {
        Mesh mesh = *Mesh::Quad();
        mesh.colors.assign(4, glm::vec4(1));
        return mesh;
    }();
    return plain;
}

class GlSceneRendererTest : public ::testing::Test {
protected:
    GlSceneRendererTest() {
        list_.cameraPosition = {0, 0, -1};
        list_.clearColor = {0, 0, 0, 1};
        list_.pixelRect = {0, 0, Width, Height};
        list_.globals = &globals_;
    }

    std::shared_ptr<Material> NewMaterial(const char* shader = "Quorvel/Map Surface") {
        materials_.push_back(Material::Create(shader));
        return materials_.back();
    }

    SceneDrawItem MeshItem(const Mesh& mesh, const Material& material, const glm::mat4& world = FullScreen) {
        SceneDrawItem item;
        item.material = &material;
        item.mesh = &mesh;
        item.world = world;
        return item;
    }

    // A sprite of the whole texture, one unit wide per texture width (pivot centred).
    SceneDrawItem SpriteItem(const std::shared_ptr<ui::Texture>& texture, const Material& material,
                             const glm::mat4& world = FullScreen, glm::vec4 tint = {1, 1, 1, 1}) {
        sprites_.push_back(Sprite::FromTexture(texture, static_cast<float>(texture->Width())));
        SceneDrawItem item;
        item.material = &material;
        item.sprite = sprites_.back().get();
        item.world = world;
        item.color = tint;
        return item;
    }

    // Clears the target to black, draws the list as one frame and reads it back.
    Snapshot Draw(const SceneDrawList& list, glm::vec2 pixelScale = {1, 1}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_.Target().framebuffer);
        glViewport(0, 0, Width, Height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer_.Draw(list, Width, Height, pixelScale);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return Snapshot::Capture(target_.Target());
    }
    Rgba8 Centre(const SceneDrawList& list) { return Draw(list).At(Width / 2, Height / 2); }

    HeadlessGlContext& context_ = SharedGlContext();
    OffscreenTarget target_{Width, Height};
    GlTextureCache textures_;
    HeadlessRunner runner_;
    GlSceneRenderer renderer_{runner_.GetEngine().GetScene(), runner_.GetDevice(), textures_};
    ShaderProperties globals_;
    SceneDrawList list_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<const Sprite>> sprites_;
};

TEST_F(GlSceneRendererTest, ClearsTheCameraRectangleScaledFromScreenPixels) {
    // A 64 × 48 rectangle at (32, 24) of a 128 × 96 screen drawn at half size: framebuffer x 16..47 and, from the
    // bottom, y 12..35, which is rows 12..35 from the top as well.
    list_.pixelRect = {32, 24, 64, 48};
    list_.clearColor = {0, 1, 0, 1};
    const Snapshot shot = Draw(list_, {0.5f, 0.5f});
    EXPECT_THAT(shot.At(16, 12), Near(Green));
    EXPECT_THAT(shot.At(47, 35), Near(Green));
    EXPECT_THAT(shot.At(15, 20), Near(Black));
    EXPECT_THAT(shot.At(48, 20), Near(Black));
    EXPECT_THAT(shot.At(20, 11), Near(Black));
    EXPECT_THAT(shot.At(20, 36), Near(Black));
}

TEST_F(GlSceneRendererTest, ACameraPartlyOffTheFramebufferKeepsItsProjection) {
    // The rectangle's left half covers the framebuffer's right half: there the left half of what it sees shows.
    list_.pixelRect = {32, 0, 64, 48};
    auto red = NewMaterial();
    red->Properties().SetColor("_BaseColor", {1, 0, 0, 1});
    auto green = NewMaterial();
    green->Properties().SetColor("_BaseColor", {0, 1, 0, 1});
    list_.opaque = {MeshItem(Plain(), *red, Place({-0.5f, 0, 0}, {1, 2, 1})),
                    MeshItem(Plain(), *green, Place({0.5f, 0, 0}, {1, 2, 1}))};
    const Snapshot shot = Draw(list_);
    EXPECT_THAT(shot.At(33, 24), Near(Red));
    EXPECT_THAT(shot.At(63, 24), Near(Red));
    EXPECT_THAT(shot.At(31, 24), Near(Black));
}

TEST_F(GlSceneRendererTest, NearerOpaqueMeshesHideFartherOnesInEitherOrder) {
    auto red = NewMaterial();
    red->Properties().SetColor("_BaseColor", {1, 0, 0, 1});
    auto blue = NewMaterial();
    blue->Properties().SetColor("_BaseColor", {0, 0, 1, 1});
    const SceneDrawItem far = MeshItem(Plain(), *red, Place({0, 0, 0.5f}, {2, 2, 1}));
    const SceneDrawItem near = MeshItem(Plain(), *blue, Place({0, 0, 0.2f}, {1, 1, 1}));

    list_.opaque = {far, near};
    EXPECT_THAT(Centre(list_), Near(Blue));
    list_.opaque = {near, far};
    const Snapshot shot = Draw(list_);
    EXPECT_THAT(shot.At(Width / 2, Height / 2), Near(Blue));
    EXPECT_THAT(shot.At(2, 2), Near(Red)) << "outside the near quad the far one shows";
}

struct WindingCase {
    const char* name;
    const char* shader;
    float scaleX;      // −1 mirrors the quad
    bool flipWinding;  // what the draw pass says of the item
    bool visible;
};

void PrintTo(const WindingCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererWindingTest : public GlSceneRendererTest, public ::testing::WithParamInterface<WindingCase> {};

TEST_P(GlSceneRendererWindingTest, BackFacesAreCulledWithTheWindingFlippedForMirroredItems) {
    const WindingCase& c = GetParam();
    auto material = NewMaterial(c.shader);
    material->Properties().SetColor("_BaseColor", {0, 1, 0, 1});
    SceneDrawItem item = MeshItem(Plain(), *material, Place({0, 0, 0}, {2 * c.scaleX, 2, 1}));
    item.flipWinding = c.flipWinding;
    (material->Transparent() ? list_.transparent : list_.opaque) = {item};
    EXPECT_THAT(Centre(list_), Near(c.visible ? Green : Black));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlSceneRendererWindingTest,
    ::testing::Values(WindingCase{"front face", "Quorvel/Map Surface", 1, false, true},
                      WindingCase{"mirrored and flipped", "Quorvel/Map Surface", -1, true, true},
                      WindingCase{"mirrored but not flipped", "Quorvel/Map Surface", -1, false, false},
                      WindingCase{"flipped without a mirror", "Quorvel/Map Surface", 1, true, false},
                      WindingCase{"double-sided", "Quorvel/Unlit Transparent", -1, false, true}));

struct SurfaceCase {
    const char* name;
    glm::vec4 vertexColor;
    std::optional<glm::vec4> materialColor;
    std::optional<glm::vec4> blockColor;
    Rgba8 texture;
    Rgba8 expected;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererSurfaceTest : public GlSceneRendererTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(GlSceneRendererSurfaceTest, MapSurfaceMultipliesVertexColourBaseColourAndBaseMap) {
    const SurfaceCase& c = GetParam();
    Mesh mesh = *Mesh::Quad();
    mesh.colors.assign(4, c.vertexColor);
    auto material = NewMaterial();
    if (c.materialColor) material->Properties().SetColor("_BaseColor", *c.materialColor);
    material->Properties().SetTexture("_BaseMap", Solid(c.texture));
    ShaderProperties block;
    if (c.blockColor) block.SetColor("_BaseColor", *c.blockColor);
    SceneDrawItem item = MeshItem(mesh, *material);
    item.block = c.blockColor ? &block : nullptr;
    list_.opaque = {item};
    EXPECT_THAT(Centre(list_), NearColor(c.expected, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlSceneRendererSurfaceTest,
    ::testing::Values(
        SurfaceCase{"all white", {1, 1, 1, 1}, std::nullopt, std::nullopt, White, White},
        // 0.5 × 1 × 1, 1 × 0.5 × 1, 1 × 1 × 0.5
        SurfaceCase{"product",
                    {0.5f, 1, 1, 1},
                    glm::vec4(1, 0.5f, 1, 1),
                    std::nullopt,
                    {255, 255, 128, 255},
                    {128, 128, 128, 255}},
        SurfaceCase{"block over material", {1, 1, 1, 1}, glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1), White, Blue},
        SurfaceCase{"opaque ignores alpha", {1, 1, 1, 0.25f}, std::nullopt, std::nullopt, White, White}));

TEST_F(GlSceneRendererTest, MapSurfaceMeshesWithNormalsButNoColoursAreLitFromAbove) {
    // The light comes from normalize(−0.3, 1, 0.5); a face gets 0.6 + 0.4 × max(n · light, 0), n being the normal
    // through the full-screen quad's scale (2, 2, 1), which halves its x and y.
    auto material = NewMaterial();
    Mesh mesh = *Mesh::Quad();
    const auto litWith = [&](glm::vec3 normal) {
        mesh.normals.assign(4, normal);
        const Mesh copy = mesh;  // a new id, uploaded afresh
        list_.opaque = {MeshItem(copy, *material)};
        return Centre(list_);
    };
    EXPECT_THAT(litWith({0, 0, -1}), Near((Rgba8{153, 153, 153, 255}))) << "turned away: the floor of 0.6";
    EXPECT_THAT(litWith({0, 1, 0}), Near((Rgba8{241, 241, 241, 255}))) << "0.6 + 0.4 / 1.158";
    EXPECT_THAT(litWith({-0.6f, 2, 0.5f}), Near(White));
    auto unlit = NewMaterial("Quorvel/Unlit Transparent");
    list_.opaque.clear();
    list_.transparent = {MeshItem(*Mesh::Quad(), *unlit)};
    EXPECT_THAT(Centre(list_), Near(White)) << "unlit shaders ignore normals";
}

struct UvCase {
    const char* name;
    std::optional<glm::vec4> scaleOffset;
    std::optional<glm::vec4> effectU, effectV;
    // Colours at the quad's four quadrant centres: top-left, top-right, bottom-left, bottom-right.
    Rgba8 topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const UvCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererUvTest : public GlSceneRendererTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(GlSceneRendererUvTest, TextureTransformsWorkFromTheImagesBottomLeft) {
    const UvCase& c = GetParam();
    auto material = NewMaterial("Quorvel/Unlit Transparent");
    material->Properties().SetTexture("_BaseMap", Quadrants());
    if (c.scaleOffset) material->Properties().SetTextureScaleOffset("_BaseMap", *c.scaleOffset);
    if (c.effectU) material->Properties().SetVector("_EffectUvU", *c.effectU);
    if (c.effectV) material->Properties().SetVector("_EffectUvV", *c.effectV);
    list_.transparent = {MeshItem(*Mesh::Quad(), *material)};
    const Snapshot shot = Draw(list_);
    // Filtering across the repeat's seam may blend in a few percent of the neighbouring quadrant.
    EXPECT_THAT(shot.At(16, 12), NearColor(c.topLeft, 8));
    EXPECT_THAT(shot.At(48, 12), NearColor(c.topRight, 8));
    EXPECT_THAT(shot.At(16, 36), NearColor(c.bottomLeft, 8));
    EXPECT_THAT(shot.At(48, 36), NearColor(c.bottomRight, 8));
}

// The effect rotation of 90° gives U = (a.x, −b.x, b.x) = (0, 1, −1), V = (−a.y, b.y, 1 − b.y) = (−1, 0, 1) with
// a = (0, 1), b = (−1, 0): from the bottom-left, u' = v − 1 and v' = 1 − u, the image turned about its top-left
// corner and repeated, so that red comes down to the bottom-left.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlSceneRendererUvTest,
    ::testing::Values(
        UvCase{"none", std::nullopt, std::nullopt, std::nullopt, Red, Green, Blue, White},
        // Scale 0.5 in v from the bottom: the lower half of the image stretched over the quad.
        UvCase{"lower half", glm::vec4(1, 0.5f, 0, 0), std::nullopt, std::nullopt, Blue, White, Blue, White},
        // An offset of half the width repeats the image shifted left.
        UvCase{"offset", glm::vec4(1, 1, 0.5f, 0), std::nullopt, std::nullopt, Green, Red, White, Blue},
        UvCase{"quarter turn", std::nullopt, glm::vec4(0, 1, -1, 0), glm::vec4(-1, 0, 1, 0), Green, White, Red, Blue}));

struct FogCase {
    const char* name;
    glm::vec4 mapRange;
    glm::vec4 weatherRange;
    float distance;  // of the quad's centre from the camera
    Rgba8 expected;
};

void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererFogTest : public GlSceneRendererTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(GlSceneRendererFogTest, FogMixesTowardItsColourWithDistanceFromTheCamera) {
    const FogCase& c = GetParam();
    globals_.SetColor("_QuorvelMapFogColor", {1, 0, 0, 1});
    globals_.SetVector("_QuorvelMapFogRange", c.mapRange);
    globals_.SetColor("_QuorvelWeatherFogColor", {0, 0, 1, 1});
    globals_.SetVector("_QuorvelWeatherFogRange", c.weatherRange);
    list_.cameraPosition = {0, 0, -c.distance};
    auto material = NewMaterial();
    list_.opaque = {MeshItem(Plain(), *material)};
    EXPECT_THAT(Centre(list_), NearColor(c.expected, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlSceneRendererFogTest,
    ::testing::Values(FogCase{"before the map fog", {10, 30, 0, 0}, {}, 5, White},
                      FogCase{"halfway", {10, 30, 0, 0}, {}, 20, {255, 128, 128, 255}},
                      FogCase{"past its end", {10, 30, 0, 0}, {}, 40, Red},
                      FogCase{"end before start is off", {30, 10, 0, 0}, {}, 40, White},
                      FogCase{"weather fog switched off", {}, {10, 30, 0, 0}, 40, White},
                      FogCase{"weather fog", {}, {10, 30, 1, 0}, 20, {128, 128, 255, 255}},
                      // Map fog first (full red), then halfway toward the weather's blue.
                      FogCase{"weather over map fog", {0, 1, 0, 0}, {10, 30, 1, 0}, 20, {128, 0, 128, 255}}));

TEST_F(GlSceneRendererTest, AdditiveEffectsAreNotFogged) {
    globals_.SetColor("_QuorvelMapFogColor", {1, 0, 0, 1});
    globals_.SetVector("_QuorvelMapFogRange", {0, 1, 0, 0});
    list_.cameraPosition = {0, 0, -50};
    auto material = NewMaterial("Quorvel/Unlit Additive");
    material->Properties().SetColor("_BaseColor", {0, 1, 0, 0.5f});
    list_.clearColor = {0, 0, 1, 1};
    list_.transparent = {MeshItem(*Mesh::Quad(), *material)};
    EXPECT_THAT(Centre(list_), Near((Rgba8{0, 128, 255, 255}))) << "colour × alpha added to the blue";
}

struct TintCase {
    const char* name;
    const char* shader;
    bool sprite;
    Rgba8 expected;
};

void PrintTo(const TintCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererTintTest : public GlSceneRendererTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(GlSceneRendererTintTest, WeatherTintsSurfacesByAmbientAndActorsByObjectColour) {
    const TintCase& c = GetParam();
    globals_.SetColor("_QuorvelWeatherAmbient", {0.5f, 0.5f, 1, 1});
    globals_.SetColor("_QuorvelWeatherObject", {1, 0.5f, 0.5f, 1});
    auto material = NewMaterial(c.shader);
    const SceneDrawItem item = c.sprite ? SpriteItem(Solid(White), *material) : MeshItem(Plain(), *material);
    (material->Transparent() ? list_.transparent : list_.opaque) = {item};
    EXPECT_THAT(Centre(list_), NearColor(c.expected, 3));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlSceneRendererTintTest,
                         ::testing::Values(TintCase{"map surface", "Quorvel/Map Surface", false, {128, 128, 255, 255}},
                                           TintCase{"actor sprite", "Quorvel/ActorSprite", true, {255, 128, 128, 255}},
                                           TintCase{"unlit effect", "Quorvel/Unlit Transparent", false, White}));

TEST_F(GlSceneRendererTest, WeatherTintOfNoColourChangesNothing) {
    // Absent weather colours are published as (0, 0, 0, 0).
    globals_.SetColor("_QuorvelWeatherAmbient", {0, 0, 0, 0});
    auto material = NewMaterial();
    list_.opaque = {MeshItem(Plain(), *material)};
    EXPECT_THAT(Centre(list_), Near(White));
}

struct LightingCase {
    const char* name;
    float enabled;
    std::optional<float> apply;
    bool lightmap;
    Rgba8 expected;
};

void PrintTo(const LightingCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererLightingTest : public GlSceneRendererTest, public ::testing::WithParamInterface<LightingCase> {};

TEST_P(GlSceneRendererLightingTest, ActorSpritesTakeTheEntityLightmapAtTheirWorldPoint) {
    const LightingCase& c = GetParam();
    // The lightmap's left half is orange, its right half blue; u = 0.5 + 0.5 x and v = 0.5 over the target.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4 * 4; ++i) {
        const Rgba8 c = i % 4 < 2 ? Rgba8{255, 128, 0, 255} : Blue;
        pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
    if (c.lightmap) globals_.SetTexture("_QuorvelEntityLightmap", std::make_shared<ui::Texture>(4, 4, pixels));
    globals_.SetVector("_QuorvelEntityLightU", {0.5f, 0, 0, 0.5f});
    globals_.SetVector("_QuorvelEntityLightV", {0, 0, 0, 0.5f});
    globals_.SetFloat("_QuorvelEntityLightingEnabled", c.enabled);
    auto material = NewMaterial("Quorvel/ActorSprite");
    if (c.apply) material->Properties().SetFloat("_ApplyEntityLighting", *c.apply);
    list_.transparent = {SpriteItem(Solid(White), *material)};
    const Snapshot shot = Draw(list_);
    EXPECT_THAT(shot.At(12, 24), NearColor(c.expected, 3));
    if (c.expected == White) return;
    EXPECT_THAT(shot.At(52, 24), Near(Blue));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlSceneRendererLightingTest,
                         ::testing::Values(LightingCase{"lit", 1, std::nullopt, true, {255, 128, 0, 255}},
                                           LightingCase{"material opts out", 1, 0.f, true, White},
                                           LightingCase{"map has lighting off", 0, std::nullopt, true, White},
                                           LightingCase{"no lightmap", 1, std::nullopt, false, White}));

TEST_F(GlSceneRendererTest, SpritesBlendPremultipliedWithTheirTintsAlpha) {
    list_.clearColor = {0, 0, 1, 1};
    auto material = NewMaterial("Quorvel/ActorSprite");
    // Half-transparent red, premultiplied, under a tint of half alpha: a quarter red over three quarters blue.
    list_.transparent = {SpriteItem(Solid({128, 0, 0, 128}), *material, FullScreen, {1, 1, 1, 0.5f})};
    EXPECT_THAT(Centre(list_), NearColor((Rgba8{64, 0, 191, 255}), 3));
}

// A weapon halo is the outline material's sprite: "_MaskColor" fills the picture's shape with the tint, whatever
// the picture's colours, and "_DstBlend" 1 adds it to what lies below instead of covering it.
TEST_F(GlSceneRendererTest, MaskedSpritesFillTheirShapeWithTheTintAndAddWhenTheDestinationBlendIsOne) {
    // Half-covering green (premultiplied) under a red tint of half alpha, over blue: plain, the picture tinted and
    // covering; masked, the tint covering; masked and added, the tint added to the blue.
    const std::tuple<float, float, Rgba8> cases[] = {
        {0, 0, {0, 0, 191, 255}},
        {1, 0, {64, 0, 191, 255}},
        {1, 1, {64, 0, 255, 255}},
    };
    for (const auto& [mask, dstBlend, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "_MaskColor " << mask << ", _DstBlend " << dstBlend);
        list_.clearColor = {0, 0, 1, 1};
        auto material = NewMaterial("Quorvel/ActorSprite");
        material->Properties().SetFloat("_MaskColor", mask);
        material->Properties().SetFloat("_DstBlend", dstBlend);
        list_.transparent = {SpriteItem(Solid({0, 128, 0, 128}), *material, FullScreen, {1, 0, 0, 0.5f})};
        EXPECT_THAT(Centre(list_), NearColor(expected, 3));
    }
}

TEST_F(GlSceneRendererTest, SpriteFlipsMirrorAboutThePivot) {
    // Left half red, right half green; pivot at the left edge, so the unflipped sprite lies right of x = 0.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255};
    auto texture = std::make_shared<ui::Texture>(2, 1, pixels);
    auto material = NewMaterial("Quorvel/ActorSprite");
    auto sprite = Sprite::FromTexture(texture, 2, {0, 0.5f});
    SceneDrawItem item;
    item.material = material.get();
    item.sprite = sprite.get();
    item.world = Place({0, 0, 0}, {0.5f, 1, 1});  // 0.5 wide
    list_.transparent = {item};
    Snapshot shot = Draw(list_);
    EXPECT_THAT(shot.At(34, 24), Near(Red));
    EXPECT_THAT(shot.At(45, 24), Near(Green));
    EXPECT_THAT(shot.At(28, 24), Near(Black));

    list_.transparent[0].flipX = true;
    shot = Draw(list_);
    EXPECT_THAT(shot.At(18, 24), Near(Green));
    EXPECT_THAT(shot.At(29, 24), Near(Red));
    EXPECT_THAT(shot.At(36, 24), Near(Black));
}

struct BatchCase {
    const char* name;
    int drawCalls;
    // What the middle of three sprites changes against its neighbours.
    enum { Nothing, Texture, Material, BlockValues, EqualBlock } middle;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class GlSceneRendererBatchTest : public GlSceneRendererTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(GlSceneRendererBatchTest, AdjacentSpritesSharingMaterialAndValuesAreOneDrawCall) {
    const BatchCase& c = GetParam();
    auto texture = Solid(White);
    auto material = NewMaterial("Quorvel/ActorSprite");
    auto other = c.middle == BatchCase::Material ? material->Copy() : material;
    ShaderProperties block;
    block.SetColor("_BaseColor", {1, 0, 0, 1});
    ShaderProperties sameValues = block;
    ShaderProperties otherValues;
    otherValues.SetColor("_BaseColor", {0, 1, 0, 1});

    const float x[] = {-0.6f, 0, 0.6f};
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        SceneDrawItem item = SpriteItem(middle && c.middle == BatchCase::Texture ? Solid(White) : texture,
                                        middle ? *other : *material, Place({x[i], 0, 0}, {0.4f, 0.4f, 1}));
        item.block = &block;
        if (middle && c.middle == BatchCase::BlockValues) item.block = &otherValues;
        if (middle && c.middle == BatchCase::EqualBlock) item.block = &sameValues;
        list_.transparent.push_back(item);
    }
    const Snapshot shot = Draw(list_);
    EXPECT_EQ(renderer_.DrawCalls(), c.drawCalls);
    // Each sprite lands where it was put, in its own values' colour.
    EXPECT_THAT(shot.At(13, 24), Near(Red));
    EXPECT_THAT(shot.At(32, 24), Near(c.middle == BatchCase::BlockValues ? Green : Red));
    EXPECT_THAT(shot.At(51, 24), Near(Red));
    EXPECT_THAT(shot.At(22, 24), Near(Black));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlSceneRendererBatchTest,
                         ::testing::Values(BatchCase{"all shared", 1, BatchCase::Nothing},
                                           BatchCase{"equal block values", 1, BatchCase::EqualBlock},
                                           BatchCase{"other texture", 1, BatchCase::Texture},
                                           BatchCase{"other material", 3, BatchCase::Material},
                                           BatchCase{"other block values", 3, BatchCase::BlockValues}));

// A draw call holds a few textures; the sprites after them start the next, and each shows its own.
TEST_F(GlSceneRendererTest, SpritesOnMoreTexturesThanACallHoldsGoInAsFewCallsAsTheyFit) {
    auto material = NewMaterial("Quorvel/ActorSprite");
    const Rgba8 colours[] = {Red, Green, Blue, White, Green, Red};
    std::vector<std::shared_ptr<ui::Texture>> textures;
    for (int i = 0; i < 6; ++i) {
        // The fifth sprite shares the second's texture, the sixth needs a fifth one.
        textures.push_back(i == 4 ? textures[1] : Solid(colours[i]));
        const float x = -0.75f + 0.3f * static_cast<float>(i);
        list_.transparent.push_back(SpriteItem(textures.back(), *material, Place({x, 0, 0}, {0.2f, 0.4f, 1})));
    }
    const Snapshot shot = Draw(list_);
    EXPECT_EQ(renderer_.DrawCalls(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_THAT(shot.At(static_cast<int>(std::lround(32 + 31.7f * (-0.75f + 0.3f * i))), 24), Near(colours[i]))
            << "sprite " << i;
}

TEST_F(GlSceneRendererTest, TransparentItemsGoInListOrderOverTheOpaqueOnesTheyAreNotBehind) {
    auto surface = NewMaterial();
    surface->Properties().SetColor("_BaseColor", {0, 0, 1, 1});
    auto sprites = NewMaterial("Quorvel/ActorSprite");
    // The opaque quad covers the left half in front of everything.
    list_.opaque = {MeshItem(Plain(), *surface, Place({-0.5f, 0, 0.1f}, {1, 2, 1}))};
    // Green drawn after red wins where both are, though red is nearer; both are behind the opaque quad.
    list_.transparent = {SpriteItem(Solid(Red), *sprites, Place({0, 0, 0.3f}, {2, 2, 1})),
                         SpriteItem(Solid(Green), *sprites, Place({0.75f, 0, 0.5f}, {0.5f, 2, 1}))};
    const Snapshot shot = Draw(list_);
    EXPECT_THAT(shot.At(10, 24), Near(Blue));
    EXPECT_THAT(shot.At(40, 24), Near(Red)) << "left of the green sprite";
    EXPECT_THAT(shot.At(56, 24), Near(Green));
    EXPECT_EQ(renderer_.DrawCalls(), 2) << "the sprites in one call on their two textures";
}

TEST_F(GlSceneRendererTest, MeshesThatBreakTheirContractAreNotDrawn) {
    auto material = NewMaterial();
    Mesh broken = Plain();
    broken.indices.push_back(4);  // past the positions, and no longer in threes
    Mesh empty;
    list_.opaque = {MeshItem(broken, *material), MeshItem(empty, *material)};
    EXPECT_THAT(Centre(list_), Near(Black));
    EXPECT_EQ(renderer_.DrawCalls(), 0);
}

TEST_F(GlSceneRendererTest, MeshesNoFrameDrawsAreReleasedAfterAWhile) {
    auto material = NewMaterial();
    list_.opaque = {MeshItem(Plain(), *material)};
    Draw(list_);
    ASSERT_EQ(renderer_.CachedMeshCount(), 1u);
    SceneDrawList empty = list_;
    empty.opaque.clear();
    for (std::uint64_t i = 0; i < GlSceneRenderer::MeshIdleFrames; ++i) renderer_.Draw(empty, Width, Height, {1, 1});
    EXPECT_EQ(renderer_.CachedMeshCount(), 1u);
    renderer_.Draw(empty, Width, Height, {1, 1});
    EXPECT_EQ(renderer_.CachedMeshCount(), 0u);
    EXPECT_THAT(Centre(list_), Near(White)) << "uploaded again when drawn again";
}

}  // namespace
}  // namespace quorvel
