#pragma once

#include <map>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The HUD layers drawn over actors: nameplates and actor icons. Each comes with its feature;
// until then a HUD page has none of them.
class HudLayers {
public:
    explicit HudLayers(MobileApp& app) : app_(app) {}

    std::map<ActorKey, ElementRef> worldNameplates;
    std::vector<ElementRef> actorIcons;

    void BuildActorIcons(const ElementRef& page) {}
    void BuildWorldNameplates(const ElementRef& page) {}
    void HandleActorIconPacket(const GamePacket& fields) {}
    void HandleWorldNameplatePacket(const GamePacket& fields) {}
    void ResetWorldNameplates() { worldNameplates.clear(); }
    void UpdateActorIcons(double now) {}
    void UpdateWorldNameplates() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
