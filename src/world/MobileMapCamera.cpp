#include "world/MobileMapCamera.h"

#include <cmath>

namespace quorvel {

float MobileMapCamera::ClampAngle(float degrees, const glm::vec3& angles) {
    const float centre = angles.x;
    const float minus = angles.y;
    const float plus = angles.z;
    if (minus != 0 || plus != 0) {
        if (degrees < centre - minus) return centre - minus;
        if (degrees > centre + plus) return centre + plus;
        return degrees;
    }
    float turn = degrees - centre;
    turn -= std::floor(turn / 360) * 360;
    if (turn > 180) turn -= 360;
    return centre + turn;
}

}  // namespace quorvel
