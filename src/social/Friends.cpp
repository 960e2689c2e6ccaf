/*
 * Turns the server's friend, presence and blacklist packets into two contact maps and redraws the
 * friends window from them. A list packet replaces its whole map, while a presence packet only
 * edits entries already there. Redraws go through RefreshFriendsWindow, which does nothing while
 * friendsRows is null, so data may arrive before the window exists. Friend requests take a
 * separate path: a small window whose buttons send back the reply text the packet brought.
 */
#include "social/Friends.h"

#include <algorithm>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Mentorship.h"
#include "social/MobileChatText.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

Friends::Friends(MobileApp& app) : app_(app) {}

Friends::~Friends() = default;

bool Friends::HandleFriendsPacket(const GamePacket& fields) {
    if (fields.Is("finit")) {
        ReadFriendList(fields);
    } else if (fields.Is("finfo")) {
        ReadFriendPresence(fields);
    } else if (fields.Is("blinit")) {
        ReadBlacklist(fields);
    } else if (fields.Is("in") || fields.Is("out")) {
        // friendsTab keeps its value after the window closes, so the open check is needed too:
        // ScheduleFriendsRefresh dereferences friendsRows.
        if (fields[1] == "1" && friendsTab == 2 && FriendsWindowOpen()) ScheduleFriendsRefresh();
    } else if (fields.Is("dlgi") && fields.Count() == 5 && fields[3] == "FRIEND_REQUEST") {
        return ShowFriendRequest(fields);
    }
    return false;
}

void Friends::ReadFriendList(const GamePacket& fields) {
    // A packet with no valid record leaves the list empty, and a repeated id keeps its last
    // record. For example 12|0|1|Ann|30 stores id 12, online, level 30; without the last part the
    // level is 0.
    friendContacts.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '|');
        if (parts.size() != 4 && parts.size() != 5) continue;
        const auto id = Text::TryParseInt(parts[0]);
        if (parts[1] != "0" || (parts[2] != "0" && parts[2] != "1") || !id || *id <= 0 || parts[3].empty()) continue;
        friendContacts[*id] = {MobileChatText::ChatName(parts[3]), parts[2] == "1",
                               parts.size() == 5 ? Text::ParseInt(parts[4]) : 0};
    }
    RefreshFriendsWindow();
}

void Friends::ReadFriendPresence(const GamePacket& fields) {
    if (fields.Count() < 2) return;
    bool peerChanged = false;
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        // 12.1.30 marks friend 12 online at level 30; 12.0 marks them offline and keeps the level
        // already held.
        if (parts.size() != 2 && parts.size() != 3) continue;
        const auto id = Text::TryParseInt(parts[0]);
        if ((parts[1] != "0" && parts[1] != "1") || !id) continue;
        const auto found = friendContacts.find(*id);
        if (found == friendContacts.end()) continue;
        Contact& contact = found->second;
        const bool online = parts[1] == "1";
        // Must be compared before Online is overwritten. However many mentors change, one request
        // after the loop covers them.
        if (contact.Online != online && app_.mentorship->FindMentor(*id)) peerChanged = true;
        contact.Online = online;
        if (parts.size() == 3) contact.Level = Text::ParseInt(parts[2]);
    }
    if (peerChanged) app_.SendWindowPacket("mentor list");
    if (friendsTab == 0 || friendsTab == MentorshipTab) RefreshFriendsWindow();
}

void Friends::ReadBlacklist(const GamePacket& fields) {
    blockedContacts.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        const std::string& field = fields[i];
        const std::size_t bar = field.find('|');
        if (bar == std::string::npos) continue;
        const auto id = Text::TryParseInt(std::string_view(field).substr(0, bar));
        const std::string name = field.substr(bar + 1);
        if (!id || *id <= 0 || name.empty()) continue;
        blockedContacts[*id] = MobileChatText::ChatName(name);
    }
    RefreshFriendsWindow();
}

void Friends::ScheduleFriendsRefresh() {
    // The callback holds the rows weakly and compares them with friendsRows, so it does nothing if
    // the window was closed or reopened before it runs.
    const std::weak_ptr<ui::Element> rows = friendsRows;
    friendsRows->Schedule(
        [this, rows] {
            if (const ElementRef same = rows.lock(); same && same == friendsRows) RefreshFriendsWindow();
        },
        0);
}

bool Friends::ShowFriendRequest(const GamePacket& fields) {
    const ElementRef& page = app_.gameWindows->Page();
    std::int32_t player = 0;
    if (!page || !page->IsAttached() || !PlayerInvitation::TryPlayerInvitation(fields, "fins", 1, 2, player)) {
        return false;
    }
    MobileGameWindows& windows = *app_.gameWindows;
    const ElementRef body = windows.OpenWindow(GameMenuPanel::FriendRequest, "Friend request", 360);
    const std::string name = MobileChatText::ChatName(Text::UrlUnescape(fields[4]));
    body->Add(MobileUi::PlainText(name + " wants to add you as a friend.", "body-copy"));
    auto actions = MobileUi::Element("quest-actions");
    // fields[1] and fields[2] are the complete reply packets, copied into the buttons because
    // fields is only borrowed for this call.
    for (const auto& [label, reply] : {std::pair{"Accept", fields[1]}, std::pair{"Decline", fields[2]}}) {
        actions->Add(MobileUi::Action(label, [this, packet = reply] { ReplyToFriendRequest(packet); }));
    }
    body->Add(std::move(actions));
    return true;
}

void Friends::ReplyToFriendRequest(const std::string& packet) {
    app_.SendWindowPacket(packet);
    app_.gameWindows->Close();
}

void Friends::CloseFriendsWindow() {
    selectedContact = 0;
    Mentorship& mentorship = *app_.mentorship;
    mentorship.mentorCandidate = 0;
    mentorship.mentorCandidateEligible = false;
    mentorship.findingMentor = false;
    // Dropping these references is what makes FriendsWindowOpen false. The contact maps stay, so
    // the next opening can draw from them at once.
    friendsRows.reset();
    friendsActions.reset();
    friendsTabs = {};
}

void Friends::ResetFriendsWindow() {
    friendContacts.clear();
    blockedContacts.clear();
}

ui::Element& Friends::FriendsList() const {
    // Needs an open window: friendsRows must be non-null, and the cast relies on it being the
    // scroll view made in OpenFriendsWindow.
    return static_cast<ui::ScrollView&>(*friendsRows).Content();
}

bool Friends::FriendsWindowOpen() const {
    return friendsRows != nullptr;
}

}  // namespace quorvel
