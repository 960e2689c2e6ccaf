#pragma once

#include "platform/engine/Component.h"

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
};

}  // namespace quorvel
