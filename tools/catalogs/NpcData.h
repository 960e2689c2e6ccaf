#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace quorvel::catalogs {

// What the stand-in's NPCs say, sell, craft and charge: their conversation scripts (written into the English and
// French content packs), their shop stock with prices, the Smith's recipes, and the workshops' costs and
// outcomes. The stand-in server answers from these tables, so the client meets the same game data it ships.

struct NpcScriptData {
    std::int32_t npc;  // the NPC's id on its map
    std::int32_t dialog;
    const char* english;
    const char* french;
};

struct ShopOfferData {
    std::int32_t npc;
    std::int32_t tab;
    std::int32_t slot;
    std::int32_t vnum;
    std::int64_t price;
};

struct MaterialData {
    std::int32_t vnum;
    std::int32_t quantity;
};

struct RecipeData {
    std::int32_t npc;
    std::int32_t vnum;
    std::int32_t amount;  // made per craft
    std::span<const MaterialData> materials;
};

// One step of the upgrade (type 1, by the item's upgrade) or rarity workshop (type 7, by its rarity): what an
// attempt costs and the server's outcome key.
struct WorkshopStepData {
    std::int32_t type;
    std::int32_t level;
    std::int64_t gold;
    MaterialData material;
    const char* outcome;
};

// The resistance fusion rules: one step per sum of the two items' upgrades.
struct FusionStepData {
    std::int32_t materialQuantity;
    std::int32_t gold;
};

// The sign an NPC's shop shows over its head: the key of the shop-title table ("Quorvel/Shops/titles") and the
// English and French titles it holds.
struct ShopSignData {
    std::int32_t npc;
    const char* key;
    const char* english;
    const char* french;
};

// The runner of "n_run" that opens a workshop; its argument is the workshop type.
constexpr std::int32_t WorkshopRunner = 30;
constexpr std::int32_t CraftingRunner = 14;
constexpr std::int32_t FusionMaterial = 2003;

std::span<const NpcScriptData> NpcScripts();
// 0 for an NPC without a conversation.
std::int32_t NpcDialog(std::int32_t npc);
std::span<const ShopOfferData> ShopOffers();
// The NPC's shop sign; none for an NPC without one.
const ShopSignData* ShopSignOf(std::int32_t npc);
std::span<const RecipeData> Recipes();
std::span<const WorkshopStepData> WorkshopSteps();
std::span<const FusionStepData> FusionSteps();

// The files of the NPC data: the scripts in both packs, the fusion rules, the skill shop table and the shop-title
// table.
std::map<std::string, std::string> NpcFiles();

}  // namespace quorvel::catalogs
