#include "group/Party.h"

#include <map>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

// "letter TAB number" -> icon id, read again when new content is activated.
using IconCatalog = std::map<std::string, std::string, std::less<>>;

const IconCatalog& PartyIconCatalog() {
    static IconCatalog catalog;
    static std::int32_t revision = -1;
    if (revision == MobileContentAssets::Revision()) return catalog;
    revision = MobileContentAssets::Revision();
    catalog.clear();
    const auto text = MobileContentAssets::Load(std::string(Party::IconRoot) + "catalog", AssetType::Text);
    if (!text) return catalog;
    for (std::string line : Text::Split(*text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto fields = Text::Split(line, '\t');
        if (fields.size() < 3 || fields[0].size() != 1) continue;
        const auto number = Text::TryParseInt(fields[1]);
        if (!number || fields[2].empty()) continue;
        catalog.insert_or_assign(fields[0] + "\t" + std::to_string(*number), fields[2]);
    }
    return catalog;
}

}  // namespace

std::shared_ptr<const ui::Texture> Party::PartyIcon(char letter, std::int32_t number) {
    const auto& catalog = PartyIconCatalog();
    const auto found = catalog.find(std::string(1, letter) + "\t" + std::to_string(number));
    if (found == catalog.end()) return nullptr;
    return MobileContentAssets::LoadTexture(std::string(IconRoot) + "Icons/" + found->second);
}

bool Party::HandlePartyInvitePacket(const GamePacket& fields) {
    if (!fields.Is("dlgi") || fields.Count() <= 4) return false;
    if (fields[3] != "PARTY_JOIN_REQUEST" && fields[3] != "PARTY_JOIN_EXISTING_REQUEST") return false;
    std::int32_t player = 0;
    if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
    app_.playerInvitation.ShowPlayerInvitation(MobileLanguage::Text("Party", "Groupe"),
                                               MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2]);
    return true;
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
