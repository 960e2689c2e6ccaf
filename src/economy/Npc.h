#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// NPC dialogue and the NPC window, NPC shops and crafting.
class Npc {
public:
    struct NpcOffer {
        std::int32_t Vnum = 0;
        std::int32_t Price = 0;
    };
    struct CraftRecipe {
        std::int32_t Vnum = 0;
    };
    struct CraftMaterial {
        std::int32_t Vnum = 0;
        std::int32_t Amount = 0;
    };

    explicit Npc(MobileApp& app) : app_(app) {}

    std::vector<NpcOffer> npcOffers;
    std::vector<CraftRecipe> craftRecipes;
    std::vector<CraftMaterial> craftMaterials;
    // NPC id -> the dialogue its spawn offers.
    std::map<std::int32_t, std::int32_t> npcSpawnDialogs;
    std::map<std::int32_t, std::string> npcScripts;
    std::int32_t npcScriptRevision = -1;
    std::int32_t npcId = 0;
    ElementRef npcPanel;
    bool craftRequestPending = false;

    void CloseNpcPanel();
    bool HandleNpcPacket(const GamePacket& fields);
    void OpenNpcInteraction(std::int32_t npcId);
    void OpenShopFromBanner(std::int32_t type, std::int32_t ownerId);
    void ResetNpcInteractions();

private:
    MobileApp& app_;
};

}  // namespace quorvel
