/*
 * Keeps the worn items, stats and companion sheets that packets report, and shows them in a tabbed
 * window with a panel for one worn item. Packets change the data first and then ask
 * ScheduleEquipmentRefresh for a redraw, which runs later and only if the tab concerned is still
 * shown. The Family tab differs: its body is lent to Family, which draws into it and has to give
 * it back when the tab or window goes. CloseEquipment drops the window's elements but keeps the
 * data; ResetEquipment drops the data.
 */
#include "combat/Equipment.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "content/Encyclopedia.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Family.h"

namespace quorvel {
namespace {

std::int32_t Number(const std::string& text) {
    return Text::ParseInt(text);
}

// "vnum.rarity.upgrade" of a partner's worn item, vnum above 0.
std::optional<Equipment::WornItem> ReadWornItem(const std::string& token) {
    // "4005.6.9" gives vnum 4005, rarity 6, upgrade 9; a token without exactly three parts, such
    // as "-1", counts as nothing worn.
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() != 3) return std::nullopt;
    const Equipment::WornItem item{Number(parts[0]), Number(parts[1]), Number(parts[2])};
    if (item.Vnum <= 0) return std::nullopt;
    return item;
}

}  // namespace

Equipment::Equipment(MobileApp& app) : app_(app) {}
Equipment::~Equipment() = default;

// A slot outside the table gets a number counted from 1, so slot -1 would read "Slot 0".
std::string Equipment::SlotName(std::int32_t slot) {
    if (slot >= 0 && slot < static_cast<std::int32_t>(EquipmentSlotCount)) {
        return std::string(EquipmentSlots[static_cast<std::size_t>(slot)]);
    }
    return Text::Format("Slot {0}", slot + 1);
}

// --- packets ----------------------------------------------------------------------------------------------------

void Equipment::HandleEquipmentPacket(const GamePacket& fields) {
    // Branches that run to the end redraw the Character tab; those for other tabs return before
    // that. "lev", "stat" and "c_info" store nothing here and serve only as a reason to redraw.
    const std::string& header = fields.Header();
    if (header == "equip") {
        // The packet lists the whole outfit, so a slot it leaves out becomes empty. "0.4005.6.9"
        // puts vnum 4005 with rarity 6 and upgrade 9 in slot 0; a malformed entry is skipped
        // alone, and for a repeated slot the last one wins.
        wornEquipment.clear();
        for (std::size_t i = 1; i < fields.Count(); ++i) {
            // "slot.item.rarity.upgrade"
            const std::vector<std::string> parts = Text::Split(fields[i], '.');
            if (parts.size() != 4) continue;
            const auto slot = Text::TryParseInt(parts[0]);
            const auto vnum = Text::TryParseInt(parts[1]);
            const auto rarity = Text::TryParseInt(parts[2]);
            const auto upgrade = Text::TryParseInt(parts[3]);
            if (!slot || *slot < 0 || *slot >= WornSlots || !vnum || *vnum <= 0 || !rarity || !upgrade) continue;
            wornEquipment[*slot] = WornItem{*vnum, *rarity, *upgrade};
        }
        // Runs after the map is rebuilt, so an open panel is compared with the new outfit.
        ValidateEquipmentInspection();
    } else if (header == "sc") {
        // The count includes the header. With any other length the earlier stats stay and nothing
        // is redrawn.
        if (fields.Count() != StatsFields + 1) return;
        equipmentStats.clear();
        for (std::size_t i = 1; i <= StatsFields; ++i) equipmentStats.push_back(fields.Int(i));
    } else if (header == "rsfi") {
        if (fields.Count() != ActFields + 1) return;
        equipmentAct.clear();
        for (std::size_t i = 1; i <= ActFields; ++i) equipmentAct.push_back(fields.Int(i));
        ScheduleEquipmentRefresh(EquipmentTab::Act);
        return;
    } else if (header == "sc_n") {
        // Partners need six fields more than the others, 37 against 31, matching the stat offsets
        // 14 and 8 in ReadCompanionSheet.
        if (fields.Count() < 37) return;
        ReadCompanionSheet(fields, true);
    } else if (header == "sc_p") {
        if (fields.Count() < 31) return;
        ReadCompanionSheet(fields, false);
    } else if (header == "pet_list") {
        ReadCompanionList(fields);
    } else if (header == "p_clear") {
        // The selection and the open panel go too, as either may refer to a sheet that is being
        // removed.
        equipmentCompanions.clear();
        equipmentCompanion.reset();
        CloseEquipmentInspection();
    } else if (header != "lev" && header != "stat" && header != "c_info") {
        // Headers not known above are offered to the achievements, and a redraw follows only if
        // they report true.
        if (HandleEquipmentAchievementPacket(fields)) ScheduleEquipmentRefresh(EquipmentTab::Achievements);
        return;
    }
    ScheduleEquipmentRefresh(EquipmentTab::Character);
}

void Equipment::ReadCompanionSheet(const GamePacket& fields, bool partner) {
    const std::int32_t slot = fields.Int(1);
    const std::int32_t id = fields.Int(3);
    // A slot outside the range for its kind or an id of 0 drops the packet before any sheet is
    // touched.
    if (slot < 0 || slot >= (partner ? PartnerSlots : QelMateSlots) || id == 0) return;
    // The layouts differ only in where the stats begin: after the partner's four worn items.
    const std::size_t stats = partner ? 14 : 8;
    // Hp, MaxHp, Mp and MaxMp follow the stats in that order. LevelXp sits at vitals + 5; the
    // field between is not read.
    const std::size_t vitals = stats + SheetStats;
    CompanionSheet sheet{.Vnum = fields.Int(2),
                         .Slot = slot,
                         .Level = fields.Int(4),
                         .Loyalty = fields.Int(5),
                         .Xp = fields.Int(6),
                         .LevelXp = fields.Int(vitals + 5),
                         .Hp = fields.Int(vitals),
                         .MaxHp = fields.Int(vitals + 1),
                         .Mp = fields.Int(vitals + 2),
                         .MaxMp = fields.Int(vitals + 3),
                         .Stats = {},
                         .Gear = {}};
    // Having Stats marks a sheet as read in full, in contrast to one known only from "pet_list";
    // ReadCompanionList and the removal below both test for it.
    sheet.Stats.emplace();
    for (std::size_t k = 0; k < SheetStats; ++k) (*sheet.Stats)[k] = fields.Int(stats + k);
    if (partner) {
        // The worn items start at field 7, in the order of PartnerGearSlots. An empty one leaves
        // no Gear entry, which ValidateEquipmentInspection takes as no longer worn.
        for (std::size_t k = 0; k < PartnerGearSlots.size(); ++k) {
            if (const auto item = ReadWornItem(fields[7 + k])) sheet.Gear[PartnerGearSlots[k]] = *item;
        }
    }
    // A slot holds one companion of a kind, so a full sheet with another id in the same slot is
    // out of date. Sheets known only from the list stay, since their slot is just their position
    // there.
    std::erase_if(equipmentCompanions, [&](const auto& entry) {
        return entry.first.first == partner && entry.first.second != id && entry.second.Slot == slot &&
               entry.second.Stats.has_value();
    });
    // The partner flag is part of the key, so a partner and another companion with the same id
    // don't overwrite each other.
    equipmentCompanions[{partner, id}] = std::move(sheet);
    if (partner) ValidateEquipmentInspection();
}

void Equipment::ReadCompanionList(const GamePacket& fields) {
    std::set<std::int32_t> listed;
    // Entries beyond QelMateSlots are ignored; the added 1 allows for the header.
    const std::size_t last = std::min<std::size_t>(fields.Count(), QelMateSlots + 1);
    for (std::size_t i = 1; i < last; ++i) {
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        if (parts.size() <= 8) continue;
        const std::int32_t id = Number(parts[1]);
        // For an id listed twice the first entry counts.
        if (id == 0 || !listed.insert(id).second) continue;
        auto [entry, added] = equipmentCompanions.try_emplace({false, id});
        CompanionSheet& sheet = entry->second;
        // Position gives the slot only for a new companion; one already known keeps the slot it
        // has, which may come from its full sheet.
        if (added) sheet.Slot = static_cast<std::int32_t>(i - 1);
        sheet.Vnum = Number(parts[0]);
        sheet.Level = Number(parts[2]);
        sheet.Loyalty = Number(parts[3]);
        // The list fills these in only while there is no full sheet, whose exact values would
        // otherwise be lost. With both maxima at 100, an Hp of 80 reads as 80 of 100.
        if (!sheet.Stats) {
            sheet.Xp = Number(parts[4]);
            sheet.Hp = Number(parts[7]);
            sheet.Mp = Number(parts[8]);
            sheet.MaxHp = sheet.MaxMp = 100;
        }
    }
    // Companions gone from the list are removed, all of them if it is empty. Partners are left
    // alone, as this list doesn't cover them.
    std::erase_if(equipmentCompanions,
                  [&](const auto& entry) { return !entry.first.first && !listed.contains(entry.first.second); });
    // Keeps the selection from pointing at a removed sheet.
    if (equipmentCompanion && !equipmentCompanions.contains(*equipmentCompanion)) equipmentCompanion.reset();
}

void Equipment::ReadCharacterClassTitle(const std::string& title) {
    // The title is matched exactly against the first name of each pair, then given in the player's
    // language; an unknown title clears the stored one.
    const auto known = std::find_if(MobileApp::FamilyClasses.begin(), MobileApp::FamilyClasses.end(),
                                    [&](const auto& names) { return names.first == title; });
    if (known == MobileApp::FamilyClasses.end()) {
        characterClassTitle.reset();
    } else {
        characterClassTitle = MobileLanguage::Text(known->first, known->second);
    }
    ScheduleEquipmentRefresh(EquipmentTab::Character);
}

// --- the window -------------------------------------------------------------------------------------------------

void Equipment::OpenEquipment() {
    OpenEquipment(EquipmentTab::Character, 0);
}

void Equipment::OpenEquipment(EquipmentTab tab, std::int32_t achievementId) {
    const ElementRef overlay = app_.gameWindows->OpenOverlay(GameMenuPanel::Equipment);
    if (!overlay) return;
    // The sheets are kept for later openings, and a load that gave nothing is tried again next
    // time.
    if (!styles_) styles_ = MobileUi::LoadStyleSheet(StyleSheetPath);
    if (!inventoryStyles_) inventoryStyles_ = MobileUi::LoadStyleSheet(MobileInventory::StyleSheetPath);
    if (styles_) overlay->AddStyleSheet(styles_);
    if (inventoryStyles_) overlay->AddStyleSheet(inventoryStyles_);
    const auto art = [](std::string_view name) {
        return MobileContentAssets::LoadBuiltInTexture(std::string(EquipmentArt) + std::string(name));
    };
    equipmentWindow = MobileUi::Element("mobile-equipment");
    equipmentWindow->SetName("equipment-window");
    MobileInventory::Background(*equipmentWindow, art("frame"));
    ElementRef titlebar = MobileUi::BuildTitlebar(
        MobileLanguage::Text("Equipment", "Équipement"), [this] { app_.gameWindows->Close(); }, true);
    MobileUi::AddClasses(*titlebar, "mobile-equipment-titlebar");
    equipmentWindow->Add(titlebar);
    ElementRef tabs = MobileUi::Element("mobile-equipment-tabs");
    // The index serves both as the EquipmentTab value and as the place in TabNames, so the two
    // must keep the same order.
    for (std::size_t i = 0; i < equipmentTabs.size(); ++i) {
        const auto selected = static_cast<EquipmentTab>(i);
        equipmentTabs[i] = MobileUi::Action(
            MobileLanguage::Text(TabNames[i].first, TabNames[i].second),
            [this, selected] { SelectEquipmentTab(selected); }, "mobile-equipment-tab");
        tabs->Add(equipmentTabs[i]);
    }
    equipmentWindow->Add(tabs);
    equipmentContent = MobileUi::Element("mobile-equipment-content");
    MobileInventory::Background(*equipmentContent, art("pane"));
    equipmentWindow->Add(equipmentContent);
    overlay->Add(equipmentWindow);
    // Needs the tab buttons and equipmentContent in place, because it restyles the buttons and
    // draws into the content.
    SelectEquipmentTab(tab);
    // Comes after the tab is chosen, so the achievement is asked for with its list already on
    // show; 0 means no particular one.
    if (achievementId > 0) RequestAchievementContent(Text::Format("reveal {0}", achievementId), achievementId);
}

void Equipment::SelectEquipmentTab(EquipmentTab tab) {
    if (!equipmentWindow) return;
    CloseEquipmentInspection();
    Family& family = *app_.family;
    // Family keeps drawing into familyBody whenever its roster comes, so it must let go of the
    // shared content before another tab uses it. The comparison spares a body that Family has
    // since taken elsewhere.
    if (equipmentTab == EquipmentTab::Family && family.familyBody == equipmentContent) family.familyBody.reset();
    equipmentTab = tab;
    for (std::size_t i = 0; i < equipmentTabs.size(); ++i) {
        const bool selected = static_cast<EquipmentTab>(i) == tab;
        equipmentTabs[i]->EnableClass("mobile-equipment-tab-selected", selected);
        MobileInventory::Background(
            *equipmentTabs[i],
            MobileContentAssets::LoadBuiltInTexture(std::string(EquipmentArt) + (selected ? "tab-selected" : "tab")));
    }
    if (tab == EquipmentTab::Achievements && app_.game) app_.SendGame("achvlist 0 summary");
    if (tab == EquipmentTab::Family) {
        // The family draws its roster into the tab's body, and again when the roster comes.
        family.familyBody = equipmentContent;
        family.familyPage = Family::FamilyPage::Roster;
        family.RefreshFamilyWindow();
        if (app_.game) app_.SendGame("glist 0 0");
    }
    RefreshEquipment();
}

void Equipment::RefreshEquipment() {
    if (!equipmentContent) return;
    ++equipmentRedraws;
    // Has to stand before Clear, which would wipe the roster that Family has drawn.
    if (equipmentTab == EquipmentTab::Family) return;
    equipmentContent->Clear();
    switch (equipmentTab) {
        case EquipmentTab::Character:
            DrawCharacterTab(*equipmentContent);
            break;
        case EquipmentTab::Act:
            DrawActTab(*equipmentContent);
            break;
        case EquipmentTab::Achievements:
            DrawEquipmentAchievements(*equipmentContent);
            break;
        case EquipmentTab::Family:
            break;
    }
}

void Equipment::ScheduleEquipmentRefresh(EquipmentTab tab) {
    // Several packets before the callback runs cause one redraw. A tab that isn't shown needs
    // none, since SelectEquipmentTab draws it from the current data.
    if (!equipmentContent || tab != equipmentTab || equipmentRefreshPending) return;
    equipmentRefreshPending = true;
    // Held weakly so that the waiting callback doesn't keep a closed window's content alive, and
    // so that it can tell a reopened window from the one it was meant for.
    const std::weak_ptr<ui::Element> body = equipmentContent;
    equipmentContent->Schedule(
        [this, body, tab] {
            // Cleared before the checks, or a refresh dropped by them would block all later ones.
            equipmentRefreshPending = false;
            const ElementRef same = body.lock();
            if (!same || same != equipmentContent || tab != equipmentTab) return;
            // The scroll positions of the roster and the sheet survive the redraw.
            const auto offsetOf = [&](std::string_view name) -> std::optional<ui::Vec2> {
                for (ui::ScrollView* view : same->QueryAll<ui::ScrollView>()) {
                    if (view->HasClass(name)) return view->ScrollOffset();
                }
                return std::nullopt;
            };
            const auto roster = offsetOf("mobile-equipment-roster");
            const auto stats = offsetOf("mobile-equipment-stats");
            // Clears the content and builds new scroll views, so the offsets are read from the old
            // ones before and set on the new ones after.
            RefreshEquipment();
            for (ui::ScrollView* view : same->QueryAll<ui::ScrollView>()) {
                if (roster && view->HasClass("mobile-equipment-roster")) view->SetScrollOffset(*roster);
                if (stats && view->HasClass("mobile-equipment-stats")) view->SetScrollOffset(*stats);
            }
        },
        0);
}

void Equipment::CloseEquipment() {
    CloseEquipmentInspection();
    // Without this Family would go on drawing into the closed window's content.
    if (app_.family->familyBody && app_.family->familyBody == equipmentContent) app_.family->familyBody.reset();
    equipmentWindow.reset();
    equipmentContent.reset();
    // The scheduled callback may not run once its content is gone; a flag left true would then
    // hold back refreshes in the next window.
    equipmentRefreshPending = false;
    equipmentTabs = {};
    achievementRequest = 0;
    achievementResponse = false;
    achievementMissions.clear();
    achievementSection = 0;
}

// Changes data only; an open window shows the result at its next redraw.
void Equipment::ResetEquipment() {
    wornEquipment.clear();
    equipmentCompanions.clear();
    equipmentCompanion.reset();
    equipmentStats.clear();
    equipmentAct.clear();
    ResetEquipmentAchievements();
}

// --- the worn-item panel ----------------------------------------------------------------------------------------

void Equipment::InspectWornEquipment(std::int32_t owner, std::int32_t slot, WornItem item) {
    // The panel is a child of the window, so there is nothing to attach it to while the window is
    // closed.
    if (item.Vnum <= 0 || !equipmentWindow) return;
    CloseEquipmentInspection();
    const InspectedItem inspected{owner, slot, item};
    // The callbacks below carry their own copy and compare it with this one, so a late answer or a
    // tap meant for an earlier item does nothing.
    inspectedWornItem = inspected;
    equipmentInspection = MobileUi::Element("mobile-equipment-inspection window");
    equipmentInspection->Add(
        MobileUi::BuildTitlebar(MobileItems::NameOf(item.Vnum), [this] { CloseEquipmentInspection(); }));
    auto scroll = MobileUi::VerticalScroll();
    scroll->AddClass("mobile-equipment-inspection-body");
    ui::Element& body = scroll->Content();
    MobileInventory::AddItemInspection(
        body,
        MobileInventory::ItemSlot{
            .Bag = 0, .Slot = slot, .Vnum = item.Vnum, .Quantity = 1, .Rarity = item.Rarity, .Upgrade = item.Upgrade});
    LabelRef details = MobileInventory::Label(MobileLanguage::Text("Loading details…", "Chargement des détails…"),
                                              "mobile-equipment-copy");
    body.Add(details);
    ElementRef points = MobileUi::Element("mobile-equipment-points");
    body.Add(points);
    app_.encyclopedia->AddBoxRewards(body, item.Vnum, nullptr);
    equipmentInspection->Add(scroll);
    equipmentInspection->Add(MobileUi::Action(MobileLanguage::Text("Unequip", "Retirer"), [this, inspected] {
        // Taking off slot 5 of the player sends "remove 5 0". The panel stays open until a gear
        // packet arrives without the item and ValidateEquipmentInspection closes it.
        if (inspectedWornItem == inspected) {
            app_.SendWindowPacket(Text::Format("remove {0} {1}", inspected.Slot, inspected.Owner));
        }
    }));
    equipmentWindow->Add(equipmentInspection);

    // The answer may come after the panel is closed, so the label is held weakly and must still be
    // attached when the text is set.
    const std::weak_ptr<ui::Label> weak = details;
    auto show = [this, weak, inspected](const std::string& text) {
        const LabelRef label = weak.lock();
        if (label && label->IsAttached() && inspectedWornItem == inspected) label->SetText(text);
    };
    // The points area is handed over for the player's own specialist slot alone, and not when the
    // rarity is NoPointsRarity; otherwise it stays empty.
    const bool pane = owner == 0 && slot == SpecialistSlot && item.Rarity != Inspection::NoPointsRarity;
    // Owner 0 is the player; a partner is its sheet's slot plus 1, so the partner in slot 0 is
    // asked about with "eqinfo 7 1" and the item's slot.
    if (owner == 0) {
        app_.inspection->RequestInspection(Text::Format("eqinfo 0 {0}", slot), item.Vnum, false, std::move(show), slot,
                                           pane ? points : nullptr, nullptr);
    } else {
        app_.inspection->RequestInspection(Text::Format("eqinfo 7 {0} {1}", owner, slot), item.Vnum, false,
                                           std::move(show), -1, nullptr, nullptr);
    }
}

void Equipment::CloseEquipmentInspection() {
    if (equipmentInspection) equipmentInspection->RemoveFromHierarchy();
    equipmentInspection.reset();
    // From here on, answers still under way for the old item no longer match and are dropped.
    inspectedWornItem.reset();
}

void Equipment::ValidateEquipmentInspection() {
    if (!inspectedWornItem) return;
    const InspectedItem& inspected = *inspectedWornItem;
    const std::map<std::int32_t, WornItem>* gear = &wornEquipment;
    if (inspected.Owner > 0) {
        gear = nullptr;
        for (const auto& [key, sheet] : equipmentCompanions) {
            // Owner 2 finds the partner whose sheet has slot 1; if there is none, gear stays null
            // and the panel closes.
            if (key.first && sheet.Slot + 1 == inspected.Owner) gear = &sheet.Gear;
        }
    }
    const auto worn = gear ? gear->find(inspected.Slot) : decltype(gear->end()){};
    // The whole item is compared, so a new rarity or upgrade closes the panel just as taking the
    // item off does, and outdated details don't stay on show.
    if (!gear || worn == gear->end() || worn->second != inspected.Item) CloseEquipmentInspection();
}

}  // namespace quorvel
