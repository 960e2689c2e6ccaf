#include "group/Party.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "content/MobileContentAssets.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "play/MobileMapViews.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

namespace {

// (family, number) -> icon id, read again when new content is activated.
using IconCatalog = std::map<std::pair<std::string, std::int32_t>, std::int32_t>;

const IconCatalog& PartyIconCatalog() {
    static IconCatalog catalog;
    static std::int32_t revision = -1;
    if (revision == MobileContentAssets::Revision()) return catalog;
    revision = MobileContentAssets::Revision();
    catalog.clear();
    const auto text = MobileContentAssets::Load(std::string(Party::IconRoot) + "catalog", AssetType::Text);
    if (!text) return catalog;
    for (const std::string& line : Text::Split(*text, '\n')) {
        const auto columns = Text::Split(line, '\t');
        if (columns.size() != 3) continue;
        const auto number = Text::TryParseInt(columns[1]);
        const auto icon = Text::TryParseInt(columns[2]);
        if (!number || !icon) continue;
        catalog.insert_or_assign(std::pair(columns[0], *number), *icon);
    }
    return catalog;
}

}  // namespace

std::int32_t Party::PartyIconId(std::string_view family, std::int32_t number) {
    const auto& catalog = PartyIconCatalog();
    const auto found = catalog.find(std::pair(std::string(family), number));
    return found == catalog.end() ? 0 : found->second;
}

std::shared_ptr<const ui::Texture> Party::PartyIcon(std::string_view family, std::int32_t number) {
    const std::int32_t icon = PartyIconId(family, number);
    if (icon <= 0) return nullptr;
    return MobileContentAssets::LoadTexture(Text::Format("{0}Icons/{1}", IconRoot, icon));
}

bool Party::HandlePartyInvitePacket(const GamePacket& fields) {
    if (!fields.Is("dlgi") || fields.Count() <= 4) return false;
    if (fields[3] != "PARTY_JOIN_REQUEST" && fields[3] != "PARTY_JOIN_EXISTING_REQUEST") return false;
    std::int32_t player = 0;
    if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
    app_.playerInvitation->ShowPlayerInvitation(MobileLanguage::Text("Party", "Groupe"),
                                                MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2]);
    return true;
}

bool Party::TryOwnPartyIndex(const GamePacket& fields, std::int32_t self, std::int32_t& partyId,
                             std::vector<std::int32_t>& members) {
    partyId = 0;
    members.clear();
    const auto id = fields.TryInt(1);
    if (self == 0 || fields.Count() < 3 || fields.Count() > 5 || !id || *id == 0 || *id < -1) return false;
    std::vector<std::int32_t> entries;
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        const std::string_view entry = fields[i];
        if (!entry.starts_with("1.")) return false;
        const auto member = Text::TryParseUInt(entry.substr(2));
        if (!member || *member == 0) return false;
        const auto player = static_cast<std::int32_t>(*member);
        if (std::ranges::find(entries, player) != entries.end()) return false;
        entries.push_back(player);
    }
    if (std::ranges::find(entries, self) == entries.end()) return false;
    // Outside a party the server lists the player alone.
    if (*id == -1) return entries.size() == 1;
    partyId = *id;
    members = std::move(entries);
    return true;
}

void Party::HandlePartyControlPacket(const GamePacket& fields) {
    // The party controls window that would be redrawn here comes later.
    if (fields.Is("pidx")) {
        std::int32_t partyId = 0;
        std::vector<std::int32_t> members;
        if (!TryOwnPartyIndex(fields, app_.playerId, partyId, members)) return;
        if ((partyId != ownPartyId || members != ownPartyMembers) && app_.mapViews) {
            app_.mapViews->ClearPartyPingState();
        }
        ownPartyId = partyId;
        ownPartyMembers = std::move(members);
    } else if (fields.Is("raid") && fields.Count() >= 2 && (fields[1] == "0" || fields[1] == "1")) {
        // The raid handler has applied the packet already.
        if (pingRaidMembers == app_.raids->raidMembership) return;
        pingRaidMembers = app_.raids->raidMembership;
        if (app_.mapViews) app_.mapViews->ClearPartyPingState();
    }
}

void Party::ResetPartyControls() {
    ownPartyId = 0;
    ownPartyMembers.clear();
    pingRaidMembers.clear();
    partyControls.reset();
    if (app_.mapViews) app_.mapViews->ClearPartyPingState();
}

void Party::ResetPartyHud() {
    partyMembers = {};
    partyHud.reset();
}

}  // namespace quorvel
