/*
 * Rebuilds the state of a family farm from game packets and shows it in a tabbed window and as
 * gauges floating over residents in the world. A farm_begin packet starts a pending snapshot, the
 * packets after it add to it, and farm_end turns it into the displayed state only if the whole
 * series was valid. Farm commands pass through SendFarmCommand, which sets a busy flag that keeps
 * a second command from going out. Vitals packets skip the snapshot and fill a map keyed by
 * entity, from which UpdateFamilyFarm places the gauges.
 */
#include "economy/FamilyFarm.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "economy/Miniland.h"
#include "economy/Npc.h"
#include "economy/PersonalShop.h"
#include "economy/PlacedElements.h"
#include "economy/Warehouse.h"
#include "group/Party.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "social/Family.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr float WindowWidth = 650;
constexpr std::size_t IdDigits = 32;

// Accepts exactly 32 hexadecimal digits in either case. The cast to unsigned char matters because
// isxdigit has undefined behaviour for negative values.
bool IsResidentId(const std::string& text) {
    return text.size() == IdDigits &&
           std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "-" for none, else "item:quantity" pairs joined by commas; pairs of quantity 0 need nothing.
std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> ParseMaterials(const std::string& text) {
    std::vector<std::pair<std::int32_t, std::int32_t>> materials;
    if (text == "-") return materials;
    for (const std::string& pair : Text::Split(text, ',')) {
        const std::vector<std::string> parts = Text::Split(pair, ':');
        // One malformed pair rejects the whole list, so a caller never sees part of the materials.
        if (parts.size() != 2) return std::nullopt;
        const auto item = Text::TryParseInt(parts[0]);
        const auto quantity = Text::TryParseInt(parts[1]);
        if (!item || *item < 1 || *item > 65535 || !quantity || *quantity < 0 || *quantity > 32767) {
            return std::nullopt;
        }
        // "5:0,7:3" gives only {7, 3}, and "5:0" gives the same empty list as "-". An empty list
        // is still a successful parse, unlike nullopt.
        if (*quantity > 0) materials.emplace_back(*item, *quantity);
    }
    return materials;
}

}  // namespace

// Linear search by id, giving nullptr when there is no match. The pointer refers into Animals, so
// it must not be kept once that vector grows or the snapshot is replaced.
const FamilyFarm::FarmAnimal* FamilyFarm::FarmSnapshot::FindAnimal(const std::string& id) const {
    const auto found = std::ranges::find(Animals, id, &FarmAnimal::Id);
    return found == Animals.end() ? nullptr : &*found;
}

// Ignores case, and answers nullopt for anything but the two words, so that parsers can reject a
// packet instead of reading an unknown value such as "1" as false.
std::optional<bool> FamilyFarm::ParseFarmBool(const std::string& text) {
    std::string lower = text;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// Decides which carried items the deposit list offers: 2077, 2078 and 2114 to 2118, both ends
// included.
bool FamilyFarm::IsFoodItem(std::int32_t vnum) {
    return vnum == 2077 || vnum == 2078 || (vnum >= 2114 && vnum <= 2118);
}

// Index 0 is the header, so eight fields means seven values. Every value is range-checked before
// the snapshot is built, and a single failure yields nullopt, which makes the rest of the series
// be ignored.
std::optional<FamilyFarm::FarmSnapshot> FamilyFarm::ParseFarmBeginning(const GamePacket& fields, double now) {
    if (fields.Count() != 8 || fields[6] != "10") return std::nullopt;
    const auto family = fields.TryIntIn(1, 1, INT32_MAX);
    const auto slot = fields.TryIntIn(2, 0, 32767);
    const auto open = ParseFarmBool(fields[3]);
    const auto manage = ParseFarmBool(fields[4]);
    const auto expected = fields.TryIntIn(5, 0, static_cast<std::int32_t>(FarmCapacity));
    const auto upkeep = fields.TryIntIn(7, 0, 3600);
    if (!family || !slot || !open || !manage || !expected || !upkeep) return std::nullopt;
    FarmSnapshot snapshot;
    snapshot.Family = *family;
    snapshot.Slot = *slot;
    snapshot.Open = *open;
    snapshot.Manage = *manage;
    // Only a promise at this stage: EndIncoming compares it with the animals that really arrived.
    snapshot.ExpectedAnimals = static_cast<std::size_t>(*expected);
    // Turns the remaining seconds into a point on the app clock, so the countdown needs no further
    // packets. With now at 100 and 90 seconds left, UpkeepAt is 190.
    snapshot.UpkeepAt = now + *upkeep;
    return snapshot;
}

// Builds one resident from a 14-field packet, or nullopt if any checked field is out of range.
// Loyalty runs to 1000 while HP and MP stop at 100, which is why the meters use different
// maximums. Fields 9 and 10 are not read.
std::optional<FamilyFarm::FarmAnimal> FamilyFarm::ParseFarmAnimal(const GamePacket& fields, double now) {
    if (fields.Count() != 14 || !IsResidentId(fields[1])) return std::nullopt;
    // The partner is either another resident id or "-" for none, and DrawFarmAnimal relies on that
    // to decide whether to show a breeding clock.
    if (fields[12] != "-" && !IsResidentId(fields[12])) return std::nullopt;
    const auto vnum = fields.TryIntIn(2, 0, 65535);
    const auto gender = fields.TryIntIn(3, 0, 1);
    const auto loyalty = fields.TryIntIn(4, 0, 1000);
    const auto hp = fields.TryIntIn(5, 0, 100);
    const auto mp = fields.TryIntIn(6, 0, 100);
    const auto baby = ParseFarmBool(fields[7]);
    const auto breeding = fields.TryIntIn(11, -1, 86400);
    const auto entity = fields.TryIntIn(13, 0, INT32_MAX);
    if (!vnum || !gender || !loyalty || !hp || !mp || !baby || !breeding || !entity) return std::nullopt;
    FarmAnimal animal;
    animal.Id = fields[1];
    // Unescaping comes before trimming so that whitespace which arrived escaped is removed from
    // the ends too.
    animal.Catcher = std::string(Text::TrimAscii(Text::UrlUnescape(fields[8])));
    animal.Partner = fields[12];
    animal.Vnum = *vnum;
    animal.Gender = *gender;
    animal.Loyalty = *loyalty;
    animal.HP = *hp;
    animal.MP = *mp;
    animal.Entity = *entity;
    animal.Baby = *baby;
    // A value of -1 is stored as 0 rather than as a time just past. Otherwise the seconds become
    // an end time: 3600 received at 50 gives 3650.
    animal.BreedingUntil = *breeding < 0 ? 0 : now + *breeding;
    return animal;
}

// Only vnums 3190 and 3192 are accepted, and a durability of 0 is refused. An empty material list
// passes, because the check is on the optional and not on its contents.
std::optional<FamilyFarm::FarmStructure> FamilyFarm::ParseFarmStructure(const GamePacket& fields) {
    if (fields.Count() != 6) return std::nullopt;
    const auto slot = fields.TryIntIn(1, 0, 255);
    const auto vnum = fields.TryInt(2);
    const auto durability = fields.TryIntIn(3, 1, 10000);
    const auto placed = ParseFarmBool(fields[4]);
    auto materials = ParseMaterials(fields[5]);
    if (!slot || !vnum || (*vnum != 3190 && *vnum != 3192) || !durability || !placed || !materials) {
        return std::nullopt;
    }
    return FarmStructure{*slot, *vnum, *durability, *placed, std::move(*materials)};
}

// Routes farm packets, and does nothing unless the player is on the family miniland map. The order
// of a snapshot series is enforced by farmIncoming: without a valid farm_begin it is empty, and
// the packets that follow have no effect.
void FamilyFarm::HandleFarmPacket(const GamePacket& fields) {
    if (app_.journeys->worldMapId != MobileWorld::FamilyMinilandMap) return;
    const std::string& header = fields.Header();
    if (header == "farm_begin") {
        // Assigning drops any series still in progress. If parsing fails, the result is nullopt,
        // so the following packets cannot be added to an older snapshot.
        farmIncoming = ParseFarmBeginning(fields, app_.Now());
        const std::uint32_t family = app_.family->familyId;
        // The family is compared only when the player's own id is known (above 0). The cast cannot
        // change the value, since the parser has already required at least 1.
        if (farmIncoming && family > 0 && static_cast<std::uint32_t>(farmIncoming->Family) != family) {
            farmIncoming.reset();
        }
    } else if (header == "farm_animal" || header == "farm_structure" || header == "farm_food" ||
               header == "farm_enclosure") {
        AddToIncoming(fields);
    } else if (header == "farm_end") {
        EndIncoming(fields);
    } else if (header == "farm_vitals") {
        StoreVitals(fields);
    } else if (header == "out" && fields.Count() >= 3 && fields[1] == "2") {
        if (const auto entity = fields.TryInt(2)) {
            // Both the vitals and the gauge must go. If the vitals stayed, the next
            // UpdateFamilyFarm would create the gauge again for a resident that has left.
            farmResidentVitals.erase(*entity);
            RemoveFarmSceneVitals(*entity);
        }
    } else if (header == "farm_ready" && fields.Count() == 1) {
        // Ends the wait for a command without bringing a new snapshot; the refresh then enables
        // the content again.
        farmBusy = false;
        RefreshFamilyFarm();
    } else if (header == "farm_close" && fields.Count() == 1) {
        // Passing false avoids answering the server's own close with a "farm close" packet. This
        // also clears the open flag first, so a later close call has nothing to report.
        CloseFamilyFarmWindow(false);
        if (app_.gameWindows->Panel() == GameMenuPanel::FamilyFarm) app_.gameWindows->Close();
    }
}

// Adds one packet to the pending snapshot. A bad, duplicate or surplus entry discards the entire
// snapshot, and the remaining packets are then ignored until the next farm_begin, so a partial
// farm is never displayed.
void FamilyFarm::AddToIncoming(const GamePacket& fields) {
    if (!farmIncoming) return;
    FarmSnapshot& snapshot = *farmIncoming;
    bool valid = false;
    if (fields.Is("farm_animal")) {
        auto animal = ParseFarmAnimal(fields, app_.Now());
        // The tests run left to right, so the animal is read only after its parse succeeded. A
        // repeated id counts as an error, not as an update.
        valid = animal && snapshot.Animals.size() < FarmCapacity && !snapshot.FindAnimal(animal->Id);
        if (valid) snapshot.Animals.push_back(std::move(*animal));
    } else if (fields.Is("farm_structure")) {
        auto structure = ParseFarmStructure(fields);
        valid =
            structure && snapshot.Structures.size() < MaxStructures && !snapshot.Structures.contains(structure->Slot);
        if (valid) snapshot.Structures.emplace(structure->Slot, std::move(*structure));
    } else if (fields.Is("farm_food")) {
        const auto cell = fields.TryIntIn(1, 0, FoodCells - 1);
        const auto vnum = fields.TryIntIn(2, 1, 65535);
        const auto quantity = fields.TryIntIn(3, 1, 99);
        const auto value = fields.TryIntIn(4, 0, 100);
        // Quantity starts at 1, so an empty cell is simply absent from Food. The drawing code
        // depends on that and treats a missing key as an empty cell.
        valid = fields.Count() == 5 && cell && vnum && quantity && value && !snapshot.Food.contains(*cell);
        if (valid) snapshot.Food.emplace(*cell, FarmFood{*vnum, *quantity, *value});
    } else {
        // Reached for farm_enclosure only because HandleFarmPacket forwards just four headers. A
        // fifth header added there needs its own branch here.
        const auto enclosure = fields.TryIntIn(1, 0, 1000000);
        valid = fields.Count() == 2 && enclosure;
        if (valid) snapshot.Enclosure = *enclosure;
    }
    if (!valid) farmIncoming.reset();
}

// Publishes the pending snapshot. It is taken out of farmIncoming before the checks, so a failed
// check leaves the previous farmState on display and nothing pending.
void FamilyFarm::EndIncoming(const GamePacket& fields) {
    std::optional<FarmSnapshot> snapshot = std::exchange(farmIncoming, std::nullopt);
    if (!snapshot) return;
    const auto loyalty = fields.TryIntIn(1, 0, 100000);
    const auto hours = fields.TryIntIn(2, 0, 5000);
    // Catches a lost animal packet: if farm_begin announced 3 and 2 were added, the snapshot is
    // dropped.
    if (fields.Count() != 3 || !loyalty || !hours || snapshot->Animals.size() != snapshot->ExpectedAnimals) return;
    snapshot->Loyalty = *loyalty;
    snapshot->FeedHours = *hours;
    farmState = std::move(snapshot);
    farmBusy = false;
    // Opens the window only when the snapshot asks for it and the game page has a panel to hold
    // it. OpenFamilyFarm ends with its own refresh, so exactly one of the two branches redraws.
    if (farmState->Open && !farmWindowOpen && app_.gameWindows->Page() && app_.gameWindows->Page()->GetPanel()) {
        OpenFamilyFarm();
    } else {
        RefreshFamilyFarm();
    }
}

// Stores the latest gauges of one resident, independently of any snapshot and even with the window
// closed. An invalid packet keeps the older values.
void FamilyFarm::StoreVitals(const GamePacket& fields) {
    const auto entity = fields.TryIntIn(1, 1, INT32_MAX);
    const auto hp = fields.TryIntIn(2, 0, 100);
    const auto mp = fields.TryIntIn(3, 0, 100);
    const auto loyalty = fields.TryIntIn(4, 0, 1000);
    if (fields.Count() != 5 || !entity || !hp || !mp || !loyalty) return;
    // The cap limits new entities only; one already in the map is still updated when the map is
    // full.
    if (farmResidentVitals.size() >= FarmCapacity && !farmResidentVitals.contains(*entity)) return;
    farmResidentVitals[*entity] = FarmVitals{*hp, *mp, *loyalty};
}

// The window ----------------------------------------------------------------------------------------------------

void FamilyFarm::OpenFamilyFarm() {
    app_.npc->CloseNpcPanel();
    const ElementRef body = app_.gameWindows->OpenWindow(
        GameMenuPanel::FamilyFarm, MobileLanguage::Text("Family farm", "Ferme familiale"), WindowWidth);
    // Without a body nothing below runs, so farmWindowOpen is not set for a window that has no
    // content.
    if (!body) return;
    farmWindow = body;
    // Must be set before the refresh at the end, which returns early while the window counts as
    // closed.
    farmWindowOpen = true;
    farmTab = FarmTab::Animals;
    ElementRef tabs = MobileUi::Element("farm-tabs");
    // The inner lambda copies target because it runs on a later tap, long after this function's
    // locals are gone.
    const auto tab = [&](std::string caption, FarmTab target) {
        tabs->Add(MobileUi::Action(std::move(caption), [this, target] { SelectFarmTab(target); }));
    };
    tab("QelMates", FarmTab::Animals);
    tab(MobileLanguage::Text("Maintenance", "Entretien"), FarmTab::Maintenance);
    tab(MobileLanguage::Text("Feed storage", "Réserve de nourriture"), FarmTab::Food);
    tabs->Add(
        MobileUi::Action(MobileLanguage::Text("Refresh", "Actualiser"), [this] { SendFarmCommand("farm refresh"); }));
    body->Add(tabs);
    // Both labels start blank: RefreshFamilyFarm writes the summary, and UpdateFamilyFarm writes
    // the upkeep countdown as time passes.
    farmSummary = Miniland::MinilandLabel("");
    farmUpkeep = Miniland::MinilandLabel("");
    farmSummary->AddClass("farm-line");
    farmUpkeep->AddClass("farm-line");
    body->Add(farmSummary);
    body->Add(farmUpkeep);
    auto scroll = MobileUi::VerticalScroll();
    scroll->AddClass("farm-content-scroll");
    farmContent = MobileUi::Element("farm-content");
    scroll->Content().Add(farmContent);
    body->Add(scroll);
    RefreshFamilyFarm();
}

// Switching tabs drops a half-finished feed deposit or move, so the Food tab does not reopen
// waiting for a destination. The animal chosen for breeding is kept.
void FamilyFarm::SelectFarmTab(FarmTab tab) {
    farmTab = tab;
    farmFeedDeposit.reset();
    farmFeedMove.reset();
    RefreshFamilyFarm();
}

// Rebuilds the current tab from farmState instead of patching it, so it can follow any change of
// state. It returns without effect when the window is closed, another panel is showing or no
// snapshot has arrived. Elements made by an earlier call are thrown away, so references to them
// must not be kept.
void FamilyFarm::RefreshFamilyFarm() {
    if (!farmWindowOpen || app_.gameWindows->Panel() != GameMenuPanel::FamilyFarm || !farmState || !farmContent) {
        return;
    }
    // A new snapshot may lack the chosen animal, or the animal or the player may no longer
    // qualify. The choice is dropped before drawing, so the captions don't refer to it.
    if (farmBreedParent) {
        const FarmAnimal* chosen = farmState->FindAnimal(*farmBreedParent);
        if (!Manages() || !chosen || !chosen->CanBreed()) farmBreedParent.reset();
    }
    std::string summary = Text::Format("{0}/{1}  {2}  ·  ", farmState->Animals.size(), FarmCapacity, "QelMates");
    summary += farmState->Enclosure <= 0
                   ? MobileLanguage::Text("Residents are sheltered.", "Les résidents sont à l'abri.")
                   : Text::Format("{0}  {1}", MobileLanguage::Text("Enclosure", "Enclos"), farmState->Enclosure);
    if (farmSummary) farmSummary->SetText(std::move(summary));
    farmContent->Clear();
    // These clocks hold labels from the content just cleared. Without emptying the list, it would
    // grow with each redraw and UpdateFamilyFarm would keep writing to labels no longer shown.
    farmBreedingClocks.clear();
    farmFeedDetails.reset();
    switch (farmTab) {
        case FarmTab::Animals:
            for (const FarmAnimal& animal : farmState->Animals) DrawFarmAnimal(animal);
            break;
        case FarmTab::Maintenance:
            for (const auto& [slot, structure] : farmState->Structures) DrawFarmStructure(structure);
            break;
        case FarmTab::Food:
            DrawFarmFeed();
            break;
    }
    // Applied to the container after drawing, so newly made buttons are covered while a command is
    // pending. The tab row lies outside it and is not touched.
    farmContent->SetEnabled(!farmBusy);
}

// Draws one resident's row: portrait, title, gauges and, for a player who manages the farm, the
// breeding and release buttons. Handlers copy the id instead of the animal's address, since a new
// snapshot replaces the animals.
void FamilyFarm::DrawFarmAnimal(const FarmAnimal& animal) {
    ElementRef row = MobileUi::Element("farm-animal-row");
    auto portrait = std::make_shared<ui::Image>();
    portrait->AddClass("farm-animal-portrait");
    portrait->SetTexture(Party::PartyIcon("M", animal.Vnum));
    portrait->SetScaleMode(ui::ScaleMode::Fit);
    row->Add(std::move(portrait));
    ElementRef details = MobileUi::Element("farm-animal-details");
    std::string title = MobileLocalizedContent::MonsterName(animal.Vnum).value_or("QelMate");
    title += animal.Gender == 1 ? "  F" : "  M";
    if (animal.Baby) title += "  ·  " + MobileLanguage::Text("Baby", "Bébé");
    details->Add(Miniland::MinilandLabel(std::move(title)));
    if (!animal.Catcher.empty() && animal.Catcher != "-") {
        details->Add(
            Miniland::MinilandLabel(MobileLanguage::Text("Captured by", "Capturé par") + " " + animal.Catcher));
    }
    if (animal.Partner != "-") {
        // Left blank here; UpdateFamilyFarm fills it from the stored end time.
        LabelRef clock = Miniland::MinilandLabel("");
        details->Add(clock);
        farmBreedingClocks.emplace_back(clock, animal.BreedingUntil);
    }
    ElementRef gauges = MobileUi::Element("farm-gauges");
    AddFarmMeter(*gauges, MobileLanguage::Text("Loyalty", "Loyauté"), animal.Loyalty, 1000, "farm-loyalty");
    AddFarmMeter(*gauges, "HP", animal.HP, 100, "farm-health");
    AddFarmMeter(*gauges, "MP", animal.MP, 100, "farm-mana");
    details->Add(gauges);
    if (Manages()) {
        ElementRef actions = MobileUi::Element("farm-animal-actions");
        if (animal.CanBreed()) {
            const FarmAnimal* chosen = farmBreedParent ? farmState->FindAnimal(*farmBreedParent) : nullptr;
            // With nothing chosen, each row that can breed offers "Select for breeding". Once A is
            // chosen, A's row offers "Cancel pairing" and the others "Pair". An empty
            // farmBreedParent never equals an id, so the first test needs no separate check.
            std::string caption =
                farmBreedParent == animal.Id ? MobileLanguage::Text("Cancel pairing", "Annuler l'appariement")
                : chosen                     ? MobileLanguage::Text("Pair", "Accoupler")
                         : MobileLanguage::Text("Select for breeding", "Sélectionner pour la reproduction");
            auto pair = MobileUi::Action(std::move(caption), [this, id = animal.Id] { ChooseFarmPair(id); });
            // After a choice, rows of the same gender are disabled, except the chosen row itself,
            // which must stay usable to cancel.
            pair->SetEnabled(!chosen || chosen->Id == animal.Id || chosen->Gender != animal.Gender);
            actions->Add(std::move(pair));
        }
        if (animal.Entity > 0) {
            auto release = MobileUi::Action(MobileLanguage::Text("Release", "Libérer"),
                                            [this, id = animal.Id] { RequestFarmRelease(id); });
            // Reflects the inventory at drawing time only, so RequestFarmRelease looks for the
            // item again on the tap.
            release->SetEnabled(ReleaseItem().has_value());
            actions->Add(std::move(release));
        }
        details->Add(actions);
    }
    row->Add(details);
    farmContent->Add(row);
}

// Draws one structure with its durability meter, and a repair button when it is damaged and its
// material list is not empty.
void FamilyFarm::DrawFarmStructure(const FarmStructure& structure) {
    ElementRef row = MobileUi::Element("farm-structure-row");
    auto icon = std::make_shared<ui::Image>();
    icon->AddClass("farm-animal-portrait");
    icon->SetTexture(MobileItems::IconOf(structure.Vnum));
    icon->SetScaleMode(ui::ScaleMode::Fit);
    row->Add(std::move(icon));
    ElementRef details = MobileUi::Element("farm-structure-details");
    details->Add(Miniland::MinilandLabel(
        MobileItems::NameOf(structure.Vnum) + "  ·  " +
        (structure.Placed ? MobileLanguage::Text("Placed", "Placé") : MobileLanguage::Text("Stored", "Rangé"))));
    AddFarmMeter(*details, MobileLanguage::Text("Durability", "Durabilité"), structure.Durability, 10000,
                 "farm-health");
    // 10000 is full durability, so 9999 is the highest value that can be repaired.
    if (structure.Durability <= 9999 && !structure.Materials.empty()) {
        ElementRef actions = MobileUi::Element("farm-structure-actions");
        std::string materials;
        for (const auto& [item, quantity] : structure.Materials) {
            if (!materials.empty()) materials += "  ·  ";
            materials += Text::Format("{0} ×{1}", MobileItems::NameOf(item), quantity);
        }
        actions->Add(Miniland::MinilandLabel(std::move(materials)));
        const std::string caption = MobileLanguage::Text("Repair", "Réparer");
        // The handler keeps the slot, vnum and durability as drawn and compares them with the
        // current state. If a newer snapshot has changed any of them, the tap sends nothing.
        auto repair = MobileUi::Action(
            caption, [this, slot = structure.Slot, vnum = structure.Vnum, durability = structure.Durability] {
                if (!farmState) return;
                const auto current = farmState->Structures.find(slot);
                if (current == farmState->Structures.end() || current->second.Durability != durability ||
                    current->second.Vnum != vnum) {
                    return;
                }
                SendFarmCommand(Text::Format("farm repair {0} {1}", slot, durability));
            });
        repair->SetTooltip(caption);
        actions->Add(std::move(repair));
        details->Add(actions);
    }
    row->Add(details);
    farmContent->Add(row);
}

// Draws the food cells, the stored totals and a details area. A pending deposit or move puts the
// grid in destination mode, where a tap picks the target cell instead of opening a quantity
// prompt.
void FamilyFarm::DrawFarmFeed() {
    ElementRef cells = MobileUi::Element("farm-food-row");
    const bool choosing = farmFeedDeposit || farmFeedMove;
    const auto slotArt = MobileContentAssets::LoadTexture(std::string(MobileInventory::ArtPath) + "slot");
    for (std::int32_t cell = 0; cell < FoodCells; ++cell) {
        auto button = MobileUi::Action(
            "", [this, cell] { ChooseFarmFeedCell(cell); }, "exchange-cell");
        button->Style().SetWidth(ui::Length::Px(43));
        button->Style().SetHeight(ui::Length::Px(43));
        if (slotArt) button->Style().SetBackgroundImage(slotArt);
        const auto food = farmState->Food.find(cell);
        const bool filled = food != farmState->Food.end();
        // In destination mode empty cells can be tapped too. Otherwise a cell reacts only if it
        // holds food and the player manages the farm.
        button->SetEnabled(choosing || (filled && Manages()));
        if (filled) {
            button->SetTooltip(MobileItems::NameOf(food->second.Vnum));
            PlacedElements::TargetImage(*button, MobileItems::IconOf(food->second.Vnum), 4, 4, 34, 34);
            PlacedElements::TargetLabel(*button, 2, 25, 38, 16, "target-label")
                ->SetText(std::to_string(food->second.Quantity));
        }
        cells->Add(std::move(button));
    }
    farmContent->Add(cells);
    farmContent->Add(
        Miniland::MinilandLabel(Text::Format("{0}  {1}", MobileLanguage::Text("Stored loyalty", "Loyauté en réserve"),
                                             MobileLanguage::Number(farmState->Loyalty))));
    farmContent->Add(
        Miniland::MinilandLabel(Text::Format("{0}  {1}", MobileLanguage::Text("Feeding hours", "Heures de nourriture"),
                                             MobileLanguage::Number(farmState->FeedHours))));
    // Kept in a field because OpenFarmFoodDeposit replaces its contents and ChooseFarmFeedCell
    // hands it to the quantity prompt.
    farmFeedDetails = MobileUi::Element("farm-feed-details");
    if (choosing) {
        farmFeedDetails->Add(Miniland::MinilandLabel(
            MobileLanguage::Text("Choose a destination cell.", "Choisissez une case de destination.")));
        farmFeedDetails->Add(
            MobileUi::Action(MobileLanguage::Text("Cancel", "Annuler"), [this] { ClearFarmFeedSelection(); }));
    } else {
        farmFeedDetails->Add(MobileUi::Action(MobileLanguage::Text("Deposit food", "Déposer de la nourriture"),
                                              [this] { OpenFarmFoodDeposit(); }));
    }
    farmContent->Add(farmFeedDetails);
}

// Adds a caption such as "HP 80/100" with a bar below it. The max must not be zero, since it is
// the divisor.
void FamilyFarm::AddFarmMeter(ui::Element& parent, const std::string& caption, std::int32_t value, std::int32_t max,
                              std::string_view style) {
    ElementRef row = MobileUi::Element("farm-meter-row");
    row->Add(Miniland::MinilandLabel(
        Text::Format("{0} {1}/{2}", caption, MobileLanguage::Number(value), MobileLanguage::Number(max))));
    const ElementRef fill = NewFarmMeter(*row, style);
    // The product is widened to 64 bits so it cannot overflow, and the division drops the
    // fraction: 755 of 1000 gives 75 percent, 9999 of 10000 gives 99.
    fill->Style().SetWidth(ui::Length::Percent(static_cast<float>(static_cast<std::int64_t>(value) * 100 / max)));
    parent.Add(std::move(row));
}

// Returns the inner fill, not the meter, because the caller sets its width to show a value. The
// parent receives the surrounding meter.
ElementRef FamilyFarm::NewFarmMeter(ui::Element& parent, std::string_view style) {
    ElementRef meter = MobileUi::Element("farm-meter");
    ElementRef fill = MobileUi::Element(style);
    meter->Add(fill);
    parent.Add(std::move(meter));
    return fill;
}

// Player actions -------------------------------------------------------------------------------------------------

std::optional<MobileInventory::ItemSlot> FamilyFarm::ReleaseItem() const {
    if (!app_.gameInventory) return std::nullopt;
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        // Takes the first match, limited to bags 0 to 2. The caller needs the whole slot, as the
        // packet names both bag and position.
        if (item.Vnum == ReleaseVnum && item.Bag >= 0 && item.Bag <= 2) return item;
    }
    return std::nullopt;
}

// Uses the release item on a resident. It sends through SendGame directly, so unlike the farm
// commands it does not set farmBusy.
void FamilyFarm::RequestFarmRelease(const std::string& id) {
    if (!Manages() || farmBusy) return;
    const FarmAnimal* animal = farmState->FindAnimal(id);
    // Besides a valid entity, this needs vitals to have been received for it, with no "out" packet
    // since: the resident has to be present in the scene.
    if (!animal || animal->Entity <= 0 || !farmResidentVitals.contains(animal->Entity)) return;
    if (const auto item = ReleaseItem()) {
        app_.SendGame(Text::Format("u_i 2 {0} {1} {2}", animal->Entity, item->Bag, item->Slot));
    }
}

// Replaces the details area with the food the player can deposit, without a full refresh. The next
// RefreshFamilyFarm therefore removes the list again.
void FamilyFarm::OpenFarmFoodDeposit() {
    if (!app_.gameInventory || farmBusy || !farmFeedDetails) return;
    farmFeedDetails->Clear();
    auto choices = MobileUi::VerticalScroll();
    choices->AddClass("farm-food-choices");
    bool any = false;
    for (const MobileInventory::ItemSlot& item : app_.gameInventory->UnprotectedCarriedItems()) {
        if (item.Bag < 0 || item.Bag > 2 || !IsFoodItem(item.Vnum)) continue;
        any = true;
        choices->Content().Add(app_.personalShop->NpcCommerceRow(
            item.Vnum, Text::Format("{0} ×{1}", MobileItems::NameOf(item.Vnum), item.Quantity), "",
            [this, item] {
                // The item may have moved or been used since the list was drawn, so it is checked
                // again before it becomes the pending deposit.
                if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item)) return;
                farmFeedDeposit = item;
                // With farmFeedDeposit set, this redraw puts the grid in destination mode.
                RefreshFamilyFarm();
            },
            false));
    }
    if (!any) {
        choices->Content().Add(
            Miniland::MinilandLabel(MobileLanguage::Text("No food to deposit.", "Aucune nourriture à déposer.")));
    }
    farmFeedDetails->Add(choices);
    farmFeedDetails->Add(
        MobileUi::Action(MobileLanguage::Text("Cancel", "Annuler"), [this] { ClearFarmFeedSelection(); }));
}

// Leaves destination mode. Shared by the Cancel buttons and by the close callback of the quantity
// prompts.
void FamilyFarm::ClearFarmFeedSelection() {
    farmFeedDeposit.reset();
    farmFeedMove.reset();
    RefreshFamilyFarm();
}

// One tap has three meanings, tested in this order: the target of a pending deposit, the target of
// a pending move, or the cell to withdraw or move from.
void FamilyFarm::ChooseFarmFeedCell(std::int32_t cell) {
    if (farmBusy || !farmState) return;
    const auto close = [this] { ClearFarmFeedSelection(); };
    if (farmFeedDeposit) {
        // A copy, because the prompt answers later and farmFeedDeposit may have been cleared by
        // then.
        const MobileInventory::ItemSlot item = *farmFeedDeposit;
        app_.warehouse->ShowWarehouseQuantity(
            MobileItems::NameOf(item.Vnum), item.Quantity,
            [this, item, cell](std::int32_t count) {
                if (!app_.gameInventory || !app_.gameInventory->IsAvailableUnprotected(item)) return;
                SendFarmCommand(Text::Format("deposit {0} {1} {2} {3}", item.Bag, item.Slot, count, cell));
            },
            "Deposit", "Déposer", nullptr, farmFeedDetails, close);
        return;
    }
    // Placed after the deposit branch on purpose of order: depositing does not require managing
    // the farm, while moving and withdrawing do.
    if (!Manages()) return;
    if (farmFeedMove) {
        // Empties the pending move before anything else, so the refresh below draws the normal
        // grid whether or not a command is sent.
        const FeedMove move = *std::exchange(farmFeedMove, std::nullopt);
        const auto source = farmState->Food.find(move.Cell);
        // The source must still hold the same item in sufficient quantity. Moving 5 from cell 2 to
        // cell 4 sends "repos 2 5 4"; tapping cell 2 itself only cancels.
        if (cell != move.Cell && source != farmState->Food.end() && source->second.Vnum == move.Vnum &&
            source->second.Quantity >= move.Quantity) {
            SendFarmCommand(Text::Format("repos {0} {1} {2}", move.Cell, move.Quantity, cell));
        }
        RefreshFamilyFarm();
        return;
    }
    const auto food = farmState->Food.find(cell);
    if (food == farmState->Food.end()) return;
    const FarmFood held = food->second;
    app_.warehouse->ShowWarehouseQuantity(
        MobileItems::NameOf(held.Vnum), held.Quantity,
        [this, cell, held](std::int32_t count) {
            if (!Manages()) return;
            const auto current = farmState->Food.find(cell);
            // Compares the cell with the copy taken when the prompt opened, so a count chosen for
            // the old contents is not applied to different ones.
            if (current == farmState->Food.end() || !(current->second == held)) return;
            SendFarmCommand(Text::Format("withdraw {0} {1}", cell, count));
        },
        "Withdraw", "Retirer",
        [this, cell, held](std::int32_t count) {
            // The prompt's second action only records the source and count. The refresh then asks
            // for a destination, and the next tap on a cell completes the move.
            farmFeedMove = FeedMove{cell, held.Vnum, count};
            RefreshFamilyFarm();
        },
        farmFeedDetails, close);
}

// Clocks and resident gauges -------------------------------------------------------------------------------------

void FamilyFarm::BuildFarmSceneVitals(const ElementRef& page) {
    // The old elements belonged to an earlier page. Forgetting them lets UpdateFamilyFarm make new
    // gauges from farmResidentVitals, which is left untouched.
    farmSceneLayer.reset();
    farmSceneGauges.clear();
    if (!page || app_.journeys->worldMapId != MobileWorld::FamilyMinilandMap) return;
    if (auto sheet = MobileUi::LoadStyleSheet("Quorvel/MobileFamilyFarm")) page->AddStyleSheet(std::move(sheet));
    farmSceneLayer = MobileUi::Element("farm-scene-layer");
    // The layer lies over the page, so it must ignore picking or it would take taps meant for what
    // is beneath.
    farmSceneLayer->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(farmSceneLayer);
}

// Advances the countdowns and moves the scene gauges to follow the residents. The two halves are
// independent: gauges are updated even when the window is closed.
void FamilyFarm::UpdateFamilyFarm(double now) {
    // Rounds up so that a clock reaches zero only when its time has come, and never goes negative.
    // With 89.5 seconds left it gives 90, shown as 01:30.
    const auto left = [now](double end) { return static_cast<std::int64_t>(std::max(0.0, std::ceil(end - now))); };
    const auto show = [](ui::Label& label, std::string text) {
        // Writes only when the text differs, since most calls fall within the same displayed
        // second.
        if (label.Text() != text) label.SetText(std::move(text));
    };
    if (farmWindowOpen && farmUpkeep && farmState) {
        const std::int64_t s = left(farmState->UpkeepAt);
        show(*farmUpkeep, Text::Format("{0}  {1:00}:{2:00}", MobileLanguage::Text("Next upkeep", "Prochain entretien"),
                                       s / 60, s % 60));
        for (const auto& [label, end] : farmBreedingClocks) {
            const std::int64_t b = left(end);
            // Splits seconds into hours, minutes and seconds: 3661 is shown as 1:01:01.
            show(*label, Text::Format("{0}  {1}:{2:00}:{3:00}", MobileLanguage::Text("Breeding", "Reproduction"),
                                      b / 3600, (b / 60) % 60, b % 60));
        }
    }
    if (!farmSceneLayer || !farmSceneLayer->IsAttached() || !app_.world) return;
    for (const auto& [entity, vitals] : farmResidentVitals) {
        // Indexing creates four empty references the first time an entity is seen. Slot 0 is the
        // group and slots 1 to 3 are the loyalty, health and mana fills.
        std::array<ElementRef, 4>& gauges = farmSceneGauges[entity];
        if (!gauges[0]) {
            gauges[0] = MobileUi::Element("farm-scene-vitals");
            gauges[0]->SetPickingMode(ui::PickingMode::Ignore);
            gauges[1] = NewFarmMeter(*gauges[0], "farm-loyalty");
            gauges[2] = NewFarmMeter(*gauges[0], "farm-health");
            gauges[3] = NewFarmMeter(*gauges[0], "farm-mana");
            farmSceneLayer->Add(gauges[0]);
        }
        ui::Element& group = *gauges[0];
        glm::vec2 screen;
        const std::optional<ui::Vec2> point = app_.world->TryGetActorScreenPoint(2, entity, screen)
                                                  ? HudLayers::LayerPoint(*farmSceneLayer, screen)
                                                  : std::nullopt;
        // No screen point, or one that cannot be mapped to the layer, hides the group but keeps it
        // for when the resident comes back into view.
        group.SetVisible(point.has_value());
        if (!point) continue;
        // Loyalty runs to 1000, so a tenth of it is the percentage: 750 gives 75. HP and MP are
        // percentages already.
        gauges[1]->Style().SetWidth(ui::Length::Percent(static_cast<float>(vitals.Loyalty) * 0.1f));
        gauges[2]->Style().SetWidth(ui::Length::Percent(static_cast<float>(vitals.HP)));
        gauges[3]->Style().SetWidth(ui::Length::Percent(static_cast<float>(vitals.MP)));
        group.Style().SetTranslate(ui::Length::Px(point->x - 25), ui::Length::Px(point->y - 19));
    }
}

// Sends one farm command and returns true, or returns false having changed nothing. It allows one
// command at a time and only with the window open, a state loaded and the player on the family
// map.
bool FamilyFarm::SendFarmCommand(const std::string& packet) {
    if (!farmWindowOpen || farmBusy || !farmState || app_.journeys->worldMapId != MobileWorld::FamilyMinilandMap ||
        !app_.world) {
        return false;
    }
    // The farm's own object must still be placed in the slot the snapshot named; otherwise the
    // command has no farm to act on.
    const auto object = app_.world->minilandObjects.find(farmState->Slot);
    if (object == app_.world->minilandObjects.end() || !object->second.Placed) return false;
    // Set before the refresh, which reads it to disable the content while the answer is awaited.
    farmBusy = true;
    app_.SendGame(packet);
    RefreshFamilyFarm();
    return true;
}

// Handles the two-step choice of a pair. Tapping A stores it, tapping A again clears it, and
// tapping B of the other gender sends "farm breed A B". In the remaining cases the tapped animal
// becomes the new choice.
void FamilyFarm::ChooseFarmPair(const std::string& id) {
    if (!Manages() || farmBusy) return;
    const FarmAnimal* animal = farmState->FindAnimal(id);
    if (!animal || !animal->CanBreed()) return;
    if (farmBreedParent == id) {
        farmBreedParent.reset();
    } else if (const FarmAnimal* chosen = farmBreedParent ? farmState->FindAnimal(*farmBreedParent) : nullptr;
               chosen && chosen->CanBreed() && chosen->Gender != animal->Gender) {
        // The choice is emptied before sending because SendFarmCommand redraws the rows, which
        // should no longer show a pending pair.
        const std::string first = *std::exchange(farmBreedParent, std::nullopt);
        SendFarmCommand("farm breed " + first + " " + id);
        return;
    } else {
        farmBreedParent = id;
    }
    RefreshFamilyFarm();
}

// Forgets the window and both snapshots but keeps the residents' vitals, so their gauges stay in
// the scene. The earlier open flag is saved first, so a repeated call does not send "farm close"
// twice.
void FamilyFarm::CloseFamilyFarmWindow(bool informServer) {
    const bool wasOpen = farmWindowOpen;
    farmWindowOpen = false;
    farmBusy = false;
    farmState.reset();
    farmIncoming.reset();
    ResetFarmWindowView();
    farmWindow.reset();
    if (wasOpen && informServer) app_.SendWindowPacket("farm close");
}

// Drops the pending choices and the element references, leaving the open flag and farm state to
// the caller. With farmContent empty, RefreshFamilyFarm has nothing to draw into and returns.
void FamilyFarm::ResetFarmWindowView() {
    farmBreedParent.reset();
    farmFeedDetails.reset();
    farmFeedDeposit.reset();
    farmFeedMove.reset();
    farmContent.reset();
    farmUpkeep.reset();
    farmSummary.reset();
    farmBreedingClocks.clear();
}

// Clears everything, the scene gauges included, without telling the server.
void FamilyFarm::ResetFamilyFarm() {
    CloseFamilyFarmWindow(false);
    // The loop removes entries from farmSceneGauges, not from the map it walks, so its iterators
    // stay valid. The vitals are cleared only afterwards because they supply the ids.
    for (const auto& [entity, vitals] : farmResidentVitals) RemoveFarmSceneVitals(entity);
    farmResidentVitals.clear();
    app_.warehouse->CloseWarehouseHistory();
}

// Does nothing for an entity without a gauge, which is normal if its vitals arrived but were never
// drawn.
void FamilyFarm::RemoveFarmSceneVitals(std::int32_t id) {
    const auto gauge = farmSceneGauges.find(id);
    if (gauge == farmSceneGauges.end()) return;
    // Detached before the entry is erased, because the layer was given the group as well and
    // dropping this reference alone would not take it off the screen.
    if (gauge->second[0]) gauge->second[0]->RemoveFromHierarchy();
    farmSceneGauges.erase(gauge);
}

}  // namespace quorvel
