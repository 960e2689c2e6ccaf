#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Friends and the blacklist, friend requests.
class Friends {
public:
    struct Contact {
        std::string Name;
        bool Online = false;
    };

    explicit Friends(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, Contact> friendContacts;
    std::map<std::int32_t, Contact> blockedContacts;
    std::array<ButtonRef, 4> friendsTabs;
    std::optional<std::int32_t> selectedContact;
    ElementRef friendsRows;

    void CloseFriendsWindow();
    // Claims a friend request while the HUD page is shown and opens its window.
    bool HandleFriendsPacket(const GamePacket& fields);
    void OpenFriendsWindow() {}
    void ResetFriendsWindow();

private:
    void ShowFriendRequest(const GamePacket& fields);

    MobileApp& app_;
};

}  // namespace quorvel
