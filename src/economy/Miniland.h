#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class MobileApp;
struct MinilandObject;

// The miniland: the information packets, the HUD bar with the furniture editor, the Miniland window with the
// owner's settings and the furniture list, the introduction, the use of furniture, visits, and the production
// buildings. The furniture itself is the world's; this only sends commands and shows what the server placed.
class Miniland {
public:
    enum class MinilandEdit { None = 0, Place = 1, Remove = 2 };
    struct ReceivedObject {
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
    };
    static constexpr std::int32_t DurabilityCoupon = 1269;
    static constexpr std::int32_t ProductionRewardCoupon = 1270;
    // Reward box tiers travel as these item numbers.
    static constexpr std::int32_t FirstBoxVnum = 392;
    static constexpr std::int32_t IntroMaxLength = 160;
    static constexpr std::string_view MinilandStyleSheet = "Quorvel/MobileMiniland";
    static constexpr std::string_view ProductionTable = "Quorvel/Miniland/production";

    explicit Miniland(MobileApp& app) : app_(app) {}

    bool minilandOwner = false;
    bool minilandInfoKnown = false;
    std::optional<std::string> minilandName;
    std::string minilandIntro;
    std::int32_t minilandPoints = 0;
    std::int32_t minilandVisits = 0;
    std::int32_t minilandVisitsTotal = 0;
    std::int32_t minilandAccess = 0;
    MinilandEdit minilandEdit = MinilandEdit::None;
    std::int32_t minilandSelection = -1;
    ElementRef minilandBar;
    LabelRef minilandHint;
    ElementRef minilandTools;
    ElementRef minilandPanel;
    ElementRef minilandRows;

    // Production buildings; the set and the repair price are loaded once.
    std::optional<std::set<std::int32_t>> minilandBuildingVnums;
    std::int32_t minilandRepairGold = 0;
    std::int32_t minilandBuildingSlot = -1;
    std::int32_t minilandBuildingVnum = 0;
    std::int32_t minilandDurability = 0;
    std::int32_t minilandMaxDurability = 0;
    bool minilandBuildingWarning = false;
    bool minilandBuildingFull = false;
    std::array<std::int32_t, 5> minilandBoxes{};
    std::vector<ReceivedObject> minilandReceived;
    ElementRef minilandBuildingPanel;

    bool InMiniland() const;
    bool PersonalMiniland() const;
    void HandleMinilandPacket(const GamePacket& fields);
    void HandleMinilandBuildingPacket(const GamePacket& fields);
    void BuildMinilandHud(const ElementRef& page);
    void RefreshMinilandTools();
    void RefreshMinilandPanel();
    void RefreshMinilandBuilding();
    void OpenMiniland();
    void JoinPersonalMiniland(std::int32_t owner);
    bool TapMinilandEditor(ui::Vec2 viewport);
    bool TapMinilandObject(ui::Vec2 viewport);
    void BeginMinilandEdit(MinilandEdit mode, std::int32_t slot);
    void CloseMinilandEditor();
    void AdjustMinilandObject(std::int32_t slot, std::int32_t x, std::int32_t y);
    void RemoveMinilandObject(std::int32_t slot);
    void EditMinilandIntro();
    void OpenMinilandObject(std::int32_t slot);
    bool CanUseMinilandObject(const MinilandObject& item);
    void ReadMinilandBagNames();
    bool IsMinilandBuilding(std::int32_t vnum);
    bool MatchMinilandBuilding(const std::string& token) const;
    bool HasMinilandCoupon(std::int32_t vnum) const;
    void UseMinilandBuilding(std::int32_t action, std::int64_t argument);
    // Gold to repair the open building to its maximum, in 64 bits so that no price or missing durability wraps.
    std::int64_t MinilandRepairCost() const;
    void ResetMiniland();
    void ResetMinilandBuilding();

    static LabelRef MinilandLabel(std::string text);
    static ElementRef MinilandItemRow(std::int32_t vnum, std::string name);
    static std::string MinilandObjectName(const MinilandObject& item);

private:
    // The placed object of that slot on a miniland map the player owns, none otherwise.
    const MinilandObject* OwnedPlacedObject(std::int32_t slot) const;
    void ReadMinilandInfo(const GamePacket& fields, bool owner);
    void AddMinilandRows(ui::Element& list);
    void AddBuildingActions(ui::Element& body);

    MobileApp& app_;
};

}  // namespace quorvel
