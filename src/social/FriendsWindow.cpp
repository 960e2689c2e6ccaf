// The friends window: its four tabs, the rows and action bar, and the private talk to one friend.
#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/Encyclopedia.h"
#include "content/MobileContentAssets.h"
#include "economy/Miniland.h"
#include "net/GameConnection.h"
#include "platform/async/Spawn.h"
#include "platform/core/Collation.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "social/Friends.h"
#include "social/Mentorship.h"
#include "social/MobileChatText.h"

namespace quorvel {

namespace {

using T = MobileLanguage;

// The actor type that marks players in the targetEntities keys; HandleFriendsPacket tests the same
// value as text in the in and out packets.
constexpr std::int32_t PlayerActor = 1;

// A sortable view of one contact. The name points into a contact map or a target entity, so a Row
// must not outlive the refresh that built it.
struct Row {
    std::int32_t id;
    const std::string* name;
};

// By name ordinally ignoring case, then by id.
void SortRows(std::vector<Row>& rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Comparing both ways finds names that differ only in case: for "ann" and "Ann" neither is
        // less, so the id decides and the order stays the same on each redraw.
        if (Collation::OrdinalLessIgnoringCase(*a.name, *b.name)) return true;
        if (Collation::OrdinalLessIgnoringCase(*b.name, *a.name)) return false;
        return a.id < b.id;
    });
}

}  // namespace

// What one talk window keeps between pressing Send and the result. The overlay is weak because the
// window owns the talk, and it later tells whether that window is still the current one.
struct Friends::Talk {
    std::weak_ptr<ui::Element> overlay;
    TextFieldRef field;
    LabelRef message;
    ElementRef actions;
};

void Friends::OpenFriendsWindow() {
    const ElementRef overlay = app_.gameWindows->OpenOverlay(GameMenuPanel::Friends);
    if (!overlay) return;
    // The style sheet is optional: if it does not load, the window is still built.
    if (auto sheet = MobileUi::LoadStyleSheet(FriendsStyleSheet)) overlay->AddStyleSheet(std::move(sheet));
    auto window = MobileUi::Element("window game-window friends-frame");
    window->Add(MobileUi::BuildTitlebar(T::Text("Friends", "Amis"), [this] { app_.gameWindows->Close(); }));
    auto pane = MobileUi::Element("friends-pane");
    auto rows = MobileUi::VerticalScroll();
    rows->SetName("friends-rows");
    // The member takes its reference before the local one is moved into the pane; it also marks
    // the window as open for the rest of the class.
    friendsRows = rows;
    pane->Add(std::move(rows));
    friendsActions = MobileUi::Element("friends-actions");
    pane->Add(friendsActions);
    window->Add(std::move(pane));
    auto tabs = MobileUi::Element("friends-tabs");
    const std::pair<std::string, std::string> Labels[] = {
        {"Friends", "Amis"}, {"Blacklist", "Liste noire"}, {"Players", "Joueurs"}, {"Mentorship", "Mentorat"}};
    // The array index is the tab number that SelectFriendsTab and RefreshFriendsWindow test, so
    // Labels needs one entry for each button, in that order.
    for (std::size_t i = 0; i < friendsTabs.size(); ++i) {
        const auto tab = static_cast<std::int32_t>(i);
        friendsTabs[i] = MobileUi::Action(
            T::Text(Labels[i].first, Labels[i].second), [this, tab] { SelectFriendsTab(tab); }, "friends-tab");
        tabs->Add(friendsTabs[i]);
    }
    window->Add(std::move(tabs));
    overlay->Add(std::move(window));
    // The presence icons outlive the window, so a later opening reuses them; one that is still
    // null is tried again.
    if (!onlineArt) onlineArt = MobileContentAssets::LoadBuiltInTexture(std::string(FriendsArt) + "online");
    if (!offlineArt) offlineArt = MobileContentAssets::LoadBuiltInTexture(std::string(FriendsArt) + "offline");
    // Comes last because it uses the rows, the action bar and the tab buttons made above, and it
    // draws the first content.
    SelectFriendsTab(0);
}

void Friends::SelectFriendsTab(std::int32_t tab) {
    friendsTab = tab;
    // The same id can be listed on several tabs, so a selection carried over would offer actions
    // for a row the player did not pick here.
    selectedContact = 0;
    app_.mentorship->findingMentor = false;
    // Without a window only the state above changes.
    if (!friendsRows) return;
    friendsActions->EnableClass("mentorship-actions", tab == MentorshipTab);
    static_cast<ui::ScrollView&>(*friendsRows).SetScrollOffset({0, 0});
    for (std::size_t i = 0; i < friendsTabs.size(); ++i) {
        const bool chosen = static_cast<std::int32_t>(i) == tab;
        friendsTabs[i]->EnableClass("friends-tab-selected", chosen);
        Encyclopedia::ApplyFriendsArt(*friendsTabs[i], chosen ? "tab-selected" : "tab");
    }
    RefreshFriendsWindow();
    // Sent after the redraw, so the tab first shows what is already held and does not wait for an
    // answer.
    if (tab == MentorshipTab) app_.SendWindowPacket("mentor list");
}

// Rebuilds the rows of the current tab from the maps, then the action bar. Packet handlers may
// call it at any time, since it returns at once when the window is closed. The selection survives
// a rebuild, because AddFriendsRow marks the selected id again.
void Friends::RefreshFriendsWindow() {
    if (!friendsRows) return;
    FriendsList().Clear();
    std::vector<Row> rows;
    // Stays null on the mentorship tab, whose rows are not counted here, so no placeholder is
    // added there.
    const char* empty = nullptr;
    if (friendsTab == 0) {
        for (const auto& [id, contact] : friendContacts) rows.push_back({id, &contact.Name});
        SortRows(rows);
        // Moves online friends to the front and keeps the name order inside both groups: Ann
        // (offline), Bob (online), Cid (online) becomes Bob, Cid, Ann. A plain partition could
        // lose that order.
        std::stable_partition(rows.begin(), rows.end(),
                              [this](const Row& row) { return friendContacts.at(row.id).Online; });
        for (const Row& row : rows) {
            const Contact& contact = friendContacts.at(row.id);
            const std::string name =
                contact.Level > 0 ? Text::Format("{0} (Lv. {1})", contact.Name, contact.Level) : contact.Name;
            AddFriendsRow(row.id, name, nullptr, contact.Online ? onlineArt : offlineArt, nullptr);
        }
        empty = "No friends yet";
    } else if (friendsTab == 1) {
        for (const auto& [id, name] : blockedContacts) rows.push_back({id, &name});
        SortRows(rows);
        for (const Row& row : rows) AddFriendsRow(row.id, *row.name, nullptr, nullptr, nullptr);
        empty = "No blocked players";
    } else if (friendsTab == 2) {
        // Row carries no level, so the entity is kept beside its id. Both vectors are filled in
        // the same step, which is why the search below must find a match and is not checked.
        std::vector<std::pair<std::int32_t, const TargetHud::TargetEntity*>> players;
        for (const auto& [key, entity] : app_.targetHud->targetEntities) {
            // Skips the player's own character and keys whose entity is null.
            if (key.type == PlayerActor && key.id != app_.playerId && entity) {
                rows.push_back({key.id, &entity->Name});
                players.emplace_back(key.id, entity.get());
            }
        }
        SortRows(rows);
        for (const Row& row : rows) {
            const auto found = std::find_if(players.begin(), players.end(),
                                            [&row](const auto& player) { return player.first == row.id; });
            const std::int32_t level = found->second->Level;
            const std::string levelText = level > 0 ? Text::Format("{0}", level) : "-";
            AddFriendsRow(row.id, *row.name, &levelText, nullptr, nullptr);
        }
        empty = "No other players here";
    } else {
        app_.mentorship->BuildMentorshipRows();
    }
    if (empty && rows.empty()) FriendsList().Add(FriendCell(empty, "friends-empty"));
    RefreshFriendsActions();
}

void Friends::AddFriendsRow(std::int32_t id, const std::string& name, const std::string* level,
                            std::shared_ptr<const ui::Texture> icon, const std::string* detail) {
    // A plain element, not a button: a button places what it holds over its own text instead of in a row.
    auto row = MobileUi::Element("friends-row");
    // Stored as std::int32_t, the exact type the click handler asks any_cast for; another integer
    // type would give null there and the row would never be highlighted after a click.
    row->SetUserData(id);
    row->EnableClass("friends-row-selected", id == selectedContact);
    if (icon) {
        auto image = std::make_shared<ui::Image>();
        image->AddClass("friend-presence");
        // The icon takes no pointer input, so a press on it reaches the row behind it.
        image->SetPickingMode(ui::PickingMode::Ignore);
        image->SetTexture(std::move(icon));
        row->Add(std::move(image));
    }
    if (detail) {
        row->AddClass("mentorship-card");
        auto labels = MobileUi::Element("mentorship-card-labels");
        labels->SetPickingMode(ui::PickingMode::Ignore);
        labels->Add(FriendCell(name, "friends-name"));
        labels->Add(FriendCell(*detail, "mentorship-card-detail"));
        row->Add(std::move(labels));
    } else {
        row->Add(FriendCell(name, "friends-name"));
    }
    if (level) row->Add(FriendCell(*level, "friends-level"));
    row->RegisterCallback<ui::ClickEvent>([this, id](ui::ClickEvent&) {
        // A second click on the same row clears the selection: with 12 selected, clicking 12 gives
        // 0 and clicking 15 gives 15.
        selectedContact = selectedContact == id ? 0 : id;
        if (!friendsRows) return;
        // Restyles the existing rows and does not call RefreshFriendsWindow, which would clear the
        // very row whose click is being handled and build the list again.
        for (ui::Element* each : friendsRows->QueryAll<ui::Element>()) {
            if (!each->HasClass("friends-row")) continue;
            const auto* carried = std::any_cast<std::int32_t>(&each->UserData());
            each->EnableClass("friends-row-selected", carried && *carried == selectedContact && selectedContact != 0);
        }
        RefreshFriendsActions();
    });
    FriendsList().Add(std::move(row));
}

std::shared_ptr<ui::Label> Friends::FriendCell(std::string value, std::string_view style) {
    return MobileUi::PlainText(std::move(value), style);
}

void Friends::AddFriendActionButton(std::string title, std::function<void()> action) {
    friendsActions->Add(MobileUi::Action(std::move(title), std::move(action), "friends-popup-action"));
}

// Adds a button that sends one packet and drops the selection. It does not edit the contact maps,
// so a deleted friend stays listed until a packet from the server changes them. The packet goes
// out first, because the redraw clears the action bar that holds this button.
void Friends::AddFriendCommand(std::string title, std::string packet) {
    AddFriendActionButton(std::move(title), [this, packet] {
        app_.SendWindowPacket(packet);
        selectedContact = 0;
        RefreshFriendsWindow();
    });
}

// Rebuilds the action bar for the current tab and selection. The selected id is looked up again
// each time, because the contact or player may have gone since the click; then no command for it
// is offered.
void Friends::RefreshFriendsActions() {
    if (!friendsActions) return;
    friendsActions->Clear();
    Mentorship& mentorship = *app_.mentorship;
    // With nothing selected this finds nothing, as ReadFriendList accepts only ids above 0.
    const auto selectedFriend = friendContacts.find(selectedContact);
    const bool onlineFriend =
        friendsTab == 0 && selectedFriend != friendContacts.end() && selectedFriend->second.Online;
    // Called on every tab; 0 tells it that no online friend is selected.
    mentorship.AddMentorshipFriendAction(onlineFriend ? selectedContact : 0);
    if (friendsTab == MentorshipTab) mentorship.BuildMentorshipActions();
    const std::int32_t id = selectedContact;
    if (id != 0 && friendsTab == 0 && selectedFriend != friendContacts.end()) {
        if (selectedFriend->second.Online) {
            // Copied because the buttons can outlive this map entry: ReadFriendList clears the map
            // before it refills it.
            const std::string name = selectedFriend->second.Name;
            AddFriendActionButton(T::Text("Chat", "Discuter"), [this, id, name] { OpenFriendTalk(id, name); });
            AddFriendActionButton("Whisper", [this, name] { app_.chat->OpenWhisperComposer(name); });
            AddFriendActionButton(T::Text("Visit Miniland", "Visiter le Minipays"),
                                  [this, id] { app_.miniland->JoinPersonalMiniland(id); });
        }
        // Offered for offline friends too, unlike the three actions above. For id 12 the packet is
        // "fdel 12".
        AddFriendCommand("Delete", Text::Format("fdel {0}", id));
    } else if (id != 0 && friendsTab == 1 && blockedContacts.contains(id)) {
        AddFriendCommand("Delete", Text::Format("bldel {0}", id));
    } else if (id != 0 && friendsTab == 2) {
        const auto actor = app_.targetHud->targetEntities.find({PlayerActor, id});
        // The player may have left the map, and a blocked one gets no actions here; Delete on the
        // blacklist tab is the way back.
        if (actor != app_.targetHud->targetEntities.end() && actor->second && !blockedContacts.contains(id)) {
            if (!friendContacts.contains(id)) AddFriendCommand("Add friend", Text::Format("fins 1 {0}", id));
            AddFriendCommand("Block", Text::Format("blins {0}", id));
            AddFriendCommand("Invite party", Text::Format("pjoin 0 {0}", id));
            AddFriendCommand("Exchange", Text::Format("req_exc 1 {0}", id));
            const std::string name = actor->second->Name;
            AddFriendActionButton("Whisper", [this, name] { app_.chat->OpenWhisperComposer(name); });
        }
    }
    // Must follow every call that can add a button, the mentorship ones included, so that an empty
    // bar takes no room.
    friendsActions->Style().SetDisplay(friendsActions->Children().empty() ? ui::Display::None : ui::Display::Flex);
}

void Friends::OpenFriendTalk(std::int32_t id, std::string name) {
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::None, T::Text("Chat with " + name, "Discuter avec " + name), 390);
    if (!body) return;
    auto talk = std::make_shared<Talk>();
    // Read right after OpenWindow, while the current overlay is the one belonging to this talk.
    talk->overlay = app_.gameWindows->Overlay();
    talk->field = MobileUi::Field(*body, T::Text("Message", "Message"));
    // The field accepts 120 while a message is cleaned with a limit of 60, so the limit is applied
    // on Send and not while typing.
    talk->field->SetMaxLength(TalkFieldLimit);
    talk->message = MobileUi::PlainText("", "body-copy");
    body->Add(talk->message);
    talk->actions = MobileUi::Element("actions");
    // The window owns the talk; its buttons only see it.
    body->SetUserData(talk);
    // A strong pointer in the Send button would form a cycle, talk to actions to button and back
    // to talk, and the talk would never be freed.
    const std::weak_ptr<Talk> weak = talk;
    talk->actions->Add(MobileUi::Action(T::Text("Send", "Envoyer"), [this, weak, id, name] {
        const std::shared_ptr<Talk> talk = weak.lock();
        if (!talk) return;
        const std::string text = MobileChatText::CleanChatText(talk->field->Value(), TalkLimit);
        // With nothing left after cleaning, or no connection, the window stays open and the typed
        // text is kept.
        if (text.empty() || !app_.game) return;
        // Disabled before the send starts, so a second press cannot send the message twice; only a
        // failed send enables it again.
        talk->actions->SetEnabled(false);
        Spawn(app_.GetEngine().GetMainLoop(),
              AwaitFriendTalk(talk, Text::Format("btk {0} {1}", id, MobileChatText::EncodeChatText(text)),
                              T::Text("To " + name + ": " + text, "À " + name + " : " + text)),
              "Friends::AwaitFriendTalk");
    }));
    talk->actions->Add(MobileUi::Action(T::Text("Cancel", "Annuler"), [this] { app_.gameWindows->Close(); }));
    body->Add(talk->actions);
}

// Sends the packet, then reports in the chat or in the talk window. The arguments are taken by
// value because the coroutine outlives the click that started it, and the shared pointer keeps the
// talk alive meanwhile.
Task<void> Friends::AwaitFriendTalk(std::shared_ptr<Talk> talk, std::string packet, std::string line) {
    // Taken before the wait, so the check afterwards uses a local and touches no member of an
    // object that may be gone.
    const CancellationToken destruction = app_.lifetime.Token();
    Task<bool> sending = app_.game->Send(std::move(packet));
    const bool sent = co_await std::move(sending);
    if (destruction.IsCancellationRequested()) co_return;
    const ElementRef overlay = talk->overlay.lock();
    // The player may have closed the talk or opened another window during the wait. Without this
    // check, Close below would shut that other window.
    if (!overlay || app_.gameWindows->Overlay() != overlay) co_return;
    if (sent) {
        app_.chat->AddChatLine(line, 5, false, std::nullopt);
        app_.gameWindows->Close();
        co_return;
    }
    // The text is still in the field, so the player can simply press Send again.
    talk->message->SetText(T::Text("Could not send. Try again.", "Échec de l'envoi. Réessayez."));
    talk->actions->SetEnabled(true);
}

}  // namespace quorvel
