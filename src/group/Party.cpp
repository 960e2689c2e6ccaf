/*
 * Reads the party packets into the four member slots, looks up party icons and shows party
 * invitations. HandlePartyPacket routes by packet name: a roster fills the slots, and vitals and
 * looks then update members already in them. Rows are shared objects, so a member who stays in a
 * slot keeps the drawn elements attached to it. Buff cards without an icon in the catalog are left
 * out, which ties the vitals to the icon lookup.
 */
#include "group/Party.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

namespace {

// (family, number) -> icon id, read again when new content is activated.
using IconCatalog = std::map<std::pair<std::string, std::int32_t>, std::int32_t>;

// Returns a reference to one static map that is cleared and refilled when the content revision
// changes, so callers should not hold iterators into it across calls.
const IconCatalog& PartyIconCatalog() {
    static IconCatalog catalog;
    static std::int32_t revision = -1;
    if (revision == MobileContentAssets::Revision()) return catalog;
    // Recorded before loading, so a missing catalog stays empty and is not looked for again until
    // the next revision.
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
        // When a family and number occur twice, the later line wins.
        catalog.insert_or_assign(std::pair(columns[0], *number), *icon);
    }
    return catalog;
}

// Names arrive with '^' in place of spaces, which keeps each one a single packet field.
std::string SpacedName(std::string_view wire) {
    std::string name(wire);
    std::ranges::replace(name, '^', ' ');
    return name;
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

std::shared_ptr<const ui::Texture> Party::PartyTexture(std::string_view asset) {
    return MobileContentAssets::LoadTexture(std::string(PartyArt) + std::string(asset));
}

// False means the packet is not a party request or PlayerInvitation did not accept it, and nothing
// is shown; true means the invitation is on screen.
bool Party::HandlePartyInvitePacket(const GamePacket& fields) {
    if (!fields.Is("dlgi") || fields.Count() <= 4) return false;
    if (fields[3] != "PARTY_JOIN_REQUEST" && fields[3] != "PARTY_JOIN_EXISTING_REQUEST") return false;
    std::int32_t player = 0;
    if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
    app_.playerInvitation->ShowPlayerInvitation(MobileLanguage::Text("Party", "Groupe"),
                                                MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2]);
    return true;
}

// --- roster, vitals and looks -----------------------------------------------------------------------------------

void Party::HandlePartyPacket(const GamePacket& fields) {
    if (fields.Is("pinit")) {
        // Read into a separate array, so an invalid packet leaves the current rows alone. A valid
        // count of 0 empties all slots.
        std::array<MemberRef, PartyRowCount> roster;
        if (!ReadPartyRoster(fields, partyMembers, roster)) return;
        partyMembers = std::move(roster);
        RefreshPartyRoster();
    } else if (fields.Is("pst")) {
        ReadPartyVitals(fields);
    } else if (fields.Is("party_sp")) {
        ReadPartyLook(fields);
    } else if (fields.Is("sc_n") || fields.Is("sc_p") || fields.Is("p_clear") || fields.Is("pet_list")) {
        // These packets serve here just as a signal to redraw the revival buttons; their fields
        // are not read.
        RefreshCompanionSidebarButtons();
    }
}

bool Party::ReadPartyRoster(const GamePacket& fields, const std::array<MemberRef, PartyRowCount>& current,
                            std::array<MemberRef, PartyRowCount>& roster) {
    // The count must match the fields after it: with 4 fields it has to be 2. A mismatch refuses
    // the whole roster, whereas a bad single entry below is merely skipped.
    const auto count = fields.TryInt(1);
    // Compared as sizes, so a count near the integer limit cannot wrap around.
    if (!count || *count < 0 || fields.Count() < 2 || fields.Count() - 2 != static_cast<std::size_t>(*count)) {
        return false;
    }
    roster = {};
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '|');
        if (parts.size() != 8) continue;
        const auto slot = Text::TryParseInt(parts[2]);
        const auto kind = Text::TryParseInt(parts[0]);
        const auto id = Text::TryParseInt(parts[1]);
        if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(PartyRowCount)) continue;
        if (!kind || (*kind != 1 && *kind != 2) || !id || *id <= 0) continue;
        const auto index = static_cast<std::size_t>(*slot - 1);
        // The first entry for a slot wins; later duplicates are ignored.
        if (roster[index]) continue;
        const MemberRef& old = current[index];
        // Reuse keeps the row's elements, vitals and buffs. It looks at the same slot alone, so a
        // member who moves to another one starts as a new object. A reused row is shared with the
        // current roster, so the writes below change it there as well; no false return may follow
        // them.
        MemberRef member =
            old && old->Kind == *kind && old->Id == *id ? old : std::make_shared<PartyMember>(*kind, *id);
        member->Name = SpacedName(parts[4]);
        member->Level = Text::ParseInt(parts[3]);
        if (*kind == 1) {
            member->Gender = Text::ParseInt(parts[6]);
            member->Class = Text::ParseInt(parts[7]);
        } else {
            // An unreadable number becomes -1, which keeps it apart from a real 0.
            member->Vnum = Text::TryParseInt(parts[6]).value_or(-1);
        }
        roster[index] = std::move(member);
    }
    return true;
}

void Party::ReadPartyVitals(const GamePacket& fields) {
    if (fields.Count() < 8) return;
    const auto slot = fields.TryInt(3);
    if (!slot || *slot < 1 || *slot > static_cast<std::int32_t>(PartyRowCount)) return;
    const MemberRef& member = partyMembers[static_cast<std::size_t>(*slot - 1)];
    // Kind and id must match too, so vitals meant for an earlier occupant of the slot are not
    // shown on the new one.
    if (!member || member->Kind != fields.Int(1) || member->Id != fields.Int(2)) return;
    member->Hp = std::clamp(fields.Int(4), 0, 100);
    member->Mp = std::clamp(fields.Int(5), 0, 100);
    member->VitalsKnown = true;
    // A buffer shared by all members; clearing it keeps its capacity, so repeated packets need few
    // allocations.
    orderedPartyBuffs.clear();
    for (std::size_t i = 8; i < fields.Count(); ++i) {
        const auto buff = Text::TryParseUInt(fields[i]);
        if (!buff || *buff > 0xFFFF) continue;
        const auto card = static_cast<std::int32_t>(*buff);
        if (const std::int32_t icon = PartyIconId("B", card); icon >= 1) orderedPartyBuffs.emplace_back(icon, card);
    }
    // Orders by icon and then by card, so the same buffs sent in another order count as unchanged.
    // The pairs (12, 40) and (3, 90) give cards 90, 40.
    std::ranges::sort(orderedPartyBuffs);
    bool changed = false;
    for (std::size_t place = 0; place < PartyBuffCount; ++place) {
        // Places past the last buff get -1, and buffs beyond the eighth are dropped.
        const std::int32_t card = place < orderedPartyBuffs.size() ? orderedPartyBuffs[place].second : -1;
        changed |= member->Buffs[place] != card;
        member->Buffs[place] = card;
    }
    // The values are stored even when no row is drawn yet; just the drawing is skipped.
    if (!member->Frame) return;
    RefreshPartyVitals(*member);
    if (changed) RefreshPartyBuffs(*member);
}

void Party::ReadPartyLook(const GamePacket& fields) {
    if (fields.Count() != 5) return;
    const std::int32_t id = fields.Int(1);
    // Matches kind 1 as well as the id, since an entry of kind 2 may carry the same number.
    const auto found =
        std::ranges::find_if(partyMembers, [id](const MemberRef& m) { return m && m->Kind == 1 && m->Id == id; });
    if (found == partyMembers.end()) return;
    PartyMember& member = **found;
    member.Class = fields.Int(2);
    member.Gender = fields.Int(3);
    member.Morph = fields.Int(4);
    if (member.Portrait) UpdatePartyPortrait(member);
}

}  // namespace quorvel
