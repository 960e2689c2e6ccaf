#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameWorld.h"

// The game server's encyclopedia, for the stand-in's channel endpoint: what it answers about our items and
// monsters, from the built-in catalogs (tools/catalogs) and where the world keeps its monsters.
namespace quorvel::testserver {

// Answers, each ending with its end packet so that a client never waits for nothing:
//   "itemary list {cursor}"        -> "itemary_list {cursor} id^icon^category^name ...", a page of the items after
//                                     the cursor, then "itemary_list_end {cursor} {next}" (-1 after the last page);
//   "itemary item {id}"            -> "itemary_begin", an "itemary_source" per monster dropping it and per box
//                                     holding it, "itemary_end";
//   "itemary monster {id}"         -> "itemary_monster {id} level portrait name", "itemary_drop", "itemary_drop_end";
//   "itemary monster-icons {id}"   -> "itemary_skill_icons", "itemary_basic", "itemary_skill_icons_end";
//   "bestiary_loc {id}"            -> a "bestiary_loc" per map the monster lives on, "bestiary_loc_end";
//   "itemary skill-users {skill}"  -> "itemary_skills skill-users {skill} id^name ...", "itemary_skills_end";
//   "itemary box {id}"             -> "itemary_box {id} vnum.count.weight.pool ...", "itemary_box_end".
// Texts are URL-escaped. Anything else is not answered. Safe to call from several threads: it only reads.
class GameEncyclopedia {
public:
    static constexpr std::size_t IndexPage = 8;

    struct Drop {
        std::int32_t monster;
        std::int32_t vnum;
        std::int32_t count;
        std::int32_t rate;  // hundredths of a percent
    };
    struct Skill {
        std::int32_t id;
        std::int32_t kind;  // 0 to 3
        const char* name;
        std::vector<std::int32_t> users;  // monster numbers
    };
    struct Reward {
        std::int32_t vnum;  // 0 for an empty draw
        std::int32_t count;
        std::int32_t weight;
    };

    explicit GameEncyclopedia(const GameWorld& world);

    // The answer to one packet; none for what the encyclopedia does not answer.
    std::vector<std::string> Answer(const std::string& packet) const;

    // Our game data as the stand-in tells it.
    static const std::vector<Drop>& Drops();
    static const std::vector<Skill>& Skills();
    // Box item number -> its draws, weights summing to the pool.
    static const std::map<std::int32_t, std::vector<Reward>>& Boxes();

private:
    std::vector<std::string> Index(std::int32_t cursor) const;
    std::vector<std::string> Item(std::int32_t id) const;
    std::vector<std::string> Monster(std::int32_t id) const;
    std::vector<std::string> MonsterSkills(std::int32_t id) const;
    std::vector<std::string> Locations(std::int32_t id) const;
    std::vector<std::string> SkillUsers(std::int32_t skill) const;
    std::vector<std::string> Box(std::int32_t id) const;

    const GameWorld& world_;
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> mapSizes_;  // map id -> (width, height)
};

}  // namespace quorvel::testserver
