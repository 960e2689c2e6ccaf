#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace quorvel {

// The camera settings a map model carries: the default heading and pitch and how far the player may orbit from
// them. Each is (centre, minus, plus) in degrees; minus and plus both 0 leave the angle free. Authored on map
// models (component type "MobileMapCamera" with `horizontal` and `vertical` arrays).
class MobileMapCamera final : public Component {
public:
    // Makes models able to carry the component; safe to call more than once.
    static void Register();

    glm::vec3 horizontal{0};
    glm::vec3 vertical{0};

    float Heading() const { return horizontal.x; }
    float Pitch() const { return vertical.x; }
    float ClampHeading(float degrees) const { return ClampAngle(degrees, horizontal); }
    float ClampPitch(float degrees) const { return ClampAngle(degrees, vertical); }

    // Limited to [centre − minus, centre + plus]; a free angle is kept within (−180, 180] of the centre.
    static float ClampAngle(float degrees, const glm::vec3& angles);
};

}  // namespace quorvel
