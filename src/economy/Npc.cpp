/*
 * Runs conversations with NPCs, from the request to the server through the script pages to the
 * action a choice triggers, and owns the overlay that conversations and shops share.
 * OpenNpcInteraction remembers the NPC and asks the server; the window appears only when a
 * matching npc_req comes back and its script is loaded. Each choice then turns a page, requests a
 * shop or crafting list, or sends an n_run. The remembered id, npcInteractionId, ties these steps
 * together, and 0 means no NPC. CloseNpcPanel zeroes it, so code that still needs the id after
 * closing must save it or set it afterwards.
 */
#include "economy/Npc.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "economy/Exchange.h"
#include "economy/GroundItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/Movement.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "world/MobileWorld.h"

namespace quorvel {

// The branches here return false even when they have acted. A packet that matches none of them, or
// whose numbers cannot be read, goes on to HandleNpcCommercePacket, which decides the result.
bool Npc::HandleNpcPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "in" && fields.Count() >= 10 && fields[1] == "2") {
        const auto id = fields.TryInt(3);
        const auto dialogue = fields.TryInt(9);
        if (id && dialogue) {
            npcSpawnDialogs[*id] = *dialogue;
            return false;
        }
    } else if (header == "out" && fields.Count() >= 3) {
        if (const auto id = fields.TryInt(2)) {
            if (fields[1] == "2") npcSpawnDialogs.erase(*id);
            // The NPC being talked to, or the owner of the shop being visited, leaves.
            const bool shownShop = Text::ParseInt(fields[1]) == npcShopType && *id == npcInteractionId;
            // The type is compared along with the id, so the departure of another kind of entity
            // with the same number does not close the window.
            if (shownShop || (fields[1] == "2" && *id == npcInteractionId)) CloseNpcPanel();
            return false;
        }
    } else if (header == "mapclear") {
        ResetNpcInteractions();
        return false;
    } else if (header == "npc_req" && fields.Count() == 4) {
        const auto id = fields.TryInt(2);
        const bool ownConversation = fields[1] == "1" && id == app_.playerId;
        // An answer for an NPC that is no longer the current one is not opened, which drops
        // replies arriving after the panel was closed. Field 3 is tested here because
        // OpenConversation reads it without a check.
        if (id && fields.TryInt(3) && ((fields[1] == "2" && *id == npcInteractionId) || ownConversation)) {
            OpenConversation(fields);
            return false;
        }
    }
    return HandleNpcCommercePacket(fields);
}

void Npc::OpenConversation(const GamePacket& fields) {
    npcDialogueForPlayer = fields[1] == "1";
    // A conversation addressed to the player has no NPC behind it. Zeroing the id makes shop
    // requests and ordinary NPC actions chosen from it do nothing.
    if (npcDialogueForPlayer) npcInteractionId = 0;
    npcDialogue = LoadNpcConversation(fields.Int(3));
    npcDialoguePage = 0;
    if (npcDialogue) {
        RenderNpcDialogue();
    } else {
        app_.ShowPlayerNotice("This conversation is unavailable in this build.");
    }
}

// Sends nothing while the player is defeated, outside the world or in an exchange, or when the id
// is 0.
void Npc::OpenNpcInteraction(std::int32_t id) {
    if (!app_.inWorld || !app_.world || app_.world->PlayerDefeated() || id == 0 || app_.exchange->exchangePeer != 0)
        return;
    // Closing must come before the id is stored, because it resets the id to 0 and the server's
    // answer would then no longer match.
    CloseNpcPanel();
    npcInteractionId = id;
    app_.SendWindowPacket(Text::Format("npc_req 2 {0}", id));
}

// Looks in the cache, then for a localized dialogue, then for the built-in script. Returns null
// for ids of 0 or below and for a missing script.
std::shared_ptr<const NpcConversation> Npc::LoadNpcConversation(std::int32_t id) {
    if (id <= 0) return nullptr;
    // A change of content revision empties the cache, so updated scripts are read again. A
    // conversation on screen survives this, since npcDialogue shares ownership of it.
    if (MobileContentAssets::Revision() != npcScriptRevision) {
        npcScriptRevision = MobileContentAssets::Revision();
        npcScripts.clear();
    }
    if (const auto cached = npcScripts.find(id); cached != npcScripts.end()) return cached->second;
    auto text = MobileLocalizedContent::Dialogue(id);
    if (!text) text = MobileContentAssets::LoadBuiltIn(Text::Format("{0}Talk/{1}", ArtRoot, id), AssetType::Text);
    // Nothing is cached for a missing script, so content that arrives later is found.
    if (!text) return nullptr;
    auto parsed = std::make_shared<const NpcConversation>(NpcConversation::Parse(*text));
    npcScripts[id] = parsed;
    return parsed;
}

// Draws the current page and is called again for each page change. A page number the script does
// not contain closes the panel, as does having no conversation at all.
void Npc::RenderNpcDialogue() {
    const NpcConversation::Page* page = npcDialogue ? npcDialogue->FindPage(npcDialoguePage) : nullptr;
    if (!page) {
        CloseNpcPanel();
        return;
    }
    ClearNpcCommerce();
    // The name the world knows wins over the script's title.
    const std::string title = NpcName(2, npcInteractionId, npcDialogue->Title.value_or("Conversation"));
    if (!ShowNpcPanel(title, false)) return;
    auto scroll = MakeNpcScroll();
    for (const NpcConversation::Line& line : *page) {
        if (line.Command) {
            // The command is copied into the handler, so the button does not depend on the script
            // line it came from.
            auto choice = MobileUi::Action(
                line.Text, [this, command = *line.Command] { ChooseNpcDialogue(command); }, "npc-dialogue-choice");
            choice->SetRichText(false);
            scroll->Content().Add(std::move(choice));
        } else {
            AddNpcDialogueLine(scroll->Content(), line.Text);
        }
    }
    npcBody->Add(std::move(scroll));
}

// The number -1 stands for the player's own character, drawn from the current class, gender and
// morph. Positive numbers are portrait files, and other values give no texture.
std::shared_ptr<const ui::Texture> Npc::NpcPortrait(std::int32_t number) const {
    if (number == -1) {
        const StatusHud& status = *app_.statusHud;
        return StatusHud::CharacterPortrait(status.statusClass, status.statusGender, status.statusMorph);
    }
    if (number > 0) return MobileContentAssets::LoadTexture(Text::Format("{0}Portraits/{1}", ArtRoot, number));
    return nullptr;
}

void Npc::AddNpcDialogueLine(ui::Element& content, std::string_view raw) {
    const NpcConversation::Shown shown = NpcConversation::ShowLine(raw, app_.statusHud->statusName);
    // Accepts the same numbers that NpcPortrait can resolve, so a portrait of 0 reserves no image.
    // A line left with neither text nor portrait adds no element.
    const bool portrait = shown.Portrait && (*shown.Portrait == -1 || *shown.Portrait > 0);
    if (shown.Text.empty() && !portrait) return;
    auto line = MobileUi::Element("npc-dialogue-line");
    if (portrait) {
        auto image = std::make_shared<ui::Image>();
        image->AddClass("npc-dialogue-portrait");
        image->SetTexture(NpcPortrait(*shown.Portrait));
        image->SetScaleMode(ui::ScaleMode::Fit);
        image->SetPickingMode(ui::PickingMode::Ignore);
        line->Add(std::move(image));
    }
    if (!shown.Text.empty()) line->Add(NpcLabel(shown.Text, "npc-dialogue-copy"));
    content.Add(std::move(line));
}

// The order of the branches matters: the player's own conversation has an NPC id of 0, so its
// permitted actions must be tested before the branch that stops on 0. A command that cannot be
// parsed is ignored.
void Npc::ChooseNpcDialogue(const std::string& raw) {
    std::string command;
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (!NpcConversation::TryNpcCommand(raw, command, first, second)) return;
    if (command == "n_talk") {
        if (first == ClosingPage) {
            CloseNpcPanel();
        } else {
            npcDialoguePage = first;
            RenderNpcDialogue();
        }
    } else if (command == "shopping") {
        if (npcInteractionId != 0) RequestShop(NpcShop, first, second);
    } else if (npcDialogueForPlayer && second == 0 && (first == 144 || first == 6)) {
        // Only actions 144 and 6 with a second value of 0 get here. They are sent with type 1 and
        // the player's id, where an NPC's action carries type 2 and the NPC's id.
        CloseNpcPanel();
        app_.SendWindowPacket(Text::Format("n_run {0} 0 1 {1}", first, app_.playerId));
    } else if (npcInteractionId == 0) {
        return;
    } else if (first == CraftingRunner) {
        RequestNpcCraftList(first, second);
    } else {
        // The copy is needed because closing zeroes the id. Restoring it afterwards lets a
        // following npc_req for this NPC pass the check in HandleNpcPacket.
        const std::int32_t npc = npcInteractionId;
        CloseNpcPanel();
        // The server's action may answer with another conversation of this NPC.
        npcInteractionId = npc;
        app_.SendWindowPacket(Text::Format("n_run {0} {1} 2 {2}", first, second, npc));
    }
}

// Uses the fallback when the entity is unknown, when its entry is null or when its name is empty.
std::string Npc::NpcName(std::int32_t type, std::int32_t id, std::string fallback) const {
    const auto& known = app_.targetHud->targetEntities;
    const auto found = known.find(ActorKey{type, id});
    if (found != known.end() && found->second && !found->second->Name.empty()) return found->second->Name;
    return fallback;
}

// Builds the overlay on the first call and reuses it until CloseNpcPanel, so later calls only
// switch the layout, replace the title and empty the body and notice. Callers must add their
// content after it returns true; false means there is no page to attach to.
bool Npc::ShowNpcPanel(const std::string& title, bool shop) {
    CloseCraftingWindow();
    const ElementRef& page = app_.gameWindows->Page();
    if (!page) return false;
    if (!npcOverlay) {
        StopForWindow();

        npcOverlay = MobileUi::Element("game-menu-overlay");
        npcOverlay->SetName("npc-interaction-overlay");
        if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) npcOverlay->AddStyleSheet(std::move(sheet));
        ui::Element* self = npcOverlay.get();
        // The handler lives on the overlay, so the raw pointer never outlives it.
        npcOverlay->RegisterCallback<ui::ClickEvent>([this, self](ui::ClickEvent& event) {
            // Clicks on elements inside the window have a different target, so only a tap on the
            // area around it closes the panel.
            if (event.Target() == self) CloseNpcPanel();
        });
        npcWindow = MobileUi::Element("window game-window npc-window");
        auto titlebar = MobileUi::BuildTitlebar("", [this] { CloseNpcPanel(); });
        npcTitle = std::static_pointer_cast<ui::Label>(titlebar->Query("", "window-title")->Shared());
        npcWindow->Add(std::move(titlebar));
        npcBody = MobileUi::Element("game-window-body");
        npcWindow->Add(npcBody);
        npcNotice = NpcLabel("", "npc-notice");
        npcWindow->Add(npcNotice);
        npcOverlay->Add(npcWindow);
        page->Add(npcOverlay);
    }
    SetNpcShopLayout(shop);
    npcTitle->SetText(title);
    npcBody->Clear();
    npcNotice->SetText("");
    return true;
}

// The two panes exist only in shop layout, so repeating a call with the same layout builds and
// removes nothing.
void Npc::SetNpcShopLayout(bool shop) {
    npcWindow->EnableClass("npc-shop-window", shop);
    if (shop && !npcShopPane) {
        auto [first, second] = MobileGameWindows::PairShop(*npcOverlay, npcWindow);
        npcShopPane = std::move(first);
        npcInventoryPane = std::move(second);
        npcInventoryPane->Add(app_.BuildInventoryWindow([this] { CloseNpcPanel(); }, npcShopPane));
    } else if (!shop && npcShopPane) {
        // The window goes back to the overlay before the panes are removed, so that it stays on
        // screen without them.
        npcOverlay->Add(npcWindow);
        RemoveNpcShopPanes();
    }
}

// Needs npcOverlay while panes exist, so CloseNpcPanel calls it before releasing the overlay. The
// inventory is closed first because its window was built inside one of these panes.
void Npc::RemoveNpcShopPanes() {
    if (!npcShopPane) return;
    if (app_.gameInventory) app_.gameInventory->Close();
    npcShopPane->RemoveFromHierarchy();
    npcInventoryPane->RemoveFromHierarchy();
    npcOverlay->RemoveClass("shop-overlay");
    npcShopPane.reset();
    npcInventoryPane.reset();
}

// Can be called with nothing open. The known spawn dialogues and the craft request are kept; only
// ResetNpcInteractions drops those.
void Npc::CloseNpcPanel() {
    CloseCraftingWindow();
    RemoveNpcShopPanes();
    if (npcOverlay) npcOverlay->RemoveFromHierarchy();
    npcOverlay.reset();
    npcWindow.reset();
    npcBody.reset();
    npcTitle.reset();
    npcNotice.reset();
    npcInteractionId = 0;
    npcDialogueForPlayer = false;
    npcDialogue.reset();
    ClearNpcCommerce();
}

// Used when the map is cleared: the stored dialogues belong to the NPCs that had appeared there,
// and new "in" packets fill the table again.
void Npc::ResetNpcInteractions() {
    CloseNpcPanel();
    craftRequest.reset();
    npcSpawnDialogs.clear();
}

std::shared_ptr<ui::ScrollView> Npc::MakeNpcScroll() {
    auto scroll = MobileUi::VerticalScroll();
    scroll->AddClass("npc-scroll");
    return scroll;
}

// Rich text is off so that markup characters in scripts and names appear literally.
LabelRef Npc::NpcLabel(std::string text, std::string_view style) {
    auto label = MobileUi::Text(std::move(text), style);
    label->SetRichText(false);
    return label;
}

// Ends what the player was doing, so that walking, pickup or a repeated attack does not carry on
// behind the window. A negative joystick pointer means no finger holds it, so there is nothing to
// release.
void Npc::StopForWindow() {
    app_.gameWindows->Close();
    if (app_.movement->joystickPointer >= 0) app_.movement->ReleaseJoystick(app_.movement->joystickPointer);
    app_.groundItems->CancelGroundPickup();
    app_.skills->pendingAttack.reset();
    app_.skills->repeatingAttack.reset();
    app_.movement->walkRoute.reset();
}

bool Npc::InWorldAndFree() const {
    return app_.inWorld && app_.exchange->exchangePeer == 0;
}

}  // namespace quorvel
