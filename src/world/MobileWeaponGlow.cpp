/*
 * Keeps up to four sprite copies for each of four rows and rebuilds their look from the source
 * layer on every draw. Draw turns the grade into two halos and hands them to DrawLayer, which asks
 * OutlineOffsets how many copies show and where, then creates, moves or disables them. Copies are
 * siblings of the source node and are reused between frames; here they are only disabled, not
 * destroyed.
 */
#include "world/MobileWeaponGlow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/SpriteRenderer.h"

namespace quorvel {

namespace {

// The outline material, one for the whole run: a copy of the weapon layer's with the mask colour on, no entity
// light and an additive destination.
std::shared_ptr<scene::Material> OutlineMaterial(const scene::SpriteRenderer& source) {
    // The first source that has a material decides the copy shared by all glows. While there is
    // none the static stays empty, so a later call tries again.
    static std::shared_ptr<scene::Material> material;
    if (!material && source.GetMaterial()) {
        material = source.GetMaterial()->Copy();
        material->Properties().SetFloat("_MaskColor", 1);
        material->Properties().SetFloat("_ApplyEntityLighting", 0);
        material->Properties().SetFloat("_DstBlend", 1);
    }
    return material;
}

}  // namespace

// Only the low eight bits count, giving an offset of 0 to 1 second: identity 51 runs 0.2 s ahead,
// and identities 256 apart beat together.
MobileWeaponGlow::MobileWeaponGlow(std::uint32_t actorIdentity)
    : phaseOffset(static_cast<float>(actorIdentity & 255) / 255.0f) {}

int MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle style, double t, std::array<glm::vec2, 4>& offsets,
                                     float& scale) {
    constexpr double Pi = std::numbers::pi;
    switch (style) {
        case MobileWeaponHaloStyle::SlowCircular:
        case MobileWeaponHaloStyle::FastCircular: {
            // The angle covers half a turn per period, with the two copies a quarter turn apart.
            // For the slow style at t = 0.5 the angle is Pi / 2, giving (1.8, 0) and (0, 1.8).
            const double period = style == MobileWeaponHaloStyle::SlowCircular ? 1.0 : 0.5;
            const double theta = std::fmod(t, period) / period * Pi;
            const auto s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
            offsets[0] = {1.8f * s, -1.8f * c};
            offsets[1] = {1.8f * c, 1.8f * s};
            return 2;
        }
        case MobileWeaponHaloStyle::Progressive: {
            // A six-second cycle: three seconds shown, three hidden. The swell peaks at 1.5 s; a
            // halo scale of 1.2 at u = 0.75 gives b = 0.5 and a scale of 1.1.
            const double u = std::fmod(t, 6.0);
            if (u >= 3) return 0;
            const double b = std::clamp((1.5 - std::abs(u - 1.5)) / 1.5, 0.0, 1.0);
            scale = static_cast<float>((scale - 1) * b + 1);
            offsets = {glm::vec2{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            return 4;
        }
        case MobileWeaponHaloStyle::Always: {
            // The angle runs over a quarter turn in half a second. Both ends give the same four
            // points, 4 pixels out on each axis, so the wrap does not show.
            const double theta = std::fmod(t, 0.5) * Pi;
            const auto a = static_cast<float>(4 * std::cos(theta)), b = static_cast<float>(4 * std::sin(theta));
            offsets = {glm::vec2{-a, b}, {a - 4, b - 4}, {a, -b}, {4 - a, 4 - b}};
            return 4;
        }
        default: return 0;
    }
}

void MobileWeaponGlow::Draw(const scene::SpriteRenderer* weapon, const scene::SpriteRenderer* weaponPart,
                            MobileEquipmentGrade grade, double time) {
    const auto [first, second] = MobileEquipmentVisuals::Weapon(grade);
    const double t = time + phaseOffset;
    DrawLayer(0, weapon, first, t, -1);
    DrawLayer(1, weapon, second, t, 1);
    DrawLayer(2, weaponPart, first, t, -1);
    DrawLayer(3, weaponPart, second, t, 1);
}

void MobileWeaponGlow::DrawLayer(int row, const scene::SpriteRenderer* source, const MobileWeaponHalo& halo, double t,
                                 int order) {
    float scale = halo.Scale;
    std::array<glm::vec2, 4> offsets{};
    int count = 0;
    // With no source, no sprite or a fully transparent layer the count stays 0. The loop below
    // then disables the row and never dereferences the source.
    if (source && source->GetSprite() && source->Color().a > 0) count = OutlineOffsets(halo.Style, t, offsets, scale);
    auto& copies = outlines[static_cast<std::size_t>(row)];
    for (int i = 0; i < 4; ++i) {
        scene::SpriteRenderer*& copy = copies[static_cast<std::size_t>(i)];
        if (i >= count) {
            if (copy) copy->SetEnabled(false);
            continue;
        }
        const SceneObject& from = source->Object();
        if (!copy) {
            SceneObject& node = from.GetEngine().CreateObject("Weapon glow", from.Parent());
            copy = &node.AddComponent<scene::SpriteRenderer>();
            copy->SetMaterial(OutlineMaterial(*source));
        } else if (copy->Object().Parent() != from.Parent()) {
            // Local positions are copied from the source below, so they line up only while both
            // nodes share a parent.
            copy->Object().SetParent(from.Parent());
        }
        copy->SetSprite(source->GetSprite());
        copy->SetFlipX(source->FlipX());
        // Layer alpha is a fraction and halo alpha a byte: 0.5 with 200 gives 100, stored as 100 /
        // 255. A fading actor thus fades its halo too.
        const double alpha = std::nearbyint(static_cast<double>(source->Color().a) * halo.Color[3]) / 255.0;
        copy->SetColor({halo.Color[0] / 255.0f, halo.Color[1] / 255.0f, halo.Color[2] / 255.0f, static_cast<float>(alpha)});
        copy->SetSortingLayer(source->SortingLayer());
        copy->SetSortingOrder(source->SortingOrder() + order);
        const Transform& sourceTransform = from.GetTransform();
        Transform& transform = copy->Object().GetTransform();
        // Offsets are in sprite pixels at 64 to the unit, so 1.8 pixels move a copy by about
        // 0.028.
        transform.SetLocalPosition(sourceTransform.LocalPosition() +
                                   glm::vec3(offsets[static_cast<std::size_t>(i)] / 64.0f, 0));
        transform.SetLocalScale(sourceTransform.LocalScale() * scale);
        copy->SetEnabled(true);
    }
}

}  // namespace quorvel
