/*
 * Runs one time-space visit per player, from the stone to the way back. Answer handles "treq"
 * without a run, and Enter moves the character and stores a Run in runs_. CountDefeat then
 * advances that run until the exit accepts "preq", which marks it finished and thereby opens the
 * single draw of "rsel". Leave erases the run and sends the character back, at whatever stage the
 * run is.
 */
#include "testserver/GameTimespaces.h"

#include <cstdlib>

#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "testserver/GameInventory.h"
#include "testserver/GamePortals.h"

namespace quorvel::testserver {
namespace {

std::string Refusal(std::string_view operation, std::string_view reason) {
    return Text::Format("tsop {0} rejected {1}", operation, reason);
}

}  // namespace

// After one of the two guardians this gives "minfo 1 0 0.1/2 0 0 0 0 3", and after both "minfo 2 1
// 0.2/2 0 0 0 0 3".
std::string GameTimespaces::Objectives(const Run& run) {
    // Fields: mission state, exit, the defeat counter, three unused counters, the guard, lives.
    const bool cleared = run.felled >= Guardians;
    return Text::Format("minfo {0} {1} 0.{2}/{3} 0 0 0 0 {4}", cleared ? 2 : 1, cleared ? 1 : 0,
                        std::min(run.felled, Guardians), Guardians, Lives);
}

std::vector<std::string> GameTimespaces::Answer(GameWorld& world, const GamePortals& portals, GameInventory& inventory,
                                                std::int32_t playerId, std::int32_t level, const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    const auto at = world.Find(1, playerId);
    if (!at || fields.empty()) return {};
    const std::string& header = fields[0];
    if (header == "treq" && fields.size() == 5) {
        const auto x = Text::TryParseInt(fields[1]), y = Text::TryParseInt(fields[2]);
        const bool entering = fields[3] == "1";
        const char* operation = entering ? "enter" : "inspect";
        for (const GamePortals::Stone& stone : portals.Stones()) {
            // An empty optional never equals a number, so coordinates that do not parse match no
            // stone and end in "timespace_not_active".
            if (stone.mapId != at->mapId || x != stone.x || y != stone.y) continue;
            // Each axis is measured on its own, so the reach is a square: from a stone at 10,10
            // the cell 14,6 is near enough and 15,10 is not.
            if (std::abs(at->x - stone.x) > StoneReach || std::abs(at->y - stone.y) > StoneReach) {
                return {Refusal(operation, "timespace_not_reached")};
            }
            if (!entering) {
                // Levels, the prize draw (5), special (2) and bonus (3) rewards, the high score, then the text.
                return {
                    Text::Format("rbr {0}.{1} 0 0 {2}.{3} 0 2001.3 2003.1 0 0 0 2002.1 0 2002.2 0 0 {4}.Warden 0 0 "
                                 "Echo Hall\nThe hall's guardians wake when you step in. Defeat them, then "
                                 "leave through the door on the dais.",
                                 stone.id, stone.kind, stone.minLevel, stone.maxLevel, Guardians * PointsPerGuardian)};
            }
            // Levels matter for entering, not for inspecting. A maxLevel of 0 means no upper
            // limit: with 20 to 0, level 19 is refused and level 90 gets in.
            if (level < stone.minLevel || (stone.maxLevel != 0 && level > stone.maxLevel)) {
                return {Refusal(operation, "level_out_of_range")};
            }
            // A second entry would overwrite the stored run and with it the place to return to.
            if (runs_.contains(playerId)) return {Refusal(operation, "timespace_already_started")};
            return Enter(world, playerId, *at);
        }
        return {Refusal(operation, "timespace_not_active")};
    }
    const auto run = runs_.find(playerId);
    if (run == runs_.end()) return {};
    // The exit takes the door's cell and its neighbours, here x 11 to 13 and y 3 to 5.
    if (header == "preq" && at->mapId == mapgen::TimespaceMapId && std::abs(at->x - ExitX) <= 1 &&
        std::abs(at->y - ExitY) <= 1) {
        if (run->second.felled < Guardians) return {Refusal("finish", "objectives_incomplete")};
        // The result goes out once; later "preq" packets at the door get no answer.
        if (run->second.finished) return {};
        run->second.finished = true;
        // Outcome 5, the score, three unread fields, draws, monsters, characters saved, rooms, the perfections.
        return {Text::Format("score 5 {0} 0 0 0 1 {1} 0 2 110", run->second.score, run->second.felled)};
    }
    if (header == "rsel" && fields.size() == 1) {
        if (!run->second.finished) return {Refusal("claim_reward", "reward_not_available")};
        if (run->second.drawn) return {Refusal("claim_reward", "reward_not_available")};
        // Set before the items are given, so a repeated "rsel" is refused. The run itself stays
        // until the character leaves.
        run->second.drawn = true;
        std::string repay = "repay";
        std::vector<std::string> bags;
        for (const auto& [vnum, amount] : Rewards) {
            repay += Text::Format(" {0}.0.{1}", vnum, amount);
            for (std::string& line : inventory.Give(playerId, vnum, amount)) bags.push_back(std::move(line));
        }
        // The bag lines were collected while `repay` was still growing, so the finished "repay
        // 2001.0.3 2003.0.1" is put in front of them.
        bags.insert(bags.begin(), repay);
        return bags;
    }
    if (packet == "escape" || packet == "rxit 1") return Leave(world, portals, playerId);
    return {};
}

std::vector<std::string> GameTimespaces::Enter(GameWorld& world, std::int32_t playerId, const WorldActor& at) {
    const mapgen::GeneratedMap hall = mapgen::GenerateMap(mapgen::TimespaceMapId);
    std::vector<std::string> lines = world.ChangeMap(playerId, mapgen::TimespaceMapId, hall.spawnX, hall.spawnY);
    // No run exists yet at this point, so a failed map change leaves the player free to try again.
    if (lines.empty()) return {Refusal("enter", "timespace_not_active")};
    // Only the way back is filled in; the counters start at zero and both flags at false. The
    // reference points at the stored run, from which the first objectives are written.
    const Run& run = runs_[playerId] = Run{at.mapId, at.x, at.y};
    // A 3 × 2 radar: the party stands in the lower middle room, the dais room lies north, behind the exit.
    for (std::string line :
         {Text::Format("rsfm {0} 0 3 2 0", TimespaceId), std::string("rsfn 1 1 3"), std::string("rsfn 1 0 1"),
          std::string("rsfp 1 1"), Text::Format("gp {0} {1} -1 5 0", ExitX, ExitY),
          Text::Format("evnt 1 0 {0} {0}", MissionTenths), Text::Format("evnt 3 0 {0} {0}", RoomTenths),
          Objectives(run), std::string("rnsc 0"), std::string("sinfo The guardians wake.")}) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> GameTimespaces::Leave(GameWorld& world, const GamePortals& portals, std::int32_t playerId) {
    // The caller must have checked that a run exists, as Answer does; the iterator is used without
    // a test.
    const auto run = runs_.find(playerId);
    // Copied because the return place is still needed after the entry is erased.
    const Run left = run->second;
    runs_.erase(run);
    // The time-space ends (a negative room), then the character arrives where it was.
    std::vector<std::string> lines{"mapout", "rsfp 0 -1"};
    for (std::string& line : world.ChangeMap(playerId, left.returnMap, left.returnX, left.returnY)) {
        lines.push_back(std::move(line));
    }
    for (std::string& line : portals.Announce(left.returnMap)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> GameTimespaces::CountDefeat(std::int32_t playerId, const WorldActor& monster) {
    const auto run = runs_.find(playerId);
    // Defeats outside the hall do not count, nor do any past the last guardian, which caps the
    // score at 2 * 150 = 300.
    if (run == runs_.end() || monster.mapId != mapgen::TimespaceMapId || run->second.felled >= Guardians) return {};
    ++run->second.felled;
    run->second.score += PointsPerGuardian;
    return {Objectives(run->second), Text::Format("rnsc {0}", run->second.score)};
}

}  // namespace quorvel::testserver
