// The character window's Character and Act tabs: the roster, the player's and the companions' sheets.
#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Buffs.h"
#include "combat/Equipment.h"
#include "combat/Inspection.h"
#include "combat/Specialists.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/QuestLog.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// An expired bonus icon can stay on screen for up to about this long, because expiry is only
// noticed when the scheduled check runs.
constexpr double BonusCheckSeconds = 1;
using T = MobileLanguage;

LabelRef Copy(std::string text, std::string_view classes = "mobile-equipment-copy") {
    return MobileInventory::Label(std::move(text), classes);
}

// Both strings are taken by value and moved into the labels, so callers can pass temporaries.
void AddEquipmentStat(ui::Element& sheet, std::string name, std::string value) {
    ElementRef row = MobileUi::Element("mobile-equipment-stat");
    row->Add(Copy(std::move(name), "mobile-equipment-stat-name"));
    row->Add(Copy(std::move(value)));
    sheet.Add(row);
}

// Writes the figures as a text row first and puts the bar under it. The text shows the raw values
// even where the bar is clamped, so 250 of 200 reads as such beside a full bar.
void AddEquipmentGauge(ui::Element& sheet, std::string name, std::string_view colour, std::int32_t current,
                       std::int32_t maximum) {
    AddEquipmentStat(sheet, std::move(name),
                     Text::Format("{0} / {1}", MobileLanguage::Number(current), MobileLanguage::Number(maximum)));
    ElementRef gauge = MobileUi::Element("mobile-equipment-gauge");
    ElementRef fill = MobileUi::Element("mobile-equipment-gauge-fill mobile-equipment-gauge-" + std::string(colour));
    // A zero or negative maximum gives an empty bar instead of a division by zero. Starting with
    // 100.0f keeps the arithmetic in floating point: 30 of 40 gives 75, where integer division
    // would give 0.
    const float share = maximum <= 0 ? 0 : std::clamp(100.0f * current / maximum, 0.0f, 100.0f);
    fill->Style().SetWidth(ui::Length::Percent(share));
    gauge->Add(fill);
    sheet.Add(gauge);
}

// Reads five consecutive values from n: the two ends of the damage range, the hit figure and the
// two critical percentages. The caller must have checked that all five exist.
void AddAttack(ui::Element& sheet, std::string name, const std::int32_t* n) {
    AddEquipmentStat(sheet, std::move(name),
                     Text::Format(T::Text("{0}–{1}   Hit {2}   Critical {3}% / {4}%",
                                          "{0}–{1}   Précision {2}   Critique {3}% / {4}%"),
                                  n[0], n[1], n[2], n[3], n[4]));
}

// The defense, dodge and resistance rows both sheets share: from the defense upgrade on, melee defense and dodge,
// ranged defense and dodge, magic defense, and the four resistances `fire` numbers after the upgrade.
void AddDefenses(ui::Element& sheet, const std::int32_t* n, std::size_t fire) {
    // Defense and dodge values alternate after the upgrade, so this row takes n[1], n[3] and n[5]
    // and the dodge row takes n[2] and n[4]. The upgrade in n[0] is printed last.
    AddEquipmentStat(sheet, T::Text("Defense", "Défense"),
                     Text::Format(T::Text("{0} melee · {1} ranged · {2} magic   +{3}",
                                          "{0} mêlée · {1} distance · {2} magie   +{3}"),
                                  n[1], n[3], n[5], n[0]));
    AddEquipmentStat(sheet, T::Text("Dodge", "Esquive"),
                     Text::Format(T::Text("{0} melee · {1} ranged", "{0} mêlée · {1} distance"), n[2], n[4]));
    // The start index is a parameter because the two sheets place the resistances differently: 6
    // reads n[6] to n[9], 7 reads n[7] to n[10].
    AddEquipmentStat(sheet, T::Text("Resistance", "Résistance"),
                     Text::Format(T::Text("Fire {0}% · Water {1}% · Light {2}% · Dark {3}%",
                                          "Feu {0}% · Eau {1}% · Lumière {2}% · Ténèbres {3}%"),
                                  n[fire], n[fire + 1], n[fire + 2], n[fire + 3]));
}

std::shared_ptr<ui::ScrollView> EquipmentScroll(std::string_view name) {
    std::shared_ptr<ui::ScrollView> scroll = MobileUi::VerticalScroll();
    scroll->AddClass(name);
    return scroll;
}

}  // namespace

// Falls back to a generic name both when the monster catalog is not loaded and when its entry has
// no name, so a roster row is not left blank.
std::string Equipment::CompanionName(const CompanionSheet& companion, bool partner) const {
    const auto& catalog = app_.targetHud->targetCatalog;
    std::string name = catalog ? catalog->FindMonster(companion.Vnum).Name : "";
    return name.empty() ? (partner ? "Partner" : "QelMate") : name;
}

// An empty selection stands for the player; otherwise it is the key of the companion whose sheet
// the row opens.
ButtonRef Equipment::EquipmentRosterButton(const std::string& name, std::shared_ptr<const ui::Texture> portrait,
                                           std::optional<CompanionKey> selection) {
    auto row = MobileUi::Action(
        "",
        [this, selection] {
            // The selection has to change before the refresh, which redraws the tab from it. The
            // open inspection belongs to the sheet being left, so it is closed in between.
            equipmentCompanion = selection;
            CloseEquipmentInspection();
            RefreshEquipment();
        },
        "mobile-equipment-roster-row");
    // Two empty optionals compare equal, so the player's row is highlighted while no companion is
    // selected.
    if (selection == equipmentCompanion) row->AddClass("mobile-equipment-roster-active");
    auto image = std::make_shared<ui::Image>();
    image->AddClass("mobile-equipment-roster-portrait");
    image->SetTexture(std::move(portrait));
    image->SetScaleMode(ui::ScaleMode::Fit);
    // The portrait covers part of the button, so it ignores picking and lets taps on it reach the
    // row.
    image->SetPickingMode(ui::PickingMode::Ignore);
    row->Add(image);
    row->Add(Copy(name, "mobile-equipment-roster-name"));
    return row;
}

// Lays the running bonuses out as small icons, two to a line, on the given row. k counts only the
// icons drawn, so an expired entry leaves no gap in the grid.
void Equipment::AddTimedBonuses(ui::Element& row) {
    const double now = app_.Now();
    std::size_t k = 0;
    for (const Buffs::TimedBonus& bonus : app_.buffs->timedBonuses) {
        if (bonus.EndsAt <= now) continue;
        const std::int32_t item = bonus.Id;
        const double endsAt = bonus.EndsAt;
        // The id and end time are copied into the callback because the bonus list can change while
        // the icon is still shown.
        auto icon = std::make_shared<ui::Button>("", [this, item, endsAt] {
            // Rounding up keeps the last fraction of a second visible: 90.2 seconds left becomes
            // 91 and shows as 1:31, and 0.4 shows as 0:01.
            const auto left = static_cast<std::int64_t>(std::ceil(endsAt - app_.Now()));
            if (left <= 0) return;
            app_.notices->ShowTransient(
                Text::Format("{0} · {1}:{2:00}", MobileItems::NameOf(item), left / 60, left % 60), 0);
        });
        icon->AddClass("mobile-timed-bonus");
        MobileInventory::Background(*icon, MobileItems::IconOf(item));
        // The icon sits inside the player's roster button; without this the click would travel on
        // to that row and select the player as well.
        icon->RegisterCallback<ui::ClickEvent>([](ui::ClickEvent& event) { event.StopPropagation(); });
        MobileInventory::Place(row, icon, 2 + 22.0f * static_cast<float>(k % 2), 2 + 24.0f * static_cast<float>(k / 2),
                               20, 20);
        // The icon holds its own scheduled callback, so capturing a shared pointer there would
        // form a cycle and keep it alive.
        const std::weak_ptr<ui::Button> weak = icon;
        icon->Schedule(
            [this, weak, endsAt] {
                const auto shown = weak.lock();
                // Only this icon is taken out; the others keep their places until the row is drawn
                // again.
                if (shown && endsAt <= app_.Now()) shown->RemoveFromHierarchy();
            },
            BonusCheckSeconds, BonusCheckSeconds);
        ++k;
    }
}

// Builds the roster on the left and one sheet on the right, chosen by equipmentCompanion. The
// roster lists the player, then the QelMates, then the partners.
void Equipment::DrawCharacterTab(ui::Element& body) {
    ElementRef split = MobileUi::Element("mobile-equipment-split");
    std::shared_ptr<ui::ScrollView> roster = EquipmentScroll("mobile-equipment-roster");
    std::shared_ptr<ui::ScrollView> sheet = EquipmentScroll("mobile-equipment-stats");
    const StatusHud& status = *app_.statusHud;
    ButtonRef player = EquipmentRosterButton(
        status.statusName.empty() ? T::Text("Character", "Personnage") : status.statusName,
        StatusHud::CharacterPortrait(status.statusClass, status.statusGender, status.statusMorph), std::nullopt);
    AddTimedBonuses(*player);
    roster->Content().Add(player);
    for (const bool partner : {false, true}) {
        // These pointers refer to entries of equipmentCompanions, so they are valid only while
        // this drawing pass leaves that map alone.
        std::vector<std::pair<CompanionKey, const CompanionSheet*>> rows;
        for (const auto& [key, companion] : equipmentCompanions) {
            if (key.first == partner) rows.emplace_back(key, &companion);
        }
        // Orders the rows by companion slot; rows with equal slots keep the order in which the map
        // gave them.
        std::ranges::stable_sort(rows, {}, [](const auto& row) { return row.second->Slot; });
        roster->Content().Add(
            Copy(Text::Format("{0}  {1}/{2}", partner ? T::Text("Partners", "Partenaires") : "QelMates", rows.size(),
                              partner ? PartnerSlots : QelMateSlots),
                 "mobile-equipment-roster-heading"));
        for (const auto& [key, companion] : rows) {
            roster->Content().Add(EquipmentRosterButton(
                Text::Format(T::Text("{0}  Lv. {1}", "{0}  Niv. {1}"), CompanionName(*companion, partner),
                             companion->Level),
                TargetHud::TargetIcon(app_.targetHud->targetCatalog
                                          ? app_.targetHud->targetCatalog->FindMonster(companion->Vnum).Portrait
                                          : 0),
                key));
        }
    }
    // The selected key may no longer be in the map, for instance after a companion has gone. The
    // lookup then ends at end(), as it does with no selection, and the player's own sheet is
    // drawn.
    const auto selected =
        equipmentCompanion ? equipmentCompanions.find(*equipmentCompanion) : equipmentCompanions.end();
    if (selected != equipmentCompanions.end()) {
        DrawEquipmentCompanion(sheet->Content(), selected->first, selected->second);
    } else {
        DrawWornCharacter(sheet->Content());
    }
    split->Add(roster);
    split->Add(sheet);
    body.Add(split);
}

// Draws the player's sheet from the worn items and the status values. Parts whose data is absent,
// such as the fairy, the SP points or the combat figures, are left out rather than shown as zero.
void Equipment::DrawWornCharacter(ui::Element& sheet) {
    const StatusHud& status = *app_.statusHud;
    sheet.Add(
        Copy(Text::Format(T::Text("{0}   Lv. {1}   {2}", "{0}   Niv. {1}   {2}"), status.statusName, status.statusLevel,
                          characterClassTitle.value_or(MobileApp::ClassName(status.statusClass))),
             "mobile-equipment-heading"));
    ElementRef gear = MobileUi::Element("mobile-equipment-gear");
    // The fixed slots are drawn even when empty, so they hold their positions in the grid; slots
    // from AlwaysShownSlots upward follow in the next loop, only when something is worn there.
    for (std::int32_t slot = 0; slot < AlwaysShownSlots; ++slot) {
        const auto worn = wornEquipment.find(slot);
        DrawEquipmentSlot(*gear, 0, slot, worn == wornEquipment.end() ? WornItem{} : worn->second);
    }
    for (const auto& [slot, item] : wornEquipment) {
        if (slot >= AlwaysShownSlots) DrawEquipmentSlot(*gear, 0, slot, item);
    }
    sheet.Add(gear);
    if (app_.world) {
        const MobileFairyState fairy = app_.world->PlayerFairy();
        if (fairy.Worn) {
            AddEquipmentStat(sheet, T::Text("Fairy", "Fée"),
                             Text::Format(T::Text("{0}% element rate", "{0}% de taux d'élément"), fairy.Rate));
        }
    }
    AddEquipmentGauge(sheet, T::Text("HP", "PV"), "hp", status.statusHp.first, status.statusHp.second);
    AddEquipmentGauge(sheet, T::Text("MP", "PM"), "mp", status.statusMp.first, status.statusMp.second);
    AddEquipmentGauge(sheet, T::Text("Experience", "Expérience"), "xp", status.statusXp.first, status.statusXp.second);
    AddEquipmentGauge(sheet, T::Text("Job experience", "Expérience de métier"), "xp", status.statusJobXp.first,
                      status.statusJobXp.second);
    // The pair holds the additional points first and the base points second, the reverse of the
    // order in which the text shows them.
    const auto& points = app_.specialists->specialistPoints;
    if (wornEquipment.contains(SpecialistSlot) && points) {
        AddEquipmentStat(
            sheet, MobileLanguage::Text("SP points", "Points SP"),
            Text::Format(MobileLanguage::Text("{0} base · {1} additional", "{0} de base · {1} supplémentaires"),
                         MobileLanguage::Number(points->second), MobileLanguage::Number(points->first)));
    }
    // The size test guards the fixed offsets below, which read up to field 24.
    if (equipmentStats.size() == StatsFields) {
        // n[k] is field k of "sc".
        const std::int32_t* n = equipmentStats.data() - 1;
        // The primary attack takes fields 3 to 7 and the secondary 10 to 14. The defenses start at
        // field 15, and with the resistance offset 6 the resistances are fields 21 to 24.
        AddAttack(sheet, T::Text("Primary attack", "Attaque principale"), n + 3);
        AddAttack(sheet, T::Text("Secondary attack", "Attaque secondaire"), n + 10);
        AddDefenses(sheet, n + 15, 6);
    }
}

// Draws one companion's sheet. The key's first half tells partners from QelMates, and its second
// half is the id used to find the creature in the world.
void Equipment::DrawEquipmentCompanion(ui::Element& sheet, const CompanionKey& key, const CompanionSheet& companion) {
    const bool partner = key.first;
    sheet.Add(Copy(
        Text::Format(T::Text("{0}   Lv. {1}", "{0}   Niv. {1}"), CompanionName(companion, partner), companion.Level),
        "mobile-equipment-heading"));
    const ActorKey actorKey{2, key.second};
    const auto actor = app_.targetHud->targetEntities.find(actorKey);
    // Inspect is offered only while the creature is among the known entities and belongs to this
    // player.
    if (actor != app_.targetHud->targetEntities.end() && actor->second->Owner == app_.playerId) {
        const std::weak_ptr<TargetHud::TargetEntity> held = actor->second;
        sheet.Add(MobileUi::Action(MobileLanguage::Text("Inspect", "Examiner"), [this, held, actorKey] {
            // The entity may have left, or another may have taken its key, since the button was
            // drawn. The click therefore looks the key up again and goes on only if it still leads
            // to the same object.
            const auto same = app_.targetHud->targetEntities.find(actorKey);
            const auto entity = held.lock();
            if (entity && same != app_.targetHud->targetEntities.end() && same->second == entity) {
                app_.inspection->OpenCreatureInspection(actorKey, *entity);
            }
        }));
    }
    if (partner) {
        ElementRef gear = MobileUi::Element("mobile-equipment-gear");
        for (const std::int32_t slot : PartnerGearSlots) {
            const auto worn = companion.Gear.find(slot);
            // Owner 0 means the player's own gear, so a partner's slot is shifted by one: the
            // partner in slot 0 is owner 1.
            DrawEquipmentSlot(*gear, companion.Slot + 1, slot,
                              worn == companion.Gear.end() ? WornItem{} : worn->second);
        }
        sheet.Add(gear);
    }
    AddEquipmentGauge(sheet, T::Text("HP", "PV"), "hp", companion.Hp, companion.MaxHp);
    AddEquipmentGauge(sheet, T::Text("MP", "PM"), "mp", companion.Mp, companion.MaxMp);
    if (companion.LevelXp > 0) {
        AddEquipmentGauge(sheet, T::Text("Experience", "Expérience"), "xp", companion.Xp, companion.LevelXp);
    }
    AddEquipmentStat(sheet, T::Text("Loyalty", "Loyauté"), MobileLanguage::Number(companion.Loyalty));
    if (companion.Stats) {
        // The layout here is zero-based: the attack takes n[1] to n[5], the defenses begin at
        // n[6], and offset 7 puts the resistances at n[13] to n[16]. The values n[0] and n[12] are
        // not shown.
        const std::int32_t* n = companion.Stats->data();
        AddAttack(sheet, T::Text("Attack", "Attaque"), n + 1);
        AddDefenses(sheet, n + 6, 7);
    }
}

// Draws one gear cell. A Vnum of zero or less means an empty slot, whose button is disabled and
// whose tooltip names the slot instead of an item.
void Equipment::DrawEquipmentSlot(ui::Element& slots, std::int32_t owner, std::int32_t slot, WornItem gear) {
    const std::string name = SlotName(slot);
    // The item is captured by value, so the button inspects what was drawn even if the worn map
    // changes before the click.
    const auto inspect = [this, owner, slot, gear] { InspectWornEquipment(owner, slot, gear); };
    ButtonRef button = MobileInventory::ItemInspectionButton(
        inspect, [inspect] { return MobileInventory::Action(inspect); }, "mobile-equipment-slot");
    button->SetEnabled(gear.Vnum > 0);
    button->SetTooltip(gear.Vnum > 0 ? MobileItems::NameOf(gear.Vnum) : name);
    // Only the fixed slots have art of their own; the others share a blank frame, which is why
    // they get a name label at the end.
    MobileInventory::Background(
        *button,
        MobileContentAssets::LoadBuiltInTexture(
            std::string(EquipmentArt) + (slot < AlwaysShownSlots ? Text::Format("slot-{0}", slot) : "slot-blank")));
    if (gear.Vnum > 0) {
        auto icon = std::make_shared<ui::Image>();
        icon->AddClass("mobile-equipment-slot-icon");
        icon->SetTexture(MobileItems::IconOf(gear.Vnum));
        icon->SetPickingMode(ui::PickingMode::Ignore);
        // Placed as the bag places its cells' icons: a button lays out only what is placed in it.
        MobileInventory::Place(*button, icon, 4, 4, 40, 40);
    }
    if (slot >= AlwaysShownSlots) button->Add(Copy(name, "mobile-equipment-slot-label"));
    slots.Add(button);
}

void Equipment::DrawActTab(ui::Element& body) {
    std::shared_ptr<ui::ScrollView> scroll = EquipmentScroll("mobile-equipment-act");
    ui::Element& pane = scroll->Content();
    body.Add(scroll);
    // Anything but the exact field count is treated as no data, which also guards the one-based
    // reads through n below.
    if (equipmentAct.size() != ActFields) {
        pane.Add(Copy(T::Text("Act progress is unavailable.", "La progression de l'acte est indisponible.")));
        return;
    }
    const std::int32_t* n = equipmentAct.data() - 1;
    std::string heading = Text::Format(T::Text("Act {0} · Chapter {1}", "Acte {0} · Chapitre {1}"), n[1], n[2]);
    // The story text is chosen by act, chapter and language: act 2, chapter 3 in French loads
    // "Act/2-3-FR" under the art path. If it is missing, the heading and gauges are still shown.
    const auto text = MobileContentAssets::Load(
        Text::Format("{0}Act/{1}-{2}-{3}", EquipmentArt, n[1], n[2], MobileLanguage::IsFrench() ? "FR" : "EN"),
        AssetType::Text);
    std::vector<std::string> lines = text ? Text::Split(*text, '\n') : std::vector<std::string>{};
    if (!lines.empty()) {
        // The first line is a tab-separated header. Its third part, when there are exactly three
        // and it is not empty, is appended to the heading.
        const std::vector<std::string> parts = Text::Split(Text::TrimAscii(lines[0]), '\t');
        if (parts.size() == 3 && !parts[2].empty()) heading += " · " + parts[2];
    }
    pane.Add(Copy(heading, "mobile-equipment-heading"));
    AddEquipmentGauge(pane, "Fragments", "xp", n[3], n[4]);
    AddEquipmentGauge(pane, T::Text("Time-Spaces cleared", "Espaces-temps terminés"), "xp", n[5], n[6]);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string_view line = Text::TrimAscii(lines[i]);
        if (!line.empty()) pane.Add(Copy(std::string(line), "mobile-equipment-copy mobile-equipment-paragraph"));
    }
    pane.Add(MobileUi::Action(T::Text("Open quests", "Ouvrir les quêtes"), [this] { app_.questLog->OpenQuestLog(); }));
}

}  // namespace quorvel
