#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The party: roster and vitals on the HUD, party controls, invitations, pings and companion revival.
class Party {
public:
    static constexpr std::size_t PartyRowCount = 4;
    static constexpr std::size_t PartyBuffCount = 8;
    static constexpr std::size_t MemberSlots = PartyRowCount;
    static constexpr std::string_view PartyArt = "Quorvel/Party/";
    static constexpr std::string_view IconRoot = PartyArt;
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileParty";
    static constexpr float BarWidth = 68;
    static constexpr float SwipeMinimum = 32;
    static constexpr float SwipeSlope = 1.25f;

    // One row of the party HUD, shared by the slot array and the row's callbacks.
    struct PartyMember {
        PartyMember(std::int32_t kind, std::int32_t id) : Kind(kind), Id(id) { Buffs.fill(-1); }

        std::int32_t Kind = 0;
        std::int32_t Id = 0;
        std::array<std::int32_t, PartyBuffCount> Buffs{};
        std::array<ButtonRef, PartyBuffCount> BuffIcons;
        std::string Name;
        std::int32_t Level = 0;
        std::int32_t Vnum = 0;
        std::int32_t Class = 0;
        std::int32_t Gender = 0;
        std::int32_t Morph = 0;
        std::int32_t Hp = 0;
        std::int32_t Mp = 0;
        bool VitalsKnown = false;
        ButtonRef Frame;
        ButtonRef ReviveButton;
        ImageRef Portrait;
        ImageRef HpBar;
        ImageRef MpBar;
        ImageRef ReviveIcon;
    };
    using MemberRef = std::shared_ptr<PartyMember>;

    explicit Party(MobileApp& app) : app_(app) { orderedPartyBuffs.reserve(PartyBuffCount * 4); }

    std::int32_t ownPartyId = 0;
    std::vector<std::int32_t> ownPartyMembers;
    std::set<std::int32_t> pingRaidMembers;
    std::array<MemberRef, PartyRowCount> partyMembers;
    std::vector<std::pair<std::int32_t, std::int32_t>> orderedPartyBuffs;
    ElementRef partyHud;
    ElementRef partyRows;
    ElementRef partyControls;
    // Writes to the drawn rows' bars, tooltips and buff icons, counted for the benchmarks.
    std::uint64_t vitalsWrites = 0;
    std::uint64_t buffWrites = 0;

    // --- roster and HUD ---
    // The icon id the party catalog lists for a family ("B" buff cards, "M" monsters) and number; 0 when unlisted.
    static std::int32_t PartyIconId(std::string_view family, std::int32_t number);
    // The picture of that icon id when it is above 0; none otherwise or when the picture is missing.
    static std::shared_ptr<const ui::Texture> PartyIcon(std::string_view family, std::int32_t number);
    static std::shared_ptr<const ui::Texture> PartyTexture(std::string_view asset);
    // An image that ignores the pointer and stretches its picture, placed absolutely in the panel.
    static ImageRef PartyImage(ui::Element& panel, float x, float y, float width, float height);

    ElementRef BuildPartyHud();
    // The roster ("pinit"), vitals and buffs ("pst"), a player's look ("party_sp") and the companion lists that
    // change what the revival buttons show.
    void HandlePartyPacket(const GamePacket& fields);
    // The slots a valid roster describes, rows of the same kind and id kept from `current`; none when invalid.
    static bool ReadPartyRoster(const GamePacket& fields, const std::array<MemberRef, PartyRowCount>& current,
                                std::array<MemberRef, PartyRowCount>& roster);
    void RefreshPartyRoster();
    void BuildPartyRow(const MemberRef& member);
    void UpdatePartyPortrait(PartyMember& member);
    void RefreshPartyVitals(PartyMember& member);
    void RefreshPartyBuffs(PartyMember& member);
    void BindPartySwipe(ui::Element& surface);
    // Whether the rows are folded away.
    bool PartyRowsFolded() const;
    void ResetPartyHud();

    // --- controls ---
    bool IsPartyLeader() const;
    // Follows the player's own party ("pidx") and the raid's members for the pings; the map views forget their
    // pings when either changes.
    void HandlePartyControlPacket(const GamePacket& fields);
    // A "pidx" naming `self` among at most three members: the party id and members, or 0 and none for "no party".
    static bool TryOwnPartyIndex(const GamePacket& fields, std::int32_t self, std::int32_t& partyId,
                                 std::vector<std::int32_t>& members);
    // Claims a valid party invitation and shows it.
    bool HandlePartyInvitePacket(const GamePacket& fields);
    void OpenPartyControls();
    void RefreshPartyControls();
    void ConfirmPartyLeave(bool disband);
    void OpenPartyPingMenu();
    bool CanPlacePartyPing() const;
    void ResetPartyControls();

    // --- companions ---
    void OpenCompanionControls(const MemberRef& member);
    // 7 for a known partner, 6 for a known companion of the player's own, 0 otherwise.
    std::int32_t CompanionRevivalOption(std::int32_t id) const;
    bool AutoRevivesCompanion(std::int32_t option) const;
    void RefreshCompanionSidebarButton(PartyMember& member);
    void RefreshCompanionSidebarButtons();
    void ToggleCompanionSidebarRevival(const MemberRef& member);

private:
    void ReadPartyVitals(const GamePacket& fields);
    void ReadPartyLook(const GamePacket& fields);
    void AddPartyCommands(ui::Element& actions, ui::Element& rows);
    bool IsCurrentSlot(const MemberRef& member) const;
    void SendParty(const std::string& packet);

    MobileApp& app_;
};

}  // namespace quorvel
