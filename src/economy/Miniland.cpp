/*
 * Keeps what the server reports about the miniland the player is in, and runs its window, its
 * scene editor and the use of placed objects. HandleMinilandPacket updates the shared fields and
 * the world's object list, then has the views rebuilt from them. Placing, moving, removing and
 * using are requests sent to the server; no code here changes an object's position itself.
 * minilandOwner and the current map decide what is allowed, while minilandEdit and
 * minilandSelection decide what a tap in the scene means. Buttons and callbacks carry an object's
 * slot and look the object up again when they run.
 */
#include "economy/Miniland.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Skills.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "economy/FamilyFarm.h"
#include "economy/GroundItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "world/MinilandObject.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr float WindowWidth = 518;
constexpr float IntroWidth = 360;
constexpr float MinimapGap = 2;

// Text arrives with '^' in place of spaces, so "My^garden" becomes "My garden". EditMinilandIntro
// does the reverse before sending.
std::string Spaced(std::string text) {
    std::ranges::replace(text, '^', ' ');
    return text;
}

std::string FamilyMinilandName() {
    return MobileLanguage::Text("Family Miniland", "Minipays familial");
}

}  // namespace

// Judged by the map id alone, so the id must already be that of the miniland when its packets
// arrive, or HandleMinilandPacket ignores them.
bool Miniland::InMiniland() const {
    const std::int32_t map = app_.journeys->worldMapId;
    return map == MobileWorld::PersonalMinilandMap || map == MobileWorld::FamilyMinilandMap;
}

bool Miniland::PersonalMiniland() const {
    return app_.journeys->worldMapId == MobileWorld::PersonalMinilandMap;
}

LabelRef Miniland::MinilandLabel(std::string text) {
    LabelRef label = MobileUi::PlainText(std::move(text), "miniland-label");
    label->SetPickingMode(ui::PickingMode::Position);
    return label;
}

// A vnum of 0 or less has no icon to look up, so the row then holds just the name.
ElementRef Miniland::MinilandItemRow(std::int32_t vnum, std::string name) {
    ElementRef row = MobileUi::Element("miniland-row");
    if (vnum > 0) {
        auto icon = std::make_shared<ui::Image>();
        icon->AddClass("miniland-icon");
        icon->SetTexture(MobileItems::IconOf(vnum));
        icon->SetScaleMode(ui::ScaleMode::Fit);
        icon->SetPickingMode(ui::PickingMode::Ignore);
        row->Add(std::move(icon));
    }
    row->Add(MinilandLabel(std::move(name)));
    return row;
}

// The vnum may still be unknown, as it can be filled in later from the bag by
// ReadMinilandBagNames. Until then a general word stands for the object.
std::string Miniland::MinilandObjectName(const MinilandObject& item) {
    if (item.Vnum > 0) return MobileItems::NameOf(item.Vnum);
    return item.Warehouse ? MobileLanguage::Text("Warehouse", "Entrepôt") : "Structure";
}

void Miniland::HandleMinilandPacket(const GamePacket& fields) {
    const std::size_t n = fields.Count();
    // Handled before the map test because the window also lists the bag's furniture outside a
    // miniland. The names of placed objects are matched only inside one.
    if ((fields.Is("inv") || fields.Is("ivn")) && n >= 2 && fields[1] == "3") {
        if (InMiniland()) ReadMinilandBagNames();
        RefreshMinilandPanel();
        return;
    }
    if (!InMiniland()) return;
    if (fields.Is("mlinfo")) {
        // Access must be 0 to 2 because it is used as the index into the three dropdown entries.
        // The numbers are checked before anything is stored, so a malformed packet leaves the old
        // state whole.
        const auto access = fields.TryInt(7);
        if (n != 10 || !fields.TryInt(2) || !fields.TryInt(4) || !fields.TryInt(5) || !access || *access < 0 ||
            *access > 2) {
            return;
        }
        ReadMinilandInfo(fields, true);
    } else if (fields.Is("mlinfobr")) {
        if (n != 7 || !fields.TryInt(3) || !fields.TryInt(4)) return;
        ReadMinilandInfo(fields, false);
    } else if (fields.Is("mlintro")) {
        if (n < 2) return;
        // The text may itself contain spaces and so span several fields; they are joined from the
        // first one on.
        minilandIntro = Spaced(fields.Join(1));
        RefreshMinilandPanel();
    } else if (fields.Is("mlpt")) {
        const auto points = fields.TryInt(1);
        if (n != 3 || !points || *points < 0) return;
        minilandPoints = *points;
        RefreshMinilandPanel();
        RefreshMinilandBuilding();
    } else if (fields.Is("mlobj") || fields.Is("mltobj") || fields.Is("mlmodel") || fields.Is("mlobjlst")) {
        // The order matters: the world updates its objects, the bag then gives them their vnums,
        // and the window and tools are drawn from the result.
        app_.world->HandleMinilandObjectPacket(fields);
        ReadMinilandBagNames();
        RefreshMinilandPanel();
        RefreshMinilandTools();
    } else if (fields.Is("mlo_info") || fields.Is("mlo_mg") || fields.Is("mlo_pmg")) {
        HandleMinilandBuildingPacket(fields);
    } else if (fields.Is("mapout") || fields.Is("mapclear")) {
        ResetMiniland();
    }
}

// The kind of packet decides the rights: mlinfo makes the player an owner, mlinfobr a visitor. The
// field positions differ between the two, which is why the branches read different indexes.
void Miniland::ReadMinilandInfo(const GamePacket& fields, bool owner) {
    // Set before ReadMinilandBagNames is called below, since that returns early for a visitor to a
    // personal miniland.
    minilandOwner = owner;
    minilandInfoKnown = true;
    if (owner) {
        // Cleared first so that an empty character slot does not leave the name of the last
        // miniland visited.
        minilandName.reset();
        if (PersonalMiniland()) {
            const auto& slot = app_.characters[static_cast<std::size_t>(app_.characterSlot)];
            if (slot) minilandName = slot->Name;
        } else {
            minilandName = FamilyMinilandName();
        }
        minilandIntro = Spaced(fields[9]);
        minilandPoints = fields.Int(2);
        minilandVisits = fields.Int(4);
        minilandVisitsTotal = fields.Int(5);
        minilandAccess = fields.Int(7);
        ReadMinilandBagNames();
    } else {
        minilandName = PersonalMiniland() ? fields[2] : FamilyMinilandName();
        minilandIntro = Spaced(fields[6]);
        minilandVisits = fields.Int(3);
        minilandVisitsTotal = fields.Int(4);
        // A visitor may not edit, so an editor still open is dropped here without sending "mledit
        // 0".
        minilandEdit = MinilandEdit::None;
        minilandSelection = -1;
    }
    RefreshMinilandPanel();
    RefreshMinilandTools();
}

void Miniland::ReadMinilandBagNames() {
    // In someone else's personal miniland the player's own bag says nothing about the objects, and
    // matching by slot would give them wrong names.
    if (!app_.gameInventory || (PersonalMiniland() && !minilandOwner)) return;
    for (const MinilandObject* object : app_.world->MinilandObjects()) {
        for (const MobileInventory::ItemSlot& item : app_.gameInventory->MinilandItems()) {
            // Goes through the world by slot because the listed objects are const. An object
            // without a matching bag slot keeps the vnum it has.
            if (item.Slot == object->Slot) app_.world->MinilandObjectAt(object->Slot).Vnum = item.Vnum;
        }
    }
}

// The bar and the editor -------------------------------------------------------------------------------------------

void Miniland::BuildMinilandHud(const ElementRef& page) {
    // The old elements are let go even when no bar is built, so that RefreshMinilandTools sees a
    // null bar on other maps and does nothing.
    minilandBar.reset();
    minilandHint.reset();
    minilandTools.reset();
    if (!InMiniland()) return;
    if (auto sheet = MobileUi::LoadStyleSheet(MinilandStyleSheet)) page->AddStyleSheet(std::move(sheet));
    minilandBar = MobileUi::Element("miniland-bar");
    // The bar itself lets taps through to the scene; its buttons still take theirs.
    minilandBar->SetPickingMode(ui::PickingMode::Ignore);
    minilandBar->Add(MobileUi::Action(
        MobileLanguage::Text("Map Design", "Aménagement"), [this] { OpenMiniland(); }, "miniland-menu-button"));
    minilandHint = MobileUi::PlainText("", "miniland-hint");
    minilandHint->SetPickingMode(ui::PickingMode::Ignore);
    minilandTools = MobileUi::Element("miniland-scene-tools");
    minilandTools->SetPickingMode(ui::PickingMode::Ignore);
    minilandBar->Add(minilandHint);
    minilandBar->Add(minilandTools);
    page->Add(minilandBar);
    // Keeps the bar just below the minimap whenever its layout changes: a minimap at y 10 with
    // height 150 puts the bar at 162.
    if (ui::Element* minimap = page->Query("mobile-minimap")) {
        ui::Element* bar = minilandBar.get();
        minimap->RegisterCallback<ui::GeometryChangedEvent>([bar, minimap](ui::GeometryChangedEvent&) {
            const ui::Rect at = minimap->LayoutRect();
            bar->Style().SetTop(ui::Length::Px(at.y + at.height + MinimapGap));
        });
    }
    // The page can be rebuilt during an edit, so the new bar takes over the current mode and
    // selection.
    RefreshMinilandTools();
}

// Rebuilds the tools from the edit mode and selection, and so has to be called after either
// changes. The bar stays hidden until an info packet has arrived.
void Miniland::RefreshMinilandTools() {
    if (!minilandBar) return;
    minilandBar->SetDisplayed(minilandInfoKnown);
    minilandTools->Clear();
    const bool editing = minilandEdit != MinilandEdit::None;
    minilandTools->SetDisplayed(editing);
    minilandHint->SetDisplayed(editing);
    if (!editing) return;
    const MinilandObject* selected = app_.world->FindMinilandObject(minilandSelection);
    // Separates the two uses of place mode: a placed selection can be adjusted, while an unplaced
    // one still waits for a cell.
    const bool placed = selected && selected->Placed;
    if (minilandEdit == MinilandEdit::Remove) {
        minilandHint->SetText(MobileLanguage::Text("Tap a structure to remove", "Touchez une structure à retirer"));
    } else {
        minilandHint->SetText(placed ? MinilandObjectName(*selected)
                                     : MobileLanguage::Text("Tap a cell to place the structure",
                                                            "Touchez une case pour placer la structure"));
    }
    if (placed && selected->Adjustable()) {
        const std::int32_t slot = selected->Slot;
        // Captures the slot by value, as the object may be gone by the time the button is pressed.
        const auto tool = [this, slot](std::string text, std::int32_t x, std::int32_t y) {
            minilandTools->Add(
                MobileUi::Action(std::move(text), [this, slot, x, y] { AdjustMinilandObject(slot, x, y); }));
        };
        // An offset of 0, 0 stands for rotation in AdjustMinilandObject; the four arrows below
        // each pass a step of one cell, with y growing downwards.
        tool(MobileLanguage::Text("Rotate", "Tourner"), 0, 0);
        tool("\u2039", -1, 0);
        tool("\u2303", 0, -1);
        tool("\u203a", 1, 0);
        tool("\u2304", 0, 1);
    }
    minilandTools->Add(MobileUi::Action(MobileLanguage::Text("Done", "Terminé"), [this] { CloseMinilandEditor(); }));
}

// With a placed slot the editor opens on its adjusting tools, with an unplaced one it waits for a
// cell, and -1 selects nothing.
void Miniland::BeginMinilandEdit(MinilandEdit mode, std::int32_t slot) {
    if (!minilandOwner) return;
    // The window is closed to leave the scene free for taps. Attacks, pickups and walking are then
    // dropped so that none of them goes on behind the editor.
    app_.gameWindows->Close();
    app_.skills->pendingAttack.reset();
    app_.skills->repeatingAttack.reset();
    app_.groundItems->CancelGroundPickup();
    Movement& movement = *app_.movement;
    movement.DropWorldInteraction();
    movement.walkRoute.reset();
    movement.portalArrivalPending = false;
    minilandEdit = mode;
    minilandSelection = slot;
    RefreshMinilandTools();
}

void Miniland::CloseMinilandEditor() {
    // Only place mode is ended with a packet, and only by an owner still inside; remove mode
    // closes without one.
    if (minilandEdit == MinilandEdit::Place && minilandOwner && InMiniland()) app_.SendGame("mledit 0");
    minilandEdit = MinilandEdit::None;
    minilandSelection = -1;
    RefreshMinilandTools();
}

// While the editor is open it uses up each tap, even one that misses the ground or changes
// nothing, and so returns true. It returns false only when there is no editing.
bool Miniland::TapMinilandEditor(ui::Vec2 viewport) {
    if (!InMiniland() || !minilandOwner || minilandEdit == MinilandEdit::None) return false;
    MobileWorld& world = *app_.world;
    const glm::vec2 point{viewport.x, viewport.y};
    Cell cell;
    if (!world.TryPickGroundCell(point, cell)) return true;
    const MinilandObject* picked = world.PickMinilandObject(point, cell);
    if (minilandEdit == MinilandEdit::Remove) {
        // The mode stays on afterwards, so several structures can be removed one after another.
        if (picked) RemoveMinilandObject(picked->Slot);
        return true;
    }
    // Tapping an adjustable structure selects it in place of the one being placed. Another kind of
    // structure falls through to the placement test.
    if (picked && picked->Adjustable()) {
        minilandSelection = picked->Slot;
        RefreshMinilandTools();
        return true;
    }
    const MinilandObject* selected = world.FindMinilandObject(minilandSelection);
    // A structure already placed is moved with the arrows, not by tapping a cell.
    if (!selected || selected->Placed) return true;
    // A warehouse in a personal miniland is sent without the local fit test; everything else has
    // to fit at the tapped cell first.
    if ((PersonalMiniland() && selected->Warehouse) ||
        world.MinilandPlacementFits(app_.journeys->worldMapId, *selected, cell)) {
        // The selection is kept, so once the object is reported as placed the tools can offer to
        // rotate and move it.
        app_.SendGame(Text::Format("addobj {0} {1} {2}", selected->Slot, cell.x, cell.y));
    } else {
        app_.notices->ShowTransient(
            MobileLanguage::Text("The structure does not fit here.", "La structure ne tient pas à cet endroit."), 0);
    }
    return true;
}

// The common gate for removing and adjusting. It returns null for visitors, on other maps, for
// unknown slots and for objects not placed.
const MinilandObject* Miniland::OwnedPlacedObject(std::int32_t slot) const {
    if (!minilandOwner || !InMiniland()) return nullptr;
    const MinilandObject* object = app_.world->FindMinilandObject(slot);
    return object && object->Placed ? object : nullptr;
}

void Miniland::RemoveMinilandObject(std::int32_t slot) {
    if (OwnedPlacedObject(slot)) app_.SendGame(Text::Format("rmvobj {0}", slot));
}

// Checks again at the press, since the mode or the object may have changed after the button was
// made. Slot 12 with (-1, 0) sends "movobj 12 -1 0", and with (0, 0) sends "rotobj 12".
void Miniland::AdjustMinilandObject(std::int32_t slot, std::int32_t x, std::int32_t y) {
    const MinilandObject* object = OwnedPlacedObject(slot);
    if (!object || minilandEdit != MinilandEdit::Place || !object->Adjustable()) return;
    app_.SendGame(x == 0 && y == 0 ? Text::Format("rotobj {0}", slot) : Text::Format("movobj {0} {1} {2}", slot, x, y));
}

// The Miniland window -------------------------------------------------------------------------------------------

void Miniland::OpenMiniland() {
    std::string title = minilandName.value_or(MobileLanguage::Text("Miniland", "Minipays"));
    // An owner sees the name of the editor as the title; for others it is the miniland's name, or
    // a general word while that is unknown.
    if (minilandOwner) title = MobileLanguage::Text("Map Design", "Aménagement");
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Miniland, std::move(title), WindowWidth);
    if (!body) return;
    minilandPanel = body;
    auto rows = MobileUi::VerticalScroll();
    rows->AddClass("miniland-rows");
    // The scroll view is kept apart from the panel because each refresh clears the panel and then
    // adds the same view again.
    minilandRows = rows;
    RefreshMinilandPanel();
}

void Miniland::RefreshMinilandPanel() {
    // Packets call this whether or not the window is open, so it does nothing unless this window
    // is the current one and both of its elements exist.
    if (app_.gameWindows->Panel() != GameMenuPanel::Miniland || !minilandPanel || !minilandRows) return;
    minilandPanel->Clear();
    // The cast relies on OpenMiniland having made minilandRows with VerticalScroll.
    auto& list = static_cast<ui::ScrollView&>(*minilandRows).Content();
    list.Clear();
    // Outside a miniland nothing can be placed, so the bag's furniture is listed without buttons.
    if (!InMiniland()) {
        minilandPanel->Add(MinilandLabel(MobileLanguage::Text("Enter Miniland to place furniture.",
                                                              "Entrez dans le Minipays pour placer des meubles.")));
        bool any = false;
        if (app_.gameInventory) {
            for (const MobileInventory::ItemSlot& item : app_.gameInventory->MinilandItems()) {
                list.Add(MinilandItemRow(item.Vnum, MobileItems::NameOf(item.Vnum)));
                any = true;
            }
        }
        if (!any) list.Add(MinilandLabel(MobileLanguage::Text("No furniture.", "Aucun meuble.")));
        minilandPanel->Add(minilandRows);
        return;
    }
    if (minilandName && !Text::IsBlank(*minilandName)) minilandPanel->Add(MinilandLabel(*minilandName));
    if (!Text::IsBlank(minilandIntro)) minilandPanel->Add(MinilandLabel(minilandIntro));
    if (PersonalMiniland() && minilandInfoKnown) {
        minilandPanel->Add(MinilandLabel(Text::Format("{0}  {1} / {2}", MobileLanguage::Text("Visits", "Visites"),
                                                      minilandVisits, minilandVisitsTotal)));
        if (minilandOwner) {
            ElementRef actions = MobileUi::Element("miniland-actions");
            actions->Add(MobileUi::Action("Introduction", [this] { EditMinilandIntro(); }));
            // The order of the entries is the access number itself: 0 open, 1 private, 2 locked.
            // Reordering them would change what is sent.
            auto access =
                std::make_shared<ui::Dropdown>("",
                                               std::vector<std::string>{MobileLanguage::Text("Open", "Ouvert"),
                                                                        MobileLanguage::Text("Private", "Privé"),
                                                                        MobileLanguage::Text("Locked", "Fermé")},
                                               minilandAccess);
            // Asks the server only for a value that differs from the known one. minilandAccess is
            // not changed here but by the next mlinfo.
            access->SetValueChanged([this](int index, const std::string&) {
                if (index != minilandAccess) app_.SendWindowPacket(Text::Format("mledit 2 {0}", index));
            });
            actions->Add(std::move(access));
            minilandPanel->Add(std::move(actions));
            minilandPanel->Add(MinilandLabel(
                Text::Format("{0}  {1}", MobileLanguage::Text("Production points", "Points de production"),
                             MobileLanguage::Number(minilandPoints))));
        }
    }
    AddMinilandRows(list);
    minilandPanel->Add(minilandRows);
    if (minilandOwner) {
        minilandPanel->Add(MobileUi::Action(MobileLanguage::Text("Remove in scene", "Retirer dans la scène"),
                                            [this] { BeginMinilandEdit(MinilandEdit::Remove, -1); }));
    }
}

void Miniland::AddMinilandRows(ui::Element& list) {
    for (const MinilandObject* object : app_.world->MinilandObjects()) {
        // Unplaced objects are listed for an owner alone, and only once their vnum is known.
        if (!object->Placed && (!minilandOwner || object->Vnum <= 0)) continue;
        ElementRef row = MinilandItemRow(object->Vnum, MinilandObjectName(*object));
        const std::int32_t slot = object->Slot;
        if (object->Placed) {
            if (CanUseMinilandObject(*object)) {
                row->Add(MobileUi::Action(MobileLanguage::Text("Use", "Utiliser"),
                                          [this, slot] { OpenMinilandObject(slot); }));
            }
            if (minilandOwner) {
                if (object->Adjustable()) {
                    row->Add(MobileUi::Action(MobileLanguage::Text("Adjust", "Ajuster"),
                                              [this, slot] { BeginMinilandEdit(MinilandEdit::Place, slot); }));
                }
                row->Add(MobileUi::Action(MobileLanguage::Text("Remove", "Retirer"),
                                          [this, slot] { RemoveMinilandObject(slot); }));
            }
        } else {
            // Opens the same mode as the adjust button; the editor tells the two apart by whether
            // the selected object is placed.
            row->Add(MobileUi::Action(MobileLanguage::Text("Place", "Placer"),
                                      [this, slot] { BeginMinilandEdit(MinilandEdit::Place, slot); }));
        }
        list.Add(std::move(row));
    }
}

void Miniland::EditMinilandIntro() {
    if (!minilandOwner || !PersonalMiniland()) return;
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::MinilandIntro, "Introduction", IntroWidth);
    if (!body) return;
    auto field = MobileUi::Field(*body, "Introduction", minilandIntro);
    field->SetMaxLength(IntroMaxLength);
    // The field is held weakly, so the button's callback does not keep it alive after the window
    // has gone.
    body->Add(MobileUi::Action(MobileLanguage::Text("Save", "Enregistrer"), [this, weak = std::weak_ptr(field)] {
        const auto shown = weak.lock();
        // The rights are tested again because the map or the ownership may have changed while the
        // text was being typed.
        if (shown && minilandOwner && PersonalMiniland()) {
            std::string text = shown->Value();
            // Line breaks become spaces before the trim, so those at the ends vanish too, and the
            // remaining spaces are then encoded to keep the text in one field. "Hi all" followed
            // by a line break is sent as "mledit 1 Hi^all".
            std::ranges::replace(text, '\r', ' ');
            std::ranges::replace(text, '\n', ' ');
            text = std::string(Text::TrimAscii(text));
            std::ranges::replace(text, ' ', '^');
            app_.SendWindowPacket("mledit 1 " + text);
        }
        // Goes back to the main window even if nothing was sent. The introduction shown there is
        // the old one until the server sends the new one.
        OpenMiniland();
    }));
}

// Using furniture and visits --------------------------------------------------------------------------------------

bool Miniland::CanUseMinilandObject(const MinilandObject& item) {
    // An object needs a real footprint to be walked to, and until an info packet arrives it is not
    // known whether the player is an owner.
    if (!item.Placed || item.Width <= 0 || item.Height <= 0 || !minilandInfoKnown) return false;
    // In a personal miniland the warehouse is for its owner; in the family one visitors may use it
    // as well.
    if (item.Warehouse) return minilandOwner || !PersonalMiniland();
    // Tested before the ownership check below, so visitors can use this one too.
    if (item.Vnum == 3192) return true;
    if (!minilandOwner) return false;
    return item.Vnum <= 0 || IsMinilandBuilding(item.Vnum);
}

// Returns false for a tap that hits no usable object, leaving it to the caller, unlike the editor,
// which keeps such taps.
bool Miniland::TapMinilandObject(ui::Vec2 viewport) {
    if (!InMiniland()) return false;
    const glm::vec2 point{viewport.x, viewport.y};
    Cell cell;
    if (!app_.world->TryPickGroundCell(point, cell)) return false;
    const MinilandObject* picked = app_.world->PickMinilandObject(point, cell);
    if (!picked || !CanUseMinilandObject(*picked)) return false;
    OpenMinilandObject(picked->Slot);
    return true;
}

void Miniland::OpenMinilandObject(std::int32_t slot) {
    const MinilandObject* object = app_.world->FindMinilandObject(slot);
    if (!object || !CanUseMinilandObject(*object)) return;
    app_.gameWindows->Close();
    // The cell nearest to the predicted position is fixed now; the object pointer is not kept for
    // the walk.
    const Cell target = object->ClosestCell(app_.movement->predictedCell);
    MobileWorld& world = *app_.world;
    app_.movement->ApproachWorldInteraction(
        target,
        [&world, slot, target] {
            // The object may be removed or moved while the player walks, so it must still be
            // placed and still cover the target cell.
            const MinilandObject* still = world.FindMinilandObject(slot);
            return still && still->Placed && still->Contains(target);
        },
        [this, slot] {
            // In a personal miniland the command must also name the owner, so nothing is sent
            // while that name is unknown. In the family miniland the slot is enough.
            if (!PersonalMiniland()) {
                app_.SendWindowPacket(Text::Format("useobj {0}", slot));
            } else if (minilandName && !minilandName->empty()) {
                app_.SendWindowPacket(Text::Format("useobj {0} {1}", *minilandName, slot));
            }
        });
}

void Miniland::JoinPersonalMiniland(std::int32_t owner) {
    // The player's own id is ignored before the windows are closed, so such a call has no effect.
    if (owner == app_.playerId) return;
    app_.gameWindows->Close();
    app_.SendGame(Text::Format("mjoin 1 {0}", owner));
}

// Returns to the state before any info packet, including the building and family farm parts that
// depend on it.
void Miniland::ResetMiniland() {
    if (app_.world) app_.world->ClearMinilandObjects();
    minilandOwner = false;
    minilandInfoKnown = false;
    minilandIntro.clear();
    minilandName.reset();
    minilandPanel.reset();
    minilandRows.reset();
    minilandPoints = 0;
    minilandVisits = 0;
    minilandVisitsTotal = 0;
    minilandAccess = 0;
    minilandEdit = MinilandEdit::None;
    minilandSelection = -1;
    ResetMinilandBuilding();
    app_.familyFarm->ResetFamilyFarm();
    // Comes last so that it sees the cleared state: with no info known the bar is hidden and its
    // tools are emptied.
    RefreshMinilandTools();
}

}  // namespace quorvel
