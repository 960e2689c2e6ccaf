/*
 * Keeps the player's own party id and member order as the server reports them, and draws the
 * window that acts on them. A pidx packet is parsed whole before it replaces ownPartyId and
 * ownPartyMembers, and an open window is then rebuilt from that state. The party buttons send a
 * packet or queue a dialog and leave the stored party alone, so the list changes when the server
 * answers. While a raid is visible, raid membership takes the place of the party state. A second,
 * smaller window serves one companion, with its mode buttons and its automatic revival switch.
 */
#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "app/Settings.h"
#include "combat/Companions.h"
#include "combat/Equipment.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/MobileMapViews.h"
#include "play/StatusHud.h"
#include "social/MobileChatText.h"

namespace quorvel {

namespace {

constexpr float ControlsWidth = 420;
constexpr float CompanionWidth = 280;
constexpr float RowsMaximumHeight = 245;
// This and PartnerOption are used twice: as the option number in a gop packet and, less one, as
// the index into MobileApp::CharacterPreferences. Option 6 reads entry 5 of that table, so its
// order matters here.
constexpr std::int32_t CompanionOption = 6;
constexpr std::int32_t PartnerOption = 7;

}  // namespace

// Collects the members in a local list and hands it over only when each check has passed; on
// failure partyId is 0 and members is empty. With self 200, "pidx 57 1.100 1.200" gives party 57
// with members 100 and 200 in that order, while "pidx -1 1.200" succeeds with party 0 and no
// members.
bool Party::TryOwnPartyIndex(const GamePacket& fields, std::int32_t self, std::int32_t& partyId,
                             std::vector<std::int32_t>& members) {
    partyId = 0;
    members.clear();
    const auto id = fields.TryInt(1);
    // Header and id take two fields, so three to five fields mean one to three members. The id
    // must be -1 or positive.
    if (self == 0 || fields.Count() < 3 || fields.Count() > 5 || !id || *id == 0 || *id < -1) return false;
    std::vector<std::int32_t> entries;
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        const std::string_view entry = fields[i];
        // One malformed, zero or repeated entry rejects the whole packet, so a partial party is
        // never stored.
        if (!entry.starts_with("1.")) return false;
        const auto member = Text::TryParseUInt(entry.substr(2));
        if (!member || *member == 0) return false;
        const auto player = static_cast<std::int32_t>(*member);
        if (std::ranges::find(entries, player) != entries.end()) return false;
        entries.push_back(player);
    }
    // A list that lacks the player can't be their own party.
    if (std::ranges::find(entries, self) == entries.end()) return false;
    // Outside a party the server lists the player alone.
    if (*id == -1) return entries.size() == 1;
    // Reached only for a real party. The -1 case returns with the cleared outputs, so "no party"
    // has a single form: id 0 and no members.
    partyId = *id;
    members = std::move(entries);
    return true;
}

// The leader is whoever the server lists first, so ownPartyMembers must keep the packet's order
// and must not be sorted.
bool Party::IsPartyLeader() const {
    return ownPartyId != 0 && !ownPartyMembers.empty() && ownPartyMembers.front() == app_.playerId;
}

void Party::HandlePartyControlPacket(const GamePacket& fields) {
    if (fields.Is("pidx")) {
        std::int32_t partyId = 0;
        std::vector<std::int32_t> members;
        // Parsing went into locals, so a rejected packet leaves the known party as it was.
        if (!TryOwnPartyIndex(fields, app_.playerId, partyId, members)) return;
        // The vectors compare in order, so a change of leader from 100, 200 to 200, 100 drops the
        // pings too. A repeat of the same party keeps them.
        if ((partyId != ownPartyId || members != ownPartyMembers) && app_.mapViews) {
            app_.mapViews->ClearPartyPingState();
        }
        ownPartyId = partyId;
        ownPartyMembers = std::move(members);
        RefreshPartyControls();
    } else if (fields.Is("pinit")) {
        RefreshPartyControls();
    } else if (fields.Is("raid") && fields.Count() >= 2 && (fields[1] == "0" || fields[1] == "1")) {
        // The raid handler has applied the packet already.
        if (pingRaidMembers == app_.raids->raidMembership) return;
        // Remembers the membership for which pings were last cleared, so that the same list sent
        // again doesn't wipe them.
        pingRaidMembers = app_.raids->raidMembership;
        if (app_.mapViews) app_.mapViews->ClearPartyPingState();
        RefreshPartyControls();
    }
}

void Party::SendParty(const std::string& packet) {
    app_.SendWindowPacket(packet);
}

// Draws from the state already held, then sends its request, so the window has content before an
// answer comes. The request is skipped in a raid, where this window lists no members.
void Party::OpenPartyControls() {
    partyControls =
        app_.gameWindows->OpenWindow(GameMenuPanel::Party, MobileLanguage::Text("Party", "Groupe"), ControlsWidth);
    if (!partyControls) return;
    RefreshPartyControls();
    if (!app_.raids->raidVisible) SendParty("psl 0");
}

// Rebuilds the window from nothing on each call and does nothing if it was never opened. A packet
// that arrives while the ping menu is showing therefore brings the main view back.
void Party::RefreshPartyControls() {
    if (!partyControls) return;
    partyControls->Clear();
    auto actions = MobileUi::Element("actions");
    auto rows = MobileApp::QuestScroll("party-control-rows");
    rows->Style().SetMaxHeight(ui::Length::Px(RowsMaximumHeight));
    ui::Element& list = rows->Content();
    const auto ping = [this] { OpenPartyPingMenu(); };
    if (app_.raids->raidVisible) {
        list.Add(MobileUi::PlainText(MobileLanguage::Text("Use the raid roster to manage members.",
                                                          "Gérez les membres depuis la liste du raid."),
                                     "body-copy"));
        // A raid can be visible without the player in its membership; the button follows the same
        // test as CanPlacePartyPing.
        if (app_.raids->raidMembership.contains(app_.playerId)) {
            actions->Add(MobileUi::Action(MobileLanguage::Text("Ping minimap", "Signal sur la carte"), ping));
        }
    } else {
        actions->Add(MobileUi::Action(MobileLanguage::Text("Refresh", "Actualiser"), [this] { SendParty("pcl 2 0"); }));
        if (ownPartyId != 0) {
            AddPartyCommands(*actions, list);
        } else {
            list.Add(MobileUi::PlainText(
                MobileLanguage::Text("You are not in a party.", "Vous n'êtes pas dans un groupe."), "body-copy"));
        }
    }
    partyControls->Add(std::move(rows));
    partyControls->Add(std::move(actions));
}

void Party::AddPartyCommands(ui::Element& actions, ui::Element& rows) {
    // The party id is captured while drawing. A removal confirmed later is checked against it, so
    // it can't act on a different party.
    const std::int32_t drawnParty = ownPartyId;
    const bool leader = IsPartyLeader();
    actions.Add(
        MobileUi::Action(MobileLanguage::Text("Ping minimap", "Signal sur la carte"), [this] { OpenPartyPingMenu(); }));
    actions.Add(MobileUi::Action(MobileLanguage::Text("Leave party", "Quitter le groupe"),
                                 [this] { ConfirmPartyLeave(false); }));
    if (leader) {
        actions.Add(
            MobileUi::Action(MobileLanguage::Text("Disband", "Dissoudre"), [this] { ConfirmPartyLeave(true); }));
        actions.Add(MobileUi::Action(MobileLanguage::Text("Loot order", "Butin à tour de rôle"),
                                     [this] { SendParty("gop 8 1"); }));
        actions.Add(MobileUi::Action(MobileLanguage::Text("Share loot", "Partager le butin"),
                                     [this] { SendParty("gop 8 0"); }));
    }
    for (std::size_t i = 0; i < ownPartyMembers.size(); ++i) {
        const std::int32_t id = ownPartyMembers[i];
        std::string name;
        if (id == app_.playerId) {
            // The player's own name comes from the status HUD and needs no row in partyMembers.
            name = app_.statusHud->statusName;
        } else if (const auto row = std::ranges::find_if(
                       partyMembers, [id](const MemberRef& m) { return m && m->Kind == 1 && m->Id == id; });
                   row != partyMembers.end()) {
            // Other names come from a roster row with Kind 1 and the same id. Kind is part of the
            // match because companions share that roster.
            name = (*row)->Name;
        }
        // A member without a known name is shown by id, for example #200.
        const std::string shown = name.empty() ? Text::Format("#{0}", id) : MobileChatText::ChatName(name);
        auto row = MobileUi::Element("actions split quest-row");
        row->Add(
            MobileUi::PlainText(i == 0 ? shown + MobileLanguage::Text(" · Leader", " · Chef") : shown, "body-copy"));
        if (leader && id != app_.playerId) {
            row->Add(MobileUi::Action(MobileLanguage::Text("Remove", "Exclure"), [this, id, shown, drawnParty] {
                app_.notices->QueueDialog(
                    MobileLanguage::Text("Remove " + shown + " from the party?", "Exclure " + shown + " du groupe ?"),
                    Text::Format("pcl 0 {0}", id), std::nullopt, false, [this, id, drawnParty] {
                        // Evaluated later than the click: the dialog is valid only while no raid
                        // is visible, the party is the one drawn, the player still leads it and
                        // the member is still in it.
                        return !app_.raids->raidVisible && ownPartyId == drawnParty && IsPartyLeader() &&
                               std::ranges::find(ownPartyMembers, id) != ownPartyMembers.end();
                    });
            }));
        }
        rows.Add(std::move(row));
    }
}

// Both leaving and disbanding pass through here. The conditions are tested once before the dialog
// is queued and again through the callback, since the party can change while the question is open.
void Party::ConfirmPartyLeave(bool disband) {
    if (ownPartyId == 0 || app_.raids->raidVisible || (disband && !IsPartyLeader())) return;
    const std::int32_t drawnParty = ownPartyId;
    app_.notices->QueueDialog(disband ? MobileLanguage::Text("Disband this party?", "Dissoudre ce groupe ?")
                                      : MobileLanguage::Text("Leave this party?", "Quitter ce groupe ?"),
                              disband ? "pcl 1 0" : "pleave", std::nullopt, false, [this, disband, drawnParty] {
                                  return !app_.raids->raidVisible && ownPartyId == drawnParty &&
                                         (!disband || IsPartyLeader());
                              });
}

// In a raid only raid membership counts, even if ownPartyId is still set.
bool Party::CanPlacePartyPing() const {
    if (app_.raids->raidVisible) return app_.raids->raidMembership.contains(app_.playerId);
    return ownPartyId != 0;
}

// Replaces the window's content with the four ping kinds, 0 to 3. Back redraws the main view
// through RefreshPartyControls.
void Party::OpenPartyPingMenu() {
    if (!partyControls) return;
    partyControls->Clear();
    auto actions = MobileUi::Element("actions");
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        actions->Add(MobileUi::Action(MobileMapViews::PartyPingName(kind), [this, kind] {
            if (!CanPlacePartyPing() || !app_.mapViews) return;
            // The permission test is handed over as a callback, so it can be repeated after this
            // click. The window closes only when arming succeeds; otherwise the menu stays for
            // another try.
            if (app_.mapViews->ArmPartyPing(kind, [this] { return CanPlacePartyPing(); })) app_.gameWindows->Close();
        }));
    }
    actions->Add(MobileUi::Action(MobileLanguage::Text("Back", "Retour"), [this] { RefreshPartyControls(); }));
    partyControls->Add(std::move(actions));
}

// Clears party membership, window and pings. The drawn roster is separate state, cleared by
// ResetPartyHud.
void Party::ResetPartyControls() {
    ownPartyId = 0;
    ownPartyMembers.clear();
    pingRaidMembers.clear();
    partyControls.reset();
    if (app_.mapViews) app_.mapViews->ClearPartyPingState();
}

// --- companions ---------------------------------------------------------------------------------------------------

bool Party::IsCurrentSlot(const MemberRef& member) const {
    // Compares the shared object, not its id, so a row replaced by a newer one for the same
    // companion no longer counts. Null is refused first, because the roster can hold empty slots
    // that would match it.
    return member && std::ranges::find(partyMembers, member) != partyMembers.end();
}

void Party::OpenCompanionControls(const MemberRef& member) {
    if (!IsCurrentSlot(member)) return;
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::CompanionControls, member->Name, CompanionWidth);
    if (!body) return;
    auto modes = MobileUi::Element("actions");
    modes->SetDisplayed(false);
    // The toggle keeps a raw pointer. The row is moved into the same body as the button, and a
    // shared pointer isn't needed to reach it.
    ui::Element* modesRow = modes.get();
    body->Add(MobileUi::Action("Mode", [modesRow] { modesRow->SetDisplayed(!modesRow->IsDisplayed()); }));
    struct ModeButton {
        const char* label;
        const char* english;
        const char* french;
        Companions::CompanionMode mode;
    };
    static constexpr ModeButton Modes[] = {
        {"D", "Defend and follow", "Défendre et suivre", Companions::CompanionMode::Defend},
        {"S", "Stop and stay", "Arrêter et rester", Companions::CompanionMode::Stay},
        {"F", "Move to a point", "Aller à un emplacement", Companions::CompanionMode::Move},
        {"A", "Attack at a point", "Attaquer à un emplacement", Companions::CompanionMode::Attack},
    };
    // The current mode is looked up once, when the window is drawn. Choosing a mode closes the
    // window, so the highlight needs no update.
    const auto controlled = app_.companions->controlledCompanions.find(member->Id);
    const std::int32_t id = member->Id;
    for (const ModeButton& entry : Modes) {
        auto button = MobileUi::Action(entry.label, [this, id, mode = entry.mode] {
            app_.companions->SetCompanionMode(id, mode);
            app_.gameWindows->Close();
        });
        button->SetTooltip(MobileLanguage::Text(entry.english, entry.french));
        if (controlled != app_.companions->controlledCompanions.end() && controlled->second.Mode == entry.mode) {
            button->AddClass("settings-tab-selected");
        }
        modes->Add(std::move(button));
    }
    body->Add(std::move(modes));
    // The member owns the button and the button owns this callback; a strong reference here would
    // form a cycle and keep the member alive.
    const std::weak_ptr<PartyMember> weak = member;
    member->ReviveButton = MobileUi::Action(MobileLanguage::Text("Revive", "Réanimation"), [this, weak] {
        if (const MemberRef row = weak.lock()) ToggleCompanionSidebarRevival(row);
    });
    member->ReviveIcon = PartyImage(*member->ReviveButton, 12, 9, 22, 22);
    body->Add(member->ReviveButton);
    RefreshCompanionSidebarButton(*member);
}

// Maps a companion to its revival option, with 0 for an id the equipment list doesn't hold. The
// flag in the key separates partners from other companions, and the partner entry wins if both
// exist.
std::int32_t Party::CompanionRevivalOption(std::int32_t id) const {
    const auto& known = app_.equipment->equipmentCompanions;
    if (known.contains({true, id})) return PartnerOption;
    if (known.contains({false, id})) return CompanionOption;
    return 0;
}

// Options count from 1. The stored bits are rejections, so revival is on when the bit is clear.
// Before the settings are known the answer is false, which callers must tell apart from "off".
bool Party::AutoRevivesCompanion(std::int32_t option) const {
    const auto& rejections = app_.settings->characterRejections;
    const auto& table = MobileApp::CharacterPreferences;
    if (!rejections || option < 1 || option > static_cast<std::int32_t>(table.size())) return false;
    return (*rejections & table[static_cast<std::size_t>(option - 1)].bit) == 0;
}

void Party::RefreshCompanionSidebarButton(PartyMember& member) {
    if (!member.ReviveButton) return;
    const std::int32_t option = CompanionRevivalOption(member.Id);
    const bool off = option == 0 || !AutoRevivesCompanion(option);
    // With no settings yet, off is true as well; this flag is what disables the button and gives
    // it the neutral tooltip.
    const bool known = option != 0 && app_.settings->characterRejections.has_value();
    member.ReviveButton->SetEnabled(known);
    if (member.ReviveIcon)
        member.ReviveIcon->SetTexture(PartyTexture(off ? "companion-disabled" : "companion-enabled"));
    member.ReviveButton->SetTooltip(
        !known ? MobileLanguage::Text("Automatic revival", "Réanimation automatique")
        : off  ? MobileLanguage::Text("Automatic revival off", "Réanimation automatique désactivée")
               : MobileLanguage::Text("Automatic revival on", "Réanimation automatique activée"));
}

void Party::RefreshCompanionSidebarButtons() {
    for (const MemberRef& member : partyMembers) {
        // A button outlives its closed window because the member still holds it, so detached ones
        // are skipped.
        if (member && member->ReviveButton && member->ReviveButton->IsAttached())
            RefreshCompanionSidebarButton(*member);
    }
}

void Party::ToggleCompanionSidebarRevival(const MemberRef& member) {
    const std::int32_t option = CompanionRevivalOption(member->Id);
    if (option == 0 || !app_.settings->characterRejections || !app_.inWorld || !IsCurrentSlot(member)) return;
    // Sends the opposite of the present state: for a partner with revival on, "gop 7 0". The local
    // settings are not touched, so the button keeps its look until they change.
    SendParty(Text::Format("gop {0} {1}", option, AutoRevivesCompanion(option) ? 0 : 1));
}

}  // namespace quorvel
