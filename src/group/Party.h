#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

class MobileApp;

// The party: roster and vitals on the HUD, party controls, invitations and pings.
class Party {
public:
    struct PartyMember {
        std::int32_t Id = 0;
        std::string Name;
        std::int32_t Level = 0;
        std::int32_t Hp = 0;
        std::int32_t Mp = 0;
    };
    struct PartyBuff {
        std::int32_t Member = 0;
        std::int32_t Card = 0;
    };
    static constexpr std::size_t MemberSlots = 4;

    explicit Party(MobileApp& app) : app_(app) {}

    std::int32_t ownPartyId = 0;
    std::vector<std::int32_t> ownPartyMembers;
    std::set<std::int32_t> pingRaidMembers;
    std::array<std::optional<PartyMember>, MemberSlots> partyMembers;
    std::vector<PartyBuff> orderedPartyBuffs;
    ElementRef partyHud;
    ElementRef partyControls;

    static constexpr std::string_view IconRoot = "Quorvel/Party/";
    // The icon id the party catalog lists for a family ("B" buff cards, "M" monsters) and number; 0 when unlisted.
    static std::int32_t PartyIconId(std::string_view family, std::int32_t number);
    // The picture of that icon id when it is above 0; none otherwise or when the picture is missing.
    static std::shared_ptr<const ui::Texture> PartyIcon(std::string_view family, std::int32_t number);

    ElementRef BuildPartyHud() { return partyHud; }
    // Follows the player's own party ("pidx") and the raid's members for the pings; the map views forget their
    // pings when either changes.
    void HandlePartyControlPacket(const GamePacket& fields);
    // A "pidx" naming `self` among at most three members: the party id and members, or 0 and none for "no party".
    static bool TryOwnPartyIndex(const GamePacket& fields, std::int32_t self, std::int32_t& partyId,
                                 std::vector<std::int32_t>& members);
    // Claims a valid party invitation and shows it.
    bool HandlePartyInvitePacket(const GamePacket& fields);
    void HandlePartyPacket(const GamePacket& fields) {}
    void RefreshCompanionSidebarButtons() {}
    void ResetPartyControls();
    void ResetPartyHud();

private:
    MobileApp& app_;
};

}  // namespace quorvel
