#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"
#include "world/MobileNavigation.h"
#include "world/MobilePlayerAppearance.h"

namespace quorvel {

// The map scene component on the application's scene object: map, actors, camera and effects. The scene comes
// with the world's own features; until then there is no map to show or hide.
class MobileWorld : public Component {
public:
    bool AutoRestEnabled = true;
    bool VisualEffectsEnabled = true;
    bool CriticalShakeEnabled = true;

    void Hide() {}
    void WakePlayer(double now) {}

    // The current map's walk grid. No miniland furniture is placed before the world shows miniland objects, so
    // there are no footprints to re-apply yet.
    MobileNavigation& Navigation() { return navigation; }
    // The joystick's next cell for a joystick vector in screen space, turned into a grid heading through the
    // camera (MobileNavigation::JoystickHeading). False while there is no camera, which comes with the scene.
    bool TryWalkStep(Cell cell, glm::vec2 input, Cell previousDirection, Cell& next) {
        next = cell;
        return false;
    }

    // The lobby carousel behind the character screens: the stage comes with the scene; until then the lobby
    // lists its characters on the page alone.
    void ShowCharacterCarousel(const std::vector<MobilePlayerAppearance>& slots, std::int32_t selected,
                               std::int32_t direction, const std::vector<std::int32_t>& companions,
                               std::int32_t summonedCompanions) {}
    // -1, 0 or +1: the side a viewport point (0..1, origin bottom-left) picks.
    std::int32_t LobbySideAt(ui::Vec2 point) const { return 0; }
    void RotateCharacter(float amount) {}
    void UpdateCharacterPreview(const MobilePlayerAppearance& look) {}

private:
    MobileNavigation navigation;
};

}  // namespace quorvel
