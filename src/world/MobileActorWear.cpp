/*
 * Gathers the part libraries a dressed player needs and hands out their layers frame by frame.
 * Load turns worn items into visuals and visuals into libraries; only the body library is
 * required, and any other slot may stay empty. FollowPose then picks the clip of each part that
 * matches the body's, and the wig test and the layer lookup read those picks, so it has to run
 * again whenever the body clip or a part changes.
 */
#include "world/MobileActorWear.h"

#include <algorithm>

#include "content/MobileItems.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

ui::Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return ui::Color::FromRgba8(r, g, b); }

// The hat visuals that are wigs.
bool IsWig(std::int32_t visual) { return visual >= 20 && visual <= 23; }

}  // namespace

const std::array<ui::Color, 16> MobileActorWear::HatPalette = {
    Rgb(255, 255, 255), Rgb(180, 252, 12), Rgb(255, 51, 0),   Rgb(22, 239, 152), Rgb(50, 231, 12),  Rgb(242, 85, 255),
    Rgb(111, 106, 255), Rgb(1, 139, 12),   Rgb(254, 156, 114), Rgb(37, 29, 33),   Rgb(140, 166, 255), Rgb(255, 119, 139),
    Rgb(251, 13, 215),  Rgb(255, 2, 2),    Rgb(47, 52, 255),  Rgb(107, 61, 18),
};

std::optional<MobileActorWear> MobileActorWear::Load(const MobilePlayerAppearance& look) {
    const std::string prefix = Text::Format("Quorvel/Actors/gear-{0}-{1}", look.Class, look.Gender);
    auto body = MobileActorClips::Load(prefix + "-body");
    if (!body) return std::nullopt;
    MobileActorWear wear;
    wear.parts[BodySlot] = std::move(body);
    // A visual outside 0..254 leaves the slot empty without trying a load. For class 1 and gender
    // 0, slot 3 with visual 12 asks for "Quorvel/Actors/gear-1-0-3-12".
    auto part = [&prefix](std::int32_t slot, std::int32_t visual) -> std::shared_ptr<const MobileActorClips> {
        if (visual < 0 || visual > 254) return nullptr;
        return MobileActorClips::Load(Text::Format("{0}-{1}-{2}", prefix, slot, visual));
    };
    auto visualOf = [](std::int32_t item) { return MobileItems::VisualOf(item); };
    const MobileWornGear& gear = look.Gear;
    wear.parts[1] = part(1, visualOf(gear.CostumeSuit));
    // A negative armour visual is raised to 0, so this slot still tries visual 0 when no armour
    // gives one.
    if (!wear.parts[1]) wear.parts[1] = part(1, std::max(visualOf(gear.Armor), 0));
    wear.parts[HairSlot] = part(HairSlot, look.Hair);
    std::int32_t hatVisual = visualOf(gear.CostumeHat);
    wear.parts[HatSlot] = part(HatSlot, hatVisual);
    if (!wear.parts[HatSlot]) {
        // hatVisual has to change along with the fallback, because the wig flag below is decided
        // from it.
        hatVisual = visualOf(gear.Hat);
        wear.parts[HatSlot] = part(HatSlot, hatVisual);
    }
    wear.parts[4] = part(4, visualOf(gear.Mask));
    wear.parts[5] = part(5, visualOf(gear.Secondary));
    // The two slots fall back separately, so one can show the weapon skin while the other shows
    // the primary weapon.
    for (const std::int32_t slot : {6, 7}) {
        wear.parts[static_cast<std::size_t>(slot)] = part(slot, visualOf(gear.WeaponSkin));
        if (!wear.parts[static_cast<std::size_t>(slot)]) wear.parts[static_cast<std::size_t>(slot)] = part(slot, visualOf(gear.Primary));
    }
    wear.wig = IsWig(hatVisual);
    wear.WigTint = HatPalette[look.HairColor >= 0 && look.HairColor <= 15 ? static_cast<std::size_t>(look.HairColor) : 0];
    return wear;
}

void MobileActorWear::FollowPose(const MobileActorClip* body) {
    for (std::size_t slot = 1; slot < PartCount; ++slot) {
        current[slot] = body && parts[slot] ? parts[slot]->FindClip(body->Animation, body->Direction) : nullptr;
    }
}

std::int32_t MobileActorWear::PreferredDirection(std::int32_t pose, std::int32_t facing, std::int32_t mirror) const {
    bool wantsFront = false;
    // A part that lacks the facing but has the mirror decides at once, even if an earlier part
    // wanted the front. Slot 7 has no say.
    for (std::size_t slot = 1; slot <= 6; ++slot) {
        const auto& part = parts[slot];
        if (!part || part->FindClip(pose, facing)) continue;
        if (mirror >= 0 && part->FindClip(pose, mirror)) return mirror;
        if (facing != 2) {
            const MobileActorClip* front = part->FindClip(pose, 2);
            if (front && front->ImportedPart) wantsFront = true;
        }
    }
    return wantsFront ? 2 : facing;
}

bool MobileActorWear::DrawWigAtHairTurn(const std::vector<std::uint8_t>& order) const {
    if (order.empty() || !current[HairSlot]) return false;
    auto index = [&order](std::uint8_t slot) {
        const auto found = std::find(order.begin(), order.end(), slot);
        return found == order.end() ? -1 : static_cast<int>(found - order.begin());
    };
    // An order of 3, 0, 2 gives 0 < 1 < 2 and passes. An absent slot counts as -1, which fails the
    // chain wherever it occurs.
    const int hat = index(HatSlot), body = index(BodySlot), hair = index(HairSlot);
    return hat >= 0 && hat < body && body < hair;
}

MobileActorLayer MobileActorWear::Layer(std::int32_t slot, std::int32_t frame) const {
    if (slot < 0 || slot >= PartCount || frame < 0) return {};
    const MobileActorClip* clip = current[static_cast<std::size_t>(slot)];
    if (!clip || static_cast<std::size_t>(frame) >= clip->Frames.size()) return {};
    const auto& layers = clip->Frames[static_cast<std::size_t>(frame)].Layers;
    return layers.empty() ? MobileActorLayer{} : layers.front();
}

}  // namespace quorvel
