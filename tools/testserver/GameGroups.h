#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameWorld.h"

// The game server's parties, raids, duels and family arena rounds, for the stand-in's channel endpoint. The lobby
// calls it under its lock.
namespace quorvel::testserver {

// A party holds the characters in it and the bots the server plays. It answers a character's
//   "pjoin 0 {id}" naming a bot          -> the bot joins (the inviter leads a party it forms);
//   "#pjoin^3^{id}" from an invited one  -> it joins the party of `id`;
//   "pleave", "pcl 1 0", "pcl 0 {id}"    -> leaving, disbanding (the leader), removing (the leader);
//   "psl 0", "pcl 2 0"                   -> the party told again ("pidx" and "pinit");
//   "party_ping ..."                     -> nothing of its own: Relay passes the lobby's answer to the others;
//   "mkraid" from the raid's leader       -> the raid starts: its characters go into the crypt (a map of ours),
//                                           then raid 5, "rdinfo", "raidmbf", the boss's bar, the clock;
//   "rdready 0", "rdready 1 {check} {answer}", "rd 2" -> readiness and leaving (back where it was before the
//                                           crypt);
//   "duel_open", "duel_join", "duel_leave" -> the duel lobby, a queue that pairs two characters (or one with the
//                                           duel bot, see Command), a forfeit that ends the duel;
//   "guri 507", "guri 5071"               -> joining the open family arena round (a seat while one is free) and
//                                           withdrawing, the lobby told again to the one who asked.
// Every second (Tick) a bot in a party fights: it loses health and its buffs change, told as "pst" to the
// characters of its party; a raid's boss loses a part of its health to the raid's attacks. A raid's objectives
// count the crypt's monsters its characters fell (CountDefeat); felling the boss wins the raid. A bot also walks: it
// paces beside its party's first character, shown ("in", then "mv" every step) to the party's characters on that
// map, and leaves their maps ("out") with the party.
class GameGroups {
public:
    struct Bot {
        std::int32_t id = 0;
        std::string name;
        std::int32_t level = 40;
        std::int32_t characterClass = 1;
        std::int32_t gender = 0;
        std::int32_t hp = 100;
        std::int32_t mp = 100;
        std::vector<std::int32_t> buffs;
        // Where it walks, and the characters whose clients were shown it there.
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t stride = 0;
        std::set<std::int32_t> shownTo;
    };
    struct Party {
        std::int32_t id = 0;
        std::vector<std::int32_t> members;  // the leader first; characters and bots
    };
    // Lines for characters: (player id, line).
    using Lines = std::vector<std::pair<std::int32_t, std::string>>;
    static constexpr std::int32_t FirstBot = 900001;
    // The crypt's boss and its two guards, monsters of the world on the raid's map; the boss is an Ember Wisp.
    static constexpr std::int32_t RaidBoss = 2201;
    static constexpr std::int32_t RaidGuards[] = {2202, 2203};
    static constexpr std::int32_t BossMonster = 3;
    static constexpr std::int32_t RaidLives = 3;
    static constexpr std::int64_t BossHealth = 30'000'000;
    static constexpr std::int32_t RaidSeconds = 300;
    // The raid's seal: its boss's portrait.
    static constexpr std::int32_t RaidIcon = 2103;
    static constexpr const char* RaidName = "Crypt of Ash";
    static constexpr std::size_t RaidCapacity = 15;

    // `names` gives a character's name by its player id; `world` where the characters stand.
    GameGroups(GameWorld& world, std::function<std::string(std::int32_t)> names)
        : world_(world), names_(std::move(names)) {}

    Lines Answer(std::int32_t player, const std::string& packet);
    // The lobby's answer to a character's "party_ping", passed on to the others of its party.
    Lines Relay(std::int32_t player, const std::vector<std::string>& answer) const;
    // What time did to the bots and the raid's boss, at most once a second.
    Lines Tick(double now);
    // A monster a character felled: on the running raid's map it counts, told to the raid as "raidmbf"; the boss
    // ends the raid with its result, as "raid clear" does.
    Lines CountDefeat(const WorldActor& monster);
    // "party bot NAME": a bot joins the first character's party; "raid lobby": a raid of the characters in the
    // world and two bots, the first character leading; "raid clear": the boss falls and the raid ends with its
    // result; "duel bot": the first character waiting in the duel queue fights the duel bot; "duel end": every
    // duel ends, the first fighter winning; "arena lobby": a family arena round opens, its lobby shown to every
    // character; "arena result": the round ends with its podium for every character. Returns the lines, or none for
    // another command.
    std::optional<Lines> Command(const std::string& line, const std::vector<std::int32_t>& present);
    const std::map<std::int32_t, Bot>& Bots() const { return bots_; }
    // The raid's members, the leader first; empty when there is none.
    const std::vector<std::int32_t>& RaidMembers() const { return raid_; }
    bool RaidRunning() const { return raidRunning_; }
    // A character joins the raid before its start (from the community board), and the raid is told again; nothing
    // when no raid waits, it is full or the character is in it.
    Lines JoinRaid(std::int32_t player);
    std::optional<Party> PartyOf(std::int32_t member) const;

private:
    std::string Name(std::int32_t id) const;
    Party& Form(std::int32_t leader);
    void Join(Party& party, std::int32_t member, Lines& out);
    void Remove(std::int32_t member, Lines& out);
    void Tell(const Party& party, Lines& out) const;
    std::string RosterEntry(std::int32_t member) const;
    void TellRaid(Lines& out) const;
    std::string RaidResult() const;
    void StartRaid(Lines& out);
    void TellObjectives(Lines& out) const;
    void EndRaid(Lines& out);
    void EndDuel(std::int32_t winner, Lines& out);
    std::string Fighter(std::int32_t id) const;
    // The family arena's lobby as `player` sees it: the family's first seat is Bo's, then the characters who
    // joined, and a waiting list of eight.
    std::string ArenaLobby(std::int32_t player, bool open) const;
    // A bot's step beside its party's first character, and what the party's characters on its map see of it.
    void Walk(const Party& party, Bot& bot, std::size_t place, Lines& out);
    // The characters shown the bot see it go.
    void Hide(Bot& bot, Lines& out);

    GameWorld& world_;
    std::function<std::string(std::int32_t)> names_;
    std::map<std::int32_t, Bot> bots_;
    std::map<std::int32_t, Party> parties_;
    std::int32_t nextParty_ = 1;
    std::int32_t nextBot_ = FirstBot;
    double nextTick_ = 0;
    // The raid: its members (the leader first), its readiness check and the boss.
    std::vector<std::int32_t> raid_;
    bool raidRunning_ = false;
    std::int32_t raidCheck_ = 0;
    std::map<std::int32_t, std::int32_t> readiness_;
    std::int64_t bossHealth_ = 0;
    std::int32_t guardsLeft_ = 0;
    // Where each character of the raid stood before the crypt.
    std::map<std::int32_t, WorldActor> raidReturns_;
    // Duels: the queue and the pairs fighting (each fighter to the other; the bot is FirstBot - 1).
    std::vector<std::int32_t> duelQueue_;
    std::map<std::int32_t, std::int32_t> duels_;
    // The family arena round: open for joining, and the characters seated in the order they joined.
    bool arenaOpen_ = false;
    std::vector<std::int32_t> arenaSeats_;
};

}  // namespace quorvel::testserver
