#include "economy/Npc.h"

#include "platform/ui/Element.h"

namespace quorvel {

// NPC commerce takes nothing until the shop and crafting windows exist.
bool Npc::HandleNpcPacket(const GamePacket& fields) {
    return false;
}

void Npc::OpenNpcInteraction(std::int32_t id) {}

void Npc::OpenShopFromBanner(std::int32_t type, std::int32_t ownerId) {}

void Npc::CloseNpcPanel() {
    if (!npcPanel) return;
    if (auto* parent = npcPanel->Parent()) parent->Remove(*npcPanel);
    npcPanel.reset();
    npcId = 0;
}

void Npc::ResetNpcInteractions() {
    npcPanel.reset();
    npcId = 0;
    craftRequestPending = false;
    npcSpawnDialogs.clear();
}

}  // namespace quorvel
