#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace quorvel::catalogs {

// The game data we ship, in one place: the catalogs are written from it (`catalogs` writes the files, a test
// checks the committed ones), the art tool draws its icons and portraits from it, and the stand-in server
// knows the same items.

// What an icon or portrait shows; the art tool draws each kind in the record's colours.
enum class Art {
    Sword, Bow, Wand, Club, Dagger, Tunic, Vest, Hat, Gloves, Boots, Mask, Necklace, Ring, Bracelet, Fairy, Amulet,
    BladeSkin, Card, Robe, PartyHat, Potion, Bread, Box, Cellon, Knapsack, Jelly, Tusk, Ember, Letter, MapScrap,
    Bench, FlowerPot, Kiln, Coupon,
    // Portraits, race, element and buff icons.
    Slime, Boar, Wisp, Warden, Innkeeper, Smith, Lamb, Hen, RaceOoze, RaceBeast, RaceSpirit, RaceFolk, RacePlayer,
    Element, BuffBlessing, BuffPoison, BuffHaste, BuffGuard,
};

struct ItemData {
    std::int32_t vnum;
    std::int32_t bag;  // the inventory bag the server keeps it in
    std::int32_t type;
    std::int32_t visualSelector;  // 1-based, 0 for none
    std::int32_t equipmentSlot;   // 1-based, 0 for none
    bool npcSaleAllowed;
    bool dropAllowed;
    bool tradeAllowed;
    std::int32_t npcSalePrice;
    const char* nameEn;
    const char* nameFr;
    const char* descriptionEn;
    const char* descriptionFr;
    Art art;
    std::uint32_t color;   // 0xRRGGBB
    std::uint32_t accent;  // 0xRRGGBB
};

// Monsters and NPCs share one numbering.
struct MonsterData {
    std::int32_t vnum;
    std::int32_t level;
    std::int32_t portrait;
    std::int32_t raceIcon;
    std::int32_t elementIcon;
    std::int32_t basicAttackRange;
    const char* nameEn;
    const char* nameFr;
    Art art;
    std::uint32_t color;
    std::uint32_t accent;
};

// An icon that belongs to no item or monster: races, elements, buffs.
struct IconData {
    std::int32_t id;
    std::int32_t buffCard;  // 0 for none
    Art art;
    std::uint32_t color;
    std::uint32_t accent;
};

// One row of the skill catalog, with what the stand-in and the art tool need besides.
struct SkillData {
    std::int32_t vnum;
    std::int32_t castSlot;  // below 0: never on a cast slot
    std::int32_t range;     // cells
    std::int32_t castTenths;
    std::int32_t intervalTenths;
    std::int32_t icon;  // 0 for none
    std::int32_t kind;  // 0 training, 1 attack skill, 3 action
    const char* nameEn;
    const char* nameFr;
    std::int32_t targetMode;
    std::int32_t allyFlag;
    const char* cellMask;  // "x,y" offsets separated by spaces, for a caster facing (0, -1)
    std::int32_t cooldownTenths;  // what the stand-in reports after a use
    bool learned;  // in the stand-in character's skill list
    Art art;
    std::uint32_t color;
    std::uint32_t accent;
};

// A step of a quest chain, with the rewards it brings (ids of the reward table).
struct QuestData {
    std::int32_t id;
    std::int32_t next;
    std::vector<std::int32_t> rewardIds;
    const char* titleEn;
    const char* titleFr;
    const char* descriptionEn;
    const char* descriptionFr;
};

// Reward kinds: 7 possible items (four item numbers, then the amount), 8 items, 14 the item of the player's
// class (classes 1 to 3, then every other class, then the amount), 17 and 18 levels, 19 job levels.
struct RewardData {
    std::int32_t id;
    std::int32_t type;
    std::vector<std::int32_t> data;
};

// What one insertion of a Cellon costs and the options it can grant.
struct CellonData {
    std::int32_t vnum;
    std::int32_t level;
    std::int32_t gold;
    std::vector<std::int32_t> options;
};

std::span<const ItemData> Items();
std::span<const CellonData> Cellons();
std::span<const QuestData> Quests();
std::span<const RewardData> QuestRewards();
std::span<const MonsterData> Monsters();
// The residents of the family farm, whose portraits are party icons too.
constexpr bool IsFarmAnimal(const MonsterData& monster) {
    return monster.art == Art::Lamb || monster.art == Art::Hen;
}
// Portraits from this number on are companions'; the party rows show them through the party icon catalog, under
// the same icon id.
constexpr std::int32_t FirstCompanionPortrait = 2901;
constexpr bool IsCompanion(const MonsterData& monster) {
    return monster.portrait >= FirstCompanionPortrait;
}
// Monsters whose portrait the party icon catalog also lists: companions (party rows) and farm residents.
constexpr bool HasPartyIcon(const MonsterData& monster) {
    return IsCompanion(monster) || IsFarmAnimal(monster);
}
std::span<const IconData> TargetIcons();
// The character's basic attacks come first, the primary one, then the secondary one.
std::span<const SkillData> Skills();

// The miniland's production buildings (item numbers) and the gold one point of their durability costs to repair,
// as "Quorvel/Miniland/production" lists them.
constexpr std::int32_t RepairGoldPerPoint = 25;
std::span<const std::int32_t> ProductionBuildings();

// Every file the catalogs consist of, by path relative to the repository root, with its exact bytes.
std::map<std::string, std::string> CatalogFiles();

}  // namespace quorvel::catalogs
