#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Sprite.h"
#include "platform/ui/Texture.h"

namespace quorvel {

// One sprite of a frame, placed inside the body node.
struct MobileActorLayer {
    std::shared_ptr<const scene::Sprite> Sprite;
    // In sprite units (64 pixels a unit).
    glm::vec2 Offset{0};
    // −1: shown with every hair style; otherwise only with that one.
    std::int32_t HairStyle = -1;
    // Part slot: 0 body, 1 armour, 2 hair, 3 hat, 4 mask, 5 secondary, 6 weapon, 7 weapon part.
    std::int32_t Slot = 0;
    bool TintHair = false;
};

struct MobileActorFrame {
    // Back to front.
    std::vector<MobileActorLayer> Layers;
    // With exactly 8 entries, the part slots in drawing order; otherwise slots are drawn 0 to 7.
    std::vector<std::uint8_t> PartOrder;
};

struct MobileActorClip {
    std::int32_t Animation = 0;
    // The direction code the clip was drawn for.
    std::int32_t Direction = 0;
    bool Loop = false;
    bool ImportedPart = false;
    std::vector<MobileActorFrame> Frames;
};

// One sprite library: every clip of an actor's look, drawn from PNG atlases. Read from a JSON description
// (docs/formats.md, "Actor sprite libraries"); shared and never changed once read.
class MobileActorClips {
public:
    static constexpr float PixelsPerUnit = 64;
    static constexpr std::int32_t RestAnimation = 1;
    static constexpr std::int32_t HitAnimation = 2;
    static constexpr std::int32_t DeathAnimation = 4;
    static constexpr std::int32_t WalkAnimation = 8;
    static constexpr std::int32_t DanceAnimation = 43;

    // Limits of a description; anything beyond is refused.
    static constexpr std::size_t MaxDescriptionBytes = 1 << 20;
    static constexpr std::size_t MaxAtlases = 16;
    static constexpr int MaxAtlasSide = 2048;
    static constexpr std::size_t MaxSprites = 4096;
    static constexpr std::size_t MaxClips = 1024;
    static constexpr std::size_t MaxFrames = 256;
    static constexpr std::size_t MaxLayers = 16;
    static constexpr std::int32_t MaxAnimation = 1000;

    // The atlas texture of a name listed in a description, or null when there is none.
    using AtlasSource = std::function<std::shared_ptr<const ui::Texture>(std::string_view name)>;
    // The text of the description a "Base" names, or null when there is none.
    using BaseSource = std::function<std::shared_ptr<const std::string>(std::string_view key)>;

    std::int32_t IdleAnimation = 0;
    std::vector<MobileActorClip> Clips;

    bool HasAnimation(std::int32_t animation) const;
    // The first clip of `animation` and, unless `direction` is negative, of that direction; null when none.
    const MobileActorClip* FindClip(std::int32_t animation, std::int32_t direction) const;

    // Reads a description; throws FormatError naming the first fault (bad JSON, a field of the wrong kind or out
    // of range, a bad index, a clip without frames, a missing or oversize atlas, a sprite outside its atlas, a
    // missing base or one that has a base itself).
    static std::shared_ptr<const MobileActorClips> Read(std::string_view json, const AtlasSource& atlases,
                                                        const BaseSource& bases);
    // The library at a resource path (its atlases named from "Quorvel/Actors/"), from the active content packs or
    // the built-in resources; null when missing, without clips or refused (logged once). Kept until the content
    // changes.
    static std::shared_ptr<const MobileActorClips> Load(std::string_view path);
};

}  // namespace quorvel
