#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "play/WorldNameplate.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The HUD layers drawn over actors: nameplates and actor icons.
class HudLayers {
public:
    // A small icon rising over an actor: its key, its image and the real time it was made.
    struct ActorIcon {
        std::int32_t Type = 0;
        std::int32_t Id = 0;
        ImageRef Image;
        double CreatedAt = 0;
    };

    static constexpr std::size_t MaxActorIcons = 16;
    static constexpr double ActorIconSeconds = 1.2;
    static constexpr float ActorIconSize = 25;
    static constexpr float ActorIconRise = 30;
    // An icon keeps full opacity for this share of its life, then fades linearly.
    static constexpr double ActorIconSolidShare = 0.55;
    static constexpr std::string_view QuestItemTexture = "Quorvel/Quest/1088";
    static constexpr std::int32_t QuestItemNumber = 1046;

    static constexpr std::string_view NameplateStyleSheet = "Quorvel/MobileNameplates";
    static constexpr std::string_view ReputationArt = "Quorvel/Nameplates/";
    // Family name colours (0xRRGGBB) for family levels 1 … 30.
    static const std::array<std::uint32_t, 30> FamilyNameColours;

    explicit HudLayers(MobileApp& app) : app_(app) {}

    // Oldest first.
    std::vector<ActorIcon> actorIcons;
    ElementRef actorIconLayer;
    std::map<ActorKey, std::shared_ptr<WorldNameplate>> worldNameplates;
    // The player's own nameplate, kept across HUD pages.
    std::shared_ptr<WorldNameplate> localNameplate;
    ElementRef worldNameplateLayer;

    void BuildActorIcons(const ElementRef& page);
    void BuildWorldNameplates(const ElementRef& page);
    // A new map: the last map's plates and icons go, the player's own plate stays.
    void ClearMapNameplates();
    void ClearActorIcons();
    void HandleActorIconPacket(const GamePacket& fields);
    void HandleWorldNameplatePacket(const GamePacket& fields);
    void ResetWorldNameplates();
    void UpdateActorIcons(double now);
    void UpdateWorldNameplates();

    void RefreshWorldNameplate(std::int32_t type, WorldNameplate& nameplate);
    // The nameplate of that key, created empty (and stored) when missing.
    WorldNameplate& Nameplate(std::int32_t type, std::int32_t id);
    static std::optional<std::string> DisplayFamilyName(std::string_view text);
    void RefreshCompanionNameplates(std::int32_t ownerId);
    void ReadWorldNameplateSpawn(const GamePacket& fields);
    void ReadNameplateParty(const GamePacket& fields);
    static std::string PartyNameplateStatus();
    static ui::Color NameplateColour(std::uint32_t rgb);
    // The reputation icon's texture name for a rank, none for ranks without one.
    static std::optional<std::int32_t> ReputationIcon(std::int32_t reputation);
    // The layer-local point of a screen point (origin bottom-left); none when the layer is not on a panel.
    static std::optional<ui::Vec2> LayerPoint(ui::Element& layer, glm::vec2 screen);

private:
    void RemoveActorIcon(std::size_t index);
    void ReadOwnNameplate(const GamePacket& fields);
    void ShowParty(WorldNameplate& nameplate);

    MobileApp& app_;
    // Where this frame puts each shown nameplate, kept between frames for its room.
    struct PlacedNameplate {
        ActorKey key;
        WorldNameplate* nameplate;
        ui::Rect place;
    };
    std::vector<PlacedNameplate> placedNameplates_;
};

}  // namespace quorvel
