/*
 * Keeps items, monsters, skills, icons, buff cards, quests, rewards, Cellons and messages in
 * tables and turns them into the text of resource and language pack files. CatalogFiles is where
 * everything meets: it runs the builders, passes the JSON ones through Text, and returns a map
 * from file path to content without writing to disk. The span functions hand the same rows to
 * other code, so both views stay equal. Rows refer to one another by number, such as a quest's
 * reward ids, and those numbers must be kept in step by hand. The tables are constant, so the
 * functions may be called in any order.
 */
#include "catalogs/CatalogData.h"

#include "catalogs/NpcData.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace quorvel::catalogs {
namespace {

using Json = nlohmann::ordered_json;

// Item types: 0 weapon, 1 armour, 2 clothing and costume, 3 jewellery and fairy, 4 specialist card (0 to 4
// are worn); 5 bag upgrade, 6 consumable, 7 material, 8 miniland object, 9 box; 18 and 28 quest items.
// Equipment slots (1-based): 1 primary weapon, 2 armour, 3 hat, 4 gloves, 5 boots, 6 secondary weapon,
// 7 necklace, 8 ring, 9 bracelet, 10 mask, 11 fairy, 12 amulet, 13 specialist card, 14 costume, 15 costume hat,
// 16 weapon skin.
constexpr ItemData ItemTable[] = {
    // Equipment bag.
    {1, 0, 0, 1, 1, true, true, true, 40, "Oak Sword", "Épée de chêne",
     "A sturdy practice blade cut from seasoned oak.", "Une lame d'entraînement robuste taillée dans du chêne sec.",
     Art::Sword, 0xb98a52, 0x6d4a2a},
    {2, 0, 0, 2, 1, true, true, true, 40, "Ash Bow", "Arc de frêne", "A light bow that bends without complaint.",
     "Un arc léger qui plie sans se plaindre.", Art::Bow, 0xc9a26b, 0xf1e6c8},
    {3, 0, 0, 3, 1, true, true, true, 40, "Willow Wand", "Baguette de saule",
     "A slender wand that hums near running water.", "Une fine baguette qui bourdonne près de l'eau vive.", Art::Wand,
     0x8f6b45, 0x7fd3f0},
    {4, 0, 0, 4, 1, true, true, true, 10, "Training Club", "Gourdin d'entraînement",
     "Every adventurer's first weapon: heavy, honest and hard to break.",
     "La première arme de tout aventurier : lourde, franche et solide.", Art::Club, 0x9a7048, 0x5c3d22},
    {11, 0, 0, 5, 6, true, true, true, 30, "Parrying Dagger", "Dague de parade",
     "Held in the off hand to turn aside a blow.", "Tenue dans la main libre pour détourner les coups.", Art::Dagger,
     0xc8ccd4, 0x7a4e2c},
    {21, 0, 1, 1, 2, true, true, true, 35, "Padded Tunic", "Tunique matelassée",
     "Layers of quilted linen that soften a hit.", "Des couches de lin matelassé qui amortissent les coups.",
     Art::Tunic, 0x5f7fa8, 0xd8c9a3},
    {22, 0, 1, 2, 2, true, true, true, 120, "Chain Vest", "Cotte de mailles", "Riveted rings over a leather lining.",
     "Des anneaux rivetés sur une doublure de cuir.", Art::Vest, 0x9aa3ad, 0x5a4634},
    {31, 0, 2, 1, 3, true, true, true, 12, "Straw Hat", "Chapeau de paille",
     "Keeps the sun off the eyes in the open fields.", "Protège les yeux du soleil dans les champs.", Art::Hat,
     0xe3c26b, 0xb5492f},
    {32, 0, 2, 0, 4, true, true, true, 18, "Leather Gloves", "Gants de cuir", "Supple gloves with a firm grip.",
     "Des gants souples à la prise ferme.", Art::Gloves, 0x8b5a35, 0x5c3a21},
    {33, 0, 2, 0, 5, true, true, true, 18, "Leather Boots", "Bottes de cuir",
     "Boots that have walked every road of the valley.", "Des bottes qui ont parcouru chaque route de la vallée.",
     Art::Boots, 0x7a4f2f, 0x4a2f1b},
    {34, 0, 2, 1, 10, true, true, true, 25, "Fox Mask", "Masque de renard", "A painted festival mask with a sly grin.",
     "Un masque de fête peint au sourire malicieux.", Art::Mask, 0xe07a35, 0xf6efe3},
    {41, 0, 3, 0, 7, true, true, true, 60, "Copper Necklace", "Collier de cuivre",
     "A simple chain with room for a Cellon.", "Une chaîne simple où sertir un Cellon.", Art::Necklace, 0xc8773f,
     0x4fb3a9},
    {42, 0, 3, 0, 8, true, true, true, 60, "Copper Ring", "Anneau de cuivre", "A band of copper, warm to the touch.",
     "Un anneau de cuivre, chaud au toucher.", Art::Ring, 0xc8773f, 0xd24a5a},
    {43, 0, 3, 0, 9, true, true, true, 60, "Copper Bracelet", "Bracelet de cuivre",
     "Hammered copper that fits any wrist.", "Du cuivre martelé qui s'ajuste à tous les poignets.", Art::Bracelet,
     0xc8773f, 0x6a8fd6},
    {44, 0, 3, 1, 11, false, false, false, 0, "Ember Fairy", "Fée de braise",
     "A tiny fire spirit that follows its friend everywhere.", "Un petit esprit du feu qui suit son ami partout.",
     Art::Fairy, 0xff9a3c, 0xffe08a},
    {45, 0, 3, 0, 12, false, false, true, 0, "Ward Amulet", "Amulette de garde", "Guards an upgrade from failure once.",
     "Protège une fois une amélioration de l'échec.", Art::Amulet, 0x6b7fd6, 0xe8d36a},
    {51, 0, 0, 6, 16, false, false, false, 0, "Moonlit Blade Skin", "Apparence : Lame de lune",
     "Gives the weapon in hand the sheen of moonlight.", "Donne à l'arme en main l'éclat du clair de lune.",
     Art::BladeSkin, 0xcfe3ff, 0x7d8fd1},
    // Specialist cards.
    {61, 6, 4, 1, 13, false, false, false, 0, "Pathfinder Card", "Carte d'Éclaireur",
     "The spirit of a pathfinder, bound into a card.", "L'esprit d'un éclaireur, lié à une carte.", Art::Card, 0x3f8a5a,
     0xe8d36a},
    // Costumes.
    {71, 7, 2, 3, 14, false, false, true, 0, "Festival Robe", "Robe de fête", "Bright silk for the harvest festival.",
     "De la soie éclatante pour la fête des moissons.", Art::Robe, 0xc23b5a, 0xf2c94c},
    {72, 7, 2, 2, 15, false, false, true, 0, "Festival Hat", "Chapeau de fête", "Tall, striped and impossible to miss.",
     "Haut, rayé et impossible à manquer.", Art::PartyHat, 0x3b7fc2, 0xf2c94c},
    // Main bag.
    {1001, 1, 6, 0, 0, true, true, true, 5, "Small Healing Potion", "Petite potion de soin",
     "Restores a little health.", "Rend un peu de santé.", Art::Potion, 0xd8343f, 0xf6d3d3},
    {1002, 1, 6, 0, 0, true, true, true, 5, "Small Mana Potion", "Petite potion de mana", "Restores a little mana.",
     "Rend un peu de mana.", Art::Potion, 0x3463d8, 0xd3ddf6},
    {1003, 1, 6, 0, 0, true, true, true, 2, "Fresh Bread", "Pain frais", "Still warm from the village oven.",
     "Encore tiède du four du village.", Art::Bread, 0xd69a4a, 0x8a5a26},
    // What a production building makes, tier 0 to tier 4.
    {392, 1, 9, 0, 0, false, true, true, 0, "Plain Production Box", "Boîte de production simple",
     "Made by a miniland building.", "Fabriquée par un bâtiment du miniland.", Art::Box, 0xa8773f, 0xe0cfa0},
    {393, 1, 9, 0, 0, false, true, true, 0, "Bronze Production Box", "Boîte de production de bronze",
     "Made by a miniland building.", "Fabriquée par un bâtiment du miniland.", Art::Box, 0xb0703a, 0xf1c08a},
    {394, 1, 9, 0, 0, false, true, true, 0, "Silver Production Box", "Boîte de production d'argent",
     "Made by a miniland building.", "Fabriquée par un bâtiment du miniland.", Art::Box, 0x9aa3ad, 0xe8eef4},
    {395, 1, 9, 0, 0, false, true, true, 0, "Gold Production Box", "Boîte de production d'or",
     "Made by a miniland building.", "Fabriquée par un bâtiment du miniland.", Art::Box, 0xd9a520, 0xfff0b0},
    {396, 1, 9, 0, 0, false, true, true, 0, "Crystal Production Box", "Boîte de production de cristal",
     "Made by a miniland building.", "Fabriquée par un bâtiment du miniland.", Art::Box, 0x4fb3c9, 0xe0f8ff},
    {1010, 1, 9, 0, 0, false, true, true, 0, "Lucky Box", "Boîte chanceuse", "Who knows what rattles inside?",
     "Qui sait ce qui remue à l'intérieur ?", Art::Box, 0x7c4fb5, 0xf2c94c},
    {1031, 1, 7, 0, 0, true, true, true, 100, "Cellon (Level 1)", "Cellon (niveau 1)",
     "A gem to set in jewellery; it grants one of four bonuses.",
     "Une gemme à sertir dans un bijou ; elle donne l'un de quatre bonus.", Art::Cellon, 0x4fb3a9, 0xd7f5ef},
    {1032, 1, 7, 0, 0, true, true, true, 400, "Cellon (Level 2)", "Cellon (niveau 2)",
     "A clearer gem; it grants one of three bonuses.", "Une gemme plus pure ; elle donne l'un de trois bonus.",
     Art::Cellon, 0x4f7fd3, 0xd7e3f5},
    {1033, 1, 7, 0, 0, true, true, true, 1600, "Cellon (Level 3)", "Cellon (niveau 3)",
     "A flawless gem; it grants one of two strong bonuses.",
     "Une gemme sans défaut ; elle donne l'un de deux bonus puissants.", Art::Cellon, 0xb54fd3, 0xf0d7f5},
    // Stronger potions; the miniland's production window pictures its reward box tiers with them.
    {1042, 1, 6, 0, 0, true, true, true, 12, "Healing Potion", "Potion de soin", "Restores some health.",
     "Rend de la santé.", Art::Potion, 0xc8283a, 0xf6c8c8},
    {1043, 1, 6, 0, 0, true, true, true, 30, "Large Healing Potion", "Grande potion de soin",
     "Restores a good deal of health.", "Rend beaucoup de santé.", Art::Potion, 0xb0202f, 0xf2d27a},
    {1044, 1, 6, 0, 0, true, true, true, 60, "Great Healing Potion", "Potion de soin supérieure",
     "Restores most of your health.", "Rend presque toute votre santé.", Art::Potion, 0x8a1a40, 0xe0b0f0},
    {1050, 1, 6, 0, 0, false, true, true, 0, "Phoenix Draught", "Élixir du phénix",
     "Said to be brewed over an ember that never dies.", "Brassé, dit-on, sur une braise qui ne meurt jamais.",
     Art::Potion, 0xff7a2c, 0xffe08a},
    // Coupons a production building takes.
    {1269, 1, 6, 0, 0, false, true, true, 0, "Durability Coupon", "Coupon de durabilité",
     "Mends a miniland building to its full durability.",
     "Répare un bâtiment du miniland jusqu'à sa pleine durabilité.", Art::Coupon, 0x5a8ac8, 0xf3ead2},
    {1270, 1, 6, 0, 0, false, true, true, 0, "Reward Coupon", "Coupon de récompense",
     "A miniland building trades it for a gold production box.",
     "Un bâtiment du miniland l'échange contre une boîte de production dorée.", Art::Coupon, 0xd9a520, 0xf3ead2},
    {1366, 1, 6, 0, 0, false, false, true, 0, "Specialist Reset Potion", "Potion d'oubli du spécialiste",
     "Returns every point spent on the worn specialist card.",
     "Rend tous les points dépensés sur la carte de spécialiste portée.", Art::Potion, 0x8a4fd3, 0xf2c94c},
    {1400, 1, 6, 0, 0, false, false, true, 0, "Crypt of Ash Seal", "Sceau de la Crypte de cendre",
     "Breaks open the Crypt of Ash for a raid of up to fifteen.",
     "Ouvre la Crypte de cendre à un raid de quinze au plus.", Art::Letter, 0x4a4f58, 0xff7a2c},
    {5675, 1, 5, 0, 0, false, false, false, 0, "Adventurer's Knapsack", "Sac d'aventurier",
     "Opens more room in your bags while it lasts.", "Ouvre plus de place dans vos sacs tant qu'il dure.",
     Art::Knapsack, 0x8a6a3f, 0xd9c08c},
    // Etc bag.
    {2001, 2, 7, 0, 0, true, true, true, 1, "Slime Jelly", "Gelée de slime", "Wobbly, sticky and oddly useful.",
     "Tremblotante, collante et étrangement utile.", Art::Jelly, 0x6fcf5a, 0xd9f5c8},
    {2002, 2, 7, 0, 0, true, true, true, 3, "Boar Tusk", "Défense de sanglier", "The Smith always wants more of these.",
     "Le forgeron en veut toujours davantage.", Art::Tusk, 0xf1e6c8, 0x9a8a6a},
    {2003, 2, 7, 0, 0, true, true, true, 6, "Wisp Ember", "Braise de feu follet", "It never quite goes out.",
     "Elle ne s'éteint jamais tout à fait.", Art::Ember, 0xff7a2c, 0xffe08a},
    // The family farm's feed and the ribbon that lets a resident go.
    {2077, 2, 7, 0, 0, true, true, true, 2, "Hay Bundle", "Botte de foin", "Sweet hay for the farm's residents.",
     "Du foin odorant pour les résidents de la ferme.", Art::Bread, 0xd8c060, 0x8a7a2a},
    {2078, 2, 7, 0, 0, true, true, true, 4, "Grain Sack", "Sac de grain", "Mixed grain; the hens love it.",
     "Des grains mêlés ; les poules l'adorent.", Art::Knapsack, 0xc8a870, 0x7a5a30},
    {2114, 2, 7, 0, 0, true, true, true, 5, "Clover Bundle", "Botte de trèfle", "Fresh clover; lambs graze it gladly.",
     "Du trèfle frais ; les agneaux le broutent volontiers.", Art::Bread, 0x5aa848, 0xd8f0a0},
    {2115, 2, 7, 0, 0, true, true, true, 5, "Carrot Bunch", "Botte de carottes", "Crunchy carrots, greens and all.",
     "Des carottes croquantes, fanes comprises.", Art::Bread, 0xe8822a, 0x4f9a3a},
    {2116, 2, 7, 0, 0, true, true, true, 5, "Apple Basket", "Panier de pommes", "Windfall apples from the orchard.",
     "Des pommes tombées du verger.", Art::Jelly, 0xc8303a, 0x5a9a3a},
    {2117, 2, 7, 0, 0, true, true, true, 5, "Turnip Sack", "Sac de navets", "Round turnips that keep all winter.",
     "Des navets ronds qui se gardent tout l'hiver.", Art::Knapsack, 0xd8b8d8, 0x8a4f8a},
    {2118, 2, 7, 0, 0, true, true, true, 5, "Corn Cobs", "Épis de maïs", "Golden cobs; the hens fight over them.",
     "Des épis dorés ; les poules se les disputent.", Art::Bread, 0xf2c94c, 0x8a7a2a},
    {2088, 2, 7, 0, 0, false, true, true, 0, "Farewell Ribbon", "Ruban d'adieu",
     "Tied on a resident of the family farm, it lets it go back to the wild.",
     "Noué à un résident de la ferme familiale, il le rend à la nature.", Art::Bracelet, 0xd8485a, 0xf6d8dc},
    {2101, 2, 18, 0, 0, false, false, false, 0, "Warden's Letter", "Lettre du gardien",
     "A sealed letter for the Innkeeper. Do not lose it.", "Une lettre scellée pour l'aubergiste. Ne la perdez pas.",
     Art::Letter, 0xf3ead2, 0xb5322f},
    {2102, 2, 28, 0, 0, false, false, false, 0, "Old Map Fragment", "Fragment de vieille carte",
     "Part of a map of the field, marked with an ember.", "Un morceau de carte du champ, marqué d'une braise.",
     Art::MapScrap, 0xe0cfa0, 0x8a5a26},
    // Miniland objects.
    {3001, 3, 8, 0, 0, true, true, true, 15, "Wooden Bench", "Banc en bois", "A place to rest in your miniland.",
     "Un endroit où se reposer dans votre miniland.", Art::Bench, 0xa8773f, 0x6d4a2a},
    {3002, 3, 8, 0, 0, true, true, true, 8, "Flower Pot", "Pot de fleurs", "A splash of colour by the door.",
     "Une touche de couleur près de la porte.", Art::FlowerPot, 0xb5562f, 0xe85a8a},
    {3003, 3, 8, 0, 0, false, false, false, 0, "Ember Kiln", "Four à braises",
     "A miniland building: it bakes production boxes while it holds together.",
     "Un bâtiment du miniland : il cuit des boîtes de production tant qu'il tient debout.", Art::Kiln, 0x8a5a3a,
     0xff7a2c},
    // The family farm's structures.
    {3190, 3, 8, 0, 0, false, false, false, 0, "Paddock Fence", "Clôture d'enclos", "Keeps the residents in the yard.",
     "Garde les résidents dans la cour.", Art::Bench, 0x9a6a3a, 0x5a3a1a},
    {3192, 3, 8, 0, 0, false, false, false, 0, "Family Barn", "Grange familiale",
     "Shelter and stores of the family farm.", "Abri et réserves de la ferme familiale.", Art::Box, 0xa8382a, 0xf0e8d8},
};

// Vnums of the items that count as production buildings. 3003 is the Ember Kiln in ItemTable. Its
// item type, 8, is shared with plain objects such as the bench 3001 and the fence 3190, so the
// type alone cannot tell a building apart and a new building needs an entry here as well as its
// item row.
constexpr std::int32_t ProductionBuildingTable[] = {3003};

// Race icons 18101 to 18104 (18150 is every player's); element icons 17100 plus the element (0 neutral, 1 fire,
// 2 water, 3 light, 4 shadow); portraits 2101 and on for monsters, 2301 and on for NPCs, 2901 and on for companions.
constexpr MonsterData MonsterTable[] = {
    {1, 2, 2101, 18101, 17102, 1, "Meadow Slime", "Gelée des prés", Art::Slime, 0x6fcf5a, 0x2f7a2a},
    {2, 5, 2102, 18102, 17100, 1, "Thorn Boar", "Sanglier épineux", Art::Boar, 0x8a5a3a, 0xf1e6c8},
    {3, 8, 2103, 18103, 17101, 4, "Ember Wisp", "Feu follet de braise", Art::Wisp, 0xff7a2c, 0xffe08a},
    {301, 30, 2301, 18104, 17100, 1, "Warden", "Gardien", Art::Warden, 0x3f5f8a, 0xc8ccd4},
    {302, 20, 2302, 18104, 17100, 1, "Innkeeper", "Aubergiste", Art::Innkeeper, 0xa8473a, 0xf3ead2},
    {303, 25, 2303, 18104, 17101, 1, "Smith", "Forgeron", Art::Smith, 0x5a4634, 0xff9a3c},
    // Companions: the pebble pup a new character brings along.
    {901, 3, 2901, 18102, 17100, 1, "Pebble Pup", "Chiot caillou", Art::Slime, 0x9aa0a8, 0x4a4f58},
    // The family farm's residents.
    {920, 1, 2920, 18102, 17100, 1, "Woolly Lamb", "Agneau laineux", Art::Lamb, 0xf2efe6, 0x4a4038},
    {921, 1, 2921, 18102, 17100, 1, "Speckled Hen", "Poule mouchetée", Art::Hen, 0xc8703a, 0xe8c040},
};

// The blade (primary) and the bow (secondary) are the character's basic attacks; 201 to 204 are the monsters'.
constexpr SkillData SkillTable[] = {
    {1, 0, 1, 0, 10, 5101, 1, "Blade Strike", "Coup de lame", 0, 0, "", 8, true, Art::Sword, 0xc8d2dc, 0x7a5230},
    {2, 1, 6, 3, 15, 5102, 1, "Longbow Shot", "Tir à l'arc long", 0, 0, "", 15, true, Art::Bow, 0x9a6a3a, 0xe8dcc0},
    {3, 2, 5, 10, 0, 5103, 1, "Fire Burst", "Gerbe de feu", 0, 0, "0,-1 -1,-2 0,-2 1,-2 0,-3", 60, true, Art::Ember,
     0xe8582a, 0xffd27a},
    {4, 3, 0, 0, 0, 5104, 1, "Guard Stance", "Posture de garde", 1, 0, "", 120, true, Art::Amulet, 0x5a7ab4, 0xe0e8f4},
    {7, 4, 4, 20, 0, 5105, 1, "Mending Light", "Lumière apaisante", 2, 2, "", 90, true, Art::Potion, 0x6ad08a,
     0xf0fff0},
    {6, 5, 2, 5, 0, 5106, 1, "Piercing Thrust", "Estoc perçant", 0, 0, "", 40, true, Art::Dagger, 0xb0b8c4, 0x4a3a6a},
    {100, -1, 0, 0, 0, 5110, 0, "Sword Mastery", "Maîtrise de l'épée", 0, 0, "", 0, true, Art::Card, 0xc8a040,
     0x5a3a1a},
    {200, -1, 0, 0, 0, 5111, 3, "Rest", "Repos", 1, 0, "", 0, true, Art::Bench, 0x8a6a4a, 0xd8c0a0},
    // The duel action opens the duel lobby.
    {87, -1, 0, 0, 0, 5116, 3, "Duel", "Duel", 1, 0, "", 0, true, Art::Sword, 0xd84a3a, 0xf2e0c0},
    // Every character may set up a personal shop: the action the quicklist and the skill window know as 5.
    {5, -1, 0, 0, 0, 5115, 3, "Personal Shop", "Boutique personnelle", 1, 0, "", 0, true, Art::Knapsack, 0xd8a040,
     0x6a3a1a},
    // Emotes: actions the hotbar sends as "guri 10 1 {player} {number}".
    {973, -1, 0, 0, 0, 5112, 3, "Wave", "Saluer", 1, 0, "", 0, false, Art::Gloves, 0xe0b890, 0x8a5a3a},
    {974, -1, 0, 0, 0, 5113, 3, "Cheer", "Acclamer", 1, 0, "", 0, false, Art::PartyHat, 0xf2c94c, 0xc23b5a},
    {975, -1, 0, 0, 0, 5114, 3, "Dance", "Danser", 1, 0, "", 0, false, Art::Boots, 0x7c4fb5, 0xf2c94c},
    {201, -1, 3, 5, 0, 0, 1, "Sticky Splash", "Éclaboussure collante", 0, 0, "", 0, false, Art::Jelly, 0, 0},
    {202, -1, 1, 0, 0, 0, 1, "Tusk Charge", "Charge des défenses", 0, 0, "", 0, false, Art::Tusk, 0, 0},
    {203, -1, 6, 8, 0, 0, 1, "Ember Bolt", "Trait de braise", 0, 0, "", 0, false, Art::Ember, 0, 0},
    {204, -1, 4, 10, 10, 0, 1, "Warding Glow", "Lueur protectrice", 1, 0, "", 0, false, Art::BuffGuard, 0, 0},
};

// Tab-separated, one skill per line, after a heading line that is not a row.
std::string SkillCatalog() {
    // Names the twelve columns in exactly the order the loop below writes them; a column that is
    // added or moved has to change in both places. Both languages share each row, so this catalog
    // has one file where the buff cards have two.
    std::string text = "# skill\tslot\trange\tcast\tinterval\ticon\tkind\tname\tname (fr)\ttarget\tally\tcells\n";
    for (const SkillData& s : SkillTable) {
        // The first seven columns are all numbers and go through one loop. A braced list in a
        // range-for must have a single element type, so a field of another type would need a cast
        // before it could join. A castSlot of -1 is written as it stands, as for Rest and the
        // emotes.
        for (const std::int32_t number :
             {s.vnum, s.castSlot, s.range, s.castTenths, s.intervalTenths, s.icon, s.kind}) {
            // The tab follows every number, the seventh included, so the name can be appended
            // straight after. Fire Burst's row starts with 3, 2, 5, 10, 0, 5103 and 1, each with a
            // tab behind it.
            text += std::to_string(number) + "\t";
        }
        // The cells come last and may be empty: the row of Blade Strike ends in a tab, and a
        // reader has to keep that empty twelfth field. Cells are parted by spaces and their
        // coordinates by commas, so they cannot be mistaken for a column break. Names are written
        // without escaping and must hold no tab or newline.
        text += std::string(s.nameEn) + "\t" + s.nameFr + "\t" + std::to_string(s.targetMode) + "\t" +
                std::to_string(s.allyFlag) + "\t" + s.cellMask + "\n";
    }
    return text;
}

// One row per icon id. The second value is the buff card the icon stands for, or 0 for race and
// element icons, and both catalogs that list buffs filter on it. Each raceIcon and elementIcon in
// MonsterTable needs its id here: the Ember Wisp, for instance, uses 18103 and 17101. Monster
// portraits such as 2103 are not part of this table.
constexpr IconData IconTable[] = {
    {18101, 0, Art::RaceOoze, 0x6fcf5a, 0x2a3a2a},     {18102, 0, Art::RaceBeast, 0x9a6a3a, 0x2a2a2a},
    {18103, 0, Art::RaceSpirit, 0x9fd3ff, 0x2a2a3a},   {18104, 0, Art::RaceFolk, 0xe0b890, 0x2a2a2a},
    {18150, 0, Art::RacePlayer, 0xe8d36a, 0x2a2a2a},   {17100, 0, Art::Element, 0xb0b0b0, 0x3a3a3a},
    {17101, 0, Art::Element, 0xff6a2c, 0x5a1a0a},      {17102, 0, Art::Element, 0x3a8fe0, 0x0a2a5a},
    {17103, 0, Art::Element, 0xf6e27a, 0x5a4a0a},      {17104, 0, Art::Element, 0x7a4fb5, 0x1a0a2a},
    {19001, 1, Art::BuffBlessing, 0xf2c94c, 0x8a6a1a}, {19002, 2, Art::BuffPoison, 0x7ac943, 0x2a4a1a},
    {19003, 3, Art::BuffHaste, 0x4fc3e0, 0x1a4a5a},    {19004, 4, Art::BuffGuard, 0x9aa3ad, 0x3a3f4a},
};

// The buff cards: what the strips, the details window and the party rows say of each card number.
struct BuffCardData {
    // Joins this row to the icon with the same buffCard in IconTable: card 2 has its words here
    // and its picture under icon 19002. The icon id is not repeated in this struct, so a reader of
    // the buff texts finds it through the card number.
    std::int32_t card;
    std::int32_t level;
    // Both languages sit in one row, and BuffCards picks the name and the description of the same
    // language together, so a line never mixes the two.
    const char* nameEn;
    const char* nameFr;
    const char* descriptionEn;
    const char* descriptionFr;
};

// A new card needs a row here and one in IconTable under the same number. The text files list only
// the cards found here, and the icon lists only those found there, so a card entered in one table
// alone would have words without a picture or the reverse.
constexpr BuffCardData BuffCardTable[] = {
    {1, 1, "Blessing", "Bénédiction", "Attack and defence rise a little.",
     "L'attaque et la défense augmentent un peu."},
    {2, 2, "Poison", "Poison", "Loses a little health every few seconds.",
     "Perd un peu de santé toutes les quelques secondes."},
    {3, 1, "Haste", "Célérité", "Moves and attacks faster.", "Se déplace et attaque plus vite."},
    {4, 3, "Guard", "Garde", "Takes less damage from every blow.", "Subit moins de dégâts à chaque coup."},
};

// Tab-separated: card, level, name, description.
std::string BuffCards(bool french) {
    // There is no heading line here, unlike in SkillCatalog: the first line is already a card, so
    // a reader must not skip it.
    std::string text;
    for (const BuffCardData& card : BuffCardTable) {
        // The parentheses around each choice of language are required, because the conditional
        // operator binds more loosely than + and would otherwise take the whole text built so far
        // as its condition. In English, card 2 gives the fields 2, 2, Poison and "Loses a little
        // health every few seconds."
        text += std::to_string(card.card) + "\t" + std::to_string(card.level) + "\t" +
                (french ? card.nameFr : card.nameEn) + "\t" + (french ? card.descriptionFr : card.descriptionEn) + "\n";
    }
    return text;
}

// Tab-separated: family ("B" for buff cards, "M" for companions and the farm's residents by monster number),
// number, icon id.
std::string PartyIconCatalog() {
    // Buff cards and monsters are numbered separately: card 1 is Blessing while monster 1 is the
    // Meadow Slime. The letter in the first column keeps the two ranges apart within one file, so
    // a number means something only together with its letter.
    std::string text;
    for (const IconData& icon : IconTable) {
        // A buffCard of 0 marks a race or element icon, which has no place in this list. Of the
        // fourteen icons four pass the test; Haste, for example, gives B, 3 and 19003.
        if (icon.buffCard > 0) text += "B\t" + std::to_string(icon.buffCard) + "\t" + std::to_string(icon.id) + "\n";
    }
    for (const MonsterData& monster : MonsterTable) {
        // The filter applies to this file alone. TargetCatalog writes every monster with its
        // portrait, whatever HasPartyIcon answers.
        if (HasPartyIcon(monster)) {
            // For a monster the third column is its portrait and not its race icon: the Pebble
            // Pup's line is M, 901 and 2901.
            text += "M\t" + std::to_string(monster.vnum) + "\t" + std::to_string(monster.portrait) + "\n";
        }
    }
    return text;
}

// The vector is built on the first call and lives until the program ends. Returning it by
// reference matters, because Quests() makes a span over it; a copy returned by value would be
// destroyed at once and leave that span pointing at freed memory.
const std::vector<QuestData>& QuestTable() {
    // The second number of a row is the quest that follows, and 0 ends a chain: 1100 leads to
    // 1101, then 1102, then 1103, where it stops, while 1200 stands alone. The braces hold ids
    // from RewardTable, so quest 1101 grants rewards 2 and 3. A follower or reward named here must
    // exist as a row.
    static const std::vector<QuestData> quests = {
        {1100,
         1101,
         {1},
         "A Warden's Welcome",
         "L'accueil du gardien",
         "Speak with the Warden by the field's gate.",
         "Parlez au gardien près de l'entrée du champ."},
        {1101,
         1102,
         {2, 3},
         "Slime Trouble",
         "Des slimes à foison",
         "Defeat 5 Meadow Slimes in Greenhill Field.",
         "Battez 5 gelées des prés dans le champ de Verte-Colline."},
        {1102,
         1103,
         {4},
         "Tusks for the Smith",
         "Des défenses pour le forgeron",
         "Bring 3 Boar Tusks to the Smith in the Village Square.",
         "Apportez 3 défenses de sanglier au forgeron sur la place du village."},
        {1103,
         0,
         {5, 6},
         "The Ember in the Dark",
         "La braise dans l'ombre",
         "Calm the Ember Wisp that haunts the field at dusk.",
         "Apaisez le feu follet de braise qui hante le champ au crépuscule."},
        {1200,
         0,
         {7, 8},
         "The Lost Letter",
         "La lettre perdue",
         "Take the Warden's Letter to the Innkeeper.",
         "Portez la lettre du gardien à l'aubergiste."},
    };
    return quests;
}

// Same lifetime as QuestTable: built once on first use and returned by reference so that the span
// from QuestRewards() stays valid.
const std::vector<RewardData>& RewardTable() {
    // The first number is the id that quests name in their reward lists. At present each id from 1
    // to 8 is used by exactly one quest, so changing a row affects that quest only. The braces
    // become the Data array of the quest catalog, and the count of numbers written differs from
    // row to row, from one up to five.
    static const std::vector<RewardData> rewards = {
        {1, 8, {1001, 1003, 0, 0}},
        {2, 14, {1, 2, 3, 4, 1}},
        {3, 17, {2}},
        {4, 7, {41, 42, 43, 0, 1}},
        {5, 19, {1}},
        {6, 8, {44}},
        {7, 18, {1}},
        {8, 8, {5675, 1010}},
    };
    return rewards;
}

// Built once and returned by reference for the same reason as QuestTable, since Cellons() hands
// out a span over it.
const std::vector<CellonData>& CellonTable() {
    // Each vnum is a Cellon in ItemTable, and the length of its option list has to agree with the
    // description there: 1031 promises one of four bonuses and lists 1, 2, 3 and 4, while 1032
    // lists three options and 1033 two. Changing a list therefore means changing the English and
    // the French item text as well.
    static const std::vector<CellonData> cellons = {
        {1031, 1, 500, {1, 2, 3, 4}},
        {1032, 2, 2000, {2, 3, 5}},
        {1033, 3, 8000, {5, 6}},
    };
    return cellons;
}

// One localized message in both languages. The English half goes into the item catalog as JSON and
// the French half into a tab-separated file, so the two are joined again only through the key.
struct MessageData {
    // Written unchanged to both outputs. It has to stay unique, and its case matters, as in the
    // keys that start with MENTORSHIP_STATUS_ and end in lower case. In the French file it is the
    // first column, so it must not contain a tab.
    const char* key;
    // The placeholders have to be the same set in both languages, though their order in the
    // sentence is free: EVENT_STARTS_SOON uses {0} and {1} in English and in French alike.
    const char* english;
    // Goes into its file without escaping, so a line break in the text would cut the entry in two.
    // The English text does not have this limit, because JSON escapes it.
    const char* french;
};

// Templates of the server's localized messages; {0}, {1}, ... are the packet's fields after the key.
constexpr MessageData MessageTable[] = {
    {"EXCHANGE_REQUEST", "{0} wants to trade with you.", "{0} souhaite faire un échange avec vous."},
    {"FAMILY_JOIN_REQUEST", "{0} invites you to join their family.", "{0} vous invite à rejoindre sa famille."},
    {"FRIEND_REQUEST", "{0} wants to add you as a friend.", "{0} souhaite vous ajouter en ami."},
    {"PARTY_JOIN_REQUEST", "{0} invites you to join their party.", "{0} vous invite à rejoindre son groupe."},
    {"PARTY_JOIN_EXISTING_REQUEST", "{0} asks to join your party.", "{0} demande à rejoindre votre groupe."},
    {"RAID_JOIN_REQUEST", "{0} invites you to join their raid.", "{0} vous invite à rejoindre son raid."},
    {"ITEM_USE_CONFIRMATION", "Use this item?", "Utiliser cet objet ?"},
    {"ELITE_MONSTER_PREFIX", "Elite", "Élite"},
    {"MAP_NAME_1", "Greenhill Field", "Champ de Verte-Colline"},
    {"MAP_NAME_2", "Village Square", "Place du village"},
    {"YOU_ASK_FOR_EXCHANGE", "You asked for a trade.", "Vous avez proposé un échange."},
    {"ALREADY_EXCHANGE", "That player is already trading.", "Ce joueur est déjà en plein échange."},
    {"HAS_SHOP_OPENED", "That player has a shop open.", "Ce joueur tient une boutique."},
    {"ITEM_PROTECTED", "This item is protected.", "Cet objet est protégé."},
    {"EXCHANGE_NOT_OPEN", "No trade is open.", "Aucun échange n'est en cours."},
    {"EXCHANGE_STARTED", "The trade has started.", "L'échange a commencé."},
    {"EXCHANGE_OFFER_UPDATED", "The trade offer was updated.", "L'offre d'échange a été modifiée."},
    {"EXCHANGE_WAITING_CONFIRMATION", "Waiting for the other player to confirm.",
     "En attente de la confirmation de l'autre joueur."},
    {"EXCHANGE_INVALID_OFFER", "This offer cannot be made.", "Cette offre n'est pas possible."},
    {"EXCHANGE_ITEM_NOT_TRADABLE", "This item cannot be traded.", "Cet objet ne peut pas être échangé."},
    {"EXCHANGE_NOT_ENOUGH_GOLD", "You do not have that much gold.", "Vous n'avez pas autant d'or."},
    {"EXCHANGE_OFFER_ALREADY_LOCKED", "The offer is already locked.", "L'offre est déjà verrouillée."},
    {"EXCHANGE_PARTNER_NOT_FOUND", "The other player is no longer here.", "L'autre joueur n'est plus là."},
    {"EXCHANGE_PERSISTENCE_FAILED", "The trade could not be saved.", "L'échange n'a pas pu être enregistré."},
    {"NOT_ENOUGH_ITEMS", "You do not have the items needed.", "Il vous manque des objets."},
    {"NOT_ENOUGH_MONEY", "You do not have enough gold.", "Vous n'avez pas assez d'or."},
    {"NOT_ENOUGH_PLACE", "Your bags are full.", "Vos sacs sont pleins."},
    {"INVALID_QUANTITY", "That quantity is not possible.", "Cette quantité n'est pas possible."},
    {"UPGRADE_SUCCESS", "The upgrade succeeded.", "L'amélioration a réussi."},
    {"UPGRADE_FIXED", "The upgrade failed; the item is now fixed.", "L'amélioration a échoué ; l'objet est figé."},
    {"UPGRADE_FAILED", "The upgrade failed and the item was lost.", "L'amélioration a échoué et l'objet est perdu."},
    {"UPGRADE_FIXED_NEEDS_AMULET", "This item is fixed: an amulet is needed.",
     "Cet objet est figé : une amulette est nécessaire."},
    {"CELLONING_SUCCESS", "The Cellon was set.", "Le Cellon a été serti."},
    {"CELLONING_FAILED", "The Cellon shattered.", "Le Cellon s'est brisé."},
    {"RARIFY_SUCCESS", "The rarity rose.", "La rareté a augmenté."},
    {"RARIFY_FAILED", "The gamble failed.", "Le pari a échoué."},
    {"RARIFY_MAX_RARITY", "This item cannot become rarer.", "Cet objet ne peut pas devenir plus rare."},
    {"SUM_SUCCESS", "The resistances were fused.", "Les résistances ont été fusionnées."},
    {"SUM_FAILED", "The fusion failed.", "La fusion a échoué."},
    {"SUM_AMULET_PROTECTED", "The fusion failed; the amulet protected the item.",
     "La fusion a échoué ; l'amulette a protégé l'objet."},
    {"NPC_TOO_FAR", "You are too far away.", "Vous êtes trop loin."},
    {"NPC_SHOP_NOT_FOUND", "This shop is closed.", "Cette boutique est fermée."},
    {"STALE_SHOP_CATALOG", "The shop has changed; look again.", "La boutique a changé ; regardez à nouveau."},
    {"SHOP_ITEM_NOT_FOUND", "This item is no longer for sale.", "Cet objet n'est plus en vente."},
    {"SELL_ITEM_VALIDE", "Item sold.", "Objet vendu."},
    {"BUY_ITEM_VALIDE", "Item bought.", "Objet acheté."},
    {"SKILL_LEARNED", "Skill learned.", "Compétence apprise."},
    {"SHOP_NOT_ALLOWED_HERE", "You cannot open a shop here.", "Vous ne pouvez pas ouvrir de boutique ici."},
    {"SHOP_TOO_CLOSE_TO_PORTAL", "You are too close to a portal to open a shop.",
     "Vous êtes trop près d'un portail pour ouvrir une boutique."},
    {"DIGNITY_NO_SHOP", "Your dignity is too low to open a shop.",
     "Votre dignité est trop basse pour ouvrir une boutique."},
    {"DIGNITY_REOPEN_SHOP", "Your dignity is too low to reopen your shop.",
     "Votre dignité est trop basse pour rouvrir votre boutique."},
    {"NO_SP", "You have no specialist card on.", "Vous ne portez pas de carte de spécialiste."},
    {"BAD_FAIRY", "Your fairy does not match this specialist.", "Votre fée ne convient pas à ce spécialiste."},
    {"SP_REWEAR_WAIT", "You cannot wear the specialist again yet.",
     "Vous ne pouvez pas encore reprendre le spécialiste."},
    {"SP_DEBUFF_BLOCKED", "You cannot change now: an effect holds you.",
     "Vous ne pouvez pas vous transformer : un effet vous en empêche."},
    {"CANNOT_ENTER_BEFORE_LEADER", "The party leader must enter first.", "Le chef du groupe doit entrer en premier."},
    {"EVENT_STARTS_SOON", "{0} begins in {1} minutes.", "{0} commence dans {1} minutes."},
    {"EVENT_OPEN", "{0} is open: tap to join.", "{0} est ouvert : touchez pour participer."},
    {"ACHIEVEMENT_UNLOCKED", "{0} unlocked the achievement {1}.", "{0} a débloqué le succès {1}."},
    {"EVENT_JOIN_QUESTION", "Join {0} now?", "Rejoindre {0} maintenant ?"},
    {"MENTORSHIP_STATUS_available", "Available", "Disponible"},
    {"MENTORSHIP_STATUS_busy", "Busy", "Occupé"},
    {"MENTORSHIP_STATUS_disconnected", "Offline", "Hors ligne"},
};

// Builds the base catalog: every item in English with its rules, then the English messages. The
// French names are not here but in FrenchItems, which repeats the vnum so that the two can be
// matched.
Json ItemCatalog() {
    // Starting from an explicit array makes an empty table come out as an empty list. A default
    // Json value is null and would be written as such if no row were pushed.
    Json items = Json::array();
    for (const ItemData& item : ItemTable) {
        // A braced list of pairs whose first part is a string becomes a JSON object. The ordered
        // Json type keeps the keys in the order given here, where the plain type would sort them
        // by name. The icon is the vnum itself, so the Oak Sword has 1 for both. Art and colours
        // are left out of the record.
        items.push_back({{"vnum", item.vnum},
                         {"icon", item.vnum},
                         {"type", item.type},
                         {"visualSelector", item.visualSelector},
                         {"equipmentSlot", item.equipmentSlot},
                         {"npcSaleAllowed", item.npcSaleAllowed},
                         {"dropAllowed", item.dropAllowed},
                         {"tradeAllowed", item.tradeAllowed},
                         {"npcSalePrice", item.npcSalePrice},
                         {"name", item.nameEn},
                         {"description", item.descriptionEn}});
    }
    // Messages travel in the same file as the items, under a key of their own; they have no link
    // to the item rows.
    Json messages = Json::array();
    for (const MessageData& message : MessageTable) {
        // Only the English text is taken. CatalogFiles writes the French one from the same table,
        // which gives both outputs the same keys in the same order.
        messages.push_back({{"key", message.key}, {"text", message.english}});
    }
    // Two pairs in braces form the top-level object. Text then writes items before messages,
    // because the order of insertion is kept.
    return {{"items", items}, {"messages", messages}};
}

// A language pack holds just what changes with the language. Type, slot, price and the permission
// flags appear only in ItemCatalog, so they cannot come to differ between languages.
Json FrenchItems() {
    Json items = Json::array();
    for (const ItemData& item : ItemTable) {
        // The vnum is the key that ties this record to the one in ItemCatalog. Since both loops
        // walk ItemTable, each item has exactly one French entry.
        items.push_back({{"vnum", item.vnum}, {"name", item.nameFr}, {"description", item.descriptionFr}});
    }
    return {{"items", items}};
}

// Reads the vector through CellonTable, so the file and the span from Cellons() show the same
// options and prices.
Json CellonCatalog() {
    Json items = Json::array();
    for (const CellonData& cellon : CellonTable()) {
        // The options become a nested array on the record's own line: the entry for 1033 ends with
        // the list 5, 6.
        items.push_back(
            {{"vnum", cellon.vnum}, {"level", cellon.level}, {"gold", cellon.gold}, {"options", cellon.options}});
    }
    return {{"items", items}};
}

// Serves two files from one table. With french false it gives the full catalog in English with
// chains and rewards; with french true it gives a translation that holds ids and texts only.
Json QuestCatalog(bool french) {
    Json quests = Json::array();
    for (const QuestData& quest : QuestTable()) {
        // The French record leaves out Next and RewardIds on purpose of the split: those values
        // are the same in every language and are written once, in the English catalog.
        if (french) {
            quests.push_back({{"Id", quest.id}, {"Title", quest.titleFr}, {"Description", quest.descriptionFr}});
        } else {
            // Next is written even when it is 0, so the last quest of a chain still has the key.
            // RewardIds is an array of ids that point into the Rewards list of the same document.
            quests.push_back({{"Id", quest.id},
                              {"Title", quest.titleEn},
                              {"Description", quest.descriptionEn},
                              {"Next", quest.next},
                              {"RewardIds", quest.rewardIds}});
        }
    }
    // Returns before the rewards are added, since they hold numbers and no text to translate.
    if (french) return {{"Quests", quests}};
    Json rewards = Json::array();
    for (const RewardData& reward : RewardTable()) {
        // Type and Data are copied as they stand in the table, with no check or conversion; zeros
        // inside Data are kept, because the position of a number within the list is preserved.
        rewards.push_back({{"Id", reward.id}, {"Type", reward.type}, {"Data", reward.data}});
    }
    // Rewards stand beside the quests and not inside them, which is why each quest refers to them
    // by id.
    return {{"Quests", quests}, {"Rewards", rewards}};
}

// Describes what can be targeted: every row of MonsterTable, which includes the townsfolk, the
// companion and the farm's residents, followed by the buff icons.
Json TargetCatalog() {
    Json monsters = Json::array();
    for (const MonsterData& monster : MonsterTable) {
        // RaceIcon and ElementIcon are ids from IconTable, written as numbers only. The Meadow
        // Slime, for example, carries 18101 and 17102. The name is the English one; the names by
        // language are in the monsters.txt files that CatalogFiles builds.
        monsters.push_back({{"Vnum", monster.vnum},
                            {"Name", monster.nameEn},
                            {"Level", monster.level},
                            {"Portrait", monster.portrait},
                            {"RaceIcon", monster.raceIcon},
                            {"ElementIcon", monster.elementIcon},
                            {"BasicAttackRange", monster.basicAttackRange}});
    }
    Json buffs = Json::array();
    for (const IconData& icon : IconTable) {
        // Uses the same test as PartyIconCatalog, so both files pair a card with the same icon:
        // card 1 goes with 19001. Race and element icons are skipped here because the monster
        // records already name them.
        if (icon.buffCard > 0) buffs.push_back({{"Vnum", icon.buffCard}, {"Icon", icon.id}});
    }
    // Unlike the item catalog, this document and the quest one use capitalised keys. JSON keys are
    // case-sensitive, so the two styles are not interchangeable.
    return {{"Monsters", monsters}, {"Buffs", buffs}};
}

// One record per line under each top-level key, so that a change to one record is a change to one line.
std::string Text(const Json& document) {
    // The document has to be an object. Iterating an array would yield its indices as keys and
    // turn it into an object. An empty object gives an opening and a closing brace on separate
    // lines, which is still valid JSON.
    std::string text = "{";
    // What goes in front of the next key: a bare newline for the first and a comma with a newline
    // after that. Writing the comma before an entry avoids a trailing one, which JSON does not
    // allow.
    const char* separator = "\n";
    for (const auto& [key, value] : document.items()) {
        // The key passes through dump so that it is quoted and escaped like any other JSON string.
        // The std::string around the indent is needed because two C strings cannot be joined with
        // +.
        text += separator + std::string("  ") + Json(key).dump() + ": ";
        separator = ",\n";
        // Only an array that has elements is spread over lines. A plain value, such as the Locale
        // of the French pack, stays beside its key, and an empty array is written as a closed pair
        // of brackets.
        if (!value.is_array() || value.empty()) {
            text += value.dump();
            continue;
        }
        text += "[";
        // Does for the records what separator does for the keys. It is declared inside the loop so
        // that every array starts again without a comma.
        const char* between = "\n";
        for (const Json& record : value) {
            // Called without an indent, dump puts the whole record on one line, nested arrays
            // included. Accented letters are written as they are, and dump throws on a string that
            // is not valid UTF-8, so the tables in this source must be stored in that encoding.
            text += between + std::string("    ") + record.dump();
            between = ",\n";
        }
        // Closes the array on its own line, level with its key, so that adding a record touches
        // neither the key nor the bracket.
        text += "\n  ]";
    }
    // The text ends with a newline after the closing brace, so the last line is complete.
    return text + "\n}\n";
}

}  // namespace

// A view of the table itself and not a copy. The array has static storage, so the span stays valid
// for the whole run, and the rows include the art and colours that the JSON catalog omits.
std::span<const ItemData> Items() {
    return ItemTable;
}

// Covers all monsters in table order, with no filter by HasPartyIcon; a caller that wants only the
// companions and residents has to apply it.
std::span<const MonsterData> Monsters() {
    return MonsterTable;
}

// Holds all the icons, race and element ones included, although the catalogs list only those with
// a buff card.
std::span<const IconData> TargetIcons() {
    return IconTable;
}

// Includes the monsters' own skills, 201 to 204, whose icon number is 0; a caller that handles
// icons has to allow for that.
std::span<const SkillData> Skills() {
    return SkillTable;
}

// The character window's achievement sections: id, English and French name, separated by tabs.
constexpr const char* AchievementSections =
    "1\tAdventure\tAventure\n"
    "2\tCombat\tCombat\n"
    "3\tCompanions\tCompagnons\n";

// The story acts' texts: a first line of act, chapter and title separated by tabs, a blank line, then a paragraph
// per line.
constexpr const char* ActTexts[][2] = {
    {"resources/Quorvel/Equipment/Act/1-2-EN.txt",
     "1\t2\tThe Warden's Letter\n\nThe warden of Greenhill asks you to carry word to the village.\n"
     "Slimes crowd the field road; clear a way before the market opens.\n"},
    {"resources/Quorvel/Equipment/Act/1-2-FR.txt",
     "1\t2\tLa lettre du gardien\n\nLe gardien de Verte-Colline vous confie un message pour le village.\n"
     "Des gelées encombrent la route des champs ; dégagez-la avant l'ouverture du marché.\n"},
};

// The span points into the static vector behind CellonTable and depends on that function returning
// a reference.
std::span<const CellonData> Cellons() {
    return CellonTable();
}

// Gives the quests with both languages in each row, whereas the catalogs split them into one file
// per language.
std::span<const QuestData> Quests() {
    return QuestTable();
}

// The rewards are found by id and not by position: id 1 is at index 0 of this span.
std::span<const RewardData> QuestRewards() {
    return RewardTable();
}

// The same list that production.txt carries after its first line, here without the repair price.
std::span<const std::int32_t> ProductionBuildings() {
    return ProductionBuildingTable;
}

// Returns the complete set of generated files, keyed by path. Everything is rebuilt on each call
// from constant tables, so repeated calls give the same entries for all the files made here.
// Writing them out is left to the caller.
std::map<std::string, std::string> CatalogFiles() {
    std::string frenchMessages;
    for (const MessageData& message : MessageTable) {
        // One line per message: key, tab, French text. The key is wrapped in std::string because
        // it and the tab are both C strings, which + cannot join.
        frenchMessages += std::string(message.key) + "\t" + message.french + "\n";
    }
    std::string englishMonsters, frenchMonsters;
    for (const MonsterData& monster : MonsterTable) {
        // The two lists are filled in one pass, so they always hold the same vnums in the same
        // order. For monster 2 the lines are 2 with Thorn Boar and 2 with Sanglier épineux.
        englishMonsters += std::to_string(monster.vnum) + "\t" + monster.nameEn + "\n";
        frenchMonsters += std::to_string(monster.vnum) + "\t" + monster.nameFr + "\n";
    }
    // The first line is the repair price per point and not a building; the vnums follow, one per
    // line. A reader tells them apart by position only, so the price has to stay first. With the
    // present table the second line is 3003.
    std::string production = std::to_string(RepairGoldPerPoint) + "\n";
    for (const std::int32_t building : ProductionBuildingTable) production += std::to_string(building) + "\n";
    // The map sorts by path, so the order of these entries has no effect on the result. Should a
    // path be listed twice, the first entry would stay and the other be ignored. The act texts are
    // taken by index, so a further row in ActTexts is not picked up until it gets its own entry
    // here.
    std::map<std::string, std::string> files{
        {"resources/Quorvel/Items/catalog.json", Text(ItemCatalog())},
        {"resources/Quorvel/Miniland/production.txt", production},
        {"resources/Quorvel/Items/cellon-upgrade.json", Text(CellonCatalog())},
        {"resources/Quorvel/Quest/catalog.json", Text(QuestCatalog(false))},
        {"resources/Quorvel/Target/catalog.json", Text(TargetCatalog())},
        {"resources/Quorvel/Notices/messages-fr.txt", frenchMessages},
        {"resources/Quorvel/Combat/skills.txt", SkillCatalog()},
        {"resources/Quorvel/Party/catalog.txt", PartyIconCatalog()},
        {"resources/Quorvel/Party/buffs-en.txt", BuffCards(false)},
        {"resources/Quorvel/Party/buffs-fr.txt", BuffCards(true)},
        {"packs/fr.json", Text(Json{{"Locale", "fr"}})},
        {"packs/fr/Quorvel/Localization/items.json", Text(FrenchItems())},
        {"packs/fr/Quorvel/Localization/quests.json", Text(QuestCatalog(true))},
        {"packs/en/Quorvel/Localization/monsters.txt", englishMonsters},
        {"packs/fr/Quorvel/Localization/monsters.txt", frenchMonsters},
        {"resources/Quorvel/Equipment/achievement-sections.txt", AchievementSections},
        {ActTexts[0][0], ActTexts[0][1]},
        {ActTexts[1][0], ActTexts[1][1]},
    };
    // Moves the NPC entries into this map without copying their strings. A path that already
    // exists here is not replaced: merge leaves that entry behind in the temporary map, where it
    // is discarded without an error, so NPC files need paths of their own.
    files.merge(NpcFiles());
    return files;
}

}  // namespace quorvel::catalogs
