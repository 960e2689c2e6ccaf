#include "social/Friends.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "social/Mentorship.h"
#include "social/MobileChatText.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

void Friends::CloseFriendsWindow() {
    selectedContact.reset();
    friendsRows.reset();
    friendsTabs = {};
    app_.mentorship->mentorCandidate.reset();
    app_.mentorship->mentorSearching = false;
}

bool Friends::HandleFriendsPacket(const GamePacket& fields) {
    // The friend lists and the players tab come with the friends window.
    if (!fields.Is("dlgi") || fields.Count() != 5 || fields[3] != "FRIEND_REQUEST") return false;
    const ElementRef& page = app_.gameWindows->Page();
    std::int32_t player = 0;
    if (!page || !page->IsAttached() || !PlayerInvitation::TryPlayerInvitation(fields, "fins", 1, 2, player)) {
        return false;
    }
    ShowFriendRequest(fields);
    return true;
}

void Friends::ShowFriendRequest(const GamePacket& fields) {
    MobileGameWindows& windows = *app_.gameWindows;
    const ElementRef body = windows.OpenWindow(GameMenuPanel::FriendRequest, "Friend request", 360);
    const std::string name = MobileChatText::ChatName(Text::UrlUnescape(fields[4]));
    auto text = MobileUi::Text(name + " wants to add you as a friend.", "body-copy");
    text->SetRichText(false);
    body->Add(std::move(text));
    auto actions = MobileUi::Element("quest-actions");
    for (const auto& [label, reply] : {std::pair{"Accept", fields[1]}, std::pair{"Decline", fields[2]}}) {
        actions->Add(MobileUi::Action(label, [this, packet = reply] {
            app_.SendWindowPacket(packet);
            app_.gameWindows->Close();
        }));
    }
    body->Add(std::move(actions));
}

void Friends::ResetFriendsWindow() {
    friendContacts.clear();
    blockedContacts.clear();
}

}  // namespace quorvel
