/*
 * Keeps a table of the actors around the player, keyed by type and id, and shows the selected one
 * in a summary panel and in small gauges above its head. Server packets fill the table through
 * HandleTargetPacket, SetTarget picks a key from it, and RefreshTargetHud draws that entry.
 * UpdateTargetHud needs calling regularly: it repeats the status query and keeps the gauges over
 * the actor. Packets and selection also work before BuildTargetHud has made the widgets, since the
 * drawing methods return early without them.
 */
#include "play/TargetHud.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "combat/PlayerSheet.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "economy/PlacedElements.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/PlayerActions.h"
#include "play/StatusHud.h"
#include "play/WorldFrame.h"
#include "social/MobileChatText.h"
#include "world/MobileWorld.h"
#include "world/PlayerAppearance.h"

namespace quorvel {
namespace {

// Half-transparent grey for the two full-width bars behind the head gauges, so the lost share
// stays visible.
constexpr ui::Color EmptyTrack{127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 127 / 255.0f};

// Health and mana are handled as percentages here; 150 is drawn as a full bar and a negative value
// as an empty one.
float Fraction(std::int32_t percent) {
    return std::clamp(percent / 100.0f, 0.0f, 1.0f);
}

void SetWidth(ui::Element& element, float width) {
    element.Style().SetWidth(ui::Length::Px(width));
}

}  // namespace

std::shared_ptr<const ui::Texture> TargetHud::TargetTexture(std::string_view name) {
    return MobileContentAssets::LoadBuiltInTexture(std::string(TexturePath) + std::string(name));
}

// Icon textures are named by their number. An id of 0 or less means no icon, and passing the
// resulting null to an image clears it.
std::shared_ptr<const ui::Texture> TargetHud::TargetIcon(std::int32_t id) {
    return id <= 0 ? nullptr : TargetTexture(Text::Format("{0}", id));
}

TargetHud::TargetHud(MobileApp& app) : app_(app) {}

// Null when nothing is selected or the table has no such entry. The pointer is owned by the table,
// so it must not be kept across a packet that may replace or erase the entry.
const TargetHud::TargetEntity* TargetHud::SelectedEntity() const {
    const auto found = targetEntities.find(selectedTarget);
    return found == targetEntities.end() ? nullptr : found->second.get();
}

// --- selection ---

void TargetHud::SetTarget(std::int32_t type, std::int32_t id) {
    ActorKey key{type, id};
    const bool ownPlayer = type == 1 && id == app_.playerId;
    // A request that cannot be met becomes the empty key, so it clears the selection instead of
    // keeping the old one. SetTarget(0, 0) clears it the same way, as the table holds only types 1
    // to 3.
    if (!app_.worldLoaded || ownPlayer || !targetEntities.contains(key)) key = {};
    if (app_.worldLoaded && app_.worldFrame->target) app_.worldFrame->target->SetText("");
    // Selecting the same target again ends here, so it neither cancels an attack approach nor
    // sends another query.
    if (key == selectedTarget) return;
    app_.skills->CancelAttackApproach();
    selectionAttackUntil = 0;
    selectedTarget = key;
    app_.world->SetSelectedActor(key.type, key.id);
    RefreshTargetHud();
    if (key.id > 0) QueryTargetStatus(app_.Now());
}

void TargetHud::ClearCloakedTarget() {
    if (selectedTarget.type == 1 && app_.world->FullyCloakedPlayer(selectedTarget.id)) SetTarget(0, 0);
}

void TargetHud::ResetTargetHud() {
    targetEntities.clear();
    SetTarget(0, 0);
}

void TargetHud::QueryTargetStatus(double now) {
    // Every query restarts the interval, so the one sent on selection also delays the next
    // periodic one.
    nextTargetQuery = now + QuerySeconds;
    app_.SendGame(Text::Format("ncif {0} {1}", selectedTarget.type, selectedTarget.id));
}

// --- the table and its packets ---

void TargetHud::HandleTargetPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    // Fields 1 and 2 are a type and id only in some packets, so named is used only in the branches
    // for those, after their count check.
    const ActorKey named{fields.Int(1), fields.Int(2)};
    if (fields.Is("in")) {
        if (n >= 9) ReadTargetSpawn(fields);
    } else if (fields.Is("st")) {
        if (n >= 8) ReadTargetStatus(fields);
    } else if (fields.Is("su")) {
        if (n < 16) return;
        const ActorKey hit{fields.Int(3), fields.Int(4)};
        // Field 11 being "0" drops the selected target without touching its table entry. For other
        // actors only the health in field 12 is stored.
        if (fields[11] == "0" && hit == selectedTarget) {
            SetTarget(0, 0);
            return;
        }
        const auto found = targetEntities.find(hit);
        if (found == targetEntities.end()) return;
        found->second->Hp = fields.Int(12);
        if (hit == selectedTarget) SetTargetVitals(*found->second);
    } else if (fields.Is("die")) {
        if (n >= 3 && named == selectedTarget) SetTarget(0, 0);
    } else if (fields.Is("out")) {
        if (n < 3) return;
        // The entry goes first, so by the time the selection is cleared the actor can no longer be
        // found in the table.
        targetEntities.erase(named);
        if (named == selectedTarget) SetTarget(0, 0);
    } else if (fields.Is("cancel")) {
        if (n >= 2 && fields[1] == "2") SetTarget(0, 0);
    } else if (fields.Is("c_mode")) {
        // Only type 1 actors are affected, and the empty element argument leaves the stored
        // element as it is.
        if (n >= 4 && fields[1] == "1") UpdateTargetAppearance({1, fields.Int(2)}, fields.Int(3), std::nullopt);
    }
}

void TargetHud::ReadTargetSpawn(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    const std::int32_t type = fields.Int(1);
    auto entity = std::make_shared<TargetEntity>();
    ActorKey key;
    // The two layouts differ: types 2 and 3 carry a vnum in field 2 and the id in field 3, while
    // type 1 has its name in field 2 and the id in field 4. Other types, and type 1 packets under
    // 24 fields, leave the table unchanged.
    if (type == 2 || type == 3) {
        const std::int32_t vnum = fields.Int(2);
        // Without a catalog a default Monster is used, so the entry is still made and its name can
        // still come from the localized content.
        const MobileTargetCatalog::Monster monster =
            targetCatalog ? targetCatalog->FindMonster(vnum) : MobileTargetCatalog::Monster{};
        // A type 2 actor may bring its own name in field 16; "-" there means it has none, and the
        // name is then looked up by vnum.
        if (type == 2 && n > 16 && fields[16] != "-") {
            entity->Name = MobileChatText::ChatName(fields[16]);
        } else {
            entity->Name = MobileLocalizedContent::MonsterName(vnum).value_or(monster.Name);
        }
        // The prefix is put only before a name that exists, so an unnamed actor does not end up as
        // a lone prefix.
        if (type == 3 && n >= 20 && fields[19] == "elite" && !entity->Name.empty()) {
            std::string prefix = MobileLocalizedContent::Message("ELITE_MONSTER_PREFIX");
            if (prefix.empty()) prefix = MobileLanguage::Text("Elite", "Élite");
            entity->Name = prefix + " " + entity->Name;
        }
        key = {type, fields.Int(3)};
        entity->Level = monster.Level;
        entity->Portrait = monster.Portrait;
        entity->Race = monster.RaceIcon;
        entity->Element = monster.ElementIcon;
        entity->Vnum = vnum;
        // Field 12 is taken as the owner only when field 11 is 1 or 3.
        if (type == 2 && n > 12 && (fields[11] == "1" || fields[11] == "3")) entity->Owner = fields.Int(12);
        if (type == 3) {
            entity->Hp = fields.Int(7);
            entity->Mp = fields.Int(8);
        }
    } else if (type == 1 && n >= 24) {
        key = {1, fields.Int(4)};
        entity->Name = MobileChatText::ChatName(fields[2]);
        entity->Class = fields.Int(12);
        entity->Gender = fields.Int(9);
        entity->Morph = fields.Int(23);
        // Shorter packets carry no level; the 0 shows as blank in the panel until a status packet
        // for the selected target supplies one.
        entity->Level = n >= 30 ? fields.Int(29) : 0;
        entity->Hp = fields.Int(14);
        entity->Mp = fields.Int(15);
        entity->Race = PlayerRace;
        // Past the four elements, or on a field that is no element at all, the icon is the neutral one.
        const std::int32_t element = fields.Int(19);
        entity->Element = PlayerElement + (element >= 1 && element <= 4 ? element : 0);
    } else {
        return;
    }
    // Replaces the whole entry when the key is already known, so nothing learned from earlier
    // packets is carried over.
    targetEntities[key] = std::move(entity);
}

void TargetHud::ReadTargetStatus(const GamePacket& fields) {
    const ActorKey key{fields.Int(1), fields.Int(2)};
    // Status is stored for the selected target only; a late packet about an earlier target is
    // dropped.
    if (key != selectedTarget) return;
    const auto found = targetEntities.find(key);
    if (found == targetEntities.end()) return;
    TargetEntity& entity = *found->second;
    entity.Level = fields.Int(3);
    entity.Hp = fields.Int(4);
    entity.Mp = fields.Int(5);
    // The labels may not exist yet when a packet arrives, while the table entry has already been
    // updated above.
    if (targetLevel) targetLevel->SetText(Text::Format("{0}", entity.Level));
    SetTargetVitals(entity);
    // Card ids start at field 8, one per slot. A missing or unreadable field leaves icon at 0,
    // which empties the slot: with 10 fields, slots 0 and 1 are filled from fields 8 and 9 and the
    // rest are cleared.
    for (std::size_t i = 0; i < targetBuffs.size(); ++i) {
        std::int32_t icon = 0;
        const auto card = fields.TryInt(8 + i);
        if (targetCatalog && card) icon = targetCatalog->BuffIcon(*card);
        if (targetBuffs[i]) targetBuffs[i]->SetTexture(TargetIcon(icon));
    }
}

// Enters the player's own character from the status panel's values, so those have to be current
// first. SetTarget refuses this id, but the appearance and fairy updates can find the entry.
void TargetHud::RegisterLocalTarget() {
    auto entity = std::make_shared<TargetEntity>();
    const StatusHud& status = *app_.statusHud;
    entity->Name = MobileChatText::ChatName(status.statusName);
    entity->Level = status.statusLevel;
    entity->Class = status.statusClass;
    entity->Gender = status.statusGender;
    entity->Morph = status.statusMorph;
    entity->Race = PlayerRace;
    entity->Element = PlayerElement;
    targetEntities[{1, app_.playerId}] = std::move(entity);
}

void TargetHud::UpdateTargetAppearance(ActorKey identity, std::optional<std::int32_t> morph,
                                       std::optional<std::int32_t> element) {
    const auto found = targetEntities.find(identity);
    if (found == targetEntities.end()) return;
    // An absent value means "leave as it is", so a packet about the morph does not reset the
    // element.
    if (morph) found->second->Morph = *morph;
    if (element) found->second->Element = *element;
    if (identity == selectedTarget) SetTargetAppearance(*found->second);
}

// --- the HUD ---

void TargetHud::BuildTargetHud(const ElementRef& page) {
    // Style sheet, catalog and gauge art are kept for later pages, while the widgets are made anew
    // on each call and replace the old references.
    if (!stylesheet_) stylesheet_ = MobileUi::LoadStyleSheet(StyleSheetPath);
    if (stylesheet_) page->AddStyleSheet(stylesheet_);
    // A separate flag records the attempt, so a catalog that failed to load is not tried again on
    // each page; missing textures are.
    if (!targetCatalogLoaded) {
        targetCatalog = MobileTargetCatalog::Load();
        targetCatalogLoaded = true;
    }
    if (!targetGreen) targetGreen = TargetTexture("hp-green");
    if (!targetYellow) targetYellow = TargetTexture("hp-yellow");
    if (!targetRed) targetRed = TargetTexture("hp-red");
    if (!targetMana) targetMana = TargetTexture("mp");

    targetSceneGauges = MobileUi::Element("target-scene-gauges");
    targetSceneGauges->SetPickingMode(ui::PickingMode::Ignore);
    ui::Element& gauges = *targetSceneGauges;
    // The grey full-width tracks are added first so the coloured bars, which start at width 0, are
    // drawn over them.
    PlacedElements::TargetImage(gauges, targetGreen, 0, 0, HeadBarWidth, 2)->SetTint(EmptyTrack);
    PlacedElements::TargetImage(gauges, targetMana, 0, 2, HeadBarWidth, 2)->SetTint(EmptyTrack);
    targetSceneHp = PlacedElements::TargetImage(gauges, targetGreen, 0, 0, 0, 2);
    targetSceneMp = PlacedElements::TargetImage(gauges, targetMana, 0, 2, 0, 2);
    page->Add(targetSceneGauges);

    targetPanel = MobileUi::Element("target-summary");
    targetPanel->SetName("target-summary");
    targetPanel->RegisterCallback<ui::ClickEvent>([this](ui::ClickEvent&) { ClickTargetPanel(); });
    ui::Element& panel = *targetPanel;
    PlacedElements::TargetImage(panel, TargetTexture("frame"), 0, 0, 194, 76);
    targetPortrait = PlacedElements::TargetImage(panel, nullptr, 16, 11, 52, 52);
    targetInspectPortrait = MobileInventory::ItemInspectionButton(
        [this] { ClickTargetPanel(); },
        [this] {
            // The selection is copied when the action is made, so the inspection opens for that
            // actor even if the target changes before it runs.
            const ActorKey held = selectedTarget;
            return MobileInventory::Action([this, held] { app_.playerSheet->OpenSelectedCreatureInspection(held); });
        },
        "target-inspect");
    targetInspectPortrait->SetTooltip(MobileLanguage::Text("Hold to inspect", "Maintenir pour examiner"));
    auto& inspectStyle = targetInspectPortrait->Style();
    // The button covers exactly the portrait's rectangle, so it must stay see-through and without
    // a border or margin.
    inspectStyle.SetBackgroundColor({0, 0, 0, 0});
    inspectStyle.SetBorderWidth(0);
    inspectStyle.SetMargin(ui::Length::Px(0));
    // The button lies inside the panel, which has the same click action; without this stop one tap
    // would bubble up and cast twice.
    targetInspectPortrait->RegisterCallback<ui::ClickEvent>([](ui::ClickEvent& event) { event.StopPropagation(); });
    StatusHud::PositionStatusPart(panel, targetInspectPortrait, 16, 11, 52, 52);
    targetName = PlacedElements::TargetLabel(panel, 74, 5, 112, 17, "target-name");
    targetLevel = PlacedElements::TargetLabel(panel, 96, 32, 50, 14, "target-level");
    targetRace = PlacedElements::TargetImage(panel, nullptr, 151, 29, 14, 14);
    targetElement = PlacedElements::TargetImage(panel, nullptr, 169, 29, 14, 14);
    targetHp = PlacedElements::TargetImage(panel, targetGreen, 78, 46, PanelBarWidth, 8);
    targetMp = PlacedElements::TargetImage(panel, targetMana, 78, 57, PanelBarWidth, 8);
    for (std::size_t i = 0; i < targetBuffs.size(); ++i) {
        // Slots are 18 px wide and 22 px apart, so the second one starts at x = 90.
        targetBuffs[i] = PlacedElements::TargetImage(panel, nullptr, 68 + 22.0f * static_cast<float>(i), 77, 18, 18);
    }
    page->Add(targetPanel);
    app_.playerActionBar->BuildPlayerActions(page);
    // The selection can be older than this page, so the new widgets are filled from it at once.
    RefreshTargetHud();
}

void TargetHud::ClickTargetPanel() {
    // A tap casts skill 0 on type 3 targets only; on other types it does nothing.
    if (selectedTarget.type == 3) app_.skills->Cast(0);
}

void TargetHud::RefreshTargetHud() {
    if (!targetPanel) return;
    const TargetEntity* entity = SelectedEntity();
    targetPanel->SetDisplayed(entity != nullptr);
    app_.playerActionBar->RefreshPlayerActions(entity != nullptr);
    // Hidden until UpdateTargetHud has placed the gauges, so they don't appear at the previous
    // target's position.
    targetSceneGauges->SetDisplayed(false);
    // These icons belong to the previous target; the next status packet for the new one fills them
    // again.
    for (const ImageRef& buff : targetBuffs) buff->SetTexture(nullptr);
    if (!entity) return;
    targetInspectPortrait->SetDisplayed(selectedTarget.type >= 1 && selectedTarget.type <= 3);
    targetName->SetText(entity->Name);
    targetLevel->SetText(entity->Level > 0 ? Text::Format("{0}", entity->Level) : "");
    SetTargetAppearance(*entity);
    SetTargetVitals(*entity);
}

void TargetHud::SetTargetAppearance(const TargetEntity& actor) {
    if (!targetPanel) return;
    // The portrait's source follows the selected type, not the actor passed in, so callers must
    // pass the selected entry: type 1 uses class, gender and morph, the others their catalog icon.
    targetPortrait->SetTexture(selectedTarget.type == 1
                                   ? StatusHud::CharacterPortrait(actor.Class, actor.Gender, actor.Morph)
                                   : TargetIcon(actor.Portrait));
    targetRace->SetTexture(TargetIcon(actor.Race));
    targetElement->SetTexture(TargetIcon(actor.Element));
    // A negative rate means no fairy is worn, and the tooltip is then emptied.
    targetElement->SetTooltip(actor.FairyRate >= 0 ? Text::Format("{0}% element rate", actor.FairyRate) : "");
}

void TargetHud::SetTargetVitals(const TargetEntity& actor) {
    if (!targetPanel) return;
    // 19 is red, 20 to 49 yellow, and 50 or more green; panel and head gauge share the colour.
    const auto& color = actor.Hp < 20 ? targetRed : actor.Hp < 50 ? targetYellow : targetGreen;
    targetHp->SetTexture(color);
    targetSceneHp->SetTexture(color);
    const float hp = Fraction(actor.Hp), mp = Fraction(actor.Mp);
    SetWidth(*targetHp, hp * PanelBarWidth);
    SetWidth(*targetMp, mp * PanelBarWidth);
    // Whole pixels, halves to the even neighbour (the default rounding mode).
    SetWidth(*targetSceneHp, std::nearbyint(hp * HeadBarWidth));
    SetWidth(*targetSceneMp, std::nearbyint(mp * HeadBarWidth));
}

void TargetHud::UpdateTargetHud(double now) {
    // Nothing to place without a selection, as RefreshTargetHud hid the gauges when it was
    // cleared.
    if (selectedTarget.id <= 0) return;
    if (now >= nextTargetQuery) QueryTargetStatus(now);
    // 0 means no tint is running; resetting it makes the switch-off happen once.
    if (selectionAttackUntil > 0 && now >= selectionAttackUntil) {
        selectionAttackUntil = 0;
        app_.world->SetSelectionAttackTint(false);
    }
    if (!targetSceneGauges) return;
    const TargetEntity* entity = SelectedEntity();
    glm::vec2 head;
    ui::Element* parent = targetSceneGauges->Parent();
    ui::Panel* panel = targetSceneGauges->GetPanel();
    // The point is looked up last, only when the other conditions hold, and head is read only
    // after the check on shown. An actor at 0 health has no head gauges.
    const bool shown = panel && parent && entity && entity->Hp > 0 && app_.world->TryGetSelectedScreenPoint(head);
    targetSceneGauges->SetDisplayed(shown);
    if (!shown) return;
    // The point goes from screen to panel to the parent's own coordinates, because the translation
    // below is relative to the parent.
    const ui::Vec2 local = parent->WorldToLocal(panel->ScreenToPanel({head.x, head.y}));
    // Centres the bars on the point, with their top edge 8 px above it.
    targetSceneGauges->Style().SetTranslate(ui::Length::Px(local.x - HeadBarWidth / 2), ui::Length::Px(local.y - 8));
}

void TargetHud::UpdateLocalPlayerAppearance(std::int32_t id, const MobilePlayerAppearance& look) {
    // Remembered even outside the world; only the drawing and the status values wait for the
    // player to be in it.
    app_.appearance->localPlayerAppearance = std::pair(id, look);
    if (!app_.inWorld || id != app_.playerId) return;
    app_.world->UpdatePlayerAppearance(id, look);
    app_.statusHud->statusClass = look.Class;
    app_.statusHud->statusGender = look.Gender;
    app_.statusHud->statusMorph = look.Morph;
    app_.statusHud->RefreshStatusPortrait();
}

void TargetHud::UpdateTargetFairy(std::int32_t id, const MobileFairyState& fairy) {
    const auto found = targetEntities.find({1, id});
    if (found == targetEntities.end()) return;
    // The rate is stored first because UpdateTargetAppearance redraws the tooltip from it.
    found->second->FairyRate = fairy.Worn ? fairy.Rate : -1;
    const bool elemental = fairy.Worn && fairy.Element >= 1 && fairy.Element <= 4;
    // Elements 1 to 4 pick the matching icon, so 2 gives PlayerElement + 2; without a fairy or
    // with another element the 0 removes the icon.
    UpdateTargetAppearance({1, id}, std::nullopt, elemental ? PlayerElement + fairy.Element : 0);
}

}  // namespace quorvel
