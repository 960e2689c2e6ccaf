/*
 * Holds the NPC game data as constant tables and turns part of it into files. Lookups and spans
 * hand out views of the tables without copying, so what they return stays valid for the whole run.
 * NpcFiles builds the text of the conversation, shop title, fusion rule and skill files in memory
 * and writes nothing to disk. The tables lean on each other through plain numbers: button
 * arguments in the scripts name shop tabs and workshop types, and NPC ids join scripts, offers,
 * recipes and signs, so a change to one often needs a change to another.
 */
#include "catalogs/NpcData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "catalogs/CatalogData.h"

namespace quorvel::catalogs {
namespace {

// The scripts, in the conversation format of docs/formats.md. Portraits are the NPC portraits of the target
// catalog (2301 the Warden, whose look the village's Guard wears, 2302 the Innkeeper, 2303 the Smith); -1 is the
// player's own.
constexpr NpcScriptData ScriptTable[] = {
    {101, 501,
     R"(t Warden
s 0
c <img=2301>Halt, traveller. The field is restless today.
c Slimes and boars roam past the fence. Keep your blade close, <pname>.
b What should I do?.n_talk 1 0
b Take me to the village.n_run 16 2
b Goodbye.n_talk 100 0
s 1
c <img=2301>Your journal holds what needs doing. Come back when it is done.
c <img=-1>I will not let you down.
b Back.n_talk 0 0
b Goodbye.n_talk 100 0
)",
     R"(t Gardien
s 0
c <img=2301>Halte, voyageur. Le champ est agité aujourd'hui.
c Les slimes et les sangliers rôdent près de la clôture. Garde ta lame à portée, <pname>.
b Que dois-je faire ?.n_talk 1 0
b Emmène-moi au village.n_run 16 2
b Au revoir.n_talk 100 0
s 1
c <img=2301>Ton journal contient ce qu'il faut faire. Reviens quand ce sera fait.
c <img=-1>Je ne te décevrai pas.
b Retour.n_talk 0 0
b Au revoir.n_talk 100 0
)"},
    {201, 502,
     R"(t Innkeeper
s 0
c <img=2302>Welcome to the Sleepy Boar, <pname>!
c Potions for the road, bread for the belly. I buy what you find out there, too.
b Potions and food.shopping 0 0
b Gems and trinkets.shopping 1 0
b Any news from the village?.n_talk 1 0
b Goodbye.n_talk 100 0
s 1
c <img=2302>The Smith next door turns tusks and jelly into fine things. Mind your gold around him.
c <img=-1>Thank you, I will pay him a visit.
b Back.n_talk 0 0
b Goodbye.n_talk 100 0
)",
     R"(t Aubergiste
s 0
c <img=2302>Bienvenue au Sanglier Endormi, <pname> !
c Des potions pour la route, du pain pour l'estomac. J'achète aussi ce que tu trouves dehors.
b Potions et nourriture.shopping 0 0
b Gemmes et babioles.shopping 1 0
b Des nouvelles du village ?.n_talk 1 0
b Au revoir.n_talk 100 0
s 1
c <img=2302>Le forgeron d'à côté change les défenses et la gelée en belles choses. Surveille ton or.
c <img=-1>Merci, je vais lui rendre visite.
b Retour.n_talk 0 0
b Au revoir.n_talk 100 0
)"},
    {202, 503,
     R"(t Smith
s 0
c <img=2303>Hot iron waits for no one. What will it be, <pname>?
b Craft something.n_run 14 0
b Upgrade a weapon or armour.n_run 30 1
b Set a Cellon in jewellery.n_run 30 3
b Gamble on rarity.n_run 30 7
b Fuse gloves or boots.n_run 30 8
b How does the workshop work?.n_talk 1 0
b Goodbye.n_talk 100 0
s 1
c <img=2303>Every attempt costs gold and materials. Up to +2 the iron always takes the work.
c At +3 the piece sets and will not go further; past that the fire may take it. Rarity is a gamble, as it should be.
b Back.n_talk 0 0
b Goodbye.n_talk 100 0
)",
     R"(t Forgeron
s 0
c <img=2303>Le fer chaud n'attend personne. Que veux-tu, <pname> ?
b Fabriquer un objet.n_run 14 0
b Améliorer une arme ou une armure.n_run 30 1
b Sertir un Cellon dans un bijou.n_run 30 3
b Parier sur la rareté.n_run 30 7
b Fusionner des gants ou des bottes.n_run 30 8
b Comment marche l'atelier ?.n_talk 1 0
b Au revoir.n_talk 100 0
s 1
c <img=2303>Chaque tentative coûte de l'or et des matériaux. Jusqu'à +2, le fer accepte toujours le travail.
c À +3 la pièce se fige et n'ira pas plus loin ; au-delà, le feu peut la prendre. La rareté est un pari, comme il se doit.
b Retour.n_talk 0 0
b Au revoir.n_talk 100 0
)"},
    {203, 504,
     R"(t Guard
s 0
c <img=2301>All quiet in the square, <pname>. The Innkeeper and the Smith keep their doors open till dusk.
b Anything to watch for?.n_talk 1 0
b Goodbye.n_talk 100 0
s 1
c <img=2301>Boars stray in from the field now and then. The Warden keeps the gate; I keep the square.
c <img=-1>I will keep my eyes open.
b Back.n_talk 0 0
b Goodbye.n_talk 100 0
)",
     R"(t Garde
s 0
c <img=2301>Tout est calme sur la place, <pname>. L'aubergiste et le forgeron gardent leur porte ouverte jusqu'au soir.
b Quelque chose à surveiller ?.n_talk 1 0
b Au revoir.n_talk 100 0
s 1
c <img=2301>Des sangliers s'égarent parfois depuis le champ. Le gardien tient l'entrée ; moi, je tiens la place.
c <img=-1>J'ouvrirai l'œil.
b Retour.n_talk 0 0
b Au revoir.n_talk 100 0
)"},
};

// Fields are NPC, tab, slot, item number and price. The tab matches the first argument of the
// "shopping" buttons in the Innkeeper's script, so a new tab also needs a button in both
// languages. Slots may leave gaps: tab 0 goes from 2 to 5.
constexpr ShopOfferData OfferTable[] = {
    // The Innkeeper's potions and food; the amulet is there to be out of reach of a new character's gold.
    {201, 0, 0, 1001, 25},
    {201, 0, 1, 1002, 30},
    {201, 0, 2, 1003, 8},
    {201, 0, 5, 45, 50000},
    // Gems and trinkets.
    {201, 1, 0, 1031, 900},
    {201, 1, 1, 1032, 3600},
    {201, 1, 2, 3002, 60},
    {201, 1, 3, 42, 240},
};

// Recipes hold spans over these arrays and own nothing, so the arrays must have static storage and
// stand before the recipe table. Each entry is an item number and the quantity used per craft.
constexpr MaterialData PotionMaterials[] = {{2001, 2}};
constexpr MaterialData VestMaterials[] = {{2002, 3}, {2001, 4}};
constexpr MaterialData NecklaceMaterials[] = {{2003, 2}, {2002, 1}};

// For example, the first row makes one 1001 from two 2001 at NPC 202.
constexpr RecipeData RecipeTable[] = {
    {202, 1001, 1, PotionMaterials},
    {202, 22, 1, VestMaterials},
    {202, 41, 1, NecklaceMaterials},
};

// The outcome is fixed per row, so the same type and level give the same key each time. Type 1
// doubles its gold per level and takes level + 1 of item 2002: level 3 costs 2400 gold and four
// pieces. Its outcomes must agree with what the Smith tells the player: success up to +2, fixed at
// +3, failure possible beyond. Type 7 succeeds on even levels and fails on odd ones.
constexpr WorkshopStepData StepTable[] = {
    {1, 0, 300, {2002, 1}, "UPGRADE_SUCCESS"},  {1, 1, 600, {2002, 2}, "UPGRADE_SUCCESS"},
    {1, 2, 1200, {2002, 3}, "UPGRADE_SUCCESS"}, {1, 3, 2400, {2002, 4}, "UPGRADE_FIXED"},
    {1, 4, 4800, {2002, 5}, "UPGRADE_FAILED"},  {7, 0, 500, {2001, 5}, "RARIFY_SUCCESS"},
    {7, 1, 500, {2001, 5}, "RARIFY_FAILED"},    {7, 2, 1000, {2001, 10}, "RARIFY_SUCCESS"},
    {7, 3, 1000, {2001, 10}, "RARIFY_FAILED"},  {7, 4, 2000, {2001, 20}, "RARIFY_SUCCESS"},
    {7, 5, 2000, {2001, 20}, "RARIFY_FAILED"},  {7, 6, 4000, {2001, 40}, "RARIFY_SUCCESS"},
};

// Rows carry no sum of their own; their position does, so order matters and a row can't be left
// out. Gold doubles from 200 to 6400 while the material grows by one.
constexpr FusionStepData FusionTable[] = {{1, 200}, {2, 400}, {3, 800}, {4, 1600}, {5, 3200}, {6, 6400}};

constexpr ShopSignData SignTable[] = {
    {201, "SHOP_INN_PROVISIONS", "Inn Provisions", "Provisions de l'auberge"},
    {202, "SHOP_SMITHY", "Greenhill Smithy", "Forge de Verte-Colline"},
};

}  // namespace

// The pointer leads into the static table, so the caller must not free it. NPC 203, who talks but
// has no sign, gives null.
const ShopSignData* ShopSignOf(std::int32_t npc) {
    const auto found =
        std::find_if(std::begin(SignTable), std::end(SignTable), [npc](const ShopSignData& s) { return s.npc == npc; });
    return found == std::end(SignTable) ? nullptr : &*found;
}

std::span<const NpcScriptData> NpcScripts() {
    return ScriptTable;
}

// Since 0 means no conversation, no script may use 0 as its dialog number. NPC 201 gives 502.
std::int32_t NpcDialog(std::int32_t npc) {
    const auto found = std::find_if(std::begin(ScriptTable), std::end(ScriptTable),
                                    [npc](const NpcScriptData& s) { return s.npc == npc; });
    return found == std::end(ScriptTable) ? 0 : found->dialog;
}

// One flat list for all NPCs and tabs, so a caller has to filter by both.
std::span<const ShopOfferData> ShopOffers() {
    return OfferTable;
}

std::span<const RecipeData> Recipes() {
    return RecipeTable;
}

// Both workshops share this list; match rows on type and level, not on position.
std::span<const WorkshopStepData> WorkshopSteps() {
    return StepTable;
}

std::span<const FusionStepData> FusionSteps() {
    return FusionTable;
}

std::map<std::string, std::string> NpcFiles() {
    std::map<std::string, std::string> files;
    for (const NpcScriptData& script : ScriptTable) {
        // The file is named after the dialog, not the NPC, so two scripts with the same dialog
        // number would overwrite each other. The leading slash joins it to the pack folder, as in
        // packs/en/Quorvel/Localization/npc/talk/501.txt.
        const std::string name = "/Quorvel/Localization/npc/talk/" + std::to_string(script.dialog) + ".txt";
        files["packs/en" + name] = script.english;
        files["packs/fr" + name] = script.french;
    }
    files["packs/en.json"] = "{\n  \"Locale\": \"en\"\n}\n";
    // One line per sign with key, English and French separated by tabs, so a title must not
    // contain a tab or a line break.
    std::string titles;
    for (const ShopSignData& sign : SignTable)
        titles += std::string(sign.key) + "\t" + sign.english + "\t" + sign.french + "\n";
    files["resources/Quorvel/Shops/titles.txt"] = titles;
    // The ordered variant keeps keys in the order they are added, where plain nlohmann::json would
    // sort them.
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    // A braced list of pairs that start with a string becomes an object, so the first step is
    // material_quantity 1 with gold 200.
    for (const FusionStepData& step : FusionTable)
        steps.push_back({{"material_quantity", step.materialQuantity}, {"gold", step.gold}});
    // The highest sum comes from the table's size, now 6, so adding a row raises the limit by
    // itself.
    const nlohmann::ordered_json rules{{"material_vnum", FusionMaterial},
                                       {"max_sum", static_cast<std::int32_t>(std::size(FusionTable))},
                                       {"steps", steps}};
    // dump ends without a line break, so one is added.
    files["resources/Quorvel/Items/resistance-upgrade.json"] = rules.dump(2) + "\n";
    // The skill shop's names and icons: skill number, icon number, name.
    std::string skills;
    for (const SkillData& skill : Skills()) {
        // Skills with icon 0 have nothing to show and are left out.
        if (skill.icon > 0)
            skills += std::to_string(skill.vnum) + "\t" + std::to_string(skill.icon) + "\t" + skill.nameEn + "\n";
    }
    files["resources/Quorvel/Npc/Skills.txt"] = skills;
    return files;
}

}  // namespace quorvel::catalogs
