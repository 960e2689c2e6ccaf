/*
 * Shows the items lying on the map as HUD markers and carries a pickup from the tap to the
 * server's answer. Packets fill and empty groundItems; a collected item can move on to
 * collectedItems, where its icon flies to the picker before it is destroyed. DrawGroundItems
 * projects the markers and stores the points and visibility that taps are tested against. A pickup
 * goes from pickupDestination while walking, to requestedPickup once "get" is sent, to
 * groundPickupAction while a delay runs, and CancelGroundPickup clears all three. BuildGroundItems
 * must have made the layer before items are accepted.
 */
#include "economy/GroundItems.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Companions.h"
#include "combat/Skills.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "economy/Exchange.h"
#include "economy/PlacedElements.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/StatusHud.h"
#include "play/WorldFrame.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// Left edge of the icon box inside the marker. Labels are children of that box, so they are
// shifted back by the same amount to start at the marker's edge.
constexpr float IconLeft = 136;
constexpr std::string_view LeverTexture = "Quorvel/Timespace/lever";

}  // namespace

// Markers ---------------------------------------------------------------------------------------------------------

void GroundItems::HandleGroundItemPacket(const GamePacket& fields) {
    if (fields.Is("in") && fields[1] == "9") {
        // Item number 1000 with "0" in field 9 is a lever; with "-1" there, the same number is an
        // ordinary item.
        if (fields[2] == "1000" && fields[9] == "0") {
            if (fields.Count() == 10) AddGroundItem(fields, 2, true);
        } else if (fields.Count() >= 10 && fields[9] == "-1") {
            AddGroundItem(fields, 2, false);
        }
    } else if (fields.Is("drop")) {
        // "drop" carries no type field, so its item data starts one field earlier than in "in".
        if (fields.Count() >= 6) AddGroundItem(fields, 1, false);
    } else if (fields.Is("get")) {
        const auto id = fields.TryInt(3);
        if (fields.Count() >= 5 && id) RemoveGroundItem(*id, fields.Int(1), fields.Int(2));
    } else if (fields.Is("out")) {
        const auto id = fields.TryInt(2);
        // Picker 0 means nobody took the item, so it vanishes without a flight.
        if (fields.Count() >= 3 && fields[1] == "9" && id) RemoveGroundItem(*id, 0, 0);
    } else if (fields.Is("delay")) {
        const auto milliseconds = Text::TryParseUInt(fields[1]);
        if (fields.Count() != 4 || !milliseconds || *milliseconds == 0 || *milliseconds > 65535) return;
        const std::string& reply = fields[3];
        if (fields[2] == "0" && reply.starts_with("#get^1^")) {
            // "#get^1^42^7^1" splits into five parts: player 42 picks up item 7. The whole text is
            // kept, because it is sent back unchanged when the delay ends.
            const auto parts = Text::Split(reply, '^');
            const auto owner = Text::TryParseInt(parts.size() == 5 ? parts[2] : "");
            const auto id = Text::TryParseInt(parts.size() == 5 ? parts[3] : "");
            if (owner && *owner == app_.playerId && id && parts[4] == "1") {
                StartGroundPickupAction(*id, static_cast<std::int32_t>(*milliseconds), reply, false);
            }
        } else if (fields[2] == "1" && reply.starts_with("#git^")) {
            // The item id follows the five characters of "#git^", so "#git^12" names item 12.
            if (const auto id = Text::TryParseInt(std::string_view(reply).substr(5))) {
                StartGroundPickupAction(*id, static_cast<std::int32_t>(*milliseconds), reply, true);
            }
        }
    } else if (fields.Is("mapout") || fields.Is("mapclear")) {
        CancelGroundPickup();
        // Emptying the layer only detaches elements; ClearGroundItemMarkers is still needed to
        // destroy the scene objects and forget the records.
        if (groundItemsLayer) groundItemsLayer->Clear();
        ClearGroundItemMarkers();
    }
}

// Start is the index of the item number; id, x, y and amount follow it. Id 0 is valid, while item
// number and amount must be positive. Without a loaded world and a layer the packet is dropped.
void GroundItems::AddGroundItem(const GamePacket& fields, std::size_t start, bool mapButton) {
    if (!app_.worldLoaded || !groundItemsLayer || !app_.world) return;
    const auto vnum = fields.TryInt(start), id = fields.TryInt(start + 1);
    const auto x = fields.TryInt(start + 2), y = fields.TryInt(start + 3), amount = fields.TryInt(start + 4);
    if (!vnum || *vnum <= 0 || !id || *id < 0 || !x || !y || !amount || *amount <= 0) return;
    // An id that is sent again replaces its item. The old marker has to be destroyed first, or its
    // scene object and element would outlive the record.
    if (auto old = groundItems.find(*id); old != groundItems.end()) {
        DestroyGroundMarker(old->second);
        groundItems.erase(old);
    }

    GroundItem item;
    item.Cell = {*x, *y};
    item.MapButton = mapButton;
    item.Transform = &app_.world->GetEngine().CreateObject(Text::Format("Ground item {0}", *id), nullptr);

    auto marker = MobileUi::Element("ground-item");
    marker->SetName(Text::Format("ground-item-{0}", *id));
    marker->SetPickingMode(ui::PickingMode::Ignore);
    // Hidden until DrawGroundItems has found a place for it.
    marker->SetDisplayed(false);
    marker->SetTooltip(mapButton ? MobileLanguage::Text("Lever", "Levier") : MobileItems::NameOf(*vnum));
    bool quest = false;
    if (!mapButton) {
        // The quest flag stands eight fields after the item number: field 10 of "in", field 9 of
        // "drop".
        const std::string& flag = fields[start + 8];
        quest = flag == "quest" || MobileItems::IsQuestItem(*vnum);
    }
    // Leaves room for the text above the icon: none for a lever, one line for an item, two for a
    // quest item.
    const float iconTop = mapButton ? 0 : quest ? 44 : 22;
    auto box = MobileUi::Element("ground-item-box");
    box->SetPickingMode(ui::PickingMode::Ignore);
    StatusHud::PositionStatusPart(*marker, box, IconLeft, iconTop, GroundItemSize, GroundItemSize);
    auto icon = mapButton ? MobileContentAssets::LoadTexture(LeverTexture) : MobileItems::IconOf(*vnum);
    if (icon) {
        PlacedElements::TargetImage(*box, std::move(icon), 0, 0, GroundItemSize, GroundItemSize);
    } else {
        auto missing = MobileUi::PlainText("?", "ground-item-missing");
        missing->SetPickingMode(ui::PickingMode::Ignore);
        StatusHud::PositionStatusPart(*box, missing, 0, 0, GroundItemSize, GroundItemSize);
    }
    if (!mapButton) {
        // The offset cancels iconTop, so the name starts at the marker's top whether the icon sits
        // at 22 or 44.
        AddGroundItemLabel(*box, Text::Format("{0} ({1})", MobileItems::NameOf(*vnum), *amount), -iconTop);
        if (quest) AddGroundItemLabel(*box, MobileLanguage::Text("(Quest)", "(Quête)"), GroundItemLabelHeight - iconTop);
    }
    StatusHud::PositionStatusPart(*groundItemsLayer, marker, 0, 0, GroundItemLabelWidth, GroundItemHeight);
    item.Marker = std::move(marker);
    // PlaceMarker shifts the marker by this amount. Added to iconTop it gives the same sum for
    // every kind, so icons sit at one height over the anchor however many labels they have.
    item.IconOffset = GroundItemLabelHeight - iconTop;
    groundItems[*id] = std::move(item);
}

void GroundItems::AddGroundItemLabel(ui::Element& box, std::string text, float y) {
    auto label = MobileUi::PlainText(std::move(text), "ground-item-label");
    label->SetPickingMode(ui::PickingMode::Ignore);
    StatusHud::PositionStatusPart(box, label, -IconLeft, y, GroundItemLabelWidth, GroundItemLabelHeight);
}

void GroundItems::RemoveGroundItem(std::int32_t id, std::int32_t pickerType, std::int32_t pickerId) {
    if (auto found = groundItems.find(id); found != groundItems.end()) {
        // Moved out before the erase, since the item may live on in collectedItems.
        GroundItem item = std::move(found->second);
        groundItems.erase(found);
        glm::vec3 target;
        // Only a picker of type 1 or 2 whose position is known gives the icon somewhere to fly;
        // otherwise the marker goes at once.
        if (!item.MapButton && (pickerType == 1 || pickerType == 2) && pickerId > 0 && app_.world &&
            app_.world->TryGetPickupTarget(pickerType, pickerId, target)) {
            // The labels stay behind; the icon flies.
            if (item.Marker && !item.Marker->Children().empty()) {
                const auto& children = item.Marker->Children().front()->Children();
                // Starts at 1 because AddGroundItem puts the icon, or its "?", into the box before
                // the labels.
                for (std::size_t i = 1; i < children.size(); ++i) children[i]->SetDisplayed(false);
            }
            collectedItems.push_back({std::move(item), pickerType, pickerId, app_.Now()});
        } else {
            DestroyGroundMarker(item);
        }
    }
    // Ends the player's own pickup of this item too, whoever took it.
    if (pickupDestination == id || (requestedPickup && requestedPickup->Id == id)) CancelGroundPickup();
}

// Pointer and marker are cleared afterwards, so a second call on the same item does nothing.
void GroundItems::DestroyGroundMarker(GroundItem& item) {
    if (item.Transform) {
        item.Transform->SetActive(false);
        item.Transform->Destroy();
        item.Transform = nullptr;
    }
    if (item.Marker) item.Marker->RemoveFromHierarchy();
    item.Marker.reset();
}

void GroundItems::ClearGroundItemMarkers() {
    for (auto& [id, item] : groundItems) DestroyGroundMarker(item);
    for (CollectedItem& flying : collectedItems) DestroyGroundMarker(flying.Item);
    groundItems.clear();
    collectedItems.clear();
}

// The HUD pass ----------------------------------------------------------------------------------------------------

bool GroundItems::PlaceMarker(GroundItem& item, const glm::vec3& anchor, float screenPixelsPerUiUnit,
                              ui::Vec2& anchorPanel) {
    // On failure neither the style nor anchorPanel is touched, so callers must use the point only
    // when this returns true.
    glm::vec2 screen;
    if (!item.Transform ||
        !app_.world->PlaceGroundMarker(*item.Transform, anchor, screenPixelsPerUiUnit, item.IconOffset, screen)) {
        return false;
    }
    // The document stands where its object projects: IconOffset document pixels below the anchor.
    anchorPanel = groundItemsLayer->GetPanel()->ScreenToPanel({screen.x, screen.y});
    const ui::Rect layer = groundItemsLayer->WorldBound();
    auto& style = item.Marker->Style();
    // Subtracting the layer's origin turns panel coordinates into layer coordinates; the half
    // sizes centre the marker on its point.
    style.SetLeft(ui::Length::Px(anchorPanel.x - layer.x - GroundItemLabelWidth / 2));
    style.SetTop(ui::Length::Px(anchorPanel.y + item.IconOffset - layer.y - GroundItemHeight / 2));
    return true;
}

void GroundItems::DrawGroundItems(double now) {
    if (!groundItemsLayer || !groundItemsLayer->GetPanel() || !app_.world) return;
    UpdateGroundPickupProgress(now);
    if (groundItems.empty() && collectedItems.empty()) return;
    const ui::Panel& panel = *groundItemsLayer->GetPanel();
    // Measures the scale by converting 100 screen pixels: if they span 50 panel units, there are 2
    // pixels per unit.
    const float screenPixelsPerUiUnit = 100 / (panel.ScreenToPanel({100, 0}).x - panel.ScreenToPanel({0, 0}).x);
    AnimateCollectedItems(now, screenPixelsPerUiUnit);
    for (auto& [id, item] : groundItems) {
        glm::vec3 anchor;
        ui::Vec2 at;
        const bool shown =
            app_.world->TryGetGroundItemPosition(item.Cell, anchor) && PlaceMarker(item, anchor, screenPixelsPerUiUnit, at);
        if (shown != item.Visible) {
            item.Marker->SetDisplayed(shown);
            item.Visible = shown;
        }
        if (!shown) continue;
        // Taps are compared with this anchor point, so it must be refreshed whenever the marker is
        // shown.
        item.PanelPoint = at;
        // The item being walked to or waited for is dimmed.
        const bool pending = pickupDestination == id || (requestedPickup && requestedPickup->Id == id);
        item.Marker->Style().SetOpacity(pending ? 0.65f : 1.0f);
    }
}

void GroundItems::AnimateCollectedItems(double now, float screenPixelsPerUiUnit) {
    // Runs backwards so that an erase does not shift entries still to be visited.
    for (std::size_t i = collectedItems.size(); i-- > 0;) {
        CollectedItem& flying = collectedItems[i];
        const double t = (now - flying.PickedAt) / PickupFlightSeconds;
        glm::vec3 from, to;
        // Both ends are looked up anew on each pass, so the icon follows a picker who moves. If
        // either end is gone, the flight stops early.
        if (t >= 1 || !app_.world->TryGetGroundItemPosition(flying.Item.Cell, from) ||
            !app_.world->TryGetPickupTarget(flying.PickerType, flying.PickerId, to)) {
            DestroyGroundMarker(flying.Item);
            collectedItems.erase(collectedItems.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float s = static_cast<float>(std::clamp(t, 0.0, 1.0));
        ui::Vec2 at;
        const bool shown = PlaceMarker(flying.Item, from + (to - from) * s, screenPixelsPerUiUnit, at);
        flying.Item.Marker->SetDisplayed(shown);
        // Fades slowly at first: halfway along the flight the opacity is still 0.75.
        flying.Item.Marker->Style().SetOpacity(1 - s * s);
    }
}

bool GroundItems::TryPickGroundItem(ui::Vec2 panelPoint) {
    std::optional<std::int32_t> picked;
    float best = PickRadiusSquared;
    for (const auto& [id, item] : groundItems) {
        if (!item.Visible) continue;
        const float dx = item.PanelPoint.x - panelPoint.x, dy = item.PanelPoint.y - panelPoint.y;
        const float distance = dx * dx + dy * dy;
        // An item exactly on the radius still counts, and of two equally near ones the later in
        // iteration order wins.
        if (distance > best) continue;
        best = distance;
        picked = id;
    }
    if (!picked) return false;
    ApproachGroundItem(*picked);
    return true;
}

// Origin and radius are in map cells, the radius squared. The id is written only when something is
// found.
bool GroundItems::NearestLoot(ui::Vec2 origin, float radiusSquared, bool includeMapButtons, std::int32_t& id) const {
    bool found = false;
    float best = radiusSquared;
    for (const auto& [itemId, item] : groundItems) {
        if (item.MapButton && !includeMapButtons) continue;
        const float dx = static_cast<float>(item.Cell.x) - origin.x;
        const float dy = static_cast<float>(item.Cell.y) - origin.y;
        const float distance = dx * dx + dy * dy;
        // The second test admits an item exactly on the radius while nothing is found yet; after
        // that only a strictly nearer one wins, so ties go to the first.
        if (distance < best || (distance == best && !found)) {
            best = distance;
            id = itemId;
            found = true;
        }
    }
    return found;
}

void GroundItems::PickUpNearbyItem() {
    const Cell at = app_.movement->predictedCell;
    std::int32_t id = 0;
    // A squared radius of 2 covers the player's cell and its eight neighbours: a diagonal
    // neighbour is 1 + 1 = 2 away, two cells straight on already 4. Levers are left out and need a
    // tap.
    if (NearestLoot({static_cast<float>(at.x), static_cast<float>(at.y)}, 2, false, id)) ApproachGroundItem(id);
}

// The pickup ------------------------------------------------------------------------------------------------------

bool GroundItems::PickupBlockedByRest() const {
    // A pending rest blocks like a real one, but a pending false does not lift the block while
    // playerResting is still set.
    return app_.movement->playerResting || app_.movement->pendingPlayerRest.value_or(false);
}

void GroundItems::ApproachGroundItem(std::int32_t id) {
    Movement& movement = *app_.movement;
    const auto found = groundItems.find(id);
    if (found == groundItems.end() || !app_.world || app_.world->PlayerDefeated() || app_.exchange->exchangePeer != 0 ||
        movement.joystickPointer >= 0) {
        return;
    }
    // Another tap on an item already asked for is ignored until the deadline, so "get" is not sent
    // twice for it.
    if (requestedPickup && requestedPickup->Id == id && app_.Now() < requestedPickup->Deadline) return;
    // Must come before pickupDestination is set below, because it clears that field.
    CancelGroundPickup();
    app_.skills->CancelAttackApproach();
    movement.worldInteraction.reset();
    app_.companions->FollowPlayerWithCompanions();
    // CancelGroundPickup drops the route only when a pickup was walking, so a route made for
    // something else is dropped here.
    movement.walkRoute.reset();
    pickupDestination = id;

    const Cell from = movement.stepEndsAt > 0 ? movement.stepCell : movement.predictedCell;
    const Cell cell = found->second.Cell;
    // The player need only come within one cell. Already that near, no route is made and
    // UpdateGroundItems can ask for the item once the player stands.
    if (!MobileNavigation::WithinWalkRange(from, cell, 1)) {
        std::deque<Cell> route;
        if (movement.canMove && movement.moveSpeed >= 1) route = app_.world->Navigation().FindWalkPath(from, cell, 1);
        if (route.empty()) {
            CancelGroundPickup();
            if (app_.worldFrame->target) app_.worldFrame->target->SetText("No path to that item.");
        } else {
            movement.walkRoute = std::move(route);
        }
    }
    // The destination is empty again if no path was found; only a pickup that goes ahead makes the
    // player stand up.
    if (pickupDestination) movement.TryStandPlayer(app_.Now());
}

// Asked again before "get" is sent and while the delay runs, since the item, the player or an
// exchange may have changed since the tap.
bool GroundItems::PickupStillPossible(std::int32_t id) const {
    const auto found = groundItems.find(id);
    return app_.game && app_.world && !app_.world->PlayerDefeated() && app_.exchange->exchangePeer == 0 &&
           found != groundItems.end() &&
           MobileNavigation::WithinWalkRange(app_.movement->predictedCell, found->second.Cell, 1);
}

void GroundItems::UpdateGroundItems(double now) {
    Movement& movement = *app_.movement;
    // While the delay runs, the request's deadline is not looked at, so a delay longer than the
    // reply time does not lose the request.
    if (groundPickupAction) {
        const bool goesOn = app_.game && app_.game->Active() && !PickupBlockedByRest() && requestedPickup &&
                            movement.predictedCell == groundPickupAction->Cell && PickupStillPossible(requestedPickup->Id);
        if (!goesOn) {
            CancelGroundPickup();
        } else if (now >= groundPickupAction->End) {
            // Copied first, because cancelling destroys the action that holds the text.
            const std::string reply = groundPickupAction->Reply;
            CancelGroundPickup();
            app_.SendGame(reply);
        }
    } else if (requestedPickup && now >= requestedPickup->Deadline) {
        requestedPickup.reset();
    }
    // Holds back until the last step has ended, the route is gone and the player stands. The
    // destination stays set meanwhile, so later calls try again.
    if (!pickupDestination || movement.stepEndsAt != 0 || movement.walkRoute || !movement.TryStandPlayer(now) ||
        PickupBlockedByRest()) {
        return;
    }
    // Taking the destination out makes this a single attempt: if the item is no longer possible,
    // nothing retries it.
    const std::int32_t id = *std::exchange(pickupDestination, std::nullopt);
    if (!PickupStillPossible(id)) return;
    movement.SendWalk();
    movement.portalArrivalPending = false;
    requestedPickup = RequestedPickup{id, now + PickupReplySeconds};
    app_.SendGame(Text::Format("get 1 {0} {1}", app_.playerId, id));
}

void GroundItems::StartGroundPickupAction(std::int32_t id, std::int32_t milliseconds, const std::string& packet,
                                          bool lever) {
    const double now = app_.Now();
    const auto found = groundItems.find(id);
    // Only a delay for the item just requested, before its deadline, starts an action. The reply
    // form must also fit the item: "#git" for a lever, "#get" for anything else.
    if (!app_.game || groundPickupAction || !requestedPickup || requestedPickup->Id != id ||
        now >= requestedPickup->Deadline || found == groundItems.end() || found->second.MapButton != lever) {
        return;
    }
    // A delay of 2000 ms beginning at 50 ends at 52. The player's cell is kept so that
    // UpdateGroundItems notices a move.
    groundPickupAction = PickupAction{packet, now, now + milliseconds / 1000.0, app_.movement->predictedCell};
    app_.world->SetGroundPickupGesture(true);
    auto bar = MobileUi::Element("ground-pickup-progress");
    bar->SetPickingMode(ui::PickingMode::Ignore);
    auto fill = MobileUi::Element("ground-pickup-progress-fill");
    fill->SetPickingMode(ui::PickingMode::Ignore);
    bar->Add(fill);
    auto caption = MobileUi::PlainText(lever ? MobileLanguage::Text("Activating…", "Activation…")
                                             : MobileLanguage::Text("Picking up…", "Ramassage…"),
                                       "ground-pickup-progress-caption");
    caption->SetPickingMode(ui::PickingMode::Ignore);
    bar->Add(caption);
    if (groundItemsLayer) groundItemsLayer->Add(bar);
    pickupProgress = std::move(bar);
    pickupProgressFill = std::move(fill);
}

// Counterpart of StartGroundPickupAction: it removes the bar and ends the gesture, which would
// otherwise stay switched on. Does nothing when no action runs.
void GroundItems::StopGroundPickupAction() {
    if (!groundPickupAction) return;
    groundPickupAction.reset();
    if (pickupProgress) pickupProgress->RemoveFromHierarchy();
    pickupProgress.reset();
    pickupProgressFill.reset();
    if (app_.world) app_.world->SetGroundPickupGesture(false);
}

void GroundItems::UpdateGroundPickupProgress(double now) {
    if (!groundPickupAction || !pickupProgress) return;
    glm::vec2 point;
    const ui::Panel* panel = groundItemsLayer->GetPanel();
    // With no screen point for the player the bar is hidden, but the action itself goes on.
    if (!app_.world->TryGetActorScreenPoint(1, app_.playerId, point)) {
        pickupProgress->SetDisplayed(false);
        return;
    }
    pickupProgress->SetDisplayed(true);
    const ui::Vec2 at = panel->ScreenToPanel({point.x, point.y});
    const ui::Rect layer = groundItemsLayer->WorldBound();
    auto& style = pickupProgress->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(at.x - layer.x - 55));
    style.SetTop(ui::Length::Px(at.y - layer.y - 30));
    const double span = groundPickupAction->End - groundPickupAction->Start;
    // After 500 ms of a 2000 ms action the bar is a quarter full. An action without length counts
    // as full, which avoids dividing by zero.
    const double share = span > 0 ? std::clamp((now - groundPickupAction->Start) / span, 0.0, 1.0) : 1.0;
    pickupProgressFill->Style().SetWidth(ui::Length::Percent(static_cast<float>(100 * share)));
}

void GroundItems::CancelGroundPickup() {
    // The route belongs to the pickup only while a destination is set; without one it may serve
    // another movement and is left alone.
    if (pickupDestination) app_.movement->walkRoute.reset();
    pickupDestination.reset();
    requestedPickup.reset();
    StopGroundPickupAction();
}

// Life ------------------------------------------------------------------------------------------------------------

void GroundItems::BuildGroundItems(const ElementRef& page) {
    // Removes an earlier layer with its items first, so building twice does not leave two layers.
    ResetGroundItems();
    auto layer = MobileUi::Element("ground-items");
    layer->SetName("ground-items");
    layer->SetPickingMode(ui::PickingMode::Ignore);
    page->Add(layer);
    groundItemsLayer = std::move(layer);
}

// Empties the map's items but keeps the layer, so new ones can be added straight away.
void GroundItems::ClearMapGroundItems() {
    CancelGroundPickup();
    ClearGroundItemMarkers();
}

// Drops the layer as well; from then on AddGroundItem ignores items until BuildGroundItems runs
// again.
void GroundItems::ResetGroundItems() {
    ClearMapGroundItems();
    if (groundItemsLayer) groundItemsLayer->RemoveFromHierarchy();
    groundItemsLayer.reset();
}

}  // namespace quorvel
