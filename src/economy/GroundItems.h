#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class MobileApp;
namespace ui {
class Panel;
}

// Items and levers on the ground, their markers, and walking to pick them up.
class GroundItems {
public:
    struct GroundItem {
        std::int32_t Vnum = 0;
        std::int32_t Quantity = 0;
        float X = 0;
        float Y = 0;
        bool MapButton = false;
    };
    struct CollectedItem {
        std::int32_t Id = 0;
        double StartedAt = 0;
    };

    explicit GroundItems(MobileApp& app) : app_(app) {}

    std::map<std::int32_t, GroundItem> groundItems;
    std::vector<CollectedItem> collectedItems;
    std::optional<std::int32_t> pickupDestination;
    std::optional<std::int32_t> requestedPickup;
    ElementRef groundItemsLayer;
    // The world-space panel all markers share, made with the first marker; destroyed with the app.
    std::shared_ptr<ui::Panel> groundItemPanel;

    void ApproachGroundItem(std::int32_t id) {}
    void BuildGroundItems(const ElementRef& page) {}
    void CancelGroundPickup();
    void ClearGroundItemMarkers() { collectedItems.clear(); }
    void DrawGroundItems(double now) {}
    void HandleGroundItemPacket(const GamePacket& fields) {}
    // The nearest item within the radius (map buttons only when asked); the first of equally near ones wins.
    bool NearestLoot(ui::Vec2 origin, float radiusSquared, bool includeMapButtons, std::int32_t& id) const;
    void ResetGroundItems();
    bool TryPickGroundItem(ui::Vec2 panelPoint) { return false; }
    void UpdateGroundItems(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
