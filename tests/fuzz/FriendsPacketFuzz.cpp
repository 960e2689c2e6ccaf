// Fuzz target: lines of friends packets ("finit", "finfo", "blinit", "in", "out", the friend request) through the
// window stage of a started app with the friends window open, its tab picked by each line's first byte and its
// first row tapped. After every line the contacts must hold only ids above 0. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "SocialFuzz.h"
#include "app/GamePacket.h"
#include "app/MobileGameWindows.h"
#include "net/GameConnection.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "social/Friends.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartSocialApp("quorvel-friends-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* const app = started.app;
    Friends& friends = *app->friends;
    friends.OpenFriendsWindow();
    fuzz::RouteLines(
        *app, data, size,
        [&](std::string_view line) {
            if (!line.empty() && friends.friendsRows) friends.SelectFriendsTab(static_cast<unsigned char>(line[0]) % 4);
        },
        [&] {
            for (const auto& [id, contact] : friends.friendContacts) fuzz::Require(id > 0);
            for (const auto& [id, name] : friends.blockedContacts) fuzz::Require(id > 0);
            if (!friends.friendsRows) return;
            for (ui::Element* row : friends.FriendsList().QueryAll<ui::Element>()) {
                if (!row->HasClass("friends-row")) continue;
                ui::ClickEvent click;
                row->SendEvent(click);
                break;
            }
        });
    runner.Step();
    app->gameWindows->Close();
    friends.ResetFriendsWindow();
    return 0;
}
