/*
 * Draws the scene's cameras into a framebuffer with OpenGL ES. For each camera a draw list goes
 * through `DrawCamera`, which clears its rectangle, writes the list's sprites as world-space quads
 * into one buffer, then draws opaque items before transparent ones. Consecutive sprites that can
 * share state become one draw call, while meshes are uploaded at first use and drawn singly. Both
 * pass through `Use`, which picks a shader program variant and sets the values they share. The
 * sprite runs are worked out twice, once to fill the buffer and once to draw, and the two must
 * agree.
 */
#include "platform/render/GlSceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/device/Device.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScenePass.h"
#include "platform/scene/Shader.h"

namespace quorvel {
namespace {

using scene::BlendMode;
using scene::SceneDrawItem;
using scene::SceneDrawList;
using scene::ShaderProperties;

// The attribute locations are the ones passed to `Attribute`. The light term scales colours from
// 0.6 for a face turned away to 1.0 for one facing the light; a zero normal counts as fully lit. A
// texture slot travels as a float and is rounded, so 2.0 becomes int(2.5) = 2, and it is flat
// because integers are not interpolated.
constexpr const char* VertexShader = R"(#version 300 es
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uLightFromNormals;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aTexture;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out int vTexture;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vTexture = int(aTexture + 0.5);
    if (uLightFromNormals > 0.5) {
        // A fixed soft light from above and in front, for meshes without baked colours.
        vec3 normal = uNormalMatrix * aNormal;
        float lit = dot(normal, normal) > 0.0 ? max(dot(normalize(normal), normalize(vec3(-0.3, 1.0, 0.5))), 0.0)
                                              : 1.0;
        vColor.rgb *= 0.6 + 0.4 * lit;
    }
    gl_Position = uViewProjection * world;
}
)";

// Variants: ENTITY_LIGHTING (the actor sprite's lightmap), FOGGED (map and weather fog), OPAQUE (alpha forced to 1),
// SPRITES (a batch of sprites on several textures).
constexpr const char* FragmentShader = R"(
precision highp float;
uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform sampler2D uBaseMap1;
uniform sampler2D uBaseMap2;
uniform sampler2D uBaseMap3;
uniform vec4 uBaseMapST;
uniform vec4 uEffectUvU;
uniform vec4 uEffectUvV;
uniform vec4 uWeatherTint;
uniform vec3 uCameraPosition;
uniform vec4 uMapFogColor;
uniform vec4 uMapFogRange;
uniform vec4 uWeatherFogColor;
uniform vec4 uWeatherFogRange;
uniform sampler2D uLightmap;
uniform vec4 uLightU;
uniform vec4 uLightV;
uniform float uEntityLighting;
uniform float uMaskColor;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in int vTexture;
out vec4 fragColor;

// The texture of a batched sprite, the one texture of a mesh. Textures have no mip levels, so level 0 is what an
// implicit lookup reads.
vec4 BaseMap(vec2 uv) {
#ifdef SPRITES
    if (vTexture == 1) return textureLod(uBaseMap1, uv, 0.0);
    if (vTexture == 2) return textureLod(uBaseMap2, uv, 0.0);
    if (vTexture == 3) return textureLod(uBaseMap3, uv, 0.0);
#endif
    return texture(uBaseMap, uv);
}

float FogAmount(vec4 range, float distance) {
    if (range.y <= range.x) return 0.0;
    return clamp((distance - range.x) / (range.y - range.x), 0.0, 1.0);
}

void main() {
    // The texture transforms work in texture space with v = 0 at the image's bottom row; mesh coordinates and
    // uploaded rows start at the top.
    vec2 st = vec2(vUv.x, 1.0 - vUv.y) * uBaseMapST.xy + uBaseMapST.zw;
    st = vec2(dot(uEffectUvU.xy, st) + uEffectUvU.z, dot(uEffectUvV.xy, st) + uEffectUvV.z);
    vec4 tint = vColor * uBaseColor;
    // Textures are premultiplied; tints are straight, and their alpha means nothing on an opaque surface.
    vec4 texel = BaseMap(vec2(st.x, 1.0 - st.y));
#ifdef ENTITY_LIGHTING
    // A mask is the sprite's shape filled with its tint (weapon halos): the picture's colours are not used.
    if (uMaskColor > 0.5) texel = vec4(texel.a);
#endif
#ifdef OPAQUE
    vec4 color = texel * vec4(tint.rgb, 1.0);
#else
    vec4 color = texel * vec4(tint.rgb * tint.a, tint.a);
#endif
#ifdef ENTITY_LIGHTING
    if (uEntityLighting > 0.5) {
        vec4 point = vec4(vWorld, 1.0);
        color.rgb *= texture(uLightmap, vec2(dot(uLightU, point), 1.0 - dot(uLightV, point))).rgb;
    }
#endif
    color.rgb *= mix(vec3(1.0), uWeatherTint.rgb, uWeatherTint.a);
#ifdef FOGGED
    float distance = length(vWorld - uCameraPosition);
    color.rgb = mix(color.rgb, uMapFogColor.rgb * color.a, FogAmount(uMapFogRange, distance));
    if (uWeatherFogRange.z > 0.5) {
        color.rgb = mix(color.rgb, uWeatherFogColor.rgb * color.a, FogAmount(uWeatherFogRange, distance));
    }
#endif
#ifdef OPAQUE
    color.a = 1.0;
#endif
    fragColor = color;
}
)";

// One bit each, so a set of them is both the key in `programs_` and the choice of defines: a
// blended, fogged sprite batch without entity lighting is 2 + 8 = 10 and gets FOGGED and SPRITES.
enum VariantBits : unsigned { EntityLighting = 1, Fogged = 2, Opaque = 4, Sprites = 8 };

// Property ids, looked up once.
struct Ids {
    std::int32_t baseColor = scene::ShaderPropertyId("_BaseColor");
    std::int32_t baseMap = scene::ShaderPropertyId("_BaseMap");
    std::int32_t baseMapST = scene::ShaderPropertyId("_BaseMap_ST");
    std::int32_t effectUvU = scene::ShaderPropertyId("_EffectUvU");
    std::int32_t effectUvV = scene::ShaderPropertyId("_EffectUvV");
    std::int32_t applyEntityLighting = scene::ShaderPropertyId("_ApplyEntityLighting");
    std::int32_t maskColor = scene::ShaderPropertyId("_MaskColor");
    std::int32_t dstBlend = scene::ShaderPropertyId("_DstBlend");
    std::int32_t entityLightmap = scene::ShaderPropertyId("_QuorvelEntityLightmap");
    std::int32_t entityLightU = scene::ShaderPropertyId("_QuorvelEntityLightU");
    std::int32_t entityLightV = scene::ShaderPropertyId("_QuorvelEntityLightV");
    std::int32_t entityLightingEnabled = scene::ShaderPropertyId("_QuorvelEntityLightingEnabled");
    std::int32_t mapFogColor = scene::ShaderPropertyId("_QuorvelMapFogColor");
    std::int32_t mapFogRange = scene::ShaderPropertyId("_QuorvelMapFogRange");
    std::int32_t weatherAmbient = scene::ShaderPropertyId("_QuorvelWeatherAmbient");
    std::int32_t weatherObject = scene::ShaderPropertyId("_QuorvelWeatherObject");
    std::int32_t weatherFogColor = scene::ShaderPropertyId("_QuorvelWeatherFogColor");
    std::int32_t weatherFogRange = scene::ShaderPropertyId("_QuorvelWeatherFogRange");
};

const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

// What a shader's name and flags make of it here.
struct Traits {
    unsigned variant = 0;
    std::int32_t weatherTint = 0;  // the global that tints it; 0 for none
    bool lit = false;              // lights meshes that have normals but no colours
};

// The name decides the lighting and the weather global, the flags decide the rest. Only names that
// are neither the actor sprite's nor start with "Quorvel/Unlit" take the ambient weather tint and
// let meshes be lit by their normals.
Traits TraitsOf(const scene::Shader& shader) {
    const Ids& ids = PropertyIds();
    Traits traits;
    if (shader.fogged) traits.variant |= Fogged;
    if (shader.blend == BlendMode::Opaque) traits.variant |= Opaque;
    if (shader.name == "Quorvel/ActorSprite") {
        traits.variant |= EntityLighting;
        traits.weatherTint = ids.weatherObject;
    } else if (shader.name.starts_with("Quorvel/Unlit")) {
        traits.weatherTint = 0;
    } else {
        traits.weatherTint = ids.weatherAmbient;
        traits.lit = true;
    }
    return traits;
}

// An item's values: its renderer's block first, then its material, then the scene's globals.
class Values {
public:
    // `block` and `globals` may be null and are then passed over; the item's material must exist,
    // as it is dereferenced here.
    Values(const SceneDrawItem& item, const ShaderProperties* globals)
        : sets_{item.block, &item.material->Properties(), globals} {}

    glm::vec4 Vector(std::int32_t id, const glm::vec4& absent) const {
        const glm::vec4* value = Find(id, &ShaderProperties::Vector);
        return value ? *value : absent;
    }
    float Float(std::int32_t id, float absent) const {
        const float* value = Find(id, &ShaderProperties::Float);
        return value ? *value : absent;
    }
    const ui::Texture* Texture(std::int32_t id) const { return Find(id, &ShaderProperties::Texture); }

private:
    template <class T>
    const T* Find(std::int32_t id, const T* (ShaderProperties::*get)(std::int32_t) const) const {
        // The first set that has the id wins: with `_BaseColor` in both the block and the
        // material, the block's value is used. Presence is judged by the pointer, so a stored 0
        // still counts as found.
        for (const ShaderProperties* set : sets_) {
            if (set == nullptr) continue;
            if (const T* value = (set->*get)(id)) return value;
        }
        return nullptr;
    }

    const ShaderProperties* sets_[3];
};

// Entries are compared in step, so equal values held in another order count as different. That
// costs an extra draw call but does not change the picture.
bool SameValues(const ShaderProperties* a, const ShaderProperties* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    const auto& left = a->Entries();
    const auto& right = b->Entries();
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const ShaderProperties::Entry& x, const ShaderProperties::Entry& y) {
                          return x.id == y.id && x.value == y.value;
                      });
}

// A sprite may join `a`'s draw call only if what is set once per call is equal. Its colour, flips
// and world matrix are already in the vertices and need no check. The winding matters only when
// faces are culled, hence the test on `doubleSided`. An item with a mesh ends the run, since
// `DrawItems` draws it as a mesh even if it has a sprite too.
bool SameBatch(const SceneDrawItem& a, const SceneDrawItem& b) {
    if (b.sprite == nullptr || b.mesh != nullptr || a.material != b.material) return false;
    if (!a.material->GetShader().doubleSided && a.flipWinding != b.flipWinding) return false;
    return SameValues(a.block, b.block);
}

// Texture units of a sprite draw call's textures; unit 1 holds the lightmap.
constexpr GLenum SpriteTextureUnits[] = {GL_TEXTURE0, GL_TEXTURE2, GL_TEXTURE3, GL_TEXTURE4};
// Slots 0 to 3 sit on units 0, 2, 3 and 4, the units `Program` gives to uBaseMap, uBaseMap1,
// uBaseMap2 and uBaseMap3. A change of the count has to be made there and in the shader's
// `BaseMap` as well.
static_assert(std::size(SpriteTextureUnits) == GlSceneRenderer::SpriteTextures);

using SpriteRunTextures = std::array<const ui::Texture*, GlSceneRenderer::SpriteTextures>;

// The end of the run of sprites from `first` that one draw call covers, and the textures it uses in order.
std::size_t SpriteRun(const std::vector<SceneDrawItem>& items, std::size_t first, SpriteRunTextures& textures) {
    // The unused slots are null. With textures A, B, A, C, D, E on otherwise equal sprites the run
    // ends at index 5: the slots hold A, B, C, D, and E starts the next run. The result depends
    // only on the list and `first`, which is what lets the buffer and the draw calls be built
    // separately.
    textures = {items[first].sprite->texture.get()};
    std::size_t used = 1;
    std::size_t end = first + 1;
    for (; end < items.size() && SameBatch(items[first], items[end]); ++end) {
        const ui::Texture* texture = items[end].sprite->texture.get();
        // Only the first `used` slots are searched, so a null texture takes a slot of its own
        // instead of matching an empty one.
        if (std::find(textures.begin(), textures.begin() + used, texture) != textures.begin() + used) continue;
        if (used == textures.size()) break;
        textures[used++] = texture;
    }
    return end;
}

// A framebuffer coordinate, kept where GL and int arithmetic stay sound.
int Pixel(float value) {
    // NaN and the infinities become 0 before the clamp, as a NaN would pass through it and has no
    // integer value.
    return static_cast<int>(std::lround(std::clamp(std::isfinite(value) ? value : 0.f, -1e6f, 1e6f)));
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(value) ? value : 0.f, 0.f, 1.f) * 255));
}

// One interleaved vertex attribute of the bound array buffer; bytes are read as 0..1.
void Attribute(GLuint location, GLint size, GLenum type, GLsizei stride, std::size_t offset) {
    // Both calls write into the bound vertex array, and the pointer also captures the buffer bound
    // at this moment; binding another array buffer later does not change it.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// `addDestination`: the item's "_DstBlend" is 1 (one), so a blended item adds to what is drawn below it.
void SetRenderState(const scene::Shader& shader, bool flipWinding, bool addDestination) {
    // Colours reach blending premultiplied, so the source factor is one. Half-transparent red
    // (0.5, 0, 0, 0.5) over blue (0, 0, 1, 1) gives (0.5, 0, 0.5, 1); with `addDestination` the
    // blue is not dimmed and stays at 1.
    switch (shader.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, addDestination ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still depth-tested against opaque ones but leave no depth, so
            // they do not hide each other.
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    if (shader.doubleSided) {
        glDisable(GL_CULL_FACE);
        return;
    }
    // Front faces wind clockwise in the scene's left-handed space, which stays clockwise on screen; a mirroring
    // transform reverses every triangle.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(flipWinding ? GL_CCW : GL_CW);
}

constexpr glm::vec4 White{1, 1, 1, 1};
constexpr glm::vec4 NoTextureTransform{1, 1, 0, 0};
constexpr glm::vec4 EffectUvIdentityU{1, 0, 0, 0};
constexpr glm::vec4 EffectUvIdentityV{0, 1, 0, 0};
constexpr glm::vec4 Zero{0, 0, 0, 0};

}  // namespace

struct GlSceneRenderer::Program {
    explicit Program(unsigned variant) : gl(VertexShader, Source(variant)) {
        // A name that the variant's defines leave unused has location -1, and GL ignores a value
        // sent there. Callers may therefore set a uniform without asking whether the variant has
        // it.
        viewProjection = gl.Uniform("uViewProjection");
        model = gl.Uniform("uModel");
        normalMatrix = gl.Uniform("uNormalMatrix");
        lightFromNormals = gl.Uniform("uLightFromNormals");
        baseColor = gl.Uniform("uBaseColor");
        baseMapST = gl.Uniform("uBaseMapST");
        effectUvU = gl.Uniform("uEffectUvU");
        effectUvV = gl.Uniform("uEffectUvV");
        weatherTint = gl.Uniform("uWeatherTint");
        cameraPosition = gl.Uniform("uCameraPosition");
        mapFogColor = gl.Uniform("uMapFogColor");
        mapFogRange = gl.Uniform("uMapFogRange");
        weatherFogColor = gl.Uniform("uWeatherFogColor");
        weatherFogRange = gl.Uniform("uWeatherFogRange");
        lightU = gl.Uniform("uLightU");
        lightV = gl.Uniform("uLightV");
        entityLighting = gl.Uniform("uEntityLighting");
        maskColor = gl.Uniform("uMaskColor");
        // `glUniform1i` acts on the program in use, so this one must be current here. The units
        // are set just once because a program keeps its uniforms, and they have to match
        // `SpriteTextureUnits` and the lightmap's unit in `Use`.
        glUseProgram(gl.Id());
        glUniform1i(gl.Uniform("uBaseMap"), 0);
        glUniform1i(gl.Uniform("uLightmap"), 1);
        glUniform1i(gl.Uniform("uBaseMap1"), 2);
        glUniform1i(gl.Uniform("uBaseMap2"), 3);
        glUniform1i(gl.Uniform("uBaseMap3"), 4);
    }

    static std::string Source(unsigned variant) {
        // The version directive has to stand first, so the defines go between it and the shared
        // body, which has no version line of its own.
        std::string source = "#version 300 es\n";
        if (variant & EntityLighting) source += "#define ENTITY_LIGHTING\n";
        if (variant & Fogged) source += "#define FOGGED\n";
        if (variant & Opaque) source += "#define OPAQUE\n";
        if (variant & Sprites) source += "#define SPRITES\n";
        return source + FragmentShader;
    }

    GlProgram gl;
    int viewProjection, model, normalMatrix, lightFromNormals, baseColor, baseMapST, effectUvU, effectUvV,
        weatherTint, cameraPosition, mapFogColor, mapFogRange, weatherFogColor, weatherFogRange, lightU, lightV,
        entityLighting, maskColor;
    std::uint64_t camera = 0;  // the camera whose values it holds
};

GlSceneRenderer::GlSceneRenderer(const scene::Scene& scene, const Device& device, GlTextureCache& textures)
    : scene_(scene), device_(device), textures_(textures) {
    glGenVertexArrays(1, &spriteArray_);
    glGenBuffers(1, &spriteBuffer_);
    glGenBuffers(1, &quadIndexBuffer_);
    glBindVertexArray(spriteArray_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    // The element buffer binding is part of the vertex array's state, unlike the array buffer's,
    // so it is made while `spriteArray_` is bound and comes back with it at each draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    // No normals: the vertex shader reads them only for lit meshes.
    constexpr GLsizei stride = sizeof(SpriteVertex);
    Attribute(0, 3, GL_FLOAT, stride, offsetof(SpriteVertex, x));
    Attribute(2, 2, GL_FLOAT, stride, offsetof(SpriteVertex, u));
    Attribute(3, 4, GL_UNSIGNED_BYTE, stride, offsetof(SpriteVertex, color));
    Attribute(4, 1, GL_FLOAT, stride, offsetof(SpriteVertex, texture));
    glBindVertexArray(0);

    glGenSamplers(1, &repeatSampler_);
    glGenSamplers(1, &clampSampler_);
    // Samplers override the textures' own filter and wrap settings, so one texture can repeat on a
    // mesh and clamp on a sprite. Clamping keeps linear filtering from pulling in the opposite
    // edge of the image.
    for (GLuint sampler : {repeatSampler_, clampSampler_}) {
        const GLint wrap = sampler == repeatSampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
}

// The GL context must be current here; the programs follow when `programs_` is destroyed.
GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [id, mesh] : meshes_) Delete(mesh);
    glDeleteSamplers(1, &clampSampler_);
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteBuffers(1, &quadIndexBuffer_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteVertexArrays(1, &spriteArray_);
}

void GlSceneRenderer::RenderScene(int width, int height) {
    drawCalls_ = 0;
    const PixelSize screen = device_.ScreenSize();
    // Camera rectangles are in screen pixels, while the framebuffer may have another size: a
    // screen 1280 wide drawn into 2560 gives a scale of 2. An empty screen falls back to 1, which
    // avoids a division by zero.
    const glm::vec2 pixelScale(
        screen.width > 0 ? static_cast<float>(width) / static_cast<float>(screen.width) : 1.f,
        screen.height > 0 ? static_cast<float>(height) / static_cast<float>(screen.height) : 1.f);
    const auto& cameras = scene_.Cameras();
    // Lists are rebuilt in place, so a steady scene draws without allocating.
    if (lists_.size() < cameras.size()) lists_.resize(cameras.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        scene::BuildSceneDrawList(scene_, *cameras[i], lists_[i]);
        DrawCamera(lists_[i], width, height, pixelScale);
    }
    RestoreState(width, height);
    EndFrame();
}

void GlSceneRenderer::Draw(const SceneDrawList& list, int width, int height, glm::vec2 pixelScale) {
    drawCalls_ = 0;
    DrawCamera(list, width, height, pixelScale);
    RestoreState(width, height);
    EndFrame();
}

void GlSceneRenderer::DrawCamera(const SceneDrawList& list, int width, int height, glm::vec2 pixelScale) {
    // The whole rectangle is the viewport, so a camera partly off the framebuffer keeps its projection; the clear
    // and the drawing are cut to the framebuffer.
    const PixelRect& rect = list.pixelRect;
    // Edges are rounded, not sizes, so neighbours meet without a gap: at scale 1.5 a rectangle
    // from 0 to 67 ends at 100.5 and so at 101, and the one beside it starts at the same 101.
    const int left = Pixel(rect.x * pixelScale.x);
    const int right = Pixel((rect.x + rect.width) * pixelScale.x);
    const int bottom = Pixel(rect.y * pixelScale.y);
    const int top = Pixel((rect.y + rect.height) * pixelScale.y);
    const int clipLeft = std::clamp(left, 0, width), clipRight = std::clamp(right, 0, width);
    const int clipBottom = std::clamp(bottom, 0, height), clipTop = std::clamp(top, 0, height);
    // With nothing visible there is no clear and no drawing. `camera_` advances only past this
    // point; the new number makes each program reload its camera values at its next use.
    if (clipRight <= clipLeft || clipTop <= clipBottom) return;
    ++camera_;

    glViewport(left, bottom, right - left, top - bottom);
    // `glClear` ignores the viewport and follows the scissor, so the scissor is what confines it
    // to this camera's part.
    glScissor(clipLeft, clipBottom, clipRight - clipLeft, clipTop - clipBottom);
    glEnable(GL_SCISSOR_TEST);
    const glm::vec4& clear = list.clearColor;
    const float alpha = std::clamp(clear.a, 0.f, 1.f);
    // Premultiplied like the drawn colours: (1, 0.5, 0) with alpha 0.5 clears to (0.5, 0.25, 0,
    // 0.5).
    glClearColor(clear.r * alpha, clear.g * alpha, clear.b * alpha, alpha);
    // The clear obeys the depth mask, which the previous camera's blended items may have left off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    // An item at the same depth as one drawn before it passes, so coplanar items stack in list
    // order.
    glDepthFunc(GL_LEQUAL);
    // The quads are uploaded before the first draw. `quad` then counts the quads consumed and runs
    // on from the opaque list into the transparent one, the order in which they were written.
    BuildSpriteQuads(list);
    std::size_t quad = 0;
    DrawItems(list, list.opaque, quad);
    DrawItems(list, list.transparent, quad);
}

void GlSceneRenderer::BuildSpriteQuads(const SceneDrawList& list) {
    spriteVertices_.clear();
    auto add = [this](const SceneDrawItem& item, float slot) {
        const scene::Sprite& sprite = *item.sprite;
        // A sprite of 100 × 50 pixels at 100 per unit measures 1 × 0.5 units; with the pivot at
        // (0.5, 0) it reaches from (-0.5, 0) to (0.5, 0.5).
        const float perUnit = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.f;
        const glm::vec2 size = glm::vec2(sprite.rect.z, sprite.rect.w) / perUnit;
        glm::vec2 min = -sprite.pivot * size;
        glm::vec2 max = min + size;
        // Texture coordinates of the rectangle (origin bottom-left in pixels) with rows counted from the top.
        const ui::Texture* texture = sprite.texture.get();
        const float textureWidth =
            texture != nullptr && texture->Width() > 0 ? static_cast<float>(texture->Width()) : 1;
        const float textureHeight =
            texture != nullptr && texture->Height() > 0 ? static_cast<float>(texture->Height()) : 1;
        float uLeft = sprite.rect.x / textureWidth;
        float uRight = (sprite.rect.x + sprite.rect.z) / textureWidth;
        // For a rectangle 32 high at y = 16 in a texture 64 high, vBottom is 1 - 16/64 = 0.75 and
        // vTop is 1 - 48/64 = 0.25.
        float vBottom = 1 - sprite.rect.y / textureHeight;
        float vTop = 1 - (sprite.rect.y + sprite.rect.w) / textureHeight;
        // A flip mirrors the quad about the pivot; the image goes with it while the corners keep their winding.
        if (item.flipX) {
            // With min -1 and max 3 the signs turn to 1 and -3, and the swap gives -3 to 1.
            // `uLeft` and `uRight` change places as well, or the quad would move without its
            // picture being mirrored.
            min.x = -min.x;
            max.x = -max.x;
            std::swap(min.x, max.x);
            std::swap(uLeft, uRight);
        }
        if (item.flipY) {
            min.y = -min.y;
            max.y = -max.y;
            std::swap(min.y, max.y);
            std::swap(vBottom, vTop);
        }
        const std::uint8_t r = Byte(item.color.r), g = Byte(item.color.g), b = Byte(item.color.b),
                           a = Byte(item.color.a);
        auto corner = [&](float x, float y, float u, float v) {
            const glm::vec4 world = item.world * glm::vec4(x, y, 0, 1);
            spriteVertices_.push_back({world.x, world.y, world.z, u, v, {r, g, b, a}, slot});
        };
        // Bottom-left, top-left, top-right, bottom-right: clockwise seen from −Z, as Mesh::Quad.
        corner(min.x, min.y, uLeft, vBottom);
        corner(min.x, max.y, uLeft, vTop);
        corner(max.x, max.y, uRight, vTop);
        corner(max.x, min.y, uRight, vBottom);
    };
    // In the runs DrawItems draws them in, each quad naming its texture among its run's.
    for (const auto* items : {&list.opaque, &list.transparent}) {
        for (std::size_t i = 0; i < items->size();) {
            // The same test by which `DrawItems` tells sprites from meshes and empty items. An
            // item counted here but not there would shift the quads of the draws after it.
            if ((*items)[i].sprite == nullptr || (*items)[i].mesh != nullptr) {
                ++i;
                continue;
            }
            SpriteRunTextures textures;
            const std::size_t end = SpriteRun(*items, i, textures);
            for (; i < end; ++i) {
                const ui::Texture* texture = (*items)[i].sprite->texture.get();
                // The slot is the texture's index in its run, 0 to 3, which the shader's `BaseMap`
                // branches on. The search finds it, since `SpriteRun` put each texture of the run
                // into the array.
                add((*items)[i],
                    static_cast<float>(std::find(textures.begin(), textures.end(), texture) - textures.begin()));
            }
        }
    }
    if (spriteVertices_.empty()) return;
    EnsureQuadIndices(spriteVertices_.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(SpriteVertex)),
                 spriteVertices_.data(), GL_STREAM_DRAW);
}

void GlSceneRenderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    // At least doubling keeps rebuilds rare: with room for 100 quads, a need of 101 gives 200 and
    // a need of 300 gives 300.
    const std::size_t capacity = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2; quad 1 becomes 4, 5, 6 and
        // 4, 6, 7. The pattern does not depend on the sprites, so the indices stay valid when the
        // vertices change.
        const std::uint32_t first = q * 4;
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBindVertexArray(spriteArray_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIndexCapacity_ = capacity;
}

void GlSceneRenderer::DrawItems(const SceneDrawList& list, const std::vector<SceneDrawItem>& items, std::size_t& quad) {
    for (std::size_t i = 0; i < items.size();) {
        const SceneDrawItem& item = items[i];
        // The mesh wins if an item has both, and an item with neither is passed over.
        if (item.mesh != nullptr) {
            DrawMesh(list, item);
            ++i;
        } else if (item.sprite != nullptr) {
            SpriteRunTextures textures;
            const std::size_t end = SpriteRun(items, i, textures);
            DrawSprites(list, item, textures, quad, end - i);
            quad += end - i;
            i = end;
        } else {
            ++i;
        }
    }
}

// Makes the item's program current, applies its render state and sets what sprites and meshes have
// in common. The caller still has to set the model and normal matrices, the texture transforms and
// the base textures.
GlSceneRenderer::Program& GlSceneRenderer::Use(const SceneDrawList& list, const SceneDrawItem& item) {
    const scene::Shader& shader = item.material->GetShader();
    Traits traits = TraitsOf(shader);
    // Only sprite batches pick among textures: meshes, the map over the whole view among them, sample just one.
    if (item.mesh == nullptr) traits.variant |= Sprites;
    auto [it, added] = programs_.try_emplace(traits.variant);
    if (added) it->second = std::make_unique<Program>(traits.variant);
    Program& program = *it->second;
    glUseProgram(program.gl.Id());
    const Ids& ids = PropertyIds();
    const Values values(item, list.globals);
    SetRenderState(shader, item.flipWinding, values.Float(ids.dstBlend, 0) == 1);

    // A program keeps its uniforms between uses, so the camera is sent once per program and
    // camera. The values further down are sent on each call because they may differ from item to
    // item.
    if (program.camera != camera_) {
        program.camera = camera_;
        const glm::mat4 viewProjection = list.projection * list.view;
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(program.cameraPosition, 1, glm::value_ptr(list.cameraPosition));
    }
    glUniform4fv(program.baseColor, 1, glm::value_ptr(values.Vector(ids.baseColor, White)));
    // The tint's alpha is its strength: (0.5, 0.5, 1) at alpha 0.5 multiplies the colour by (0.75,
    // 0.75, 1). Zero therefore means no tint, which serves both shaders without a weather global
    // and scenes that do not set one.
    glUniform4fv(program.weatherTint, 1,
                 glm::value_ptr(traits.weatherTint != 0 ? values.Vector(traits.weatherTint, Zero) : Zero));
    // In a range, x is where the fog begins and y where it is full: 10 and 30 at distance 20 give
    // (20 - 10) / 20 = 0.5. An absent range is zero, and the shader takes y <= x as no fog;
    // weather fog also needs z above 0.5.
    if (traits.variant & Fogged) {
        glUniform4fv(program.mapFogColor, 1, glm::value_ptr(values.Vector(ids.mapFogColor, Zero)));
        glUniform4fv(program.mapFogRange, 1, glm::value_ptr(values.Vector(ids.mapFogRange, Zero)));
        glUniform4fv(program.weatherFogColor, 1, glm::value_ptr(values.Vector(ids.weatherFogColor, Zero)));
        glUniform4fv(program.weatherFogRange, 1, glm::value_ptr(values.Vector(ids.weatherFogRange, Zero)));
    }
    if (traits.variant & EntityLighting) {
        const ui::Texture* lightmap = values.Texture(ids.entityLightmap);
        // Three things must hold: a lightmap is found, the item has not opted out (absent counts
        // as taking part), and lighting is enabled (absent counts as off). Otherwise the lightmap
        // and its axes are left unset, and the uniform at 0 keeps the shader from using them.
        const bool lit = lightmap != nullptr && values.Float(ids.applyEntityLighting, 1) != 0 &&
                         values.Float(ids.entityLightingEnabled, 0) > 0.5f;
        glUniform1f(program.entityLighting, lit ? 1.f : 0.f);
        glUniform1f(program.maskColor, values.Float(ids.maskColor, 0) > 0.5f ? 1.f : 0.f);
        if (lit) {
            glUniform4fv(program.lightU, 1, glm::value_ptr(values.Vector(ids.entityLightU, Zero)));
            glUniform4fv(program.lightV, 1, glm::value_ptr(values.Vector(ids.entityLightV, Zero)));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, textures_.Get(lightmap));
            glBindSampler(1, clampSampler_);
            // `DrawMesh` binds its texture without choosing a unit and counts on unit 0 being
            // active.
            glActiveTexture(GL_TEXTURE0);
        }
    }
    return program;
}

void GlSceneRenderer::DrawSprites(const SceneDrawList& list, const SceneDrawItem& first,
                                  const SpriteRunTextures& textures, std::size_t quad, std::size_t count) {
    Program& program = Use(list, first);
    // Quads are already in world space.
    const glm::mat4 identity(1);
    const glm::mat3 normalIdentity(1);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
    glUniform1f(program.lightFromNormals, 0);
    // The sprite's rectangle is its own texture transform.
    glUniform4fv(program.baseMapST, 1, glm::value_ptr(NoTextureTransform));
    glUniform4fv(program.effectUvU, 1, glm::value_ptr(EffectUvIdentityU));
    glUniform4fv(program.effectUvV, 1, glm::value_ptr(EffectUvIdentityV));
    for (std::size_t i = 0; i < textures.size(); ++i) {
        glActiveTexture(SpriteTextureUnits[i]);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(textures[i]));
        glBindSampler(SpriteTextureUnits[i] - GL_TEXTURE0, clampSampler_);
    }
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(spriteArray_);
    // Six indices per quad, and the start is a byte offset: a run from quad 10 begins at 10 × 6 ×
    // 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(quad * 6 * sizeof(std::uint32_t)));
    ++drawCalls_;
}

void GlSceneRenderer::DrawMesh(const SceneDrawList& list, const SceneDrawItem& item) {
    // Looked up first, so a mesh that cannot be drawn costs no program or state change.
    const GpuMesh* mesh = MeshFor(*item.mesh);
    if (mesh == nullptr) return;
    Program& program = Use(list, item);
    const bool lit = TraitsOf(item.material->GetShader()).lit && mesh->lightFromNormals;
    // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1) turns
    // the normal (1, 1, 0) into (0.5, 1, 0). The length is left to the shader, which normalises.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.world));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1f(program.lightFromNormals, lit ? 1.f : 0.f);
    const Ids& ids = PropertyIds();
    const Values values(item, list.globals);
    glUniform4fv(program.baseMapST, 1, glm::value_ptr(values.Vector(ids.baseMapST, NoTextureTransform)));
    glUniform4fv(program.effectUvU, 1, glm::value_ptr(values.Vector(ids.effectUvU, EffectUvIdentityU)));
    glUniform4fv(program.effectUvV, 1, glm::value_ptr(values.Vector(ids.effectUvV, EffectUvIdentityV)));
    glBindTexture(GL_TEXTURE_2D, textures_.Get(values.Texture(ids.baseMap)));
    glBindSampler(0, repeatSampler_);

    glBindVertexArray(mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

const GlSceneRenderer::GpuMesh* GlSceneRenderer::MeshFor(const scene::Mesh& source) {
    // The id alone decides whether a mesh is known. Its arrays are read only when the entry is
    // made, so contents changed under the same id are not picked up while the entry lives.
    auto [it, added] = meshes_.try_emplace(source.Id());
    GpuMesh& mesh = it->second;
    // Marked before any return, so even a rejected mesh keeps its entry while it is being listed
    // and is not checked again each frame.
    mesh.lastUsedFrame = frame_;
    if (!added) return mesh.indexCount > 0 ? &mesh : nullptr;

    // A mesh that breaks its own contract (an index past its positions, a count not in threes) is never drawn,
    // rather than letting the driver read outside its buffers.
    const std::size_t count = source.positions.size();
    if (count == 0 || source.indices.empty() || source.indices.size() % 3 != 0 ||
        source.indices.size() > static_cast<std::size_t>(std::numeric_limits<GLsizei>::max()) ||
        std::any_of(source.indices.begin(), source.indices.end(), [count](std::uint32_t i) { return i >= count; })) {
        return nullptr;
    }
    // An optional array counts only with exactly one entry per position; otherwise its default is
    // used: zero for normals and texture coordinates, white for colours.
    const bool hasNormals = source.normals.size() == count;
    const bool hasUvs = source.uvs.size() == count;
    const bool hasColors = source.colors.size() == count;
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
        std::uint8_t color[4];
    };
    std::vector<Vertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        const glm::vec3& p = source.positions[i];
        const glm::vec3 n = hasNormals ? source.normals[i] : glm::vec3(0);
        const glm::vec2 uv = hasUvs ? source.uvs[i] : glm::vec2(0);
        const glm::vec4 c = hasColors ? source.colors[i] : White;
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(Vertex);
    Attribute(0, 3, GL_FLOAT, stride, offsetof(Vertex, position));
    Attribute(1, 3, GL_FLOAT, stride, offsetof(Vertex, normal));
    Attribute(2, 2, GL_FLOAT, stride, offsetof(Vertex, uv));
    Attribute(3, 4, GL_UNSIGNED_BYTE, stride, offsetof(Vertex, color));
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(source.indices.size());
    // Baked colours take the place of the light, so a mesh with both keeps its colours. `DrawMesh`
    // also asks for the shader's `lit`.
    mesh.lightFromNormals = hasNormals && !hasColors;
    return &mesh;
}

void GlSceneRenderer::RestoreState(int width, int height) {
    // Leave what the UI pass and the next frame's clears expect.
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width, height);
}

void GlSceneRenderer::EndFrame() {
    std::erase_if(meshes_, [this](auto& entry) {
        // This runs after the drawing and before `frame_` advances, so a mesh used in this frame
        // has a difference of 0. One last used in frame 10 goes at the end of frame 11 +
        // MeshIdleFrames, and is uploaded anew if it comes back.
        if (frame_ - entry.second.lastUsedFrame <= MeshIdleFrames) return false;
        Delete(entry.second);
        return true;
    });
    ++frame_;
}

void GlSceneRenderer::Delete(const GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}

}  // namespace quorvel
