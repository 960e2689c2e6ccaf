#include "economy/Npc.h"

#include "app/MobileApp.h"
#include "economy/Exchange.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"

namespace quorvel {

bool Npc::HandleNpcPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "in" && fields.Count() >= 10 && fields[1] == "2") {
        const auto id = fields.TryInt(3);
        const auto dialogue = fields.TryInt(9);
        if (id && dialogue) npcSpawnDialogs[*id] = *dialogue;
    } else if (header == "out" && fields.Count() >= 3 && fields[1] == "2") {
        // No visited shop is shown yet, so only the NPC being talked to leaving closes the panel.
        if (const auto id = fields.TryInt(2)) {
            npcSpawnDialogs.erase(*id);
            if (*id == npcId) CloseNpcPanel();
        }
    } else if (header == "mapclear") {
        ResetNpcInteractions();
    } else if (header == "npc_req" && fields.Count() == 4) {
        const auto id = fields.TryInt(2);
        const bool ownConversation = fields[1] == "1" && id == app_.playerId;
        if (id && fields.TryInt(3) && ((fields[1] == "2" && *id == npcId) || ownConversation)) {
            if (ownConversation) npcId = 0;
            // The conversation scripts come with the NPC window.
            app_.ShowPlayerNotice("This conversation is unavailable in this build.");
        }
    }
    // NPC commerce (shops and crafting) takes nothing until its windows exist.
    return false;
}

void Npc::OpenNpcInteraction(std::int32_t id) {
    // A defeated player cannot talk either, once the world tells.
    if (!app_.inWorld || id == 0 || app_.exchange->exchangePeer != 0) return;
    CloseNpcPanel();
    npcId = id;
    app_.SendWindowPacket(Text::Format("npc_req 2 {0}", id));
}

void Npc::OpenShopFromBanner(std::int32_t type, std::int32_t ownerId) {}

void Npc::CloseNpcPanel() {
    if (!npcPanel) return;
    if (auto* parent = npcPanel->Parent()) parent->Remove(*npcPanel);
    npcPanel.reset();
    npcId = 0;
}

void Npc::ResetNpcInteractions() {
    CloseNpcPanel();
    npcId = 0;
    craftRequestPending = false;
    npcSpawnDialogs.clear();
}

}  // namespace quorvel
