#include "economy/GroundItems.h"

#include "app/MobileApp.h"

namespace quorvel {

void GroundItems::CancelGroundPickup() {
    if (pickupDestination) app_.movement.walkRoute.reset();
    pickupDestination.reset();
    requestedPickup.reset();
}

bool GroundItems::NearestLoot(ui::Vec2 origin, float radiusSquared, bool includeMapButtons, std::int32_t& id) const {
    bool found = false;
    float best = radiusSquared;
    for (const auto& [itemId, item] : groundItems) {
        if (item.MapButton && !includeMapButtons) continue;
        const float dx = item.X - origin.x;
        const float dy = item.Y - origin.y;
        const float distance = dx * dx + dy * dy;
        if (distance <= best && (!found || distance < best)) {
            best = distance;
            id = itemId;
            found = true;
        }
    }
    return found;
}

void GroundItems::ResetGroundItems() {
    CancelGroundPickup();
    ClearGroundItemMarkers();
    groundItems.clear();
    groundItemsLayer.reset();
}

}  // namespace quorvel
