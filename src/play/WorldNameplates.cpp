// The nameplates under players, companions and monsters (HudLayers).
#include <algorithm>
#include <string>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "social/MobileChatText.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// These constants and FamilyNameColours are packed as 0xRRGGBB; NameplateColour unpacks them when
// a line is styled.
constexpr std::uint32_t GameMasterColour = 0x039FD2;
constexpr std::uint32_t PlayerColour = 0xFFFFFF;
constexpr std::uint32_t NpcColour = 0x5F7FFF;
constexpr std::uint32_t MonsterColour = 0xFF7F5F;
constexpr std::uint32_t OwnerColour = 0xFFFF00;
// Tested as a bit mask, not compared: an Authority of 2 or 3 marks a game master, 4 does not.
constexpr std::int32_t GameMasterBit = 2;

// Rich text is off so that markup inside a name is shown as written. The line stays hidden until
// SetNameplateLine gives it text.
LabelRef MakeNameplateLine() {
    LabelRef line = MobileUi::PlainText("", "world-nameplate-line");
    line->SetRichText(false);
    line->SetPickingMode(ui::PickingMode::Ignore);
    line->SetDisplayed(false);
    return line;
}

void SetNameplateLine(ui::Label& line, const std::string& text) {
    line.SetText(text);
    line.SetDisplayed(!text.empty());
}

}  // namespace

// Level 1 sits at index 0, so RefreshWorldNameplate subtracts one: level 10 reads index 9,
// 0x00C57A.
const std::array<std::uint32_t, 30> HudLayers::FamilyNameColours{
    0xFFFFFF, 0xFFFF7F, 0xE1E100, 0xCCFF00, 0x99FF00, 0x66FF00, 0x00FF00, 0x00E940, 0x00D200, 0x00C57A,
    0x00B999, 0x00A8B6, 0x0099D0, 0x2897F1, 0x329DFF, 0x689AFF, 0x819EFF, 0x9788FF, 0xB07EFF, 0xC874FF,
    0xD978FF, 0xD8A6F7, 0xE9C9FF, 0xFFBDF0, 0xFF91CA, 0xFF6B94, 0xFF5C8A, 0xFF456D, 0xFF4545, 0xFF2121};

// The layer has to exist before ClearMapNameplates runs, since that method uses it without a null
// check.
void HudLayers::BuildWorldNameplates(const ElementRef& page) {
    if (auto sheet = MobileUi::LoadStyleSheet(NameplateStyleSheet)) page->AddStyleSheet(std::move(sheet));
    worldNameplateLayer = MobileUi::Element("world-tap");
    worldNameplateLayer->SetName("world-nameplates");
    worldNameplateLayer->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(worldNameplateLayer);
    ClearMapNameplates();
}

// Empties the map's nameplates but keeps what is known about the player, so name, family and
// reputation carry over. If no "c_info" has created the record yet, it starts with the name from
// the status HUD.
void HudLayers::ClearMapNameplates() {
    worldNameplates.clear();
    worldNameplateLayer->Clear();
    if (!localNameplate) {
        localNameplate = std::make_shared<WorldNameplate>();
        localNameplate->Name = MobileChatText::ChatName(app_.statusHud->statusName);
    }
    // Clearing the layer detached the old view. With the pointer left set, RefreshWorldNameplate
    // would take the view as built and not add a new one to the layer.
    localNameplate->View.reset();
    // The record is shared with the table under the player's id, so packets that look an actor up
    // by id, such as "eq" or "gidx", change the same object.
    worldNameplates[{1, app_.playerId}] = localNameplate;
    RefreshWorldNameplate(1, *localNameplate);
}

// Unlike ClearMapNameplates this forgets the player's record too. It may run before
// BuildWorldNameplates, hence the check on the layer.
void HudLayers::ResetWorldNameplates() {
    worldNameplates.clear();
    localNameplate.reset();
    if (worldNameplateLayer) worldNameplateLayer->Clear();
}

// Creates an empty record for an unknown actor. Details can thus arrive before the name: they are
// stored, and the view is built by the first refresh after Name is filled.
WorldNameplate& HudLayers::Nameplate(std::int32_t type, std::int32_t id) {
    std::shared_ptr<WorldNameplate>& found = worldNameplates[{type, id}];
    if (!found) found = std::make_shared<WorldNameplate>();
    return *found;
}

// A lone "-" stands for no family. The empty optional ends as an empty text in
// RefreshWorldNameplate, which hides the line.
std::optional<std::string> HudLayers::DisplayFamilyName(std::string_view text) {
    if (text == "-") return std::nullopt;
    return MobileChatText::ChatName(text);
}

std::string HudLayers::PartyNameplateStatus() {
    return MobileLanguage::Text("In party", "En groupe");
}

// Shifts each byte out and scales it to 0 … 1: 0xFF7F5F gives about 1.0, 0.498 and 0.373, with
// full alpha.
ui::Color HudLayers::NameplateColour(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// Dishonour -2 … -6 gives 31201 … 31205. Reputation 1 to 3 shares 31000, then each rank adds one,
// up to 31027 for 30. Other values, 0 and -1 among them, have no icon.
std::optional<std::int32_t> HudLayers::ReputationIcon(std::int32_t reputation) {
    if (reputation >= -6 && reputation <= -2) return 31199 - reputation;
    if (reputation >= 1 && reputation <= 30) return 31000 + std::max(0, reputation - 3);
    return std::nullopt;
}

// The router offers packets here while entering as well as in the world. "c_info" and "fd" concern
// the player's own record and are read in both states; the others describe actors on the map and
// wait for inWorld.
void HudLayers::HandleWorldNameplatePacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    if (fields.Is("c_info")) {
        ReadOwnNameplate(fields);
    } else if (fields.Is("fd")) {
        if (n < 5 || !localNameplate) return;
        const std::int32_t d = fields.Int(4);
        // Field 4 takes over from 2 upward and is stored negated: a 3 there becomes -3, which
        // ReputationIcon turns into 31202. Below 2 the reputation in field 2 counts.
        localNameplate->Reputation = d < 2 ? fields.Int(2) : -d;
        RefreshWorldNameplate(1, *localNameplate);
    } else if (!app_.inWorld) {
        return;
    } else if (fields.Is("in")) {
        if (n >= 9) ReadWorldNameplateSpawn(fields);
    } else if (fields.Is("out")) {
        if (n < 3) return;
        const ActorKey key{fields.Int(1), fields.Int(2)};
        const auto found = worldNameplates.find(key);
        if (found == worldNameplates.end()) return;
        // The layer holds the view too, so erasing the record alone would leave the element on
        // screen.
        if (found->second->View) found->second->View->RemoveFromHierarchy();
        worldNameplates.erase(found);
        // Companions that named this player as owner are redrawn after the erase, when the lookup
        // fails and their owner line goes empty.
        if (key.type == 1) RefreshCompanionNameplates(key.id);
    } else if (fields.Is("eq")) {
        const auto id = fields.TryInt(1);
        if (n < 3 || !id || *id <= 0) return;
        WorldNameplate& nameplate = Nameplate(1, *id);
        nameplate.Authority = fields.Int(2);
        RefreshWorldNameplate(1, nameplate);
    } else if (fields.Is("gidx")) {
        const auto id = fields.TryInt(2);
        if (n < 5 || fields[1] != "1" || !id || *id <= 0) return;
        WorldNameplate& nameplate = Nameplate(1, *id);
        // A family id of "-1" means the player is in none, which clears a name stored earlier.
        nameplate.FamilyName = fields[3] == "-1" ? std::nullopt : DisplayFamilyName(fields[4]);
        nameplate.FamilyLevel = n >= 6 ? fields.Int(5) : 0;
        RefreshWorldNameplate(1, nameplate);
    } else if (fields.Is("pidx")) {
        // The first field must be "-1" or a number; with anything else the party lines stay as
        // they are.
        if (n >= 2 && (fields[1] == "-1" || Text::TryParseULong(fields[1]))) ReadNameplateParty(fields);
    }
}

// Only the player's own "c_info" names the player's nameplate: while the world is being entered the server sends
// the entering character's, later one whose id (field 6) is the player's.
void HudLayers::ReadOwnNameplate(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    const auto id = fields.TryInt(6);
    if (n < 13 || !id || (!app_.enteringWorld && *id != app_.playerId)) return;
    // This can come before the layer is built. The record is filled all the same, the refresh
    // below returns early, and ClearMapNameplates later files it under the player's id and builds
    // its view.
    if (!localNameplate) localNameplate = std::make_shared<WorldNameplate>();
    WorldNameplate& own = *localNameplate;
    own.Name = MobileChatText::ChatName(fields[1]);
    own.Authority = fields.Int(7);
    own.Reputation = fields.Int(12);
    own.FamilyName = fields[4] == "-1" ? std::nullopt : DisplayFamilyName(fields[5]);
    own.FamilyLevel = n >= 16 ? fields.Int(15) : 0;
    RefreshWorldNameplate(1, own);
}

void HudLayers::ReadWorldNameplateSpawn(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    const std::int32_t type = fields.Int(1);
    // Players carry their id in field 4, other actors in field 3.
    const std::int32_t id = type == 1 ? fields.Int(4) : fields.Int(3);
    if (id <= 0 || (type == 2 && fields[2] == "930")) return;
    // The player's own record is fed by "c_info", so a spawn must not overwrite it.
    if (type == 1 && id == app_.playerId) return;
    // The name comes from the target HUD's entities. WorldRouter offers a packet to TargetHud
    // before this handler; an actor without an entry there gets no nameplate from its spawn.
    const auto entity = app_.targetHud->targetEntities.find({type, id});
    if (entity == app_.targetHud->targetEntities.end()) return;
    WorldNameplate& nameplate = Nameplate(type, id);
    nameplate.Name = entity->second->Name;
    if (type == 1) {
        nameplate.Authority = fields.Int(8);
        if (n >= 27) {
            // The family block of id, name and reputation starts at 24 in packets of 27 or 28
            // fields and at 26 in longer ones, so its last field, 26 or 28, exists in both cases.
            const std::size_t family = n <= 28 ? 24 : 26;
            if (fields[family] != "-1") nameplate.FamilyName = DisplayFamilyName(fields[family + 1]);
            nameplate.Reputation = fields.Int(family + 2);
        }
        if (n >= 18) {
            if (const auto party = Text::TryParseULong(fields[17])) nameplate.PartyId = *party;
        }
        // A companion may have spawned before its owner. Now that the owner's name is stored, its
        // owner line can be filled.
        RefreshCompanionNameplates(id);
    } else if (type == 2 && n >= 13 && (fields[11] == "1" || fields[11] == "3")) {
        nameplate.OwnerId = fields.Int(12);
    }
    RefreshWorldNameplate(type, nameplate);
}

// Walks the table while refreshing, so RefreshWorldNameplate must not add or remove entries; it
// looks owners up with find for that reason.
void HudLayers::RefreshCompanionNameplates(std::int32_t ownerId) {
    for (auto& [key, nameplate] : worldNameplates) {
        if (key.type == 2 && nameplate->OwnerId == ownerId) RefreshWorldNameplate(2, *nameplate);
    }
}

// Treats the packet as the full member list. With "pidx 7 1.12 1.15" everyone marked with party 7
// loses the mark, then players 12 and 15 get it, so a member left out ends without a line. With
// "pidx -1 1.12" player 12 is set to no party.
void HudLayers::ReadNameplateParty(const GamePacket& fields) {
    const std::uint64_t party = fields[1] == "-1" ? 0 : Text::TryParseULong(fields[1]).value_or(0);
    if (party != 0) {
        for (auto& [key, nameplate] : worldNameplates) {
            if (nameplate->PartyId != party) continue;
            nameplate->PartyId = 0;
            if (nameplate->Party) nameplate->Party->SetDisplayed(false);
        }
    }
    for (std::size_t i = 2; i < fields.Count(); ++i) {
        const std::string_view entry = fields[i];
        // Entries are a type and an id joined by a dot; those not starting with "1." are no
        // players and are passed over.
        if (!entry.starts_with("1.")) continue;
        const auto id = Text::TryParseInt(entry.substr(2));
        if (!id || *id <= 0) continue;
        WorldNameplate& nameplate = Nameplate(1, *id);
        nameplate.PartyId = party;
        ShowParty(nameplate);
    }
}

// Does nothing before the view is built; RefreshWorldNameplate calls it again once the label
// exists.
void HudLayers::ShowParty(WorldNameplate& nameplate) {
    if (nameplate.Party) SetNameplateLine(*nameplate.Party, nameplate.PartyId != 0 ? PartyNameplateStatus() : "");
}

void HudLayers::RefreshWorldNameplate(std::int32_t type, WorldNameplate& nameplate) {
    // Without a layer or a name there is nothing to draw, but the values already stored in the
    // record wait for a later refresh.
    if (!worldNameplateLayer || nameplate.Name.empty()) return;
    if (!nameplate.View) {
        nameplate.View = MobileUi::Element("world-nameplate");
        nameplate.View->SetPickingMode(ui::PickingMode::Ignore);
        // Hidden until UpdateWorldNameplates has a place for it. The view must still be laid out
        // while hidden, because that method needs its width.
        nameplate.View->SetVisible(false);
        nameplate.Owner = MakeNameplateLine();
        ElementRef pseudonym = MobileUi::Element("world-nameplate-pseudonym");
        pseudonym->SetPickingMode(ui::PickingMode::Ignore);
        nameplate.Icon = std::make_shared<ui::Image>();
        nameplate.Icon->AddClass("world-nameplate-reputation");
        nameplate.Icon->SetScaleMode(ui::ScaleMode::Fit);
        nameplate.Icon->SetPickingMode(ui::PickingMode::Ignore);
        nameplate.Pseudonym = MakeNameplateLine();
        pseudonym->Add(nameplate.Icon);
        pseudonym->Add(nameplate.Pseudonym);
        nameplate.Family = MakeNameplateLine();
        nameplate.Party = MakeNameplateLine();
        nameplate.View->Add(nameplate.Owner);
        nameplate.View->Add(pseudonym);
        nameplate.View->Add(nameplate.Family);
        nameplate.View->Add(nameplate.Party);
        worldNameplateLayer->Add(nameplate.View);
    }

    // Authority counts for players alone; type 2 and any type other than 1 and 3 fall through to
    // the NPC colour.
    const bool gameMaster = type == 1 && (nameplate.Authority & GameMasterBit) != 0;
    SetNameplateLine(*nameplate.Pseudonym, gameMaster ? "[GM]" + nameplate.Name : nameplate.Name);
    const std::uint32_t nameColour = gameMaster  ? GameMasterColour
                                     : type == 1 ? PlayerColour
                                     : type == 3 ? MonsterColour
                                                 : NpcColour;
    nameplate.Pseudonym->Style().SetColor(NameplateColour(nameColour));

    std::string owner;
    if (nameplate.OwnerId > 0) {
        // Looked up on every refresh rather than stored, so the line follows the owner's arrival,
        // departure and name. An absent owner leaves it empty.
        if (const auto found = worldNameplates.find({1, nameplate.OwnerId}); found != worldNameplates.end()) {
            owner = found->second->Name;
        }
    }
    SetNameplateLine(*nameplate.Owner, owner);
    nameplate.Owner->Style().SetColor(NameplateColour(OwnerColour));

    SetNameplateLine(*nameplate.Family, nameplate.FamilyName.value_or(""));
    // A level outside 1 … 30 falls back to index 0, white, and keeps the index inside the table.
    const bool knownLevel = nameplate.FamilyLevel >= 1 && nameplate.FamilyLevel <= 30;
    nameplate.Family->Style().SetColor(
        NameplateColour(FamilyNameColours[knownLevel ? static_cast<std::size_t>(nameplate.FamilyLevel - 1) : 0]));

    ShowParty(nameplate);

    const std::optional<std::int32_t> icon = ReputationIcon(nameplate.Reputation);
    std::shared_ptr<const ui::Texture> texture =
        icon ? MobileContentAssets::LoadTexture(std::string(ReputationArt) + std::to_string(*icon)) : nullptr;
    // Must come before the next line, which moves the texture away and leaves the pointer null.
    nameplate.Icon->SetDisplayed(texture != nullptr);
    nameplate.Icon->SetTexture(std::move(texture));
}

// Works in three passes: find each nameplate's place, push overlapping companions down, then move
// the views. Nothing is shown until the second pass is over, so no view appears at a place that is
// about to change.
void HudLayers::UpdateWorldNameplates() {
    if (!worldNameplateLayer || !worldNameplateLayer->IsAttached()) return;
    // The list holds plain pointers to records owned by worldNameplates, so it is refilled on each
    // run and must not be used once entries have been removed.
    placedNameplates_.clear();
    for (auto& [key, nameplate] : worldNameplates) {
        if (!nameplate->View) continue;
        const ui::Rect& size = nameplate->View->LayoutRect();
        glm::vec2 feet;
        const std::optional<ui::Vec2> point =
            size.width > 0 && app_.world->TryGetActorFeetScreenPoint(key.type, key.id, feet)
                ? LayerPoint(*worldNameplateLayer, feet)
                : std::nullopt;
        // No width yet, or no point on screen for the actor's feet: the view is hidden and takes
        // no part in the overlap pass.
        if (!point) {
            nameplate->View->SetVisible(false);
            continue;
        }
        // Centred under the feet with a gap of 5: a point at x 200 and a width of 80 put the left
        // edge at 160.
        placedNameplates_.push_back(
            {key, nameplate.get(), {point->x - size.width / 2, point->y + 5, size.width, size.height}});
    }
    // A companion standing in front of its owner would lay its lines over the owner's: it reads under them instead.
    for (PlacedNameplate& companion : placedNameplates_) {
        const std::int32_t ownerId = companion.nameplate->OwnerId;
        if (ownerId <= 0) continue;
        const auto owner =
            std::find_if(placedNameplates_.begin(), placedNameplates_.end(), [&](const PlacedNameplate& placed) {
                return placed.key == ActorKey{1, ownerId};
            });
        if (owner == placedNameplates_.end()) continue;
        const ui::Rect& lines = owner->place;
        ui::Rect& place = companion.place;
        // Moves down only on a real overlap and keeps its x. Owner lines from y 100 to 130 send
        // the companion to 131.
        if (!place.Intersect(lines).Empty()) place.y = lines.Bottom() + 1;
    }
    for (const PlacedNameplate& placed : placedNameplates_) {
        placed.nameplate->View->Style().SetTranslate(ui::Length::Px(placed.place.x), ui::Length::Px(placed.place.y));
        placed.nameplate->View->SetVisible(true);
    }
}

}  // namespace quorvel
