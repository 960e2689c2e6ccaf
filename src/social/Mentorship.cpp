/*
 * Keeps the player's mentorship state, fed by server packets, and draws it in the friends window
 * and on the time-space buttons. HandleMentorshipPacket checks a packet, stores what it accepts
 * and asks for a redraw, and the two Build methods read the stored state. findingMentor switches
 * both of them between the list of peers and the search for a mentor. The buttons send text
 * commands; the peer list itself changes only through a later packet or a reset.
 */
#include "social/Mentorship.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "group/Timespaces.h"
#include "platform/core/Collation.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Chat.h"
#include "social/Friends.h"
#include "social/MobileChatText.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

}  // namespace

// Status and channel are checked separately, so "disconnected" with channel 3 passes. Code that
// needs both, such as MentorOnline, has to test both.
bool Mentorship::ValidMentorStatus(std::string_view status, std::int32_t channel) {
    return channel >= 0 && channel <= MaxChannel &&
           (status == "available" || status == "busy" || status == "disconnected");
}

// Writes peer only on success. "mentor|12|Rook|40|busy|3" gives id 12, IsMentor true, name "Rook",
// level 40, status "busy" and channel 3.
bool Mentorship::TryMentorPeer(std::string_view token, Mentor& peer) {
    const std::vector<std::string> parts = Text::Split(token, '|');
    if (parts.size() != 6 || (parts[0] != "mentor" && parts[0] != "apprentice")) return false;
    const auto id = Text::TryParseInt(parts[1]);
    const auto level = Text::TryParseInt(parts[3]);
    const auto channel = Text::TryParseInt(parts[5]);
    if (!id || *id <= 0 || parts[2].empty() || !level || *level < 0 || !channel ||
        !ValidMentorStatus(parts[4], *channel)) {
        return false;
    }
    // Cleaning can empty a name that was not empty before, for example one made of spaces, hence
    // the second check.
    std::string name = MobileChatText::ChatName(parts[2]);
    if (name.empty()) return false;
    peer = {*id, parts[0] == "mentor", std::move(name), *level, parts[4], *channel};
    return true;
}

void Mentorship::HandleMentorshipPacket(const GamePacket& fields) {
    if (fields.Is("mentor_list")) {
        // One field is the packet's name, the rest are peers. A longer packet is dropped whole and
        // the old list stays.
        if (fields.Count() > MaxPeers + 1) return;
        // Must come before the loop: FindMentor looks for duplicates in this same vector, so old
        // entries would block their own updates. Of two peers with the same id, the first is kept;
        // a malformed one is skipped without losing the rest.
        mentors.clear();
        mentorListReady = true;
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            Mentor peer;
            if (TryMentorPeer(fields[i], peer) && !FindMentor(peer.Id)) mentors.push_back(std::move(peer));
        }
        // Once the player has a mentor the search is over, and the tab shows the peers again.
        if (std::any_of(mentors.begin(), mentors.end(), [](const Mentor& m) { return m.IsMentor; })) {
            findingMentor = false;
        }
        RefreshMentorship();
    } else if (fields.Is("mentor_candidates")) {
        // An answer that arrives when no search is running is ignored.
        if (!findingMentor) return;
        mentorCandidates.clear();
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            if (const auto id = fields.TryInt(i); id && *id > 0) mentorCandidates.insert(*id);
        }
        // Set even when no id was accepted, so the rows change from the "Looking for" text to the
        // "No eligible friends" text.
        mentorCandidatesReady = true;
        RefreshMentorship();
    } else if (fields.Is("mentor_status")) {
        const auto id = fields.TryInt(1);
        const auto channel = fields.TryInt(3);
        // The id needs no range check, because an id that is not in the list is dropped by the
        // lookup below.
        if (fields.Count() != 4 || !id || !channel || !ValidMentorStatus(fields[2], *channel)) return;
        const auto found = std::find_if(mentors.begin(), mentors.end(), [&](const Mentor& m) { return m.Id == *id; });
        if (found == mentors.end()) return;
        found->Status = fields[2];
        found->Channel = *channel;
        RefreshMentorship();
    } else if (fields.Is("mentor_menu")) {
        // The answer counts only for the friend last asked about, and only while that friend is
        // still selected and the action bar is attached. Id 0 is refused on its own because
        // mentorCandidate is 0 when nobody was asked about, so it would otherwise match.
        const Friends& friends = *app_.friends;
        const auto id = fields.TryInt(1);
        if (fields.Count() != 3 || !id || *id == 0 || *id != mentorCandidate || *id != friends.selectedContact ||
            friends.friendsTab != 0 || !friends.friendsActions || !friends.friendsActions->IsAttached() ||
            (fields[2] != "true" && fields[2] != "false")) {
            return;
        }
        mentorCandidateEligible = fields[2] == "true";
        app_.friends->RefreshFriendsActions();
    }
}

// Null when no peer has this id. The pointer goes into mentors, so it must not be kept past the
// next "mentor_list" or reset.
const Mentorship::Mentor* Mentorship::FindMentor(std::int32_t id) const {
    const auto found = std::find_if(mentors.begin(), mentors.end(), [id](const Mentor& m) { return m.Id == id; });
    return found == mentors.end() ? nullptr : &*found;
}

bool Mentorship::MentorOnline() const {
    return std::any_of(mentors.begin(), mentors.end(),
                       [](const Mentor& m) { return m.IsMentor && m.Channel > 0 && m.Status != "disconnected"; });
}

// The window is redrawn only when its Mentorship tab is selected, but the time-space buttons are
// updated either way.
void Mentorship::RefreshMentorship() {
    if (app_.friends->friendsTab == Friends::MentorshipTab) app_.friends->RefreshFriendsWindow();
    RefreshTimespaceMentorEntry();
}

void Mentorship::RefreshTimespaceMentorEntry() {
    const Timespaces& timespaces = *app_.timespaces;
    const bool online = MentorOnline();
    // Both buttons may be null, and are then skipped. The help button also needs the radar to be
    // open.
    if (const ButtonRef& entry = timespaces.timespaceMentorEntry) {
        entry->Style().SetDisplay(online ? ui::Display::Flex : ui::Display::None);
    }
    if (const ButtonRef& help = timespaces.timespaceMentorHelp) {
        help->Style().SetDisplay(online && timespaces.timespaceRadarOpen ? ui::Display::Flex : ui::Display::None);
    }
}

void Mentorship::BuildMentorshipRows() {
    Friends& friends = *app_.friends;
    ui::Element& rows = friends.FriendsList();
    if (findingMentor) {
        // Holds pointers to the names in friendContacts, so that container must not change until
        // the rows are built.
        std::vector<std::pair<std::int32_t, const std::string*>> asked;
        for (const auto& [id, contact] : friends.friendContacts) {
            if (contact.Online && mentorCandidates.contains(id)) asked.emplace_back(id, &contact.Name);
        }
        // Names that differ only in case are ordered by id, so the order is the same at each
        // redraw: "rook" with id 9 comes after "Rook" with id 4.
        std::sort(asked.begin(), asked.end(), [](const auto& a, const auto& b) {
            if (Collation::OrdinalLessIgnoringCase(*a.second, *b.second)) return true;
            if (Collation::OrdinalLessIgnoringCase(*b.second, *a.second)) return false;
            return a.first < b.first;
        });
        for (const auto& [id, name] : asked) {
            // The action keeps its own copy of the id, since asked no longer exists when the
            // button is pressed.
            auto ask = MobileUi::Action(
                T::Text("Ask " + *name, "Demander à " + *name),
                [this, id = id] {
                    app_.SendWindowPacket(Text::Format("mentor request {0}", id));
                    ReturnToMentorship();
                },
                "friends-popup-action mentorship-invite");
            // The label holds a friend's name, which is to be shown as plain text and not read as
            // markup.
            ask->SetRichText(false);
            rows.Add(std::move(ask));
        }
        if (asked.empty()) {
            rows.Add(Friends::FriendCell(mentorCandidatesReady
                                             ? T::Text("No eligible friends online.", "Aucun ami éligible en ligne.")
                                             : T::Text("Looking for eligible friends…", "Recherche d'amis éligibles…"),
                                         "friends-empty"));
        }
        return;
    }
    // Sorting pointers leaves mentors itself in the server's order. The stable partition puts
    // mentors first and keeps that order within each group: apprentice A, mentor M, apprentice B
    // becomes M, A, B.
    std::vector<const Mentor*> order;
    for (const Mentor& peer : mentors) order.push_back(&peer);
    std::stable_partition(order.begin(), order.end(), [](const Mentor* peer) { return peer->IsMentor; });
    for (const Mentor* peer : order) {
        const std::string text =
            Text::Format("{0} · {1} ({2} {3})", peer->IsMentor ? "Mentor" : T::Text("Apprentice", "Apprenti"),
                         peer->Name, T::Text("Lv.", "Niv."), peer->Level);
        // The status becomes part of a message key. Both packets that set it accept only the three
        // known values.
        std::string detail = MobileItems::MessageOf("MENTORSHIP_STATUS_" + peer->Status);
        if (peer->Channel > 0) detail += T::Text(" · Channel ", " · Canal ") + Text::Format("{0}", peer->Channel);
        friends.AddFriendsRow(peer->Id, text, nullptr, nullptr, &detail);
    }
    if (order.empty()) {
        rows.Add(Friends::FriendCell(mentorListReady ? T::Text("No active mentorship.", "Aucun mentorat actif.")
                                                     : T::Text("Loading mentorship…", "Chargement du mentorat…"),
                                     "friends-empty"));
    }
}

// friendsActions must be set before the call, as it is dereferenced without a check.
void Mentorship::BuildMentorshipActions() {
    Friends& friends = *app_.friends;
    ui::Element& bar = *friends.friendsActions;
    if (findingMentor) {
        bar.Add(MobileUi::Action(
            T::Text("Back", "Retour"), [this] { ReturnToMentorship(); }, "friends-popup-action"));
        return;
    }
    // With nothing selected the id is 0, which finds no peer because TryMentorPeer refuses ids
    // below 1.
    if (const Mentor* peer = FindMentor(friends.selectedContact)) {
        if (peer->Channel > 0) {
            // The name is copied into the action, because a new "mentor_list" clears the vector
            // that peer points into.
            bar.Add(MobileUi::Action(
                T::Text("Whisper", "Chuchoter"), [this, name = peer->Name] { app_.chat->OpenWhisperComposer(name); },
                "friends-popup-action"));
        }
        friends.AddFriendCommand(T::Text("End mentorship", "Terminer le mentorat"),
                                 Text::Format("mentor end {0}", peer->Id));
    }
    const bool hasMentor = std::any_of(mentors.begin(), mentors.end(), [](const Mentor& m) { return m.IsMentor; });
    // Waits for the list, so that a player who already has a mentor is not offered a search while
    // it loads.
    if (mentorListReady && !hasMentor) {
        bar.Add(MobileUi::Action(
            T::Text("Find a mentor", "Trouver un mentor"),
            [this] {
                Friends& owner = *app_.friends;
                // Has to be set before the answer arrives, or "mentor_candidates" would be
                // ignored. Clearing the ready flag and the old ids makes the redraw below show the
                // waiting text instead of the last search's friends.
                findingMentor = true;
                mentorCandidatesReady = false;
                mentorCandidates.clear();
                owner.selectedContact = 0;
                if (auto* scroll = dynamic_cast<ui::ScrollView*>(owner.friendsRows.get())) {
                    scroll->SetScrollOffset({0, 0});
                }
                owner.RefreshFriendsWindow();
                app_.SendWindowPacket("mentor find");
            },
            "friends-popup-action"));
    }
}

// Works in two passes. For a new id, say 7, it stores 7, sends "mentor menu 7" and adds nothing.
// When "mentor_menu 7 true" arrives the actions are refreshed, and a call with 7 again adds the
// offer. The same id is not asked about twice in a row, and an id of 0 or less only clears the
// candidate.
void Mentorship::AddMentorshipFriendAction(std::int32_t id) {
    if (id != mentorCandidate) {
        mentorCandidate = id;
        mentorCandidateEligible = false;
        if (id > 0) app_.SendWindowPacket(Text::Format("mentor menu {0}", id));
        return;
    }
    if (id > 0 && mentorCandidateEligible) {
        app_.friends->AddFriendCommand(T::Text("Offer mentorship", "Proposer un mentorat"),
                                       Text::Format("mentor offer {0}", id));
    }
}

void Mentorship::ReturnToMentorship() {
    app_.friends->SelectFriendsTab(Friends::MentorshipTab);
}

// Also makes late answers harmless to the new state: with findingMentor false and mentorCandidate
// 0, "mentor_candidates" and "mentor_menu" are ignored. Nothing is redrawn here.
void Mentorship::ResetMentorship() {
    mentors.clear();
    mentorCandidates.clear();
    mentorCandidate = 0;
    mentorCandidateEligible = false;
    mentorListReady = false;
    findingMentor = false;
    mentorCandidatesReady = false;
}

}  // namespace quorvel
