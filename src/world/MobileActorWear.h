#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"
#include "world/MobileActorClips.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

// The equipment part libraries of a player without a morph: a body library plus one library per visible part,
// each keeping the clip that matches the body clip shown. Libraries are shared assets.
class MobileActorWear {
public:
    static constexpr std::int32_t BodySlot = 0;
    static constexpr std::int32_t HairSlot = 2;
    static constexpr std::int32_t HatSlot = 3;
    static constexpr std::int32_t PartCount = 8;
    static const std::array<ui::Color, 16> HatPalette;

    std::array<std::shared_ptr<const MobileActorClips>, PartCount> parts{};
    std::array<const MobileActorClip*, PartCount> current{};
    bool wig = false;
    ui::Color WigTint{1, 1, 1, 1};

    // None when the look's "-body" library is missing or has no clip.
    static std::optional<MobileActorWear> Load(const MobilePlayerAppearance& look);

    const std::shared_ptr<const MobileActorClips>& Body() const { return parts[BodySlot]; }
    bool HasWig() const { return wig && current[HatSlot] != nullptr; }
    void FollowPose(const MobileActorClip* body);
    std::int32_t PreferredDirection(std::int32_t pose, std::int32_t facing, std::int32_t mirror) const;
    bool DrawWigAtHairTurn(const std::vector<std::uint8_t>& order) const;
    // The first layer of that frame of the slot's current clip; no sprite when there is none.
    MobileActorLayer Layer(std::int32_t slot, std::int32_t frame) const;
};

}  // namespace quorvel
