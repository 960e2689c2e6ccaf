/*
 * Runs the crafting window from the recipe list to the result of a craft. A list packet opens the
 * window, choosing a recipe asks for its materials, and a confirmed craft is sent and then
 * awaited. The preview and the craft each have a pending state and a revision counter, by which a
 * wait that resumes late sees that it no longer applies. A craft request can outlive the window,
 * in which case its result is shown as a player notice.
 */
#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

// Accepts 1 to 65535; zero, unreadable and larger values give none.
std::optional<std::int32_t> CraftItemNumber(std::string_view field) {
    const auto number = Text::TryParseUInt(field);
    if (!number || *number == 0 || *number > 0xFFFF) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

}  // namespace

std::vector<std::int32_t> Npc::ReadCraftRecipes(const GamePacket& fields) {
    std::vector<std::int32_t> recipes;
    // Fields 0 and 1 are the header and the list kind. An unusable number is skipped here, whereas
    // ReadCraftAnswer rejects the whole packet.
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        if (const auto vnum = CraftItemNumber(fields[i])) recipes.push_back(*vnum);
    }
    return recipes;
}

std::optional<std::pair<std::int32_t, std::vector<Npc::CraftMaterial>>> Npc::ReadCraftAnswer(const GamePacket& fields) {
    // With n pairs there are 4 + 2n fields, so one material makes 6. Four fields are accepted as
    // well and give an amount with no materials.
    const auto amount = CraftItemNumber(fields[2]);
    // Header, kind, amount, the pairs and the closing "-1": an even count.
    if (!amount || fields.Count() < 4 || fields[fields.Count() - 1] != "-1" || fields.Count() % 2 != 0)
        return std::nullopt;
    std::vector<CraftMaterial> materials;
    // The bound stops ahead of the closing "-1": with 6 fields only index 3 is read as the start
    // of a pair.
    for (std::size_t i = 3; i + 1 < fields.Count(); i += 2) {
        const auto vnum = CraftItemNumber(fields[i]);
        const auto needed = Text::TryParseInt(fields[i + 1]);
        if (!vnum || !needed || *needed <= 0 || *needed > 0x7FFF) return std::nullopt;
        // Repeated numbers must be merged because CraftMaterialsHeld compares each entry with the
        // full quantity held. Two separate entries of 5 would both pass with 5 held, although 10
        // are needed.
        const auto same =
            std::find_if(materials.begin(), materials.end(), [&](const CraftMaterial& m) { return m.Vnum == *vnum; });
        if (same != materials.end()) {
            // A long packet of repeated pairs saturates instead of wrapping.
            same->Needed =
                static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{same->Needed} + *needed, INT32_MAX));
        } else {
            materials.push_back({*vnum, *needed});
        }
    }
    return std::pair(*amount, std::move(materials));
}

// Shares the single operation slot of the NPC shops, so a request made while one is in flight is
// dropped without a notice.
void Npc::RequestNpcCraftList(std::int32_t runner, std::int32_t argument) {
    if (npcOperation != NpcOperation::None) return;
    SendNpcOperation(Text::Format("n_run {0} {1} 2 {2}", runner, argument, npcInteractionId), NpcOperation::Shop,
                     MobileLanguage::Text("Opening crafting…", "Ouverture de l'artisanat…"));
}

// Routes the packets that concern crafting. The "wopen" forms count only while the window exists,
// so they take effect only after the "m_list 2" that opens it; an "m_list 3" is read only while a
// preview is pending, which drops answers that come after the time-out.
void Npc::HandleCraftPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "m_list") {
        if (fields[1] == "2" && fields.Count() > 1 && InWorldAndFree() && (!npcOverlay || npcShopType == 0)) {
            OpenCrafting(fields);
        } else if (fields[1] == "3" && fields.Count() > 3 && craftPreviewPending) {
            ReadCraftMaterials(fields);
        }
    } else if (header == "wopen" && craftOverlay) {
        if (fields.Count() == 3 && fields[1] == "27" && fields[2] == "0") {
            // Makes SubmitCraft leave the window open after sending. Closing the window clears it
            // again.
            keepCraftOpen = true;
        } else if (fields.Count() == 5 && (fields[1] == "27" || fields[1] == "28") && fields[4] == "0") {
            // The range checks keep both numbers within 16 signed bits, so the casts below lose
            // nothing. The pair makes CraftCommand use its "pdtse" form.
            const auto slot = Text::TryParseInt(fields[2]);
            const auto vnum = Text::TryParseInt(fields[3]);
            if (slot && *slot >= 0 && *slot <= 0x7FFF && vnum && *vnum > 0 && *vnum <= 0x7FFF)
                craftSource = std::pair(static_cast<std::int16_t>(*slot), static_cast<std::int16_t>(*vnum));
        }
    } else if (header == "ivn" || header == "inv" || header == "item_locks") {
        // Held counts and the button state are computed while drawing, so an inventory change
        // needs a redraw once a preview has been loaded.
        if (craftMaterialGrid && craftAmount > 0) DrawCraftMaterials();
    } else if (header == "guri") {
        // Success counts only for this player and only if the request went out on the connection
        // still in use; a request left from an earlier connection is not completed by it.
        if (fields.Count() == 5 && fields[1] == "19" && fields[2] == "1" && fields.TryInt(3) == app_.playerId &&
            fields[4] == "1324" && craftRequest && craftRequest == app_.game) {
            FinishCraftRequest(MobileLanguage::Text("Crafted successfully.", "Objet fabriqué."));
        }
    }
}

// Builds the window from fixed coordinates in a 262 by 429 design. Without a page to hold it
// nothing changes, not even the NPC window.
void Npc::OpenCrafting(const GamePacket& fields) {
    const ElementRef page = app_.gameWindows->Page();
    if (!page) return;
    CloseNpcPanel();
    StopForWindow();
    craftRecipes = ReadCraftRecipes(fields);

    craftOverlay = MobileUi::Element("game-menu-overlay");
    craftOverlay->SetName("crafting-overlay");
    if (auto sheet = MobileUi::LoadStyleSheet(CraftStyleSheet)) craftOverlay->AddStyleSheet(std::move(sheet));
    craftFrame = MobileUi::Element("craft-frame");
    craftFrame->Style().SetWidth(ui::Length::Px(CraftWidth));
    craftFrame->Style().SetHeight(ui::Length::Px(CraftHeight));
    ui::Element& frame = *craftFrame;
    CraftPlace(frame, CraftGlyph("title"), 6, 7, 83, 23);
    auto close = MobileUi::Action(
        "×", [this] { CloseCraftingWindow(); }, "craft-close");
    close->SetName("close-crafting");
    close->SetTooltip(MobileLanguage::Text("Close", "Fermer"));
    CraftPlace(frame, close, 236, 7, 20, 21);
    craftRecipeGrid = CraftSection(frame, MobileLanguage::Text("Production List", "Production"), 51, 66, 181);
    craftMaterialGrid = CraftSection(frame, MobileLanguage::Text("Material Info", "Matériaux"), 258, 275, 95);
    craftButton = MobileUi::Action(
        "", [this] { ConfirmCraft(); }, "craft-submit");
    craftButton->SetName("craft");
    craftButton->SetTooltip(MobileLanguage::Text("Craft", "Fabriquer"));
    // The label image covers the button completely; CraftGlyph makes it ignore picking, so presses
    // still reach the button.
    CraftPlace(*craftButton, CraftGlyph("submit-label"), 0, 0, 124, 33);
    CraftPlace(frame, craftButton, 68, 378, 124, 33);
    craftNotice = NpcLabel("", "craft-notice");
    CraftPlace(frame, craftNotice, 22, 413, 218, 15);
    craftOverlay->Add(craftFrame);
    page->Add(craftOverlay);
    // The design is drawn at its own size and scaled down, never up, to fit the overlay.
    ui::Element* overlay = craftOverlay.get();
    // Raw pointers are captured because a shared pointer to the overlay, held by the overlay's own
    // callback, would keep it alive for good.
    ui::Element* scaled = craftFrame.get();
    craftOverlay->RegisterCallback<ui::GeometryChangedEvent>([overlay, scaled](ui::GeometryChangedEvent&) {
        const ui::Rect& box = overlay->LayoutRect();
        // A box of 131 by 429 gives min(0.5, 1) = 0.5, and one of 524 by 858 gives 2, cut to 1.
        // The lower bound keeps the scale above zero for an empty box.
        const float scale = std::clamp(std::min(box.width / CraftWidth, box.height / CraftHeight), 0.1f, 1.0f);
        scaled->Style().SetScale({scale, scale});
    });
    DrawCraftRecipes();
    DrawCraftMaterials();
}

void Npc::DrawCraftRecipes() {
    if (!craftRecipeGrid) return;
    craftRecipeGrid->Clear();
    // Short lists are padded to 20 cells, and longer ones get a cell for each recipe.
    const std::size_t cells = std::max<std::size_t>(CraftRecipeSlots, craftRecipes.size());
    for (std::size_t i = 0; i < cells; ++i) {
        const std::int32_t vnum = i < craftRecipes.size() ? craftRecipes[i] : 0;
        // The test against 0 keeps the padding cells from being marked while no recipe is chosen,
        // when craftRecipe is 0 too.
        const bool selected = vnum != 0 && vnum == craftRecipe;
        ElementRef cell = CraftCell(vnum, selected && craftAmount > 0 ? Text::Format("{0}", craftAmount) : "",
                                    [this, vnum] { SelectCraftRecipe(vnum); });
        cell->EnableClass("craft-selected", selected);
        craftRecipeGrid->Add(std::move(cell));
    }
}

// Adds up all stacks of the number among the unprotected carried items, in 64 bits and then capped
// to 32. Without an inventory the count is 0.
std::int32_t Npc::CraftMaterialQuantity(std::int32_t vnum) const {
    if (!app_.gameInventory) return 0;
    std::int64_t held = 0;
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        if (item.Vnum == vnum) held += item.Quantity;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(held, INT32_MAX));
}

// True for an empty material list, so callers also have to check craftAmount, which stays 0 until
// a preview has been read.
bool Npc::CraftMaterialsHeld() const {
    return std::all_of(craftMaterials.begin(), craftMaterials.end(),
                       [this](const CraftMaterial& m) { return CraftMaterialQuantity(m.Vnum) >= m.Needed; });
}

// Redraws the materials and also decides whether the craft button can be pressed, so it has to run
// after changes to the amount, the materials or the pending request.
void Npc::DrawCraftMaterials() {
    if (!craftMaterialGrid) return;
    craftMaterialGrid->Clear();
    const std::size_t cells = std::max<std::size_t>(CraftMaterialSlots, craftMaterials.size());
    for (std::size_t i = 0; i < cells; ++i) {
        if (i >= craftMaterials.size()) {
            // The null click is never stored, since CraftCell returns a plain element for number
            // 0.
            craftMaterialGrid->Add(CraftCell(0, "", nullptr));
            continue;
        }
        const CraftMaterial material = craftMaterials[i];
        const std::int32_t held = CraftMaterialQuantity(material.Vnum);
        ElementRef cell =
            CraftCell(material.Vnum, material.Needed > 0 ? Text::Format("{0}/{1}", held, material.Needed) : "",
                      [this, vnum = material.Vnum] {
                          // The number is captured by value because craftMaterials can be cleared
                          // while the cell is still there.
                          if (craftNotice) craftNotice->SetText(MobileItems::NameOf(vnum));
                      });
        cell->EnableClass("craft-material-missing", held < material.Needed);
        craftMaterialGrid->Add(std::move(cell));
    }
    if (craftButton) {
        craftButton->SetEnabled(craftAmount > 0 && CraftMaterialsHeld() && !craftRequest &&
                                app_.exchange->exchangePeer == 0);
    }
}

// Starts the preview of a recipe. A second choice is ignored while one is pending: the answer is
// read without any recipe number, so it could not be matched to one of two requests.
void Npc::SelectCraftRecipe(std::int32_t vnum) {
    if (!app_.game || craftRequest || craftPreviewPending) return;
    const std::int32_t revision = ++craftPreviewRevision;
    // Clearing the amount and materials before the redraw disables the craft button until the new
    // answer arrives.
    craftAmount = 0;
    craftRecipe = vnum;
    craftMaterials.clear();
    craftPreviewPending = true;
    if (craftNotice) craftNotice->SetText(MobileItems::NameOf(vnum));
    DrawCraftRecipes();
    DrawCraftMaterials();
    const auto command = CraftCommand(1, vnum);
    if (!command) {
        // No answer will come, so the pending flag is dropped for another choice to be possible.
        // CraftCommand has already put the reason in the notice.
        craftPreviewPending = false;
        DrawCraftRecipes();
        return;
    }
    Task<bool> sending = app_.game->Send(*command);
    Spawn(app_.GetEngine().GetMainLoop(), AwaitCraftPreview(std::move(sending), revision), "Npc::SelectCraftRecipe");
}

// Ends a preview that got no usable answer. A failed send reports at once, a successful one after
// 4 seconds. An accepted answer clears the pending flag, and a newer choice or closing the window
// changes the revision; either makes this wait end silently.
Task<void> Npc::AwaitCraftPreview(Task<bool> sending, std::int32_t revision) {
    const bool sent = co_await std::move(sending);
    if (sent) co_await Delay(CraftPreviewSeconds);
    if (revision != craftPreviewRevision || !craftPreviewPending) co_return;
    craftPreviewPending = false;
    if (craftNotice) craftNotice->SetText(MobileLanguage::Text("Recipe unavailable.", "Recette indisponible."));
    DrawCraftRecipes();
}

void Npc::ReadCraftMaterials(const GamePacket& fields) {
    if (craftRecipe == 0) return;
    auto answer = ReadCraftAnswer(fields);
    // A malformed answer leaves the preview pending, so a later valid one can still be taken
    // before the time-out reports the recipe as unavailable.
    if (!answer) return;
    craftAmount = answer->first;
    // The list is empty at this point: SelectCraftRecipe cleared it, and the first accepted answer
    // ends the pending state.
    craftMaterials.insert(craftMaterials.end(), answer->second.begin(), answer->second.end());
    craftPreviewPending = false;
    DrawCraftRecipes();
    DrawCraftMaterials();
}

// Builds the command for a preview (action 1) or a craft (action 0). Recipe 1012 previewed without
// a source gives "pdt 1 1012"; with source item 1013 in slot 5 it gives "pdtse 1 1012 5 1013".
std::optional<std::string> Npc::CraftCommand(std::int32_t action, std::int32_t vnum) {
    if (!craftSource) return Text::Format("pdt {0} {1}", action, vnum);
    const auto [slot, source] = *craftSource;
    if (app_.gameInventory) {
        // The source item must still be found at its slot in one of the three bags. The bag itself
        // is not sent, so the first match is enough; with no match, or no inventory, there is no
        // command.
        for (const std::int32_t bag : {0, 1, 2}) {
            MobileInventory::ItemSlot item;
            if (app_.gameInventory->TryGetShortcutItem(bag, slot, source, item))
                return Text::Format("pdtse {0} {1} {2} {3}", action, vnum, slot, source);
        }
    }
    if (craftNotice) {
        craftNotice->SetText(
            MobileLanguage::Text("Open crafting again from the item.", "Rouvrez l'artisanat depuis l'objet."));
    }
    return std::nullopt;
}

// Asks before crafting. An open question or a pending request blocks another one, so repeated
// presses do not stack dialogs.
void Npc::ConfirmCraft() {
    if (craftQuestion || craftRequest || craftAmount <= 0 || app_.exchange->exchangePeer != 0 || !craftOverlay) return;
    // The Yes button keeps the recipe that was asked about, and SubmitCraft compares it with the
    // current choice before sending.
    const std::int32_t recipe = craftRecipe;
    craftQuestion = MobileUi::Element("game-menu-overlay");
    const ElementRef body =
        MobileUi::Window(*craftQuestion, MobileLanguage::Text("Confirmation", "Confirmation"), "notice-dialog");
    const std::string name = MobileItems::NameOf(recipe);
    body->Add(NpcLabel(MobileLanguage::Text("Craft " + name + "?", "Fabriquer " + name + " ?"), "notice-dialog-copy"));
    auto actions = MobileUi::Element("notice-dialog-actions");
    actions->Add(MobileUi::Action(MobileLanguage::Text("Yes", "Oui"), [this, recipe] { SubmitCraft(recipe); }));
    actions->Add(MobileUi::Action(MobileLanguage::Text("No", "Non"), [this] { CloseCraftQuestion(); }));
    body->Add(std::move(actions));
    craftOverlay->Add(craftQuestion);
}

void Npc::SubmitCraft(std::int32_t result) {
    CloseCraftQuestion();
    // Everything is checked again because the connection, the trade state, the choice or the
    // inventory may have changed while the question was open.
    if (!app_.game || craftRequest || craftRecipe != result || craftAmount <= 0 || app_.exchange->exchangePeer != 0 ||
        !CraftMaterialsHeld()) {
        return;
    }
    // Has to come before the window is closed, since closing clears the craftSource the command is
    // built from.
    const auto command = CraftCommand(0, result);
    if (!command) return;
    // Marks the craft as pending and remembers its connection. CloseCraftingWindow leaves this
    // set, so the result is still awaited after the window has gone.
    craftRequest = app_.game;
    const std::int32_t revision = ++craftRequestRevision;
    Task<bool> sending = app_.game->Send(*command);
    if (keepCraftOpen) {
        if (craftNotice) craftNotice->SetText(MobileLanguage::Text("Crafting…", "Fabrication…"));
        if (craftButton) craftButton->SetEnabled(false);
    } else {
        CloseCraftingWindow();
    }
    Spawn(app_.GetEngine().GetMainLoop(), AwaitCraftRequest(std::move(sending), craftRequest, revision),
          "Npc::SubmitCraft");
}

// Ends a craft that could not be sent, or that was not confirmed within 5 seconds.
Task<void> Npc::AwaitCraftRequest(Task<bool> sending, std::shared_ptr<GameConnection> connection,
                                  std::int32_t revision) {
    const bool sent = co_await std::move(sending);
    const auto current = [this, connection, revision] {
        // The connection alone is not enough. If craft 1 succeeds after 1 second and craft 2
        // starts on the same connection at 2 seconds, the timer of craft 1 fires at 5 seconds,
        // finds revision 2 and leaves craft 2 alone.
        return craftRequest == connection && craftRequestRevision == revision;
    };
    if (!sent) {
        if (current())
            FinishCraftRequest(MobileLanguage::Text("Could not reach the channel.", "Impossible de joindre le canal."));
        co_return;
    }
    co_await Delay(CraftConfirmSeconds);
    if (current()) {
        FinishCraftRequest(
            MobileLanguage::Text("Crafting was not confirmed.", "La fabrication n'a pas été confirmée."));
    }
}

void Npc::FinishCraftRequest(const std::string& message) {
    // Must be cleared before the redraw below, which enables the craft button only when no request
    // is pending.
    craftRequest.reset();
    if (!craftOverlay) {
        app_.ShowPlayerNotice(message);
        return;
    }
    if (craftNotice) craftNotice->SetText(message);
    DrawCraftMaterials();
}

void Npc::CloseCraftQuestion() {
    if (craftQuestion) craftQuestion->RemoveFromHierarchy();
    craftQuestion.reset();
}

// Resets the preview and window state but keeps craftRequest and its revision, so a craft already
// sent can still report its result.
void Npc::CloseCraftingWindow() {
    if (!craftOverlay) return;
    craftSource.reset();
    craftPreviewPending = false;
    keepCraftOpen = false;
    // Makes a preview wait that is still running stale.
    ++craftPreviewRevision;
    craftRecipe = 0;
    craftAmount = 0;
    craftRecipes.clear();
    craftMaterials.clear();
    CloseCraftQuestion();
    craftOverlay->RemoveFromHierarchy();
    craftOverlay.reset();
    craftFrame.reset();
    craftRecipeGrid.reset();
    craftMaterialGrid.reset();
    craftButton.reset();
    craftNotice.reset();
}

// A number of 0 or less gives an empty cell that cannot be pressed. In the others the icon and the
// amount ignore picking, so a press anywhere on them reaches the button beneath.
ElementRef Npc::CraftCell(std::int32_t vnum, const std::string& amount, std::function<void()> click) {
    if (vnum <= 0) return MobileUi::Element("craft-cell");
    auto cell = MobileUi::Action("", std::move(click), "craft-cell");
    cell->SetTooltip(MobileItems::NameOf(vnum));
    auto icon = std::make_shared<ui::Image>();
    icon->AddClass("craft-item-icon");
    icon->SetTexture(MobileItems::IconOf(vnum));
    icon->SetScaleMode(ui::ScaleMode::Fit);
    icon->SetPickingMode(ui::PickingMode::Ignore);
    cell->Add(std::move(icon));
    if (!amount.empty()) {
        auto label = NpcLabel(amount, "craft-amount");
        label->SetPickingMode(ui::PickingMode::Ignore);
        cell->Add(std::move(label));
    }
    return cell;
}

ImageRef Npc::CraftGlyph(std::string_view name) {
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(MobileContentAssets::LoadBuiltInTexture(
        Text::Format("{0}{1}-{2}", CraftArt, name, MobileLanguage::IsFrench() ? "fr" : "en")));
    image->SetScaleMode(ui::ScaleMode::Fit);
    image->SetPickingMode(ui::PickingMode::Ignore);
    return image;
}

void Npc::CraftPlace(ui::Element& parent, ElementRef element, float x, float y, float width, float height) {
    MobileInventory::Place(parent, std::move(element), x, y, width, height);
}

// Returns the grid inside the scroll view, so callers can clear and refill it without touching the
// pane or the title.
ElementRef Npc::CraftSection(ui::Element& window, const std::string& title, float titleY, float y, float height) {
    CraftPlace(window, MobileUi::Element("craft-pane"), 18, y, 228, height);
    CraftPlace(window, NpcLabel(title, "craft-section-title"), 84, titleY, 95, 19);
    auto scroll = std::make_shared<ui::ScrollView>(ui::ScrollViewMode::Vertical);
    scroll->SetVerticalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    scroll->SetHorizontalScrollerVisibility(ui::ScrollerVisibility::Hidden);
    // The scroll area sits inside the pane, 5 from its top and 4 from its bottom: a pane from 66
    // to 247 gets a scroll area from 71 to 243.
    CraftPlace(window, scroll, 23, y + 5, 220, height - 9);
    ElementRef grid = MobileUi::Element("craft-grid");
    scroll->Content().Add(grid);
    return grid;
}

}  // namespace quorvel
