/*
 * Runs the specialist upgrade window and the sealing window from server packets.
 * HandleSpecialistWindowPacket routes each packet to a reader, the reader checks it and stores the
 * result in the shared members, and DrawSpecialistWindow rebuilds the whole body from those
 * members. Taps go the other way: CommitSpecialistAction raises specialistRequestPending, redraws
 * the body disabled and sends a packet, and an accepted reply lowers the flag through EndRequest.
 * Both windows share specialistWindow, with specialistPanel telling which one is open, and
 * CloseSpecialistWindow puts every shared field back to its start value.
 */
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/EquipmentWorkshop.h"
#include "combat/Specialists.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

using Item = MobileInventory::ItemSlot;

// "True" or "False" in any letter case.
std::optional<bool> ReadFlag(std::string_view text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold. Other text gives nullopt, so callers can tell a malformed flag from a
    // false one.
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    if (folded == "true") return true;
    if (folded == "false") return false;
    return std::nullopt;
}

}  // namespace

// Empties the preview first and fills it only after the last check, so a failed read leaves it at
// its defaults. Fields 2 to 12 land in value[] under their own index, field 13 is the ready flag
// and fields 14 onward are materials, at most 33 of them given the limit of 47 fields.
bool Specialists::UpgradePreview::TryRead(const GamePacket& fields, const Item& item, bool equipment,
                                          UpgradePreview& preview) {
    preview = {};
    if (!fields.Is("sp_upgrade") || fields[1] != "card" || fields.Count() < 14 || fields.Count() > 47) return false;
    std::int32_t value[13] = {};
    for (std::size_t i = 2; i <= 12; ++i) {
        const auto number = fields.TryInt(i);
        // Negative numbers are refused except in field 7 for equipment, because a rarity may go
        // down to -2. Fields 8 to 10 are checked here but not stored in the preview.
        if (!number || (*number < 0 && !(equipment && i == 7))) return false;
        value[i] = *number;
    }
    // The reply repeats the slot and vnum it answers for, so one that belongs to an earlier choice
    // is dropped. Id 0 is refused because the drawing code takes it to mean that there is no
    // preview.
    if (value[2] != item.Slot || value[3] != item.Vnum || value[4] == 0 || value[5] >= 65536) return false;
    if (equipment && (value[7] < -2 || value[7] > 7)) return false;
    // Keeps the two chances within 100 together, so the failure share worked out in
    // DrawUpgradePreview can't go negative. Success 60 with destruction 50 is refused, since 50 is
    // more than the 40 left.
    if (value[11] > 100 || value[12] > 100 - value[11]) return false;
    const auto ready = ReadFlag(fields[13]);
    if (!ready) return false;
    UpgradePreview read{value[4], value[5], value[6], value[7], value[11], value[12], *ready, {}};
    for (std::size_t i = 14; i < fields.Count(); ++i) {
        // A material reads "vnum.needed.flag.held": "2282.5.False.3" means 5 needed and 3 held.
        // The flag has to parse but its value isn't kept, as the window compares the two amounts
        // itself. One bad material rejects the whole reply.
        const std::vector<std::string> tokens = Text::Split(fields[i], '.');
        if (tokens.size() != 4) return false;
        const auto vnum = Text::TryParseUInt(tokens[0]);
        const auto needed = Text::TryParseInt(tokens[1]);
        const auto held = Text::TryParseInt(tokens[3]);
        if (!vnum || *vnum == 0 || *vnum > 0xFFFF || !needed || *needed < 0 || !ReadFlag(tokens[2]) || !held ||
            *held < 0) {
            return false;
        }
        read.Materials.push_back({static_cast<std::int32_t>(*vnum), *needed, *held});
    }
    preview = std::move(read);
    return true;
}

// Reads four numbers from fields 2 to 5 and writes them out only if all are in range; on failure
// the outputs stay 0. The id must be positive because a cardId of 0 stands for no answer yet,
// while an icon of 0 is accepted.
bool Specialists::ReadSealingItem(const GamePacket& fields, std::int32_t& slot, std::int32_t& vnum, std::int32_t& id,
                                  std::int32_t& icon) {
    slot = vnum = id = icon = 0;
    if (fields.Count() != 6) return false;
    const auto s = fields.TryInt(2);
    const auto v = fields.TryInt(3);
    const auto i = fields.TryInt(4);
    const auto c = fields.TryInt(5);
    if (!s || *s < 0 || *s > 255 || !v || *v < 1 || *v > 65535 || !i || *i <= 0 || !c || *c < 0 || *c > 65535)
        return false;
    slot = *s;
    vnum = *v;
    id = *i;
    icon = *c;
    return true;
}

void Specialists::HandleSpecialistWindowPacket(const GamePacket& fields) {
    const std::string& header = fields.Header();
    // The bag or the gold changed, so the candidates and the amounts held may be out of date.
    // While a request is pending nothing is redrawn, which also keeps the selection below from
    // being sent again before its answer.
    if (header == "inv" || header == "ivn" || header == "gold" || header == "item_locks") {
        if (!specialistWindow || specialistRequestPending) return;
        Item held;
        // If the chosen item is still in its slot, it is selected again with its current contents,
        // which asks the server for a new preview. The sealing window has no material amounts to
        // renew and is just redrawn.
        if (UpgradeWindowOpen() && specialistSelection && app_.gameInventory &&
            app_.gameInventory->TryGetShortcutItem(0, specialistSelection->Slot, specialistSelection->Vnum, held)) {
            SelectSpecialistItem(held);
        } else {
            DrawSpecialistWindow();
        }
        return;
    }
    // The readers below index fields[1] without a check of their own and rely on this count.
    if (!app_.inWorld || fields.Count() < 2) return;
    if (header == "wopen") {
        const std::string& kind = fields[1];
        if (kind != "9" && kind != "20" && kind != "21" && kind != "25" && kind != "26") return;
        if (UpgradeWindowOpen()) {
            // ClosingMode has to be set before Close: the close hook sends "sp_upgrade close" for
            // any mode of 0 or more, and that packet would go out just ahead of the "open" sent
            // below.
            specialistMode = ClosingMode;
            app_.gameWindows->Close();
        }
        app_.SendWindowPacket("sp_upgrade open");
    } else if (header == "sp_upgrade") {
        ReadSpecialistUpgrade(fields);
    } else if (header == "sp_seal") {
        ReadSpecialistSeal(fields);
    }
}

void Specialists::ReadSpecialistUpgrade(const GamePacket& fields) {
    const std::string& kind = fields[1];
    if (kind == "open" && app_.gameWindows->Page()) {
        // The three-field form opens the card mode. The four-field form names the mode in its last
        // field, so "sp_upgrade open 1218 21" opens GambleMode.
        if (fields.Count() == 3 && (fields[2] == "0" || fields[2] == "1363" || fields[2] == "1364")) {
            OpenSpecialistUpgrade(CardMode);
        } else if (fields.Count() == 4 && fields[2] == "1218" && (fields[3] == "20" || fields[3] == "21")) {
            OpenSpecialistUpgrade(Text::ParseInt(fields[3]));
        }
    } else if (kind == "close" && UpgradeWindowOpen()) {
        // The server has already closed its side, so ClosingMode keeps the hook from answering
        // with a close packet.
        specialistMode = ClosingMode;
        app_.gameWindows->Close();
    } else if (kind == "clear" && UpgradeWindowOpen()) {
        // Drops the chosen item and its preview but keeps the window and its mode, ready for
        // another choice.
        EndRequest();
        specialistSelection.reset();
        specialistPreview = {};
        DrawSpecialistWindow();
    } else if (kind == "card" && UpgradeWindowOpen() && specialistSelection) {
        // Read into a local first: a reply that doesn't fit the selection leaves the stored
        // preview as it is and the request still waiting for its own answer.
        UpgradePreview preview;
        if (!UpgradePreview::TryRead(fields, *specialistSelection, specialistMode != CardMode, preview)) return;
        specialistPreview = std::move(preview);
        EndRequest();
        DrawSpecialistWindow();
    }
}

void Specialists::ReadSpecialistSeal(const GamePacket& fields) {
    const std::string& kind = fields[1];
    std::int32_t slot = 0, vnum = 0, id = 0, icon = 0;
    if (kind == "close" && SealWindowOpen()) {
        app_.gameWindows->Close();
    } else if (kind == "card" && SealWindowOpen() && unsealVnum == 0 && specialistSelection) {
        if (!ReadSealingItem(fields, slot, vnum, id, icon) || slot != specialistSelection->Slot ||
            vnum != specialistSelection->Vnum) {
            return;
        }
        // A positive cardId is what makes DrawSpecialistWindow offer the seal button.
        EndRequest();
        cardId = id;
        sealIconId = icon;
        DrawSpecialistWindow();
    } else if (kind == "open" && fields.Count() == 4 && app_.gameWindows->Page()) {
        // Checked here because OpenSealingWindow reads the same fields again with Int and doesn't
        // test their range.
        const auto box = fields.TryInt(2);
        const auto boxId = fields.TryInt(3);
        // ReadSealingItem serves as a check of the packet here; its outputs go unused and
        // OpenSealingWindow takes the values from the fields.
        if (box && *box >= 0 && *box <= 255 && boxId && *boxId > 0) OpenSealingWindow(fields, false);
    } else if (kind == "unseal" && app_.gameWindows->Page() && ReadSealingItem(fields, slot, vnum, id, icon)) {
        OpenSealingWindow(fields, true);
    }
}

// Opens the window for both directions. The packet gives the box's slot but not its vnum, so the
// box is looked up in the bag, and its vnum decides between the fairy and the specialist wording.
void Specialists::OpenSealingWindow(const GamePacket& fields, bool unseal) {
    const std::int32_t boxSlot = fields.Int(2);
    Item box;
    if (!app_.gameInventory || !app_.gameInventory->TryGetShortcutItem(0, boxSlot, 0, box)) return;
    const bool fairy = box.Vnum == FairyBox;
    std::string title = fairy ? (unseal ? MobileLanguage::Text("Release fairy", "Libérer la fée")
                                        : MobileLanguage::Text("Store fairy", "Ranger la fée"))
                              : (unseal ? MobileLanguage::Text("Unseal specialist", "Desceller la carte")
                                        : MobileLanguage::Text("Seal specialist", "Sceller la carte"));
    ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::SpecialistSeal, std::move(title), 340);
    if (!body) return;
    EquipmentWorkshop::StyleWorkshopWindow(*body);
    // The state is written after OpenWindow has returned, since CloseSpecialistWindow resets these
    // same fields and a close during the opening would wipe them.
    specialistWindow = std::move(body);
    specialistPanel = GameMenuPanel::SpecialistSeal;
    sealFairy = fairy;
    specialistBoxSlot = boxSlot;
    // The box id sits in a different field for each direction. "sp_seal open 5 77" has it in field
    // 3, while "sp_seal unseal 5 4500 77 300" has it in field 4, after the vnum of the content and
    // before the icon.
    specialistBoxId = fields.Int(unseal ? 4 : 3);
    unsealVnum = unseal ? fields.Int(3) : 0;
    sealIconId = unseal ? fields.Int(5) : 0;
    DrawSpecialistWindow();
}

// An upgrade window that is already open is reused with its body and title, and just the mode
// changes. The selection is dropped even so, because an item that fits one mode may not fit the
// next.
void Specialists::OpenSpecialistUpgrade(std::int32_t mode) {
    if (!UpgradeWindowOpen()) {
        std::string title = mode == CardMode ? MobileLanguage::Text("Specialist upgrade", "Amélioration de spécialiste")
                                             : MobileLanguage::Text("Protected equipment", "Équipement protégé");
        ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::SpecialistUpgrade, std::move(title), 460);
        if (!body) return;
        EquipmentWorkshop::StyleWorkshopWindow(*body);
        specialistWindow = std::move(body);
        specialistPanel = GameMenuPanel::SpecialistUpgrade;
    }
    specialistMode = mode;
    EndRequest();
    specialistSelection.reset();
    specialistPreview = {};
    DrawSpecialistWindow();
}

// Rebuilds everything from the members, so callers change the state first and then call this. It
// does nothing without a window, which lets packet handlers call it freely.
void Specialists::DrawSpecialistWindow() {
    if (!specialistWindow) return;
    float offset = 0;
    // The offset must be read before Clear, which removes the old scroll view.
    if (auto* previous = specialistWindow->Query<ui::ScrollView>()) offset = previous->ScrollOffset().y;
    specialistWindow->Clear();
    auto scroll = MobileUi::VerticalScroll();
    specialistWindow->Add(scroll);
    ui::Element& space = scroll->Content();
    if (specialistMode == ImprovementMode || specialistMode == GambleMode) {
        auto modes = MobileUi::Element("actions");
        for (const std::int32_t mode : {ImprovementMode, GambleMode}) {
            auto button = MobileUi::Action(
                mode == ImprovementMode ? MobileLanguage::Text("Improvement", "Amélioration")
                                        : MobileLanguage::Text("Rarity gambling", "Pari de rareté"),
                [this, mode] { CommitSpecialistAction(Text::Format("sp_upgrade mode {0}", mode), std::nullopt); });
            button->SetEnabled(mode != specialistMode);
            modes->Add(std::move(button));
        }
        space.Add(std::move(modes));
    }
    if (unsealVnum <= 0 && specialistSelection) {
        // The icon comes from the preview if there is one, else from the seal reply, and else from
        // the item's vnum while neither reply has arrived.
        const std::int32_t iconId = specialistPreview.Id > 0 ? specialistPreview.Icon : sealIconId;
        auto icon = iconId > 0 ? MobileItems::IconById(iconId) : MobileItems::IconOf(specialistSelection->Vnum);
        const std::string name = MobileItems::NameOf(specialistSelection->Vnum);
        EquipmentWorkshop::AddSpecialistIcon(
            space, std::move(icon),
            specialistPreview.Id > 0 ? Text::Format("{0} +{1}", name, specialistPreview.Upgrade) : name);
        if (specialistPreview.Id > 0) {
            DrawUpgradePreview(space, *specialistSelection);
        } else if (SealWindowOpen() && cardId > 0) {
            auto seal = MobileUi::Action(
                sealFairy ? MobileLanguage::Text("Store", "Ranger") : MobileLanguage::Text("Seal", "Sceller"),
                [this] {
                    // The order is item slot, box slot, card id, box id: an item in slot 12 with
                    // id 88 and a box in slot 5 with id 77 give "s_carrier 12 5 88 77".
                    CommitSpecialistAction(Text::Format("s_carrier {0} {1} {2} {3}", specialistSelection->Slot,
                                                        specialistBoxSlot, cardId, specialistBoxId),
                                           specialistSelection);
                },
                "primary");
            space.Add(std::move(seal));
        }
    }
    // Unsealing concerns the content of the box, so there is no carried item to choose and none
    // for CommitSpecialistAction to look up.
    if (unsealVnum > 0) {
        EquipmentWorkshop::AddSpecialistIcon(space, MobileItems::IconById(sealIconId), MobileItems::NameOf(unsealVnum));
        space.Add(MobileUi::Action(
            MobileLanguage::Text("Confirm", "Confirmer"),
            [this] {
                CommitSpecialistAction(Text::Format("sp_unseal {0} {1}", specialistBoxSlot, specialistBoxId),
                                       std::nullopt);
            },
            "primary"));
    } else {
        space.Add(MobileUi::PlainText(MobileLanguage::Text("Choose an item from your equipment bag",
                                                           "Choisissez un objet dans votre sac d'équipement"),
                                      "body-copy"));
        if (app_.gameInventory) {
            for (const Item& item : app_.gameInventory->UnprotectedCarriedItems()) {
                if (!CanSelectSpecialistItem(item)) continue;
                // The item is captured by copy because the button outlives this loop. The bag may
                // change before the tap, so SelectSpecialistItem checks the item again.
                auto choice = MobileUi::Action(
                    MobileItems::NameOf(item.Vnum), [this, item] { SelectSpecialistItem(item); }, "workshop-candidate");
                // Shows the name literally instead of reading it as markup.
                choice->SetRichText(false);
                space.Add(std::move(choice));
            }
        }
    }
    // All the buttons sit inside this view, so disabling it blocks every one of them until the
    // reply arrives.
    scroll->SetEnabled(!specialistRequestPending);
    if (offset > 0) {
        // The offset is restored in a scheduled step, once the new content can have been laid out.
        // Another redraw may have replaced the view by then, hence the weak pointer.
        std::weak_ptr<ui::ScrollView> restored = scroll;
        scroll->Schedule(
            [restored, offset] {
                if (const auto view = restored.lock()) view->SetScrollOffset({view->ScrollOffset().x, offset});
            },
            0);
    }
}

void Specialists::DrawUpgradePreview(ui::Element& space, const Item& item) {
    const UpgradePreview& preview = specialistPreview;
    if (specialistMode != CardMode) {
        space.Add(MobileUi::PlainText(
            MobileLanguage::Text(Text::Format("Rarity {0}", preview.Level), Text::Format("Rareté {0}", preview.Level)),
            "body-copy"));
    }
    // What the other two chances leave over: success 60 and destruction 5 give a failure of 35.
    const std::int32_t failure = 100 - preview.Success - preview.Destroy;
    space.Add(MobileUi::PlainText(
        MobileLanguage::Text(
            Text::Format("Success {0}% · Failure {1}% · Destruction {2}%", preview.Success, failure, preview.Destroy),
            Text::Format("Réussite {0}% · Échec {1}% · Destruction {2}%", preview.Success, failure, preview.Destroy)),
        "body-copy specialist-chances"));
    auto row = MobileUi::Element("specialist-materials");
    row->Style().SetFlexDirection(ui::FlexDirection::Row);
    row->Style().SetFlexWrap(ui::FlexWrap::Wrap);
    row->Style().SetJustifyContent(ui::Justify::Center);
    for (const UpgradePreview::Material& material : preview.Materials) {
        // Gold shows just its price, other materials show held over needed, such as "3/5".
        const std::string caption = material.Vnum == GoldItem ? MobileLanguage::Number(material.Needed)
                                                              : Text::Format("{0}/{1}", material.Held, material.Needed);
        ElementRef header = EquipmentWorkshop::AddSpecialistIcon(*row, MobileItems::IconOf(material.Vnum), caption);
        header->SetTooltip(MobileItems::NameOf(material.Vnum));
        header->Style().SetMinWidth(ui::Length::Px(70));
        // A material that falls short is dimmed. This is display only, as the button below follows
        // the server's ready flag and not these amounts.
        header->Style().SetOpacity(material.Held < material.Needed ? 0.4f : 1.0f);
    }
    space.Add(std::move(row));
    auto confirm = MobileUi::Action(
        specialistMode == GambleMode ? MobileLanguage::Text("Gamble", "Parier")
                                     : MobileLanguage::Text("Upgrade", "Améliorer"),
        [this, item] {
            // The item is the copy captured when the button was drawn, while the preview id is
            // read at the moment of the tap.
            CommitSpecialistAction(
                Text::Format("sp_upgrade upgrade {0} {1} {2}", item.Slot, item.Vnum, specialistPreview.Id), item);
        },
        "primary");
    confirm->SetEnabled(preview.Ready);
    space.Add(std::move(confirm));
}

// Decides which items are offered, and SelectSpecialistItem applies it again on a tap. Sealing and
// the card mode share one branch; sealFairy stays false for upgrades, so the card mode accepts the
// same type and slot pair as sealing a specialist. The box can't be chosen as its own content.
bool Specialists::CanSelectSpecialistItem(const Item& item) const {
    if (item.Bag != 0 || item.Slot >= 256) return false;
    const MobileItems::Equipment equipment = MobileItems::EquipmentType(item.Vnum);
    if (SealWindowOpen() || specialistMode == CardMode) {
        if (SealWindowOpen() && item.Slot == specialistBoxSlot) return false;
        return sealFairy ? equipment.Type == 3 && equipment.Slot == 10 : equipment.Type == 4 && equipment.Slot == 12;
    }
    return equipment.Slot == 0 || equipment.Slot == 1 || equipment.Slot == 5;
}

// Makes the item the current choice and asks the server about it. The pending check comes before
// any change, because CommitSpecialistAction would refuse the packet only after the old selection
// had been overwritten.
void Specialists::SelectSpecialistItem(const Item& item) {
    if (specialistRequestPending || !CanSelectSpecialistItem(item) || !app_.gameInventory ||
        !app_.gameInventory->IsAvailableUnprotected(item)) {
        return;
    }
    specialistSelection = item;
    // Results of the previous item are cleared before the redraw, so its confirm or seal button
    // can't appear under the new one.
    specialistPreview = {};
    cardId = 0;
    sealIconId = 0;
    CommitSpecialistAction(UpgradeWindowOpen() ? Text::Format("sp_upgrade select {0} {1}", item.Slot, item.Vnum)
                                               : Text::Format("sp_seal {0} {1} {2} {3}", specialistBoxSlot,
                                                              specialistBoxId, item.Slot, item.Vnum),
                           item);
}

// The one way out for every button of both windows, allowing a single request at a time. With a
// selection given, the item must still be in its slot; held just receives the lookup result.
void Specialists::CommitSpecialistAction(const std::string& packet, const std::optional<Item>& selection) {
    if (specialistRequestPending) return;
    Item held;
    if (selection &&
        (!app_.gameInventory || !app_.gameInventory->TryGetShortcutItem(0, selection->Slot, selection->Vnum, held))) {
        return;
    }
    // Raised before the redraw, so the new body comes up disabled while the packet is on its way.
    specialistRequestPending = true;
    DrawSpecialistWindow();
    app_.SendWindowPacket(packet);
}

void Specialists::CloseSpecialistWindow() {
    // Has to run before the resets below, which clear the panel and mode it tests. The sealing
    // window sends no close packet.
    if (specialistPanel == GameMenuPanel::SpecialistUpgrade && specialistMode >= 0)
        app_.SendWindowPacket("sp_upgrade close");
    specialistWindow.reset();
    specialistPanel = GameMenuPanel::None;
    EndRequest();
    sealFairy = false;
    specialistSelection.reset();
    specialistPreview = {};
    specialistMode = 0;
    specialistBoxSlot = 0;
    specialistBoxId = 0;
    cardId = 0;
    sealIconId = 0;
    unsealVnum = 0;
}

}  // namespace quorvel
