/*
 * Runs the workshop window for upgrading, gambling, resistance fusion and Cellon insertion, from
 * the packet that opens it to the notice that reports the outcome. The picks, the confirmation
 * flag and the jewelry read-out are shared members; button handlers change them and redraw the
 * window from them. A confirmed pick is checked again and becomes one packet and one attempt
 * object, and no second attempt can start while that one is set. Outcome messages collect in the
 * attempt until a closing packet, a failed send or a timeout completes it. Inventory changes
 * between attempts recheck the picks.
 */
#include "combat/EquipmentWorkshop.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "content/CatalogText.h"
#include "content/ContentJson.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/Npc.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

using Item = MobileInventory::ItemSlot;

// Rich text is off so that item names and other inserted text are shown literally, not read as
// markup.
LabelRef Copy(ui::Element& parent, std::string text) {
    auto label = MobileUi::Text(std::move(text), "body-copy");
    label->SetRichText(false);
    parent.Add(label);
    return label;
}

// Returns the button so that the caller can go on to adjust it, as the Cellon buttons do when gold
// is short.
ButtonRef Choice(ui::Element& parent, std::string text, std::function<void()> click, std::string_view classes = "") {
    auto button = MobileUi::Action(std::move(text), std::move(click), classes);
    button->SetRichText(false);
    parent.Add(button);
    return button;
}

}  // namespace

// Parses the fusion costs. A null document gives no rules at all, which the window reports as
// unavailable costs.
std::optional<EquipmentWorkshop::ResistanceRules> EquipmentWorkshop::ResistanceRules::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    ResistanceRules rules{J::Int32(document, "material_vnum"), J::Int32(document, "max_sum"), {}};
    // The order of the steps carries meaning: TryResistanceCost uses the items' combined sum as
    // the index into this list.
    for (const J::Json* step : J::PresentObjects(document, "steps"))
        rules.Steps.push_back({J::Int32(*step, "material_quantity"), J::Int32(*step, "gold")});
    return rules;
}

// Tells whether a message key reports the result of an attempt of this type, so that unrelated
// notices arriving during the wait are left to other handling. The two shortage keys are accepted
// for every type.
bool EquipmentWorkshop::IsWorkshopOutcome(std::int32_t type, std::string_view key) {
    if (key == "NOT_ENOUGH_ITEMS" || key == "NOT_ENOUGH_MONEY") return true;
    switch (type) {
        case Upgrade:
            return key == "UPGRADE_SUCCESS" || key == "UPGRADE_FIXED" || key == "UPGRADE_FAILED" ||
                   key == "UPGRADE_FIXED_NEEDS_AMULET";
        case CellonWorkshop:
            return key == "CELLONING_SUCCESS" || key == "CELLONING_FAILED";
        case Gambling:
            return key == "RARIFY_SUCCESS" || key == "RARIFY_FAILED" || key == "RARIFY_MAX_RARITY";
        case ResistanceFusion:
            return key == "SUM_SUCCESS" || key == "SUM_FAILED" || key == "SUM_AMULET_PROTECTED";
        default:
            return false;
    }
}

// Builds the request text. Cellon insertion and resistance fusion dereference second, so it must
// not be null for them; the other types ignore it.
std::string EquipmentWorkshop::UpgradePacket(std::int32_t type, const Item& item, const Item* second) {
    // Jewelry in bag 0, slot 4 with a Cellon in bag 1, slot 7 gives "up_gr 3 0 0 4 1 1 7 1".
    if (type == CellonWorkshop) {
        return Text::Format("up_gr 3 0 {0} {1} 1 {2} {3} 1", item.Bag, item.Slot, second->Bag, second->Slot);
    }
    // The type number goes into the packet as it is. Fusing the items in slots 2 and 5 of bag 0
    // appends " 0 5" to a packet ending in "0 2".
    std::string packet = Text::Format("up_gr {0} {1} {2}", type, item.Bag, item.Slot);
    if (type == ResistanceFusion) packet += Text::Format(" {0} {1}", second->Bag, second->Slot);
    return packet;
}

// Returns true only for a message or closing packet that belongs to the running attempt. Opening
// and inventory packets are acted on but still return false.
bool EquipmentWorkshop::HandleEquipmentWorkshopPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    if (header == "wopen") {
        if (fields.Count() == 3 && app_.inWorld && app_.gameWindows->Page() && fields[2] == "0") {
            const std::string& kind = fields[1];
            // These kinds double as the workshop type, so the parsed number is passed straight on;
            // kind 24 has to be mapped to its own constant.
            if (kind == "1" || kind == "3" || kind == "7" || kind == "8") OpenEquipmentWorkshop(Text::ParseInt(kind));
            if (kind == "24") OpenEquipmentWorkshop(CellonWorkshop);
        }
    } else if (header == "msgi") {
        if (fields.Count() > 2 && fields[1] == "0" && workshopAttempt &&
            IsWorkshopOutcome(workshopAttempt->Type, fields[2])) {
            // A message without displayable text is not consumed, and the result gathered so far
            // stays as it was.
            const std::string text = MobileNotices::LocalizedNotice(fields, 2);
            if (text.empty()) return false;
            // Turns a missing result into an empty string while keeping any earlier text. Several
            // messages are thus joined with spaces: "A" followed by "B" becomes "A B".
            std::string& result = workshopAttempt->Result.emplace(workshopAttempt->Result.value_or(""));
            result += result.empty() ? text : " " + text;
            return true;
        }
    } else if (header == "shop_end") {
        if (fields.Count() == 2 && fields[1] == "1" && workshopAttempt) {
            // The local copy matters: completion resets workshopAttempt, and passing that member
            // by reference would empty the very attempt, and the result inside it, that the call
            // is still using.
            const auto attempt = workshopAttempt;
            CompleteWorkshopAttempt(attempt, attempt->Result);
            return true;
        }
    } else if (header == "inv" || header == "ivn" || header == "gold" || header == "item_locks") {
        // Not done during an attempt, because the packets that spend its items would otherwise
        // clear the picks and redraw the window while the result is pending.
        if (equipmentWorkshop && !workshopAttempt) Revalidate();
    }
    return false;
}

// Opens the window for one workshop type. The window and type members are set only once a body
// exists, so a refused window does not leave the workshop pointing at nothing.
void EquipmentWorkshop::OpenEquipmentWorkshop(std::int32_t type) {
    app_.npc->CloseNpcPanel();
    std::string title = type == Upgrade ? MobileLanguage::Text("Equipment upgrade", "Amélioration d'équipement")
                        : type == CellonWorkshop   ? MobileLanguage::Text("Cellon insertion", "Insertion de Cellon")
                        : type == ResistanceFusion ? MobileLanguage::Text("Resistance fusion", "Fusion de résistances")
                                                   : MobileLanguage::Text("Rarity gambling", "Pari de rareté");
    ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::EquipmentUpgrade, std::move(title), 410);
    if (!body) return;
    StyleWorkshopWindow(*body);
    equipmentWorkshop = std::move(body);
    workshopType = type;
    // The flag is set before loading, so the file is read at most once, even if that fails. The
    // rules then stay empty and each later fusion window shows the costs as unavailable.
    if (type == ResistanceFusion && !resistanceRulesLoaded) {
        resistanceRulesLoaded = true;
        resistanceRules = ReadCatalogText<ResistanceRules>(
            MobileContentAssets::LoadBuiltIn(ResistancePath, AssetType::Text), ResistancePath);
    }
    DrawEquipmentWorkshop();
}

// Decides by the workshop type now open whether an item can be its main piece, so the same item
// may pass in one workshop and fail in another. Only items in bag 0 qualify.
bool EquipmentWorkshop::EligibleEquipment(const Item& item) const {
    const MobileItems::Equipment equipment = MobileItems::EquipmentType(item.Vnum);
    if (item.Bag != 0) return false;
    switch (workshopType) {
        case CellonWorkshop:
            // Type 3 with slots 6 to 8 is the jewelry that the Cellon prompt asks for: ring,
            // bracelet or necklace.
            return equipment.Type == 3 && equipment.Slot >= 6 && equipment.Slot <= 8;
        case ResistanceFusion:
            // These two slots are the boots and gloves; TryResistanceCost later demands that both
            // items share the same one.
            return equipment.Slot == 3 || equipment.Slot == 4;
        case Upgrade:
        case Gambling: {
            const bool upgradable = (equipment.Type == 0 || equipment.Type == 1) &&
                                    (equipment.Slot == 0 || equipment.Slot == 1 || equipment.Slot == 5);
            // Rarity limits gambling only. An item already at MaxGambleRarity is refused there but
            // can still be upgraded.
            return upgradable && (workshopType == Upgrade || item.Rarity < MaxGambleRarity);
        }
        default:
            return false;
    }
}

// Checks that the main item is still the one picked. For Cellon insertion it only has to be
// current, so protected jewelry is accepted; the other workshops put the item at risk and require
// it to be unprotected.
bool EquipmentWorkshop::IsCurrentWorkshopItem(const Item& item) const {
    if (!app_.gameInventory) return false;
    return workshopType == CellonWorkshop ? app_.gameInventory->IsCurrent(item)
                                          : app_.gameInventory->IsAvailableUnprotected(item);
}

// The second item is consumed in each workshop that uses one, so it must be unprotected whatever
// the type.
bool EquipmentWorkshop::Available(const std::optional<Item>& item) const {
    return item && app_.gameInventory && app_.gameInventory->IsAvailableUnprotected(*item);
}

// Without an inventory this is 0, which makes any positive price unaffordable.
std::int64_t EquipmentWorkshop::Gold() const {
    return app_.gameInventory ? app_.gameInventory->Gold() : 0;
}

// Finds the price of fusing two items. The cost is cleared first, so after false it holds no
// leftover values.
bool EquipmentWorkshop::TryResistanceCost(const Item& first, const Item& second, ResistanceCost& cost) const {
    cost = {};
    if (!resistanceRules || !resistanceRules->Valid() || resistanceRules->Steps.empty()) return false;
    // The addition is done in 64 bits so that two large values cannot overflow. For upgrades 2 and
    // 1 the sum is 3: the result, 4, must not exceed MaxSum, the list needs at least 4 steps, and
    // Steps[3] is the price.
    const std::int64_t sum = std::int64_t{first.Upgrade} + second.Upgrade;
    if (sum < 0 || sum + 1 > resistanceRules->MaxSum ||
        sum + 1 > static_cast<std::int64_t>(resistanceRules->Steps.size()))
        return false;
    // Eligible items all lie in bag 0, so an equal slot means the same item, which cannot be fused
    // with itself.
    if (first.Slot == second.Slot || !EligibleEquipment(first) || !EligibleEquipment(second)) return false;
    if (MobileItems::EquipmentType(first.Vnum).Slot != MobileItems::EquipmentType(second.Vnum).Slot) return false;
    cost = resistanceRules->Steps[static_cast<std::size_t>(sum)];
    return true;
}

// Prices a Cellon for the jewelry read last; without that read-out there is no price. Items that
// are not in the catalog return false, which is also how the candidate list is filtered.
bool EquipmentWorkshop::TryCellonPrice(const Item& item, std::int32_t& gold, std::int32_t& chance) const {
    gold = 0;
    chance = 0;
    if (!cellonJewelry || !cellonCatalog) return false;
    const auto entry = cellonCatalog->find(item.Vnum);
    if (entry == cellonCatalog->end()) return false;
    return entry->second.TryPrice(cellonJewelry->MaximumLevel, cellonJewelry->Slots, cellonJewelry->Options, gold,
                                  chance);
}

// In a fusion the upgrade value is shown as the sum, and the bag slot, counted from one, tells
// otherwise identical pieces apart.
std::string EquipmentWorkshop::WorkshopItemName(const Item& item) const {
    const std::string name = MobileItems::NameOf(item.Vnum);
    if (workshopType == ResistanceFusion) {
        return MobileLanguage::Text(Text::Format("{0} · Sum {1} · Slot {2}", name, item.Upgrade, item.Slot + 1),
                                    Text::Format("{0} · Somme {1} · Case {2}", name, item.Upgrade, item.Slot + 1));
    }
    return Text::Format("{0} +{1} · R{2}", name, item.Upgrade, item.Rarity);
}

// The class and style sheet go on the parent of the body, so that the rules also cover the frame
// around it. A body without a parent stays unstyled.
void EquipmentWorkshop::StyleWorkshopWindow(ui::Element& body) {
    ui::Element* window = body.Parent();
    if (!window) return;
    window->AddClass("workshop-window");
    if (auto sheet = MobileUi::LoadStyleSheet(StyleSheetPath)) window->AddStyleSheet(std::move(sheet));
}

ElementRef EquipmentWorkshop::AddSpecialistIcon(ui::Element& parent, std::shared_ptr<const ui::Texture> icon,
                                                const std::string& caption) {
    auto header = MobileUi::Element("workshop-item");
    auto image = std::make_shared<ui::Image>();
    image->AddClass("workshop-item-icon");
    image->SetTexture(std::move(icon));
    image->Style().SetWidth(ui::Length::Px(38));
    image->Style().SetHeight(ui::Length::Px(38));
    image->Style().SetAlignSelf(ui::Align::Center);
    image->SetPickingMode(ui::PickingMode::Ignore);
    header->Add(std::move(image));
    auto label = MobileUi::PlainText(caption, "body-copy workshop-item-caption");
    header->Add(std::move(label));
    parent.Add(header);
    return header;
}

// Rebuilds the whole window from the current members, so handlers only change state and then call
// this. Without an open window it does nothing.
void EquipmentWorkshop::DrawEquipmentWorkshop() {
    if (!equipmentWorkshop) return;
    equipmentWorkshop->Clear();
    auto scroll = MobileUi::VerticalScroll();
    scroll->AddClass("workshop-scroll");
    equipmentWorkshop->Add(scroll);
    ui::Element& body = scroll->Content();
    // Cellon insertion has a flow of its own, with a read-out step, and shares only the scroll
    // area and the waiting state with the others.
    if (workshopType == CellonWorkshop) {
        DrawCellonWorkshop(body);
        ShowWorkshopWait(*scroll);
        return;
    }
    const bool fusion = workshopType == ResistanceFusion;
    if (fusion && (!resistanceRules || !resistanceRules->Valid())) {
        Copy(body, MobileLanguage::Text("Resistance fusion costs are unavailable.",
                                        "Les coûts de fusion sont indisponibles."));
        return;
    }
    if (workshopItem) {
        const std::string prefix = fusion ? MobileLanguage::Text("Item to improve – ", "Objet à améliorer – ") : "";
        AddSpecialistIcon(body, MobileItems::IconOf(workshopItem->Vnum), prefix + WorkshopItemName(*workshopItem));
    }
    // Upgrading and gambling need just one picked item. Fusion replaces this value below, as it
    // needs two items and a known cost.
    bool actionable = workshopItem.has_value();
    if (fusion) {
        ResistanceCost cost;
        actionable = workshopItem && workshopIngredient && TryResistanceCost(*workshopItem, *workshopIngredient, cost);
        if (actionable) {
            AddSpecialistIcon(
                body, MobileItems::IconOf(workshopIngredient->Vnum),
                MobileLanguage::Text("Material item – ", "Objet sacrifié – ") + WorkshopItemName(*workshopIngredient));
            // A fused item gets both sums plus one, so 2 and 1 give 4, the same figure that
            // TryResistanceCost holds against the maximum.
            const std::int32_t sum = workshopItem->Upgrade + workshopIngredient->Upgrade + 1;
            const std::string material = MobileItems::NameOf(resistanceRules->MaterialVnum);
            Copy(body, MobileLanguage::Text(Text::Format("Sum {0} · {1} × {2} · {3} gold", sum, cost.MaterialQuantity,
                                                         material, MobileLanguage::Number(cost.Gold)),
                                            Text::Format("Somme {0} · {1} × {2} · {3} or", sum, cost.MaterialQuantity,
                                                         material, MobileLanguage::Number(cost.Gold))));
        }
    }
    if (workshopConfirm) {
        Copy(body, fusion ? MobileLanguage::Text(
                                "Every attempt consumes the material item, the listed material and gold. Failure can "
                                "destroy the item you chose to improve.",
                                "Chaque tentative consomme le second objet, le matériau indiqué et l'or. Un échec peut "
                                "détruire l'objet à améliorer.")
                          : MobileLanguage::Text(
                                "This attempt costs gold and materials. A failed attempt can destroy the item.",
                                "Cette tentative coûte de l'or et des matériaux. Un échec peut détruire l'objet."));
        auto actions = MobileUi::Element("actions");
        Choice(
            *actions, MobileLanguage::Text("Confirm", "Confirmer"),
            [this] {
                // The pick is tested again because the member, not a copy taken at drawing time,
                // is what gets submitted.
                if (workshopItem) SubmitEquipmentUpgrade(*workshopItem);
            },
            "primary");
        Choice(*actions, MobileLanguage::Text("Cancel", "Annuler"), [this] {
            // Cancelling drops only the confirmation; the picks stay, so the action button comes
            // back at once.
            workshopConfirm = false;
            DrawEquipmentWorkshop();
        });
        body.Add(std::move(actions));
    } else if (actionable) {
        const std::string label = workshopType == Upgrade ? MobileLanguage::Text("Upgrade", "Améliorer")
                                  : fusion                ? MobileLanguage::Text("Fuse", "Fusionner")
                                                          : MobileLanguage::Text("Gamble", "Parier");
        Choice(
            body, label,
            [this] {
                // The first press sends nothing. It only redraws the window with the warning and
                // the button that submits.
                workshopConfirm = true;
                DrawEquipmentWorkshop();
            },
            "primary");
    }
    // Candidates are hidden during confirmation so that the picks cannot change beneath the
    // warning being confirmed.
    if (!workshopConfirm) {
        // Once a fusion has its first item, the list below switches to choosing the second.
        const bool second = fusion && workshopItem;
        if (second) {
            Choice(
                body, MobileLanguage::Text("Change first item", "Changer le premier objet"),
                [this] {
                    // The second item was matched to the first, so it is dropped along with it.
                    workshopItem.reset();
                    workshopIngredient.reset();
                    DrawEquipmentWorkshop();
                },
                "link");
        }
        Copy(body, second   ? MobileLanguage::Text("Choose a second item of the same category to consume.",
                                                   "Choisissez un second objet de la même catégorie à sacrifier.")
                   : fusion ? MobileLanguage::Text("Choose the unlocked boots or gloves you want to improve.",
                                                   "Choisissez les bottes ou les gants déverrouillés à améliorer.")
                            : MobileLanguage::Text("Choose a weapon or armor from your equipment bag.",
                                                   "Choisissez une arme ou une armure dans votre sac d'équipement."));
        if (app_.gameInventory) {
            for (const Item& item : app_.gameInventory->UnprotectedCarriedItems()) {
                if (!EligibleEquipment(item)) continue;
                ResistanceCost cost;
                // The cost is used here only as a filter. It leaves out the first item itself,
                // pieces of the other category and pairs whose sum would be too high.
                if (second && !TryResistanceCost(*workshopItem, item, cost)) continue;
                // The item and its role are copied into the handler, so the click does not depend
                // on the inventory list that was walked here. Picking another candidate replaces
                // the earlier one.
                Choice(
                    body, WorkshopItemName(item),
                    [this, item, second] {
                        (second ? workshopIngredient : workshopItem) = item;
                        DrawEquipmentWorkshop();
                    },
                    "workshop-candidate");
            }
        }
    }
    // This comes last so that the whole content, once built, is disabled together while an attempt
    // is running.
    ShowWorkshopWait(*scroll);
}

// Draws the furthest step the state allows: choose jewelry, wait for its read-out, choose a
// Cellon, confirm. Each early return marks a step that still lacks what the next one needs.
void EquipmentWorkshop::DrawCellonWorkshop(ui::Element& body) {
    // Loaded on first use and kept afterwards. An empty catalog counts as unavailable costs.
    if (!cellonCatalog) cellonCatalog = MobileCellonCatalog::Load();
    if (cellonCatalog->empty()) {
        Copy(body, MobileLanguage::Text("Cellon costs are unavailable.", "Les coûts des Cellons sont indisponibles."));
        return;
    }
    if (!app_.gameInventory) return;
    const MobileInventory& inventory = *app_.gameInventory;
    if (!workshopItem) {
        Copy(body, MobileLanguage::Text("Choose a ring, bracelet or necklace.",
                                        "Choisissez une bague, un bracelet ou un collier."));
        // Protected pieces are listed too, since insertion keeps the jewelry; only the Cellon that
        // gets used up must be unprotected.
        for (const Item& item : inventory.CarriedItems()) {
            if (!EligibleEquipment(item)) continue;
            Choice(
                body,
                Text::Format("{0} · {1} {2}", MobileItems::NameOf(item.Vnum), MobileLanguage::Text("Slot", "Case"),
                             item.Slot + 1),
                [this, item] { SelectCellonJewelry(item); }, "workshop-candidate");
        }
        return;
    }
    AddSpecialistIcon(body, MobileItems::IconOf(workshopItem->Vnum), MobileItems::NameOf(workshopItem->Vnum));
    if (!workshopConfirm) {
        Choice(
            body, MobileLanguage::Text("Change jewelry", "Changer de bijou"),
            [this] {
                workshopItem.reset();
                workshopIngredient.reset();
                cellonJewelry.reset();
                // Clearing the pending flag makes a late answer for the old jewelry be ignored by
                // the callback in SelectCellonJewelry.
                cellonInspectionPending = false;
                DrawEquipmentWorkshop();
            },
            "link");
    }
    if (!cellonJewelry) {
        // No read-out has two meanings: an answer is still expected, or it came back empty. Only
        // the second offers a retry.
        if (cellonInspectionPending) {
            Copy(body, MobileLanguage::Text("Reading jewelry…", "Lecture du bijou…"));
        } else {
            Copy(body, MobileLanguage::Text("Cellon slots are unavailable.",
                                            "Les emplacements de Cellon sont indisponibles."));
            Choice(body, MobileLanguage::Text("Retry", "Réessayer"), [this] {
                if (workshopItem) SelectCellonJewelry(*workshopItem);
            });
        }
        return;
    }
    const auto used = static_cast<std::int32_t>(cellonJewelry->Options.size());
    Copy(body, MobileLanguage::Text(Text::Format("Slots used {0}/{1} · Max Cellon level {2}", used,
                                                 cellonJewelry->Slots, cellonJewelry->MaximumLevel),
                                    Text::Format("Emplacements utilisés {0}/{1} · Niveau de Cellon max. {2}", used,
                                                 cellonJewelry->Slots, cellonJewelry->MaximumLevel)));
    // With 3 of 3 slots used the window ends here, so no Cellon can be picked for full jewelry.
    if (used >= cellonJewelry->Slots) return;
    std::int32_t gold = 0;
    std::int32_t chance = 0;
    // The price is worked out again on each draw, so a Cellon that no longer fits the jewelry
    // loses its header and its button.
    if (workshopIngredient && TryCellonPrice(*workshopIngredient, gold, chance)) {
        AddSpecialistIcon(body, MobileItems::IconOf(workshopIngredient->Vnum),
                          MobileItems::NameOf(workshopIngredient->Vnum));
        Copy(body,
             MobileLanguage::Text(Text::Format("{0} gold · {1}% success", MobileLanguage::Number(gold), chance),
                                  Text::Format("{0} or · {1} % de réussite", MobileLanguage::Number(gold), chance)));
        // When gold is short the buttons stay visible but disabled, so the price can still be
        // read.
        const bool affordable = Gold() >= gold;
        if (workshopConfirm) {
            Copy(body,
                 MobileLanguage::Text("Each attempt uses one Cellon and the listed gold. The jewelry is kept.",
                                      "Chaque tentative consomme un Cellon et l'or indiqué. Le bijou est conservé."));
            auto actions = MobileUi::Element("actions");
            Choice(
                *actions, MobileLanguage::Text("Confirm", "Confirmer"),
                [this] {
                    if (workshopItem) SubmitEquipmentUpgrade(*workshopItem);
                },
                "primary")
                ->SetEnabled(affordable);
            Choice(*actions, MobileLanguage::Text("Cancel", "Annuler"), [this] {
                workshopConfirm = false;
                DrawEquipmentWorkshop();
            });
            body.Add(std::move(actions));
            // Leaves out the Cellon list during confirmation, so the pick cannot change before it
            // is submitted.
            return;
        }
        Choice(
            body, MobileLanguage::Text("Insert Cellon", "Insérer le Cellon"),
            [this] {
                workshopConfirm = true;
                DrawEquipmentWorkshop();
            },
            "primary")
            ->SetEnabled(affordable);
    }
    std::vector<Item> cellons;
    // Only the yes or no answer counts here; gold and chance are overwritten for each item and not
    // read again.
    for (const Item& item : inventory.UnprotectedCarriedItems()) {
        if (TryCellonPrice(item, gold, chance)) cellons.push_back(item);
    }
    Copy(body, cellons.empty() ? MobileLanguage::Text("No compatible Cellons in your bags.",
                                                      "Aucun Cellon compatible dans vos sacs.")
                               : MobileLanguage::Text("Choose a Cellon", "Choisissez un Cellon"));
    for (const Item& item : cellons) {
        Choice(
            body, MobileItems::NameOf(item.Vnum),
            [this, item] {
                workshopIngredient = item;
                DrawEquipmentWorkshop();
            },
            "workshop-candidate");
    }
}

// Makes the item the current jewelry and asks the server for its slots and options. Retry uses it
// as well, so it starts by discarding the old read-out and Cellon.
void EquipmentWorkshop::SelectCellonJewelry(const Item& item) {
    workshopItem = item;
    cellonJewelry.reset();
    // Set before the request goes out, because the callback drops any answer that finds it false.
    cellonInspectionPending = true;
    workshopIngredient.reset();
    // Holding the element keeps it alive until the answer comes, so a window opened later cannot
    // be mistaken for this one by pointer.
    const ElementRef window = equipmentWorkshop;
    app_.inspection->RequestInspection(
        Text::Format("eqinfo 1 {0}", item.Slot), item.Vnum, false, nullptr, MobileItems::EquipmentType(item.Vnum).Slot,
        nullptr, [this, window, item](const std::optional<CellonJewelry>& jewelry) {
            // Only the same Cellon workshop window with the same jewelry takes the read-out.
            if (!window || equipmentWorkshop != window || workshopType != CellonWorkshop || !workshopItem ||
                workshopItem->Slot != item.Slot || workshopItem->Revision != item.Revision || !cellonInspectionPending)
                return;
            // An empty answer is stored as well: with the flag cleared and no read-out, the redraw
            // offers Retry.
            cellonInspectionPending = false;
            cellonJewelry = jewelry;
            DrawEquipmentWorkshop();
        });
    DrawEquipmentWorkshop();
}

// Sends the confirmed attempt. Everything is checked again at this point because inventory, trade
// or the player's state may have changed since the window was drawn; a failed check returns
// without sending.
void EquipmentWorkshop::SubmitEquipmentUpgrade(const Item& item) {
    // A set workshopAttempt blocks a second request. The revision comparison refuses an item that
    // has changed since it was picked, even if it still lies in the same slot.
    if (!app_.inWorld || !app_.game || workshopAttempt || !equipmentWorkshop || app_.exchange->exchangePeer != 0 ||
        (app_.world && app_.world->PlayerDefeated()) || !workshopConfirm || !workshopItem ||
        workshopItem->Revision != item.Revision || !IsCurrentWorkshopItem(item) || !EligibleEquipment(item)) {
        return;
    }
    // This points into workshopIngredient, so the packet text must be built before anything can
    // clear that member.
    const Item* second = nullptr;
    if (workshopType == ResistanceFusion) {
        ResistanceCost cost;
        if (!Available(workshopIngredient) || !TryResistanceCost(item, *workshopIngredient, cost)) return;
        second = &*workshopIngredient;
    } else if (workshopType == CellonWorkshop) {
        std::int32_t gold = 0;
        std::int32_t chance = 0;
        // Cellon insertion compares gold with the price before sending; for the other types a
        // shortage arrives as one of the outcome messages.
        if (!Available(workshopIngredient) || !TryCellonPrice(*workshopIngredient, gold, chance) || Gold() < gold)
            return;
        second = &*workshopIngredient;
    }
    const std::string packet = UpgradePacket(workshopType, item, second);
    auto attempt =
        std::make_shared<EquipmentWorkshopAttempt>(EquipmentWorkshopAttempt{workshopType, equipmentWorkshop, {}});
    // Stored before sending, so that a reply finds its attempt and the redraw already shows the
    // disabled waiting state.
    workshopAttempt = attempt;
    DrawEquipmentWorkshop();
    Task<bool> sending = app_.game->Send(packet);
    Spawn(app_.GetEngine().GetMainLoop(), AwaitAttempt(std::move(sending), std::move(attempt)),
          "EquipmentWorkshop::SubmitEquipmentUpgrade");
}

// Bounds the wait for a result. The arguments are taken by value because the coroutine outlives
// the call that starts it.
Task<void> EquipmentWorkshop::AwaitAttempt(Task<bool> sending, std::shared_ptr<EquipmentWorkshopAttempt> attempt) {
    const bool sent = co_await std::move(sending);
    // A failed send skips the delay and is reported straight away.
    if (sent) co_await Delay(AttemptSeconds);
    // If the closing packet has already completed this attempt, the member is empty or holds a
    // newer one, and there is nothing left to do.
    if (workshopAttempt != attempt) co_return;
    // Messages may have come in without a closing packet; their text is then shown in place of the
    // timeout notice.
    std::optional<std::string> result = attempt->Result;
    if (!result) {
        result = sent ? MobileLanguage::Text("Upgrade confirmation timed out.",
                                             "Le délai de confirmation de l'amélioration a expiré.")
                      : MobileLanguage::Text("Could not reach the channel.", "Impossible de joindre le canal.");
    }
    CompleteWorkshopAttempt(attempt, result);
}

// Ends an attempt, whether by closing packet, timeout or failed send. The caller must pass its own
// pointer, not workshopAttempt, which is reset first.
void EquipmentWorkshop::CompleteWorkshopAttempt(const std::shared_ptr<EquipmentWorkshopAttempt>& attempt,
                                                const std::optional<std::string>& result) {
    workshopAttempt.reset();
    // Only the window that started the attempt is closed. If another workshop has been opened
    // since, it is redrawn instead, which lifts its waiting state.
    if (equipmentWorkshop && equipmentWorkshop == attempt->Window) {
        app_.gameWindows->Close();
    } else if (equipmentWorkshop) {
        DrawEquipmentWorkshop();
    }
    // A closing packet that no message preceded has no result, so no notice appears.
    if (result && !result->empty()) app_.notices->ShowTransient(*result, 0);
}

// Disables the content and adds the waiting line to the window itself, outside the disabled area.
// It uses equipmentWorkshop unchecked, so it may only be called while drawing an open window.
void EquipmentWorkshop::ShowWorkshopWait(ui::Element& body) {
    if (!workshopAttempt) return;
    body.SetEnabled(false);
    Copy(*equipmentWorkshop,
         MobileLanguage::Text("Waiting for the workshop result…", "Résultat de l'atelier en attente…"));
}

// Drops picks that the inventory no longer supports. Losing the main item clears the rest as well,
// since the second item and the read-out were matched to it.
void EquipmentWorkshop::Revalidate() {
    if (workshopItem && !IsCurrentWorkshopItem(*workshopItem)) {
        workshopConfirm = false;
        workshopItem.reset();
        workshopIngredient.reset();
        cellonJewelry.reset();
        cellonInspectionPending = false;
    }
    // When only the second item is gone, the main one and its read-out stay and the player returns
    // to choosing.
    if (workshopIngredient && !Available(workshopIngredient)) {
        workshopConfirm = false;
        workshopIngredient.reset();
    }
    // Redrawn even if no pick was lost, because the candidate list and the affordable state also
    // depend on the inventory.
    DrawEquipmentWorkshop();
}

// Forgets the window and its picks but leaves workshopAttempt alone, so a result that arrives
// later is still matched and shown as a notice. The loaded cost tables are kept too.
void EquipmentWorkshop::CloseEquipmentWorkshop() {
    equipmentWorkshop.reset();
    workshopConfirm = false;
    workshopItem.reset();
    workshopIngredient.reset();
    cellonJewelry.reset();
    cellonInspectionPending = false;
}

}  // namespace quorvel
