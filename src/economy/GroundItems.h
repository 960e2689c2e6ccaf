#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;
class SceneObject;
namespace ui {
class Panel;
}

// Items and levers on the ground, their markers, and walking to pick them up. Each marker is a 300 × 72 document
// carried by a scene object that the world keeps at a constant screen size, turned to the camera; the document is
// drawn in the HUD's "ground-items" layer where that object projects.
class GroundItems {
public:
    static constexpr float GroundItemSize = 28;
    static constexpr float GroundItemLabelWidth = 300;
    static constexpr float GroundItemLabelHeight = 22;
    static constexpr float GroundItemHeight = 72;
    static constexpr double PickupFlightSeconds = 0.28;
    static constexpr double PickupReplySeconds = 4;
    // A tap picks a marker within this many panel pixels (squared).
    static constexpr float PickRadiusSquared = 324;
    // The actor type of "in" and "out" that names an item or lever lying on the map: a marker here, never an actor.
    static constexpr std::int32_t ActorType = 9;

    struct GroundItem {
        ::quorvel::Cell Cell;
        ElementRef Marker;
        SceneObject* Transform = nullptr;
        float IconOffset = 0;
        ui::Vec2 PanelPoint;
        bool Visible = false;
        bool MapButton = false;
    };
    struct CollectedItem {
        GroundItem Item;
        std::int32_t PickerType = 0;
        std::int32_t PickerId = 0;
        double PickedAt = 0;
    };
    struct RequestedPickup {
        std::int32_t Id = 0;
        double Deadline = 0;
    };
    struct PickupAction {
        std::string Reply;
        double Start = 0;
        double End = 0;
        ::quorvel::Cell Cell;
    };

    explicit GroundItems(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, GroundItem> groundItems;
    std::vector<CollectedItem> collectedItems;
    std::optional<std::int32_t> pickupDestination;
    std::optional<RequestedPickup> requestedPickup;
    std::optional<PickupAction> groundPickupAction;
    ElementRef groundItemsLayer;
    ElementRef pickupProgress;
    ElementRef pickupProgressFill;
    // The world-space panel all markers share, made with the first marker; destroyed with the app.
    std::shared_ptr<ui::Panel> groundItemPanel;

    void ApproachGroundItem(std::int32_t id);
    void BuildGroundItems(const ElementRef& page);
    void CancelGroundPickup();
    // What a new map must not show: the last map's markers and a pickup under way.
    void ClearMapGroundItems();
    void ClearGroundItemMarkers();
    void DrawGroundItems(double now);
    void HandleGroundItemPacket(const GamePacket& fields);
    // The nearest item within the radius (map buttons only when asked); the first of equally near ones wins.
    bool NearestLoot(ui::Vec2 origin, float radiusSquared, bool includeMapButtons, std::int32_t& id) const;
    void PickUpNearbyItem();
    void ResetGroundItems();
    bool TryPickGroundItem(ui::Vec2 panelPoint);
    void UpdateGroundItems(double now);

private:
    void AddGroundItem(const GamePacket& fields, std::size_t start, bool mapButton);
    static void AddGroundItemLabel(ui::Element& box, std::string text, float y);
    void RemoveGroundItem(std::int32_t id, std::int32_t pickerType, std::int32_t pickerId);
    static void DestroyGroundMarker(GroundItem& item);
    void StartGroundPickupAction(std::int32_t id, std::int32_t milliseconds, const std::string& packet, bool lever);
    void StopGroundPickupAction();
    void UpdateGroundPickupProgress(double now);
    void AnimateCollectedItems(double now, float screenPixelsPerUiUnit);
    // Places the marker's object and document for an anchor, whose panel point it gives; false when it is off
    // screen.
    bool PlaceMarker(GroundItem& item, const glm::vec3& anchor, float screenPixelsPerUiUnit, ui::Vec2& anchorPanel);
    bool PickupBlockedByRest() const;
    // The pickup may go on: connection, player and item as the bar needs them.
    bool PickupStillPossible(std::int32_t id) const;

    MobileApp& app_;
};

}  // namespace quorvel
