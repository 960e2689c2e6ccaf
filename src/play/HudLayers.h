#pragma once

#include <map>
#include <vector>

#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The HUD layers drawn over actors: nameplates, actor icons and the scene overlay.
class HudLayers {
public:
    explicit HudLayers(MobileApp& app) : app_(app) {}

    std::map<ActorKey, ElementRef> worldNameplates;
    std::vector<ElementRef> actorIcons;
    // Real time the dowsing overlay started; -1 when none.
    double dowsingStartedAt = -1;

    void ResetWorldNameplates() { worldNameplates.clear(); }

private:
    MobileApp& app_;
};

}  // namespace quorvel
