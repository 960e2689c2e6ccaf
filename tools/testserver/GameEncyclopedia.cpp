/*
 * Answers encyclopedia requests by joining three small hand-written tables (drops, skills, boxes)
 * with the built-in item and monster catalogs. The constructor records the size of each open map
 * once; after that a request is split into fields, its id is checked, and one builder assembles
 * the lines to send. An id that leads nowhere still gets its closing line, while a malformed
 * request gets no lines at all. Nothing is changed after construction, so the builders need no
 * lock and may run in any order.
 */
#include "testserver/GameEncyclopedia.h"

#include <algorithm>
#include <optional>

#include "catalogs/CatalogData.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;

// Our monsters come before the NPCs in the shared numbering.
constexpr std::int32_t FirstNpc = 301;

// Returns null for ids from FirstNpc up even when the catalog has such an entry, so an NPC is
// never described as a monster. Callers must test the result.
const catalogs::MonsterData* FindMonster(std::int32_t id) {
    for (const auto& monster : catalogs::Monsters()) {
        if (monster.vnum == id && id < FirstNpc) return &monster;
    }
    return nullptr;
}

const catalogs::ItemData* FindItem(std::int32_t vnum) {
    for (const auto& item : catalogs::Items()) {
        if (item.vnum == vnum) return &item;
    }
    return nullptr;
}

// An empty text becomes an escaped space, because an empty field between separators would shift or
// drop the fields a client reads after it.
std::string Escaped(std::string_view text) {
    return text.empty() ? "%20" : Text::UrlEscape(text);
}

// The digits-only id of a request, or none.
std::optional<std::int32_t> IdOf(const std::string& field) {
    // The upper bound keeps the narrowing cast below from losing digits. List cursors pass through
    // here too, so they share the limit.
    const auto value = Text::TryParseDigits(field);
    if (!value || *value > 65535) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::string Percent(std::int32_t hundredths) {
    return Text::Format("{0}.{1}{2} %", hundredths / 100, hundredths % 100 / 10, hundredths % 10);
}

}  // namespace

// Rows are monster, item, count, rate. An item may be both dropped and a box: 1010, dropped by
// monster 3, is also a key in Boxes().
const std::vector<GameEncyclopedia::Drop>& GameEncyclopedia::Drops() {
    static const std::vector<Drop> drops = {
        {1, 2001, 1, 4500}, {1, 1001, 1, 1200}, {2, 2002, 1, 3500},
        {2, 1003, 2, 2000}, {3, 2003, 1, 4000}, {3, 1010, 1, 250},
    };
    return drops;
}

const std::vector<GameEncyclopedia::Skill>& GameEncyclopedia::Skills() {
    static const std::vector<Skill> skills = {
        {201, 2, "Sticky Splash", {1}},
        {202, 0, "Tusk Charge", {2}},
        {203, 2, "Ember Bolt", {3}},
        {204, 3, "Warding Glow", {2, 3}},
    };
    return skills;
}

const std::map<std::int32_t, std::vector<GameEncyclopedia::Reward>>& GameEncyclopedia::Boxes() {
    static const std::map<std::int32_t, std::vector<Reward>> boxes = {
        {1010, {{1001, 3, 40}, {1002, 2, 30}, {1031, 1, 20}, {0, 1, 10}}},
    };
    return boxes;
}

// Keeps a reference to the world, which must outlive this object. Maps are generated here so that
// requests need not do it; only their sizes are kept, and the keys of mapSizes_ are later the only
// maps searched for monsters.
GameEncyclopedia::GameEncyclopedia(const GameWorld& world) : world_(world) {
    // Monsters are located on the maps anyone can walk to, not in the instanced ones.
    for (std::int32_t id : world.MapIds()) {
        if (mapgen::IsInstancedMap(id)) continue;
        const mapgen::GeneratedMap map = mapgen::GenerateMap(id);
        mapSizes_[id] = {map.width, map.height};
    }
}

Packets GameEncyclopedia::Answer(const std::string& packet) const {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    // The location request has two fields and all others three, so it must be matched before the
    // field count check below rejects it.
    if (fields.size() == 2 && fields[0] == "bestiary_loc") {
        const auto id = IdOf(fields[1]);
        return id ? Locations(*id) : Packets{};
    }
    if (fields.size() != 3 || fields[0] != "itemary") return {};
    const auto id = IdOf(fields[2]);
    if (!id) return {};
    const std::string& what = fields[1];
    if (what == "list") return Index(*id);
    if (what == "item") return Item(*id);
    if (what == "monster") return Monster(*id);
    if (what == "monster-icons") return MonsterSkills(*id);
    if (what == "skill-users") return SkillUsers(*id);
    if (what == "box") return Box(*id);
    return {};
}

Packets GameEncyclopedia::Index(std::int32_t cursor) const {
    std::vector<const catalogs::ItemData*> after;
    for (const auto& item : catalogs::Items()) {
        if (item.vnum > cursor) after.push_back(&item);
    }
    // The cursor is the last number sent, so pages must follow ascending numbers; in catalog
    // order, items could be skipped or sent twice.
    std::sort(after.begin(), after.end(), [](auto* a, auto* b) { return a->vnum < b->vnum; });
    std::string page = Text::Format("itemary_list {0}", cursor);
    const std::size_t count = std::min(after.size(), IndexPage);
    for (std::size_t i = 0; i < count; ++i) {
        // Our items are drawn under their own number.
        page += Text::Format(" {0}^{0}^{1}^{2}", after[i]->vnum, after[i]->bag, Escaped(after[i]->nameEn));
    }
    // With 9 items left, 8 are sent and the eighth's number is the next cursor; with exactly 8
    // left the answer is -1. The size test also keeps count - 1 from being reached when the list
    // is empty.
    const std::int32_t next = after.size() > IndexPage ? after[count - 1]->vnum : -1;
    return {page, Text::Format("itemary_list_end {0} {1}", cursor, next)};
}

Packets GameEncyclopedia::Item(std::int32_t id) const {
    Packets packets{Text::Format("itemary_begin {0}", id)};
    // Numbers the sources across both loops and advances only when one is sent, so keys have no
    // gaps. Item 1001 gets key 0 for monster 1 ("Drop rate 12.00 %") and key 1 for box 1010, if
    // the catalogs hold both.
    std::int32_t key = 0;
    for (const Drop& drop : Drops()) {
        if (drop.vnum != id) continue;
        const catalogs::MonsterData* monster = FindMonster(drop.monster);
        if (!monster) continue;
        packets.push_back(Text::Format("itemary_source {0} {1} {2} 0 {3} {4} {5} {6}", id, key++, monster->vnum,
                                       monster->portrait, Escaped("Monster drops"), Escaped(monster->nameEn),
                                       Escaped("Drop rate " + Percent(drop.rate))));
    }
    for (const auto& [box, rewards] : Boxes()) {
        const bool holds = std::any_of(rewards.begin(), rewards.end(), [id](const Reward& r) { return r.vnum == id; });
        const catalogs::ItemData* item = FindItem(box);
        if (!holds || !item) continue;
        // The -1 stands where a drop source has its monster number.
        packets.push_back(Text::Format("itemary_source {0} {1} -1 {2} 0 {3} {4} {5}", id, key++, box, Escaped("Boxes"),
                                       Escaped(item->nameEn), Escaped("Found inside when it is opened.")));
    }
    packets.push_back(Text::Format("itemary_end {0}", id));
    return packets;
}

Packets GameEncyclopedia::Monster(std::int32_t id) const {
    Packets packets;
    const catalogs::MonsterData* monster = FindMonster(id);
    if (monster) {
        packets.push_back(Text::Format("itemary_monster {0} {1} {2} {3}", id, monster->level, monster->portrait,
                                       Escaped(monster->nameEn)));
        std::string drops = Text::Format("itemary_drop {0}", id);
        for (const Drop& drop : Drops()) {
            if (drop.monster == id) drops += Text::Format(" {0}.{1}.{2}", drop.vnum, drop.count, drop.rate);
        }
        // Sent even without drops, so a known monster with none differs from an unknown id, which
        // gets the end line alone.
        packets.push_back(drops);
    }
    packets.push_back(Text::Format("itemary_drop_end {0}", id));
    return packets;
}

Packets GameEncyclopedia::MonsterSkills(std::int32_t id) const {
    Packets packets;
    if (const catalogs::MonsterData* monster = FindMonster(id)) {
        // The basic attack always leads the list as skill 0 of kind 0, before any match from the
        // table.
        std::string skills = Text::Format("itemary_skill_icons {0} 0^0^{1}", id, Escaped("Basic Attack"));
        for (const Skill& skill : Skills()) {
            if (std::find(skill.users.begin(), skill.users.end(), id) == skill.users.end()) continue;
            skills += Text::Format(" {0}^{1}^{2}", skill.id, skill.kind, Escaped(skill.name));
        }
        packets.push_back(skills);
        packets.push_back(Text::Format("itemary_basic {0} {1} {2}", id,
                                       Escaped(monster->basicAttackRange > 1 ? "A ranged strike." : "A melee strike."),
                                       Escaped(Text::Format("Reaches {0} cells.", monster->basicAttackRange))));
    }
    packets.push_back(Text::Format("itemary_skill_icons_end {0}", id));
    return packets;
}

Packets GameEncyclopedia::Locations(std::int32_t id) const {
    Packets packets;
    if (FindMonster(id)) {
        for (const auto& [map, size] : mapSizes_) {
            std::string cells;
            // Actors are read from the world on each request, unlike the stored map sizes. Each
            // cell brings its own leading space, which is why the format below joins the last two
            // fields directly.
            for (const WorldActor& actor : world_.Actors(map)) {
                if (actor.type == 3 && actor.appearance == id) cells += Text::Format(" {0}.{1}", actor.x, actor.y);
            }
            if (!cells.empty()) {
                packets.push_back(
                    Text::Format("bestiary_loc {0} {1} {2} {3}{4}", id, map, size.first, size.second, cells));
            }
        }
    }
    packets.push_back(Text::Format("bestiary_loc_end {0}", id));
    return packets;
}

// An unknown skill still yields the header line, just with no users after it.
Packets GameEncyclopedia::SkillUsers(std::int32_t skill) const {
    std::string users = Text::Format("itemary_skills skill-users {0}", skill);
    for (const Skill& known : Skills()) {
        if (known.id != skill) continue;
        for (std::int32_t id : known.users) {
            if (const catalogs::MonsterData* monster = FindMonster(id)) {
                users += Text::Format(" {0}^{1}", id, Escaped(monster->nameEn));
            }
        }
    }
    return {users, Text::Format("itemary_skills_end skill-users {0}", skill)};
}

Packets GameEncyclopedia::Box(std::int32_t id) const {
    Packets packets;
    if (const auto box = Boxes().find(id); box != Boxes().end()) {
        std::int32_t pool = 0;
        // The sum must be complete before the first entry is written, since each entry repeats it.
        // Box 1010 adds up to 40 + 30 + 20 + 10 = 100, so its first entry is "1001.3.40.100".
        for (const Reward& reward : box->second) pool += reward.weight;
        std::string rewards = Text::Format("itemary_box {0}", id);
        for (const Reward& reward : box->second) {
            rewards += Text::Format(" {0}.{1}.{2}.{3}", reward.vnum, reward.count, reward.weight, pool);
        }
        packets.push_back(rewards);
    }
    packets.push_back(Text::Format("itemary_box_end {0}", id));
    return packets;
}

}  // namespace quorvel::testserver
