/*
 * Serves the connections of the channel endpoint: it checks the opening frames against the
 * sessions issued at login, sends the character list, then answers one packet after another. The
 * lobby's own commands are tried first; what they do not take goes, once a character is in the
 * world, through the game components in a fixed order. Everything hangs on one State guarded by
 * one mutex. Lines meant for other characters are queued by player id and leave with that
 * character's next answer or timed push. Socket writes and the store's callback run after the lock
 * is released.
 */
#include "testserver/GameLobby.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "catalogs/CatalogData.h"
#include "net/GameCodecConstants.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"
#include "testserver/GameAchievements.h"
#include "testserver/GameBuffs.h"
#include "testserver/GameChat.h"
#include "testserver/GameCommunity.h"
#include "testserver/GameCompanions.h"
#include "testserver/GameEncyclopedia.h"
#include "testserver/GameEndpoint.h"
#include "testserver/GameFamilies.h"
#include "testserver/GameFriends.h"
#include "testserver/GameGathering.h"
#include "testserver/GameGroups.h"
#include "testserver/GameGuri.h"
#include "testserver/GameInspection.h"
#include "testserver/GameMiniland.h"
#include "testserver/GameMinilandFurnishing.h"
#include "testserver/GamePortals.h"
#include "testserver/GameQuicklist.h"
#include "testserver/GameShops.h"
#include "testserver/GameTimespaces.h"

namespace quorvel::testserver {
namespace {

// What a command is answered with.
struct Reply {
    // "Nothing" means the lobby did not take the command, and Serve then offers the packet to the
    // world's components. The other kinds are final: the character list again, a plain "OK", an
    // "info" line with the refusal text, or the entry into the world.
    enum class Kind { Nothing, List, Ok, Refusal, World } kind = Kind::Nothing;
    std::string refusal;
};

Reply Refuse(std::string text) {
    return Reply{Reply::Kind::Refusal, std::move(text)};
}

// What a login left behind for the channel connection that follows it. The token is kept only as a
// digest, so Serve has to hash what the client sends before it can compare.
struct IssuedSession {
    std::string username;
    std::string tokenDigest;
    std::int32_t gameAccountId = 0;
};

// Used both when a session is issued and when a connection opens, so the two sides must keep the
// same hash and the same hex spelling or no opening would match.
std::string Digest(std::string_view secret) {
    return Text::Hex(Crypto::Sha256(secret));
}

// Folds only A to Z; other bytes, such as those of accented letters, stay as they are. "HeRo"
// becomes "hero", while two names that differ in the case of an accented letter remain different.
std::string FoldedAscii(std::string text) {
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Reads a field as an index below "count". With a count of 4, "0" to "3" are accepted, while "4",
// "-1" and text that is no number give none.
std::optional<std::int32_t> InRange(std::string_view field, std::int32_t count) {
    const auto value = Text::TryParseInt(field);
    if (!value || *value < 0 || *value >= count) return std::nullopt;
    return value;
}

// One "clist" line of the character list. Empty gear or companions are written as "-1", because an
// empty text would leave a gap between two spaces and shift the fields after it.
std::string ListLine(const LobbyCharacterRecord& c) {
    return Text::Format("clist {0} {1} 0 {2} {3} {4} 0 {5} {6} {7} 0 0 0 {8} 0 0 {9}", c.slot, c.name, c.gender,
                        c.hairStyle, c.hairColor, c.classId, c.level, c.gear.empty() ? "-1" : c.gear,
                        c.companions.empty() ? "-1" : c.companions, c.summonedCompanions);
}

}  // namespace

// The mutex is not recursive. Methods marked "under the lock" expect the caller to hold it,
// whereas NotifyIfChanged and Revision take it themselves and would deadlock if called with it
// held.
struct GameLobby::State {
    mutable std::mutex mutex;
    // By session key. Serving a connection does not remove its entry, so a client can drop and
    // connect again with the same key and token until OpenSession replaces it.
    std::map<int, IssuedSession> sessions;
    std::map<std::int32_t, std::map<std::int32_t, LobbyCharacterRecord>> characters;  // by game account, slot
    std::vector<Received> received;
    std::map<int, Traffic> traffic;  // by connection
    // This and the push interval are atomic because connection threads read them without taking
    // the lock.
    std::atomic<double> answerDelay{0};
    std::atomic<double> pushInterval{0};
    std::vector<std::string> openings;
    // Borrowed pointers: Serve enters its session here and takes it out before it returns, so an
    // entry never outlives the session it points to.
    std::set<WebSocketSession*> live;
    std::condition_variable liveChanged;
    // The order of these members matters. Members are built in the order of their declaration, and
    // the world is handed the status, the portals the world and the inspection the inventory, so
    // each must stand after what it is given.
    GameStatus status;
    GameWorld world{status};
    GamePortals portals{world};
    GameInventory inventory;
    GameNotices notices;
    GameTargets targets;
    std::set<std::int32_t> present;  // player ids of the connections in the world
    GameEncyclopedia encyclopedia{world};
    GameInspection inspection{inventory};
    GameCompanions companions;
    // Another character in the world, for its sheet; called under the lock.
    GameAchievements achievements{[this](std::int32_t id) -> std::optional<LobbyCharacterRecord> {
        // A character that has an id but is not in the world gets no sheet, even though its record
        // is still in the lobby.
        if (!present.contains(id)) return std::nullopt;
        for (const auto& [key, player] : playerIds) {
            if (player == id) return characters.at(key.first).at(key.second);
        }
        return std::nullopt;
    }};
    GameOptions options;
    GameGroundItems groundItems;
    GameScenes scenes;
    GameMaps maps;
    GameQuests quests;
    GameQuicklist quicklist;
    GameBuffs buffs;
    GameGroups groups{world, [this](std::int32_t player) { return NameOf(player); }};
    GameShops shops;
    GameChat chat;
    GameFamilies families;
    GameFriends friends;
    GameCommunity community;
    GameTimespaces timespaces;
    GameGathering gathering{world};
    GameGuri guri;
    GameMinilandFurnishing furnishing;
    GameTrades trades;
    GameWarehouses warehouses;
    GameFarm farm;
    // Entries are never removed, not even when the character is deleted. The numbering in
    // PlayerIdOf depends on that.
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> playerIds;  // (game account, slot) -> id
    // Filled under the lock by whoever has news for a character, and emptied by that character's
    // own connection in AppendWorldChanges. Lines for a character that is not connected wait here.
    std::map<std::int32_t, std::vector<std::string>> pushed;                  // player id -> packets to send
    // Goes up with a change worth storing. Callers read it before their work and pass the value to
    // NotifyIfChanged afterwards, which compares the two.
    std::uint64_t characterRevision = 0;  // of what the store keeps: StoredCharacters and the warehouses
    std::function<void()> charactersChanged;

    // Outside the lock: tells the store of a change since `before`.
    void NotifyIfChanged(std::uint64_t before) {
        // The callback is copied under the lock and run after it is released, because a store that
        // answers it by calling StoredCharacters takes the same mutex.
        std::function<void()> changed;
        {
            const std::lock_guard lock(mutex);
            if (characterRevision == before) return;
            changed = charactersChanged;
        }
        if (changed) changed();
    }
    std::uint64_t Revision() {
        const std::lock_guard lock(mutex);
        return characterRevision;
    }

    // Ids are given out on first request and then stay with the account and slot. The new entry is
    // already counted when the number is formed, so the first id is 1001, the second 1002.
    // Removing entries would make the size shrink and hand out a number twice.
    std::int32_t PlayerIdOf(std::int32_t gameAccountId, std::int32_t slot) {
        auto [at, added] = playerIds.try_emplace({gameAccountId, slot}, 0);
        if (added) at->second = 1000 + static_cast<std::int32_t>(playerIds.size());
        return at->second;
    }

    // After a change of worn items, under the lock: everyone else on the wearer's map hears the visible gear
    // ("eq"), and the lobby lists the character in it. The line, for the wearer's own reply.
    std::string ShowGear(std::int32_t player) {
        // The caller must pass a character the lobby has a record of, since the pointer is used
        // without a check.
        LobbyCharacterRecord& character = *CharacterOf(player);
        const std::string gear = inventory.VisibleGear(player);
        // VisibleGear gives the items joined with ".", then a space and the grades. The list line
        // takes only the items, so the text is cut at the first space, while the "eq" line below
        // carries the whole.
        character.gear = gear.substr(0, gear.find(' '));
        const std::string line = Text::Format("eq {0} 0 {1} {2} {3} {4} {5}", player, character.gender,
                                              character.hairStyle, character.hairColor, character.classId, gear);
        // The wearer is left out here because it gets the same line returned for its own reply;
        // otherwise it would receive it twice.
        if (const std::optional<WorldActor> wearer = world.Find(1, player)) PushToMap(wearer->mapId, {line}, player);
        return line;
    }

    // Under the lock: what the monsters `player` felled bring, as the world's rules have it: experience (the
    // lobby lists the level it reaches), the count of the quests that ask for them, and their loot on the ground
    // where they fell for everyone on the map. The lines for the player's own reply.
    std::vector<std::string> Defeats(std::int32_t player) {
        std::vector<std::string> lines;
        // Taking the felled monsters also clears them from the world's list, so each is rewarded
        // once, whether this runs after an attack packet or after AttackNearest.
        for (const WorldActor& monster : world.TakeFelled(player)) {
            const auto data = std::ranges::find(catalogs::Monsters(), monster.appearance, &catalogs::MonsterData::vnum);
            // A monster the catalog does not list counts as level 1, so it still gives experience.
            const std::int32_t level = data == catalogs::Monsters().end() ? 1 : data->level;
            Experience(player, GameStatus::KillExperience(level), GameStatus::KillJobExperience(level));
            for (std::string& line : quests.CountKill(player, monster.appearance)) lines.push_back(std::move(line));
            for (std::string& line : timespaces.CountDefeat(player, monster)) lines.push_back(std::move(line));
            // The groups answer with lines for several players. Those for "player" join the
            // returned lines, the others go into their own queues.
            for (auto& [to, line] : groups.CountDefeat(monster)) {
                (to == player ? lines : pushed[to]).push_back(std::move(line));
            }
            if (const auto loot = GameGroundItems::LootOf(monster.appearance)) {
                // The drop is told to everyone on the map, "player" included, through the queue.
                // It therefore reaches the player with AppendWorldChanges, after the lines
                // returned here.
                Lay(monster.mapId, monster.x, monster.y, *loot, 1);
            }
        }
        return lines;
    }

    // Under the lock: experience and job experience for the character; the lobby lists the level it reaches.
    void Experience(std::int32_t player, std::int32_t xp, std::int32_t jobXp) {
        // Only a changed level touches the record, the world and the revision. Experience gained
        // within a level stays with the status and does not make the store write.
        const std::int32_t reached = status.Gain(player, xp, jobXp);
        if (LobbyCharacterRecord* character = CharacterOf(player); character && character->level != reached) {
            character->level = reached;
            world.SetLevel(player, reached);
            ++characterRevision;
        }
    }

    // Under the lock: what a completed quest step brings the character, as its rewards announce: the items into
    // the bags, the gold, and the experience. The lines for the player's own reply.
    std::vector<std::string> Reward(std::int32_t player, std::int32_t questId) {
        const LobbyCharacterRecord* character = CharacterOf(player);
        // Rewards can depend on the class; without a record the class 0 is used.
        const GameQuests::Reward reward = GameQuests::RewardOf(questId, character ? character->classId : 0);
        std::vector<std::string> lines;
        for (const auto& [vnum, amount] : reward.items) {
            for (std::string& line : inventory.Give(player, vnum, amount)) lines.push_back(std::move(line));
        }
        if (reward.gold > 0) {
            // The gold goes through Transact so that it changes under the inventory's own lock and
            // the "gold" packet is made there.
            const auto paid = inventory.Transact(player, [&reward](GameInventory::Bags& bags) {
                bags.gold += reward.gold;
                // Builds a present but empty list of changed slots. That means "accepted, no slot
                // changed"; returning none instead would tell Transact that the change was
                // refused.
                return std::optional<std::vector<GameInventory::SlotKey>>(std::in_place);
            });
            if (paid) lines.insert(lines.end(), paid->begin(), paid->end());
        }
        Experience(player, reward.xp, reward.jobXp);
        return lines;
    }

    // Under the lock: an item laid on a map cell, told to the characters on that map.
    std::int32_t Lay(std::int32_t mapId, std::int32_t x, std::int32_t y, std::int32_t vnum, std::int32_t amount) {
        // Gives the item its id on the ground, which is what the caller gets back. Nobody is left
        // out of the push, so a character standing on the map sees the item even if it caused the
        // drop.
        const GameGroundItems::Item item = groundItems.Drop(mapId, x, y, vnum, amount);
        PushToMap(mapId, {GameGroundItems::DropPacket(item)});
        return item.id;
    }

    // Under the lock: the lobby's record of a character in the world, none for an id it never gave.
    LobbyCharacterRecord* CharacterOf(std::int32_t player) {
        // The map runs from owner to id, so the way back is a search through it. The pointer
        // returned leads into the characters map and stays good until that character is deleted,
        // so it should not be kept beyond the lock.
        const auto owner =
            std::find_if(playerIds.begin(), playerIds.end(), [player](const auto& p) { return p.second == player; });
        if (owner == playerIds.end()) return nullptr;
        const auto account = characters.find(owner->first.first);
        if (account == characters.end()) return nullptr;
        const auto slot = account->second.find(owner->first.second);
        // A known id can still have no record: the id outlives a character removed with
        // "Char_DEL".
        return slot == account->second.end() ? nullptr : &slot->second;
    }

    // Under the lock: every character in the world, for chat.
    std::vector<GameChat::Speaker> Speakers() {
        std::vector<GameChat::Speaker> speakers;
        for (const auto& [owner, id] : playerIds) {
            // Characters are the actors of type 1, as PushToMap also tests. One that is marked
            // present but not found on a map is left out, since a speaker needs a map id.
            const auto at = world.Find(1, id);
            if (!present.contains(id) || !at) continue;
            speakers.push_back({id, characters[owner.first].at(owner.second).name, at->mapId});
        }
        return speakers;
    }

    // Under the lock: a chat packet of `player`; its reply lines, the others' lines queued for them.
    std::vector<std::string> Chat(std::int32_t player, const std::string& packet) {
        const std::vector<GameChat::Speaker> speakers = Speakers();
        const auto sender =
            std::find_if(speakers.begin(), speakers.end(), [player](const auto& s) { return s.id == player; });
        // A player that is not among the speakers gets no reply, and nobody else hears it.
        if (sender == speakers.end()) return {};
        GameChat::Outcome outcome =
            GameChat::Answer(*sender, speakers, inventory.Of(player).value_or(GameInventory::Bags{}), packet);
        for (auto& [other, line] : outcome.others) pushed[other].push_back(std::move(line));
        return std::move(outcome.reply);
    }

    // Under the lock: every character the lobby has given an id, online while in the world.
    std::vector<SocialPlayer> SocialPlayers() {
        std::vector<SocialPlayer> players;
        for (const auto& [owner, id] : playerIds) {
            const auto account = characters.find(owner.first);
            // Ids of deleted characters are still listed, so the record is checked before it is
            // read.
            if (account == characters.end() || !account->second.contains(owner.second)) continue;
            const LobbyCharacterRecord& character = account->second.at(owner.second);
            players.push_back({id, character.name, character.level, character.classId, present.contains(id)});
        }
        // Family bots have no player id in the lobby and are added after the real characters, so
        // families, friends and community can treat them as players too.
        for (SocialPlayer& bot : families.Bots()) players.push_back(std::move(bot));
        return players;
    }

    // Wall clock in whole seconds, for what is dated. The world's Now is a separate clock that
    // tests can set, so the two must not be mixed.
    static std::int64_t UnixNow() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Under the lock: a family, friends or community packet of `player`; its reply lines, the others' queued.
    std::vector<std::string> Social(std::int32_t player, const std::string& packet) {
        const std::vector<SocialPlayer> players = SocialPlayers();
        const SocialPlayer* sender = FindSocialPlayer(players, player);
        if (!sender) return {};
        std::vector<std::string> reply;
        // All three are asked about every packet, in this order, as a braced list is evaluated
        // from left to right. The elements of such a list are const, so the loop takes a copy to
        // be able to move the lines out of it.
        for (SocialOutcome outcome :
             {families.Answer(*sender, players, packet, UnixNow()), friends.Answer(*sender, players, packet),
              community.Answer(*sender, players, families, groups, packet)}) {
            for (auto& [other, line] : outcome.others) pushed[other].push_back(std::move(line));
            for (std::string& line : outcome.reply) reply.push_back(std::move(line));
        }
        return reply;
    }

    // Under the lock: what the families and friends tell a character entering the world.
    std::vector<std::string> EnterSocial(std::int32_t player) {
        const std::vector<SocialPlayer> players = SocialPlayers();
        const SocialPlayer* entering = FindSocialPlayer(players, player);
        if (!entering) return {};
        // Friends come first and their outcome also collects the family's lines, so the entering
        // character reads friends, then family. The lines for others are queued before that.
        SocialOutcome outcome = friends.Enter(*entering, players);
        for (auto& [other, line] : outcome.others) pushed[other].push_back(std::move(line));
        for (std::string& line : families.Enter(player, players)) outcome.reply.push_back(std::move(line));
        return outcome.reply;
    }

    // Under the lock: a trade, personal shop or warehouse packet of `player`; the others' lines queued for them.
    std::vector<std::string> Trade(std::int32_t player, const std::string& packet) {
        std::map<std::int32_t, std::string> names;
        std::map<std::int32_t, std::int32_t> maps;
        // Names and maps cover the characters in the world only, so a trade partner who has left
        // is absent from both.
        for (const GameChat::Speaker& speaker : Speakers()) {
            names[speaker.id] = speaker.name;
            maps[speaker.id] = speaker.mapId;
        }
        GameTrades::Outcome outcome = trades.Answer(inventory, player, packet, names, maps);
        for (auto& [other, line] : outcome.others) pushed[other].push_back(std::move(line));
        // On the family miniland the farm's feed store takes the deposits, withdrawals and moves.
        if (const std::optional<GameFarm::Member> member = FarmMember(player)) {
            // A present answer, even an empty one, means the farm took the packet. Returning here
            // keeps the warehouses from acting on the same deposit or withdrawal a second time.
            if (auto farmed = farm.Answer(inventory, *member, packet, world.Now())) {
                for (std::string& line : *farmed) outcome.reply.push_back(std::move(line));
                return std::move(outcome.reply);
            }
        }
        const std::vector<std::string> stored = warehouses.Answer(inventory, WarehouseActor(player), packet, UnixNow());
        // A warehouse's change is kept in the store with the characters.
        if (!stored.empty()) ++characterRevision;
        for (const std::string& line : stored) outcome.reply.push_back(line);
        return std::move(outcome.reply);
    }

    // Under the lock: a character in a family standing on the family miniland, as the farm knows it.
    std::optional<GameFarm::Member> FarmMember(std::int32_t player) const {
        // Needs the character to be in the world, on the family miniland and in a family. On any
        // other map this gives none, and Trade passes the packet on to the warehouses.
        const auto at = world.Find(1, player);
        const auto family = families.FamilyOf(player);
        if (!at || at->mapId != mapgen::FamilyMinilandMapId || !family) return std::nullopt;
        // The head and the assistants manage the farm.
        return GameFarm::Member{player, *family, families.RoleOf(player).value_or(3) <= 1};
    }
    // Under the lock: who a warehouse packet comes from.
    GameWarehouses::Actor WarehouseActor(std::int32_t player) {
        // The account is not known from the player id alone, so it starts as 0 and is found by
        // searching the ids below. The family stays empty for a character in none.
        GameWarehouses::Actor actor{player, 0, families.FamilyOf(player), NameOf(player)};
        for (const auto& [key, id] : playerIds) {
            if (id == player) actor.account = key.first;
        }
        return actor;
    }

    // Under the lock: the warehouse of each character in the world, its account's or (`family`) its family's;
    // how many were opened.
    std::size_t OpenWarehouses(bool family) {
        std::size_t opened = 0;
        for (const std::int32_t player : present) {
            const GameWarehouses::Actor actor = WarehouseActor(player);
            // Without a family there is no family warehouse to open; the character is passed over
            // and not counted.
            if (family && !actor.family) continue;
            // Only queued here: the window opens on the client with its next answer or timed push.
            auto& lines = pushed[player];
            if (!family) {
                lines.push_back(warehouses.Open(player, actor.account));
            } else {
                lines.push_back(warehouses.OpenFamily(player, *actor.family));
                // On the family miniland the keeper shows the newest movements too.
                const std::optional<WorldActor> at = world.Find(1, player);
                if (at && at->mapId == mapgen::FamilyMinilandMapId) {
                    lines.push_back(warehouses.HistoryPageOf(*actor.family, 0));
                }
            }
            ++opened;
        }
        return opened;
    }

    // Looks through every account, not only the one asking, and compares folded names: with a
    // "Hero" anywhere, "HERO" is taken.
    bool NameInUse(const std::string& name) const {
        const std::string folded = FoldedAscii(name);
        for (const auto& [account, slots] : characters) {
            for (const auto& [slot, character] : slots) {
                if (FoldedAscii(character.name) == folded) return true;
            }
        }
        return false;
    }

    // The reply to one command of a connection on `account`, under the lock; `selected` is the slot the
    // connection's last accepted "select" chose.
    Reply Answer(const IssuedSession& account, const std::string& packet, std::optional<std::int32_t>& selected) {
        const auto fields = Text::SplitFields(packet);
        // Creates an empty set of slots for an account seen for the first time, so the branches
        // below need no separate case for it.
        auto& slots = characters[account.gameAccountId];
        const std::string& header = fields[0];
        // The fields are name, slot, appearance, hair style and hair colour: "Char_NEW Ann 0 1 2
        // 3" asks for slot 0, gender 1, hair style 2 and colour 3. With another number of fields
        // the packet is not taken as a creation at all and ends as "Nothing".
        if (header == "Char_NEW" && fields.size() == 6) {
            if (!LobbyCharacterRecord::AcceptableName(fields[1])) return Refuse(BadName);
            const auto slot = InRange(fields[2], Slots);
            const auto appearance = InRange(fields[3], Appearances);
            const auto hair = InRange(fields[4], HairStyles);
            const auto color = InRange(fields[5], HairColors);
            if (!slot || !appearance || !hair || !color) return Refuse(BadCreation);
            if (slots.contains(*slot)) return Refuse(SlotTaken);
            if (NameInUse(fields[1])) return Refuse(NameTaken);
            // Indexing creates the entry, so it has to come after the last refusal; an earlier use
            // would leave a blank character in the slot.
            auto& created = slots[*slot];
            created.slot = *slot;
            created.name = fields[1];
            created.gender = *appearance;
            created.hairStyle = *hair;
            created.hairColor = *color;
            ++characterRevision;
            return Reply{Reply::Kind::List, {}};
        }
        if (header == "Char_DEL" && fields.size() == 3) {
            const auto slot = InRange(fields[1], Slots);
            // The last field must repeat the account's user name as a confirmation. A bad slot, an
            // empty slot and a wrong name all get the same refusal.
            if (!slot || !slots.contains(*slot) || fields[2] != account.username) return Refuse(BadDeletion);
            // The player id stays tied to the slot, so a character created here later gets the
            // same id as this one.
            slots.erase(*slot);
            ++characterRevision;
            return Reply{Reply::Kind::List, {}};
        }
        if (header == "select" && fields.size() == 2) {
            const auto slot = InRange(fields[1], Slots);
            if (!slot || !slots.contains(*slot)) return Refuse(EmptySlot);
            // Set only once the slot has proved to be taken, so a refused "select" leaves the
            // earlier choice standing.
            selected = slot;
            return Reply{Reply::Kind::Ok, {}};
        }
        // The slot is looked up again because the chosen character may have been deleted since the
        // "select". If it is gone, or none was chosen, the command goes unanswered by the lobby.
        if (header == "game_start" && fields.size() == 1 && selected && slots.contains(*selected)) {
            return Reply{Reply::Kind::World, {}};
        }
        return Reply{};
    }

    // Under the lock: the name of the character in the world as `player`, empty for none.
    std::string NameOf(std::int32_t player) {
        const LobbyCharacterRecord* character = CharacterOf(player);
        return character ? character->name : std::string();
    }

    // Under the lock: what the world did for a character in the world since it was last told, after the answer to
    // `packet` (empty for a push): the groups' news, the lines queued for it, its own state's changes, its map's
    // moves, the map's node, furniture and guri actions that `packet` finished, its expired buffs, its companion
    // following it and the NPCs' talk.
    void AppendWorldChanges(std::int32_t player, const std::string& packet, std::vector<std::uint8_t>& stream) {
        // Runs before the queue is emptied. News for this player goes straight into its stream,
        // while news for group members waits in their queues for their own connections.
        Deliver(player, groups.Tick(world.Now()), stream);
        // Swaps the queue for an empty one, so each line is sent once. Something queued for this
        // player further down would wait for the next answer or push.
        for (const std::string& line : std::exchange(pushed[player], {})) AppendServerFrame(stream, line);
        for (const std::string& line : status.TakeChanges(player)) AppendServerFrame(stream, line);
        for (const std::string& line : world.TakeMoves(player)) AppendServerFrame(stream, line);
        for (const std::string& line : gathering.Answer(world, inventory, player, packet))
            AppendServerFrame(stream, line);
        for (const std::string& line : furnishing.Answer(world, inventory, player, packet))
            AppendServerFrame(stream, line);
        // Nothing is shown to others when the action gave the player no reply. Otherwise the
        // player gets "reply" and the rest of the map gets "seen".
        if (GameGuri::Outcome outcome = guri.Answer(world, player, packet); !outcome.reply.empty()) {
            for (const std::string& line : outcome.reply) AppendServerFrame(stream, line);
            if (const auto at = world.Find(1, player)) PushToMap(at->mapId, outcome.seen, player);
        }
        for (const std::string& line : buffs.TakeExpired(player, world.Now())) {
            AppendServerFrame(stream, line);
        }
        for (const std::string& line : companions.Follow(world, player)) AppendServerFrame(stream, line);
        if (const auto at = world.Find(1, player)) {
            for (const std::string& line : chat.Chatter(player, world.Actors(at->mapId), world.Now()))
                AppendServerFrame(stream, line);
        }
    }

    // Under the lock: the lines for `self` go into its reply, the others' are queued for them.
    void Deliver(std::int32_t self, const GameGroups::Lines& lines, std::vector<std::uint8_t>& reply) {
        // Writing directly for "self" keeps its lines in place within the reply being built;
        // through the queue they would come only at the end, in AppendWorldChanges.
        for (const auto& [to, line] : lines) {
            if (to == self) {
                AppendServerFrame(reply, line);
            } else {
                pushed[to].push_back(line);
            }
        }
    }

    // Under the lock: queues packets for the characters in the world on a map, but `except`.
    void PushToMap(std::int32_t mapId, const std::vector<std::string>& packets, std::int32_t except = 0) {
        // The actors of a map include monsters and NPCs, which have no connection; only present
        // characters get a queue entry. The default "except" of 0 leaves nobody out, since player
        // ids begin at 1001.
        for (const WorldActor& actor : world.Actors(mapId)) {
            if (actor.type != 1 || actor.id == except || !present.contains(actor.id)) continue;
            auto& queued = pushed[actor.id];
            queued.insert(queued.end(), packets.begin(), packets.end());
        }
    }

    // The characters come in slot order, as the map sorts them. An account without any still gets
    // "clist_start" and "clist_end", which tells the client that the list is complete and empty.
    std::vector<std::uint8_t> ListStream(std::int32_t gameAccountId) {
        std::vector<std::uint8_t> stream;
        AppendServerFrame(stream, "clist_start");
        for (const auto& [slot, character] : characters[gameAccountId]) AppendServerFrame(stream, ListLine(character));
        AppendServerFrame(stream, "clist_end");
        return stream;
    }
};

GameLobby::GameLobby() : state_(std::make_unique<State>()) {}
GameLobby::~GameLobby() {
    // Connections still served would reach a lobby that is gone: they end first.
    std::unique_lock lock(state_->mutex);
    // Abort only makes the connections end; each Serve call still has to unwind on its own thread
    // and take its session off the list.
    for (WebSocketSession* session : state_->live) session->Abort();
    // Waiting gives the mutex back in the meantime. The connections need it to leave the world and
    // to deregister, so holding it throughout would block them and this destructor alike.
    state_->liveChanged.wait(lock, [this] { return state_->live.empty(); });
}

// A second login under the same key replaces the first, whose token then no longer opens a
// connection.
void GameLobby::OpenSession(int sessionKey, const LoginRequest& request, const AccountBackend::TicketOwner& owner) {
    const std::lock_guard lock(state_->mutex);
    state_->sessions[sessionKey] = IssuedSession{request.username, Digest(request.token), owner.gameAccountId};
}

// Runs one connection from start to end on the calling thread and returns when it is over. The
// lock is held only while state is read or changed, never while waiting for the client.
void GameLobby::Serve(WebSocketSession& session) {
    // Checked before the connection is registered or numbered, so a wrong path shows up neither in
    // the openings nor in the traffic. 1008 is the WebSocket close code for a policy violation.
    if (!ParseChannelPath(session.Path())) {
        session.Close(1008, "unknown channel");
        return;
    }
    // Known while served, so that DropConnections reaches it.
    struct Live {
        State& state;
        WebSocketSession& session;
        Live(State& s, WebSocketSession& w) : state(s), session(w) {
            const std::lock_guard lock(state.mutex);
            state.live.insert(&session);
        }
        ~Live() {
            {
                const std::lock_guard lock(state.mutex);
                state.live.erase(&session);
            }
            state.liveChanged.notify_all();
        }
    } live(*state_, session);
    // Waits for the client, so it must stay outside the lock; a client that connects and sends
    // nothing would otherwise stall the others.
    const auto opening = ReadOpeningFrames(session);
    std::optional<IssuedSession> account;
    int connection = 0;
    std::vector<std::uint8_t> list;
    {
        const std::lock_guard lock(state_->mutex);
        const auto found = state_->sessions.find(opening.sessionKey);
        // Key, user name and token must all fit the same issued session. The session is copied
        // out, so it can be used later without the lock.
        if (found != state_->sessions.end() && found->second.username == opening.username &&
            found->second.tokenDigest == Digest(opening.token)) {
            account = found->second;
            list = state_->ListStream(account->gameAccountId);
        }
        // Refused openings are recorded too, with an empty name, because the length of this list
        // gives the connection its number. The first connection is 1, whether or not it was
        // accepted.
        state_->openings.push_back(account ? account->username : "");
        connection = static_cast<int>(state_->openings.size());
    }
    // Counted once written: a client may have read the packets a moment before.
    const auto send = [&](const std::vector<std::uint8_t>& stream, bool answer) {
        // Written outside the lock, so a slow client does not hold up the others. An empty stream
        // sends nothing, yet an empty answer still counts as answered below, so tests can tell
        // that a packet was dealt with.
        if (!stream.empty()) session.SendBinary(stream);
        const std::lock_guard lock(state_->mutex);
        Traffic& carried = state_->traffic.try_emplace(connection, Traffic{connection}).first->second;
        carried.answered += answer ? 1 : 0;
        // A frame-end byte never occurs inside a server frame.
        carried.sent += static_cast<int>(std::ranges::count(stream, GameProtocol::FrameEnd));
    };
    if (!account) {
        send(ServerStream({std::string("fail ") + BadSession}), false);
        session.Close(1000, "");
        return;
    }
    // Besides sending the list, this first call creates the connection's traffic entry, which the
    // loop reads with "at" and expects to exist.
    send(list, false);
    std::optional<std::int32_t> selected;
    std::optional<std::int32_t> inWorld;
    // Whatever ends the connection, its character leaves the world.
    struct Departure {
        // Declared after "live" and so destroyed before it: the character has left the world by
        // the time the session comes off the live list. The lobby's destructor waits for that
        // list, so the state is still there for this work.
        State& state;
        // A reference, because the player is unknown when this object is made; it is read at the
        // end, and a connection that never entered the world has nothing to undo.
        std::optional<std::int32_t>& player;
        ~Departure() {
            if (!player) return;
            state.world.Leave(*player);
            const std::lock_guard lock(state.mutex);
            // Comes before the friends are told, and in the same hold of the lock, so nobody finds
            // the character online after its leaving was announced.
            state.present.erase(*player);
            for (auto& [other, line] : state.friends.Leave(*player)) state.pushed[other].push_back(std::move(line));
        }
    } departure{*state_, inWorld};
    // Read once per connection: a later SetPushInterval reaches only the connections that get to
    // this point after it.
    const double pushSeconds = state_->pushInterval.load();
    double lastPush = state_->world.Now();
    for (;;) {
        // The timed read is used only when there is something to push, that is with a character in
        // the world and an interval above 0. In the character list the connection just waits for
        // the next command.
        const std::optional<WebSocketSession::Message> next =
            inWorld && pushSeconds > 0 ? session.ReadFor(pushSeconds) : session.Read();
        if (!next) {
            // The world's own changes, once an interval of its clock has gone by (a clock set back, a test's own,
            // starts afresh).
            const double now = state_->world.Now();
            // With the last push at 10 and an interval of 2, a clock at 11 waits on, 12 pushes,
            // and 9 pushes as well and becomes the new start. Without the first test a clock set
            // back would silence the pushes until it had caught up.
            if (now >= lastPush && now < lastPush + pushSeconds) continue;
            lastPush = now;
            std::vector<std::uint8_t> changes;
            const std::uint64_t revision = state_->Revision();
            {
                const std::lock_guard lock(state_->mutex);
                // The empty packet lets the components report what time has brought without having
                // a packet to answer.
                state_->AppendWorldChanges(*inWorld, {}, changes);
            }
            if (!changes.empty()) send(changes, false);
            state_->NotifyIfChanged(revision);
            continue;
        }
        const WebSocketSession::Message& message = *next;
        // Sleeps before the packet is recorded and without the lock, so only this connection is
        // slowed and others are served at their usual pace.
        if (const double delay = state_->answerDelay.load(); delay > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        }
        // Any message that is not binary ends the connection; the two guards above then take the
        // character out of the world and the session off the list.
        if (message.kind != WebSocketSession::Message::Kind::Binary) return;
        const std::string packet = DecodeClientFrame(message.bytes, opening.sessionKey);
        std::vector<std::uint8_t> reply;
        // Has to be read before the lock is taken, since Revision takes it too. A change another
        // connection makes in between can lead to an extra notice, but not to a missed one.
        const std::uint64_t revision = state_->Revision();
        {
            const std::lock_guard lock(state_->mutex);
            // Recorded before it is answered, so packets that nothing replies to are listed as
            // well.
            state_->received.push_back(Received{connection, packet});
            ++state_->traffic.at(connection).received;
            const Reply answer = state_->Answer(*account, packet, selected);
            switch (answer.kind) {
                // The packet is offered to the components one after another without stopping at
                // the first that answers, so one packet may draw lines from several. Their order
                // here is the order of the lines in the reply.
                case Reply::Kind::Nothing:
                    if (inWorld) {
                        for (const std::string& line : state_->world.Walk(*inWorld, packet))
                            AppendServerFrame(reply, line);
                        for (const std::string& line : state_->world.Attack(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        // Must follow Attack, so that a monster felled by this very packet is
                        // rewarded in the same reply.
                        for (const std::string& line : state_->Defeats(*inWorld)) AppendServerFrame(reply, line);
                        for (const std::string& line : state_->buffs.Answer(*inWorld, packet, state_->world.Now())) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->quicklist.Answer(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->portals.Answer(state_->world, *inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        // Set by the inventory when a "u_i" uses something up. Without one the
                        // lookup below is made for item number 0.
                        std::optional<std::int32_t> used;
                        const std::vector<std::string> bags = state_->inventory.Answer(*inWorld, packet, &used);
                        for (const std::string& line : bags) AppendServerFrame(reply, line);
                        if (const GameStatus::Restores restores = GameStatus::RestoredBy(used.value_or(0));
                            restores.hp > 0 || restores.mp > 0) {
                            // Taken before Recover changes it. The number shown is the real
                            // difference: 80 before and 100 after shows 20, whatever the item
                            // restores on paper.
                            const std::int32_t before = state_->status.Of(*inWorld).value_or(GameStatus::State{}).hp;
                            const std::int32_t healed = state_->status.Recover(*inWorld, restores.hp, restores.mp).hp;
                            // The health it gave rises over the character, for it and for those who see it.
                            if (healed > before) {
                                const std::string line = GameStatus::RecoveryPacket(*inWorld, healed - before);
                                AppendServerFrame(reply, line);
                                if (const auto at = state_->world.Find(1, *inWorld)) {
                                    state_->PushToMap(at->mapId, {line}, *inWorld);
                                }
                            }
                        }
                        // The inventory does not answer a refused action, so lines in "bags" mean
                        // the worn set did change. Only then is the new look announced.
                        if ((packet.starts_with("wear ") || packet.starts_with("remove ")) && !bags.empty()) {
                            AppendServerFrame(reply, state_->ShowGear(*inWorld));
                        }
                        for (const std::string& line : state_->status.Answer(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                            // The others on the map see the form, and its wings, too.
                            const auto at = state_->world.Find(1, *inWorld);
                            if (line.starts_with("c_mode ") && at) state_->PushToMap(at->mapId, {line}, *inWorld);
                        }
                        for (const std::string& line : state_->notices.Reply(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->targets.Answer(state_->world, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->encyclopedia.Answer(packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->inspection.Answer(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->companions.Answer(state_->world, *inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->achievements.Answer(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->options.Answer(*inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        // Picking up depends on where the character stands, so its position is
                        // looked up after Walk and the portals have dealt with the packet.
                        if (const auto at = state_->world.Find(1, *inWorld)) {
                            std::optional<GameGroundItems::Item> taken;
                            const auto lines =
                                state_->groundItems.Answer(*inWorld, {at->mapId, at->x, at->y}, packet, taken);
                            for (const std::string& line : lines) AppendServerFrame(reply, line);
                            if (taken) {
                                // The others on the map get the same lines as the taker, so the
                                // item vanishes for them too. What follows, the bag change and the
                                // quest count, is the taker's alone.
                                state_->PushToMap(taken->mapId, lines, *inWorld);
                                // What was picked up goes into the bags, and counts for the quests asking for it.
                                for (const std::string& line :
                                     state_->inventory.Give(*inWorld, taken->vnum, taken->amount))
                                    AppendServerFrame(reply, line);
                                for (const std::string& line :
                                     state_->quests.CountPickup(*inWorld, taken->vnum, taken->amount))
                                    AppendServerFrame(reply, line);
                            }
                        }
                        state_->scenes.Answer(*inWorld, packet);
                        // Kept in a variable because the lines are used twice: for the player's
                        // own reply and for the groups, which relay them to members.
                        const std::vector<std::string> mapLines =
                            state_->maps.Answer(state_->world, *inWorld,
                                                state_->characters[account->gameAccountId].at(*selected).name, packet);
                        for (const std::string& line : mapLines) AppendServerFrame(reply, line);
                        state_->Deliver(*inWorld, state_->groups.Relay(*inWorld, mapLines), reply);
                        state_->Deliver(*inWorld, state_->groups.Answer(*inWorld, packet), reply);
                        // Filled when the packet finishes a quest step. The reward is paid after
                        // the quest's own lines, so the client hears of the completion before the
                        // items and the gold.
                        std::optional<std::int32_t> completed;
                        for (const std::string& line :
                             state_->quests.Answer(state_->world, *inWorld, packet, &completed)) {
                            AppendServerFrame(reply, line);
                        }
                        if (completed) {
                            for (const std::string& line : state_->Reward(*inWorld, *completed)) {
                                AppendServerFrame(reply, line);
                            }
                        }
                        for (const std::string& line :
                             state_->shops.Answer(state_->world, state_->inventory, *inWorld, packet)) {
                            AppendServerFrame(reply, line);
                        }
                        for (const std::string& line : state_->Chat(*inWorld, packet)) AppendServerFrame(reply, line);
                        for (const std::string& line : state_->Social(*inWorld, packet)) AppendServerFrame(reply, line);
                        for (const std::string& line : state_->timespaces.Answer(
                                 state_->world, state_->portals, state_->inventory, *inWorld,
                                 state_->characters[account->gameAccountId].at(*selected).level, packet))
                            AppendServerFrame(reply, line);
                        for (const std::string& line : state_->Trade(*inWorld, packet)) AppendServerFrame(reply, line);
                    }
                    break;
                case Reply::Kind::List:
                    // Creation and deletion are confirmed by sending the whole list again; there
                    // is no separate "OK".
                    reply = state_->ListStream(account->gameAccountId);
                    break;
                case Reply::Kind::Ok:
                    AppendServerFrame(reply, "OK");
                    break;
                case Reply::Kind::Refusal:
                    AppendServerFrame(reply, "info " + answer.refusal);
                    break;
                case Reply::Kind::World: {
                    const std::int32_t player = state_->PlayerIdOf(account->gameAccountId, *selected);
                    const auto& character = state_->characters[account->gameAccountId].at(*selected);
                    // Comes first because what follows builds on it: the portals look up the
                    // character's map and use the result unchecked, and the ground items and
                    // companions need its place as well.
                    for (const std::string& line : state_->world.Enter(character, player))
                        AppendServerFrame(reply, line);
                    for (const std::string& line : state_->portals.Announce(state_->world.Find(1, player)->mapId))
                        AppendServerFrame(reply, line);
                    for (const std::string& line : state_->status.Enter(character, player))
                        AppendServerFrame(reply, line);
                    for (const std::string& line : state_->inventory.Enter(player)) AppendServerFrame(reply, line);
                    for (const std::string& line : state_->options.Enter(player)) AppendServerFrame(reply, line);
                    for (const std::string& line : state_->quests.Enter(player)) AppendServerFrame(reply, line);
                    for (const std::string& line : state_->quicklist.Enter(player)) AppendServerFrame(reply, line);
                    if (const auto at = state_->world.Find(1, player)) {
                        for (const std::string& line : state_->groundItems.Enter(at->mapId))
                            AppendServerFrame(reply, line);
                    }
                    for (const std::string& line : state_->achievements.Enter(player)) AppendServerFrame(reply, line);
                    for (const std::string& line : state_->companions.Enter(state_->world, player))
                        AppendServerFrame(reply, line);
                    // From here on the character counts as in the world: later packets reach the
                    // components, timed pushes begin and the departure guard has someone to take
                    // out.
                    inWorld = player;
                    // Has to precede EnterSocial, which takes the online mark from this set; the
                    // other way round the character would appear offline in its own entry.
                    state_->present.insert(player);
                    for (const std::string& line : state_->EnterSocial(player)) AppendServerFrame(reply, line);
                    break;
                }
            }
            // Also runs right after the entry, so lines queued for the character before it came
            // arrive behind the entry packets.
            if (inWorld) state_->AppendWorldChanges(*inWorld, packet, reply);
        }
        send(reply, true);
        // Called with the lock released and after the reply is written, so a slow store does not
        // delay the client's answer.
        state_->NotifyIfChanged(revision);
    }
}

// Only breaks the connections off. The sessions leave the list by themselves as each Serve ends,
// so it may still hold some when this returns.
void GameLobby::DropConnections() {
    const std::lock_guard lock(state_->mutex);
    for (WebSocketSession* session : state_->live) session->Abort();
}

// Read anew for each message, so it also applies to connections that are already open.
void GameLobby::SetAnswerDelay(double seconds) {
    state_->answerDelay = seconds;
}

void GameLobby::SetPushInterval(double seconds) {
    state_->pushInterval = seconds;
}

// Replaces whatever the slot held. The revision is left alone, so characters put in this way do
// not trigger the change callback.
void GameLobby::AddCharacter(std::int32_t gameAccountId, LobbyCharacterRecord character) {
    const std::lock_guard lock(state_->mutex);
    state_->characters[gameAccountId][character.slot] = std::move(character);
}

// Does not ask whether the player is in the world: lines for an id from PlayerId are kept and go
// out once that character enters.
void GameLobby::Push(std::int32_t playerId, std::vector<std::string> packets) {
    const std::lock_guard lock(state_->mutex);
    auto& queued = state_->pushed[playerId];
    queued.insert(queued.end(), std::make_move_iterator(packets.begin()), std::make_move_iterator(packets.end()));
}

void GameLobby::AttackNearest() {
    const std::uint64_t revision = state_->Revision();
    {
        const std::lock_guard lock(state_->mutex);
        for (const std::int32_t player : state_->present) {
            // The reference stays valid while Defeats adds queues for other players, since
            // inserting into a std::map does not move its entries.
            auto& queued = state_->pushed[player];
            for (std::string& line : state_->world.StrikeNearest(player)) queued.push_back(std::move(line));
            for (std::string& line : state_->Defeats(player)) queued.push_back(std::move(line));
        }
    }
    state_->NotifyIfChanged(revision);
}

// A copy ordered by account, then slot. It can be called from the change callback, which runs
// without the lock.
std::vector<StoredCharacter> GameLobby::StoredCharacters() const {
    const std::lock_guard lock(state_->mutex);
    std::vector<StoredCharacter> stored;
    for (const auto& [account, slots] : state_->characters) {
        for (const auto& [slot, character] : slots) stored.push_back({account, character});
    }
    return stored;
}

// Replaces an earlier callback. It runs on the thread that made the change, often a connection's,
// so it must be fit to be called from several threads.
void GameLobby::OnCharactersChanged(std::function<void()> changed) {
    const std::lock_guard lock(state_->mutex);
    state_->charactersChanged = std::move(changed);
}

void GameLobby::Broadcast(const std::vector<std::string>& packets) {
    const std::lock_guard lock(state_->mutex);
    for (const std::int32_t player : state_->present) {
        auto& queued = state_->pushed[player];
        queued.insert(queued.end(), packets.begin(), packets.end());
    }
}

// The function is called under the lock, once per character, and so must not call lobby methods
// that lock. The result counts packets, not characters: two characters with three lines each give
// 6.
std::size_t GameLobby::BroadcastOnMaps(const std::function<std::vector<std::string>(std::int32_t mapId)>& packets) {
    const std::lock_guard lock(state_->mutex);
    std::size_t count = 0;
    for (const std::int32_t player : state_->present) {
        const std::optional<WorldActor> actor = state_->world.Find(1, player);
        if (!actor) continue;
        auto& queued = state_->pushed[player];
        for (std::string& line : packets(actor->mapId)) {
            queued.push_back(std::move(line));
            ++count;
        }
    }
    return count;
}

// Uses "find" so that asking about an unknown account gives an empty map without creating an entry
// for it.
std::map<std::int32_t, LobbyCharacterRecord> GameLobby::Characters(std::int32_t gameAccountId) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->characters.find(gameAccountId);
    return found == state_->characters.end() ? std::map<std::int32_t, LobbyCharacterRecord>{} : found->second;
}

std::vector<GameLobby::Received> GameLobby::ReceivedPackets() const {
    const std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::vector<GameLobby::Traffic> GameLobby::ConnectionTraffic() const {
    const std::lock_guard lock(state_->mutex);
    std::vector<Traffic> traffic;
    for (const auto& [connection, carried] : state_->traffic) traffic.push_back(carried);
    return traffic;
}

// Handed out without the lobby's lock, like the accessors that follow. The object is part of the
// lobby's state, so the reference must not be used after the lobby is gone.
GameWorld& GameLobby::World() {
    return state_->world;
}

const GamePortals& GameLobby::Portals() const {
    return state_->portals;
}

GameCompanions& GameLobby::Companions() {
    return state_->companions;
}

GameInventory& GameLobby::Inventory() {
    return state_->inventory;
}

GameStatus& GameLobby::Status() {
    return state_->status;
}

GameNotices& GameLobby::Notices() {
    return state_->notices;
}

GameScenes& GameLobby::Scenes() {
    return state_->scenes;
}

GameTrades& GameLobby::Trades() {
    return state_->trades;
}

GameWarehouses& GameLobby::Warehouses() {
    return state_->warehouses;
}

GameTargets& GameLobby::Targets() {
    return state_->targets;
}

GameQuests& GameLobby::Quests() {
    return state_->quests;
}

GameOptions& GameLobby::Options() {
    return state_->options;
}

GameQuicklist& GameLobby::Quicklist() {
    return state_->quicklist;
}

void GameLobby::ApplyBuff(std::int32_t playerId, std::int32_t card, std::int32_t tenths) {
    const std::lock_guard lock(state_->mutex);
    state_->pushed[playerId].push_back(state_->buffs.Apply(playerId, card, tenths, state_->world.Now()));
}

GameGroundItems& GameLobby::GroundItems() {
    return state_->groundItems;
}

// False when the character is not in the world or the world makes no map change. Takes the lock
// itself, which is why Command calls it without holding it.
bool GameLobby::EnterMiniland(std::int32_t playerId) {
    const std::lock_guard lock(state_->mutex);
    if (!state_->present.contains(playerId)) return false;
    auto packets =
        state_->world.ChangeMap(playerId, mapgen::MinilandMapId, GameMiniland::ArrivalX, GameMiniland::ArrivalY);
    if (packets.empty()) return false;
    // Furniture and items lying there follow the packets of the map change, because they belong to
    // the new map.
    for (std::string& line : GameMiniland::FurniturePackets()) packets.push_back(std::move(line));
    for (std::string& line : state_->furnishing.Enter(state_->world, state_->inventory, playerId))
        packets.push_back(std::move(line));
    for (std::string& line : state_->groundItems.Enter(mapgen::MinilandMapId)) packets.push_back(std::move(line));
    auto& queued = state_->pushed[playerId];
    queued.insert(queued.end(), packets.begin(), packets.end());
    return true;
}

bool GameLobby::EnterFamilyMiniland(std::int32_t playerId) {
    const std::lock_guard lock(state_->mutex);
    // The family is checked here because the farm member is used without a check below.
    if (!state_->present.contains(playerId) || !state_->families.FamilyOf(playerId)) return false;
    auto packets =
        state_->world.ChangeMap(playerId, mapgen::FamilyMinilandMapId, GameFarm::ArrivalX, GameFarm::ArrivalY);
    if (packets.empty()) return false;
    // Must come after the map change: FarmMember gives one only for a character already standing
    // on the family miniland. Before it, the value would be missing.
    for (std::string& line : state_->farm.Enter(*state_->FarmMember(playerId), state_->world.Now())) {
        packets.push_back(std::move(line));
    }
    for (std::string& line : state_->groundItems.Enter(mapgen::FamilyMinilandMapId)) packets.push_back(std::move(line));
    auto& queued = state_->pushed[playerId];
    queued.insert(queued.end(), packets.begin(), packets.end());
    return true;
}

GameFarm& GameLobby::Farm() {
    return state_->farm;
}

std::int32_t GameLobby::DropGroundItem(std::int32_t mapId, std::int32_t x, std::int32_t y, std::int32_t vnum,
                                       std::int32_t amount) {
    const std::lock_guard lock(state_->mutex);
    return state_->Lay(mapId, x, y, vnum, amount);
}

// Tries the commands in turn; the first that fits returns a line of text for whoever typed it.
// Each branch takes the lock for itself instead of one lock around all, because several of them
// call public methods that lock on their own.
std::string GameLobby::Command(const std::string& line) {
    std::vector<std::int32_t> players;
    {
        const std::lock_guard lock(state_->mutex);
        // A snapshot: the branches that use it run without the lock, and a character may leave in
        // the meantime. EnterMiniland then returns false and a lookup in the world finds nothing.
        players.assign(state_->present.begin(), state_->present.end());
    }
    const auto fields = Text::SplitFields(line);
    {
        const std::lock_guard lock(state_->mutex);
        if (const auto lines = state_->groups.Command(line, players)) {
            for (const auto& [to, packet] : *lines) state_->pushed[to].push_back(packet);
            return Text::Format("groups: {0} packet(s) queued", lines->size());
        }
    }
    if (fields.size() == 1 && fields[0] == "miniland") {
        std::size_t moved = 0;
        // Adds the returned bool, so only characters that really moved are counted.
        for (const std::int32_t player : players) moved += EnterMiniland(player);
        return Text::Format("miniland: {0} character(s) taken in", moved);
    }
    if (fields.size() == 1 && fields[0] == "farm") {
        std::size_t moved = 0;
        for (const std::int32_t player : players) {
            if (EnterFamilyMiniland(player)) {
                ++moved;
            } else {
                // One in no family is asked to found one first, as a family keeper would.
                Push(player, {"inbox #glmk^ 14 1 Create"});
            }
        }
        return Text::Format("farm: {0} character(s) taken to the family miniland, the others asked to found a family",
                            moved);
    }
    // The number must be above 0. "drop 0" or "drop x" does not fit and falls through to the
    // branches below.
    if (fields.size() == 2 && fields[0] == "drop" && Text::TryParseInt(fields[1]).value_or(0) > 0) {
        std::size_t dropped = 0;
        for (const std::int32_t player : players) {
            const auto at = state_->world.Find(1, player);
            if (!at) continue;
            // Beside the character, on the first open cell east or west of it.
            for (const std::int32_t dx : {1, -1, 2, -2}) {
                if (!state_->world.Walkable(at->mapId, at->x + dx, at->y)) continue;
                DropGroundItem(at->mapId, at->x + dx, at->y, *Text::TryParseInt(fields[1]));
                ++dropped;
                break;
            }
        }
        return Text::Format("drop: {0} item(s) laid", dropped);
    }
    if (!fields.empty() && (fields[0] == "story" || fields[0] == "weather")) {
        const std::size_t sent =
            BroadcastOnMaps([&line](std::int32_t mapId) { return GameScenes::Command(line, mapId); });
        return Text::Format("scenes: {0} packet(s) for the characters in the world", sent);
    }
    // The field as a number from 0 to "most", both included; none when it is missing, no number or
    // out of range. The branches test it in their condition, so they may then use the value
    // without a check.
    const auto number = [&fields](std::size_t index, std::int32_t most) {
        const auto value = index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
        return value && *value >= 0 && *value <= most ? value : std::nullopt;
    };
    if (fields.size() == 2 && fields[0] == "effect" && number(1, 65535)) {
        const std::lock_guard lock(state_->mutex);
        std::size_t shown = 0;
        for (const std::int32_t player : state_->present) {
            const auto at = state_->world.Find(1, player);
            if (!at) continue;
            // Goes to everyone on the map, the character itself included, so two characters
            // standing together each see both effects.
            state_->PushToMap(at->mapId, {Text::Format("eff 1 {0} {1}", player, *number(1, 65535))});
            ++shown;
        }
        return Text::Format("effect: shown on {0} character(s)", shown);
    }
    if (fields.size() == 2 && fields[0] == "wings" && number(1, 100)) {
        const std::lock_guard lock(state_->mutex);
        std::size_t winged = 0;
        for (const std::int32_t player : state_->present) {
            const auto line = state_->status.WearWings(player, *number(1, 100));
            const auto at = state_->world.Find(1, player);
            // A character without wings to show, or without a place on a map, is skipped and not
            // counted.
            if (!line || !at) continue;
            state_->PushToMap(at->mapId, {*line});
            ++winged;
        }
        return Text::Format("wings: {0} character(s) in their form", winged);
    }
    if (fields.size() == 3 && fields[0] == "armor" && number(1, 9) && number(2, 20)) {
        const std::lock_guard lock(state_->mutex);
        for (const std::int32_t player : state_->present) {
            auto& queued = state_->pushed[player];
            // The grade must be set before ShowGear reads the gear. "armor 7 10" gives rarity 7
            // and upgrade 10, which the visible gear then carries as 7 + 10 × 10 = 107.
            queued.push_back(state_->inventory.GradeArmor(player, *number(1, 9), *number(2, 20)));
            queued.push_back(state_->ShowGear(player));
        }
        return Text::Format("armor: {0} character(s) regraded", state_->present.size());
    }
    if (fields.size() == 3 && fields[0] == "buff" && number(1, 32767) && number(2, 86400)) {
        const std::lock_guard lock(state_->mutex);
        for (const std::int32_t player : state_->present) {
            // Apply counts in tenths, the command in whole units: "buff 5 30" passes 300.
            state_->pushed[player].push_back(
                state_->buffs.Apply(player, *number(1, 32767), *number(2, 86400) * 10, state_->world.Now()));
        }
        return Text::Format("buff: card {0} on {1} character(s)", *number(1, 32767), state_->present.size());
    }
    // An empty result means the line is no chat command and the search goes on.
    if (const auto chat = GameChat::Command(line); !chat.empty()) {
        Broadcast(chat);
        return Text::Format("chat: {0} packet(s) for the characters in the world", chat.size());
    }
    if (fields.size() == 1 && (fields[0] == "trade" || fields[0] == "brinshop" || fields[0] == "brinbuys")) {
        const std::lock_guard lock(state_->mutex);
        const std::size_t told = state_->present.size();
        for (const std::int32_t player : state_->present) {
            if (const auto at = state_->world.Find(1, player); at && fields[0] == "brinshop") {
                // Brin stands beside the character, his sign over his head.
                WorldActor brin{1, GameTrades::Partner, 0, at->mapId, at->x + 1, at->y, 2, GameTrades::PartnerName};
                state_->pushed[player].push_back(GameWorld::SpawnPacket(brin));
            }
            for (std::string& packet : state_->trades.Command(fields[0], state_->inventory, player)) {
                state_->pushed[player].push_back(std::move(packet));
            }
        }
        return Text::Format("{0}: {1} character(s) told", fields[0], told);
    }
    if (fields.size() == 1 && (fields[0] == "warehouse" || fields[0] == "familywarehouse")) {
        const std::lock_guard lock(state_->mutex);
        const std::size_t opened = state_->OpenWarehouses(fields[0] == "familywarehouse");
        return Text::Format("{0}: opened for {1} character(s)", fields[0], opened);
    }
    if (fields.size() == 1 && fields[0] == "family") {
        // The prompt an NPC's family founding opens: the name goes back as "#glmk^NAME".
        Broadcast({"inbox #glmk^ 14 1 Create"});
        return "family: every character in the world asked for a family name";
    }
    if (fields.size() == 3 && fields[0] == "family" && fields[1] == "bot") {
        const std::lock_guard lock(state_->mutex);
        // Needs a family to join, so it gives none when no character in the world is in one. The
        // bot then appears in SocialPlayers through the families' list.
        const auto outcome = state_->families.AddBot(fields[2], players, state_->SocialPlayers());
        if (!outcome) return "family: no character in the world is in a family";
        for (const auto& [to, packet] : outcome->others) state_->pushed[to].push_back(packet);
        return Text::Format("family: {0} joined", fields[2]);
    }
    if (!fields.empty() && (fields[0] == "blink" || fields[0] == "teleport")) {
        const std::lock_guard lock(state_->mutex);
        std::size_t started = 0;
        for (const std::int32_t player : state_->present) {
            const auto at = state_->world.Find(1, player);
            // A character without a place in the world, or one the action cannot start for, is
            // passed over and not counted.
            const auto opening = at ? state_->guri.Start(state_->world, *at, line) : std::nullopt;
            if (!opening) continue;
            state_->pushed[player].push_back(*opening);
            ++started;
        }
        return Text::Format("guri: {0} for {1} character(s)", fields[0], started);
    }
    if (fields.size() == 1 && fields[0] == "attack") {
        AttackNearest();
        return "combat: every character in the world attacks its nearest monster";
    }
    // The last resort: a line that no branch above took is read as a notice, and the text returned
    // tells how many packets it made.
    const auto packets = state_->notices.Command(line);
    Broadcast(packets);
    return Text::Format("notices: {0} packet(s) for the characters in the world", packets.size());
}

// Gives out the id if there is none yet, even before the character enters the world or exists. The
// later "game_start" finds the same one, so tests can queue packets in advance.
std::int32_t GameLobby::PlayerId(std::int32_t gameAccountId, std::int32_t slot) {
    const std::lock_guard lock(state_->mutex);
    return state_->PlayerIdOf(gameAccountId, slot);
}

// One entry per connection in the order of their numbers: the entry at index 0 belongs to
// connection 1. An empty name marks a refused opening.
std::vector<std::string> GameLobby::Openings() const {
    const std::lock_guard lock(state_->mutex);
    return state_->openings;
}

}  // namespace quorvel::testserver
