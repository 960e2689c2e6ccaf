#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/async/Task.h"

namespace quorvel::ui {
class Element;
class Label;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// Friends and the blacklist: the contacts the server sends, the friends window with its four tabs, the
// private talk to one friend and the friend request.
class Friends {
public:
    static constexpr std::int32_t MentorshipTab = 3;
    static constexpr std::string_view FriendsArt = "Quorvel/Friends/";
    static constexpr std::string_view FriendsStyleSheet = "Quorvel/MobileFriends";
    static constexpr std::size_t TalkFieldLimit = 120;
    static constexpr std::size_t TalkLimit = 60;

    struct Contact {
        std::string Name;
        bool Online = false;
        // 0 when unknown.
        std::int32_t Level = 0;
    };

    explicit Friends(MobileApp& app);
    ~Friends();

    std::map<std::int32_t, Contact> friendContacts;
    std::map<std::int32_t, std::string> blockedContacts;
    std::int32_t friendsTab = 0;
    // 0 when none.
    std::int32_t selectedContact = 0;
    ElementRef friendsRows;
    ElementRef friendsActions;
    std::array<ButtonRef, 4> friendsTabs;
    std::shared_ptr<const ui::Texture> onlineArt;
    std::shared_ptr<const ui::Texture> offlineArt;

    // Reads the contact lists and presence; claims only a friend request it opened a window for.
    bool HandleFriendsPacket(const GamePacket& fields);
    void OpenFriendsWindow();
    void SelectFriendsTab(std::int32_t tab);
    void RefreshFriendsWindow();
    void RefreshFriendsActions();
    // One row; an empty level, no icon or an empty detail leave that part out.
    void AddFriendsRow(std::int32_t id, const std::string& name, const std::string* level,
                       std::shared_ptr<const ui::Texture> icon, const std::string* detail);
    static std::shared_ptr<ui::Label> FriendCell(std::string value, std::string_view style);
    void AddFriendCommand(std::string title, std::string packet);
    void OpenFriendTalk(std::int32_t id, std::string name);
    bool ShowFriendRequest(const GamePacket& fields);
    void ReplyToFriendRequest(const std::string& packet);
    void CloseFriendsWindow();
    void ResetFriendsWindow();
    // The rows' content: what the rows scroll.
    ui::Element& FriendsList() const;
    // Whether the friends window's rows are open.
    bool FriendsWindowOpen() const;

private:
    struct Talk;
    void ReadFriendList(const GamePacket& fields);
    void ReadFriendPresence(const GamePacket& fields);
    void ReadBlacklist(const GamePacket& fields);
    void ScheduleFriendsRefresh();
    void AddFriendActionButton(std::string title, std::function<void()> action);
    Task<void> AwaitFriendTalk(std::shared_ptr<Talk> talk, std::string packet, std::string line);

    MobileApp& app_;
};

}  // namespace quorvel
