#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testserver/GameCompanions.h"
#include "testserver/GameFarm.h"
#include "testserver/GameGroundItems.h"
#include "testserver/GameInventory.h"
#include "testserver/GameMaps.h"
#include "testserver/GameNotices.h"
#include "testserver/GameOptions.h"
#include "testserver/GamePortals.h"
#include "testserver/GameQuests.h"
#include "testserver/GameQuicklist.h"
#include "testserver/GameScenes.h"
#include "testserver/GameStatus.h"
#include "testserver/GameTargets.h"
#include "testserver/GameTrades.h"
#include "testserver/GameWarehouses.h"
#include "testserver/GameWorld.h"
#include "testserver/LobbyCharacterRecord.h"
#include "testserver/LoginEndpoint.h"
#include "testserver/StoredWorld.h"
#include "testserver/TestServer.h"

// The game server's character lobby, for the stand-in's channel endpoint.
namespace quorvel::testserver {

// The lobby of every channel: the sessions the login server opened, up to three characters per game account,
// and what each connection sent. Kept in memory; safe to call from the server's connection threads.
//
// A connection opens with the three frames a session was issued for (key, game account user name, token), gets
// the character list ("clist_start", one "clist" per character, "clist_end"), and may then send:
//   "Char_NEW {name} {slot} {appearance} {hair style} {hair colour}" -> a new list, or "info {refusal}";
//   "Char_DEL {slot} {game account user name}"                      -> a new list, or "info {refusal}";
//   "select {slot}"                                                  -> "OK", or "info {refusal}";
//   "game_start" after an accepted "select"                          -> the world entry (GameWorld::Enter),
//                                                                       the character's own state
//                                                                       (GameStatus::Enter), the bags
//                                                                       (GameInventory::Enter), the options
//                                                                       (GameOptions::Enter), the quests kept
//                                                                       (GameQuests::Enter) and the quicklist
//                                                                       (GameQuicklist::Enter);
//   in the world, "walk"                                             -> GameWorld::Walk (a correction or nothing);
//   in the world, the attacks                                        -> GameWorld::Attack; each monster felled
//                                                                       gives experience (GameStatus::Gain, the
//                                                                       lobby lists the level reached), counts for
//                                                                       the quests (GameQuests::CountKill) and
//                                                                       leaves its loot where it fell
//                                                                       (GameGroundItems::LootOf) for everyone on
//                                                                       the map;
//   in the world, the item actions                                   -> GameInventory::Answer; what it eats or
//                                                                       drinks restores the vitals
//                                                                       (GameStatus::RestoredBy);
//   in the world, the specialist and rest requests                   -> GameStatus::Answer, a change of form
//                                                                       told to the others on the map too;
//   in the world, the answers to the notices' questions               -> GameNotices::Reply;
//   in the world, the target query                                   -> GameTargets::Answer;
//   in the world, the option changes                                 -> GameOptions::Answer;
//   in the world, the quicklist edits                                -> GameQuicklist::Answer;
//   in the world, the guard stance                                   -> its buff (GameBuffs::Answer);
//   in the world, the companion's steps and attacks                 -> GameCompanions::Answer;
//   in the world, the achievement lists and another character's sheet -> GameAchievements::Answer;
//   in the world, the detail questions and the card's points         -> GameInspection::Answer;
//   in the world, the ground-item pickups                             -> GameGroundItems::Answer, the taking
//                                                                       told to the others on the map too, the
//                                                                       item put into the bags
//                                                                       (GameInventory::Give) and counted for the
//                                                                       quests (GameQuests::CountPickup);
//   in the world, the end of a story scene                           -> GameScenes::Answer (recorded);
//   in the world, NPC talk, shops, crafting and workshops             -> GameShops::Answer;
//   in the world, "say" and whispers                                  -> GameChat::Answer, the others' lines
//                                                                       queued for them;
//   in the world, trades and personal shops                          -> GameTrades::Answer, the others' lines
//                                                                       queued for them;
//   in the world, deposits, withdrawals and moves in the warehouse    -> GameWarehouses::Answer;
//   anything else, the keep-alive "0" and "pulse" among it            -> recorded only.
// Lines a test pushes to a character in the world, the changes of its own state, then the moves on its map
// (GameWorld::TakeMoves), the ends of its buffs (GameBuffs::TakeExpired) and its map's NPC talk
// (GameChat::Chatter), follow the reply to its connection's next packet; with a push interval set they also go
// out on their own, as a game server sends them.
// A connection whose opening matches no session gets "fail" and is closed.
class GameLobby {
public:
    static constexpr std::int32_t Slots = 3;
    static constexpr std::int32_t Appearances = 2;
    static constexpr std::int32_t HairStyles = 2;
    static constexpr std::int32_t HairColors = 10;

    // A packet one connection sent after its opening frames.
    struct Received {
        int connection = 0;  // 1 for the first connection served, and so on
        std::string packet;
    };
    // What one connection carried, in packets: those its client sent after the opening frames, those of them
    // answered (the reply, possibly empty, written), and those sent to it, the answer to its opening included.
    struct Traffic {
        int connection = 0;
        int received = 0;
        int answered = 0;
        int sent = 0;
        bool operator==(const Traffic&) const = default;
    };

    GameLobby();
    // Drops the connections still being served and waits for them to end.
    ~GameLobby();
    GameLobby(const GameLobby&) = delete;
    GameLobby& operator=(const GameLobby&) = delete;

    // Admits the session key the login endpoint handed out for this request (LoginSettings::accepted).
    void OpenSession(int sessionKey, const LoginRequest& request, const AccountBackend::TicketOwner& owner);
    // Serves one game connection until the client leaves or the connection drops.
    void Serve(WebSocketSession& session);

    // Drops every connection being served, without a close frame (a lost connection, as the client sees it).
    void DropConnections();
    // Every packet is taken up only after this many seconds of real time, as by a busy server; 0 by default.
    void SetAnswerDelay(double seconds);
    // A character in the world is sent what its world did (what follows a reply) on its own, when there is
    // anything, every `seconds` of the world's clock (looked at every `seconds` of real time); such a push counts
    // as sent, not as an answer. 0, the default, leaves it all to the replies. Taken up by connections served
    // from then on.
    void SetPushInterval(double seconds);

    // What tests look at and arrange.
    void AddCharacter(std::int32_t gameAccountId, LobbyCharacterRecord character);
    // Queues packets for the connection whose character is in the world as `playerId`; they go out after the
    // reply to its next packet (the keep-alive at the latest).
    void Push(std::int32_t playerId, std::vector<std::string> packets);
    // Queues packets, as Push does, for every character in the world now.
    void Broadcast(const std::vector<std::string>& packets);
    // Queues, as Push does, for every character in the world now the packets `packets` gives for its map.
    // Returns how many packets were queued.
    std::size_t BroadcastOnMaps(const std::function<std::vector<std::string>(std::int32_t mapId)>& packets);
    // Every character in the world attacks its nearest monster as its "u_s" would; the answers go with the reply
    // to its next packet.
    void AttackNearest();
    std::map<std::int32_t, LobbyCharacterRecord> Characters(std::int32_t gameAccountId) const;
    // Every character of every game account, as a store keeps them (AddCharacter puts one back).
    std::vector<StoredCharacter> StoredCharacters() const;
    // Called, outside the lobby's lock, after a character was made or deleted or reached a new level.
    void OnCharactersChanged(std::function<void()> changed);
    std::vector<Received> ReceivedPackets() const;
    // Of every connection whose opening has been answered, in the order served.
    std::vector<Traffic> ConnectionTraffic() const;
    GameWorld& World();
    const GamePortals& Portals() const;
    GameInventory& Inventory();
    GameCompanions& Companions();
    GameStatus& Status();
    GameNotices& Notices();
    GameTargets& Targets();
    GameOptions& Options();
    GameGroundItems& GroundItems();
    GameQuests& Quests();
    GameQuicklist& Quicklist();
    GameFarm& Farm();
    // Starts a timed buff on a character in the world; its "bf" goes with the reply to its next packet, its end
    // with the first reply after its time is up.
    void ApplyBuff(std::int32_t playerId, std::int32_t card, std::int32_t tenths);

    // Takes a character in the world into its personal miniland (its arrival cell), with the furniture and the
    // items lying there; false when it is not in the world.
    bool EnterMiniland(std::int32_t playerId);
    // Takes a character in the world and in a family to the family miniland (the farm's arrival cell), with the
    // farm and the items lying there; false when it is not in the world or in no family.
    bool EnterFamilyMiniland(std::int32_t playerId);
    // Lays an item on a map cell and tells the characters on that map; the item's id. What a monster's death
    // leaves behind goes through here.
    std::int32_t DropGroundItem(std::int32_t mapId, std::int32_t x, std::int32_t y, std::int32_t vnum,
                                std::int32_t amount = 1);
    // A command typed on the stand-in's input: "miniland" takes every character in the world into its miniland,
    // "farm" every character in a family to the family miniland (and asks the others to found one),
    // "drop VNUM" lays that item beside every character in the world, "story ID" and "weather KIND [night]" go to
    // the scenes (GameScenes::Command) for each character's map, "attack" makes every character in the world
    // attack its nearest monster (AttackNearest), "effect NUMBER" shows that world effect ("eff") on every
    // character in the world to everyone on its map, "wings UPGRADE" puts every character in the world into its
    // specialist form with wings of that upgrade ("c_mode" to its map), "buff CARD SECONDS" puts that timed buff on
    // every character in the world, "armor RARITY UPGRADE" gives every character's worn armour that grade ("equip"
    // to it, "eq" to the others on its map), "chat CHANNEL TEXT" and "talk FRIEND TEXT" send a channel or friend
    // message to every character (GameChat::Command), "family" asks every character in the world for the name of
    // a family to found (the NPC's "inbox #glmk^ 14 1 Create"), "family bot NAME" makes a bot the server plays
    // a member of the family of the first character in the world that is in one; anything else goes to the notices
    // (GameNotices::Command) and its packets to every character. Returns a line saying what was done.
    std::string Command(const std::string& line);
    GameScenes& Scenes();
    // Trades and personal shops (GameTrades), and the warehouses (GameWarehouses): "trade" has Brin ask every
    // character in the world to trade, "brinshop" opens his shop beside each, "brinbuys" has him buy from each
    // character's shop, "warehouse" opens each character's warehouse (its game account's), "familywarehouse" that
    // of each character's family (with its newest movements on the family miniland).
    GameTrades& Trades();
    GameWarehouses& Warehouses();
    // The player id the world knows a lobby character by (the same on every connection and channel).
    std::int32_t PlayerId(std::int32_t gameAccountId, std::int32_t slot);
    // The game account user names of the connections served, in order (a refused opening gives "").
    std::vector<std::string> Openings() const;

    // The reply texts of the refusals.
    static constexpr const char* BadName = "This name cannot be used.";
    static constexpr const char* NameTaken = "This name is already taken.";
    static constexpr const char* SlotTaken = "This slot already holds a character.";
    static constexpr const char* BadCreation = "The character could not be created.";
    static constexpr const char* BadDeletion = "The character could not be deleted.";
    static constexpr const char* EmptySlot = "There is no character in this slot.";
    static constexpr const char* BadSession = "The game session is not valid.";

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvel::testserver
