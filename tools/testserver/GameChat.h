#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {

// What the stand-in's game server does with chat. A character in the world may send:
//   "say {text}"        -> "say 1 {id} 0 {text}" to the other characters on its map; each draft link
//                          "[i:{vnum}@{bag}.{slot}.{nonce}]" of an item it holds there is answered to it with
//                          "chat_item {nonce} {link}" and relayed as that server link (with a detail record for
//                          weapons and armour);
//   "/{name} {text}"    -> "spk 1 {id} 5 {its name} {text}" to the character of that name (any letter case) and
//                          "spk 1 {id} 5 {the name} -> {text}" back to it; for a name nobody in the world has,
//                          "spk 1 0 11 - {name} is not online." back to it.
// Texts travel in the chat codec's form as the client wrote them. Every character also hears one of its map's
// NPCs say one of its own lines ("spk 2 {id} 0 {name} {line}") now and then: first after 20 s in the world, then every
// 30 to 60 s, by the world's clock. Safe to call from the server's connection threads.
class GameChat {
public:
    // A character in the world as chat sees it.
    struct Speaker {
        std::int32_t id = 0;
        std::string name;
        std::int32_t mapId = 0;
    };
    // What one packet makes: the reply to its sender, and lines for other characters by player id.
    struct Outcome {
        std::vector<std::string> reply;
        std::vector<std::pair<std::int32_t, std::string>> others;
    };

    static constexpr double FirstChatterSeconds = 20;
    static constexpr double ChatterSeconds = 30;  // to twice this

    // `present` holds every character in the world, the sender among them; `bags` the sender's.
    static Outcome Answer(const Speaker& sender, const std::vector<Speaker>& present, const GameInventory::Bags& bags,
                          const std::string& packet);
    // The server link of a held item: "[i:{vnum}|e_info,…]" for a weapon or armour of the catalog, else
    // "[i:{vnum}]".
    static std::string ItemLink(const GameInventory::Item& item);
    // A command typed on the stand-in's input: "chat {channel} {text}" -> a channel message from the server
    // ("spk 1 0 {channel} Quorvel {text}"), "talk {friend id} {text}" -> a friend's message ("talk {id} {text}");
    // none for anything else.
    static std::vector<std::string> Command(const std::string& line);

    // An NPC of the map speaking to the character, when its time has come (`now` in seconds of its clock).
    std::vector<std::string> Chatter(std::int32_t playerId, const std::vector<WorldActor>& mapActors, double now);

private:
    struct Listener {
        double nextAt = -1;  // -1 until first heard
        std::minstd_rand random;
        std::size_t line = 0;
    };

    std::mutex mutex_;
    std::map<std::int32_t, Listener> listeners_;
};

}  // namespace quorvel::testserver
