/*
 * Builds the camera component from its authored angle triples and limits a requested angle to
 * them. Loading fills the two triples, and the clamp is a static function of its arguments.
 */
#include "world/MobileMapCamera.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/AuthoredValues.h"

namespace quorvel {
namespace {

glm::vec3 ReadAngles(const nlohmann::json& values, const char* key) {
    const auto angles = AuthoredValues::Numbers(values, "MobileMapCamera", key, 3);
    return {angles[0], angles[1], angles[2]};
}

}  // namespace

void MobileMapCamera::Register() {
    scene::ComponentRegistry::Shared().Register("MobileMapCamera", [](SceneObject& node, const nlohmann::json& values) {
        auto& camera = node.AddComponent<MobileMapCamera>();
        camera.horizontal = ReadAngles(values, "horizontal");
        camera.vertical = ReadAngles(values, "vertical");
    });
}

float MobileMapCamera::ClampAngle(float degrees, const glm::vec3& angles) {
    const float centre = angles.x;
    const float minus = angles.y;
    const float plus = angles.z;
    // One non-zero side is enough to limit both: (0, 0, 30) allows 0 … 30.
    if (minus != 0 || plus != 0) {
        if (degrees < centre - minus) return centre - minus;
        if (degrees > centre + plus) return centre + plus;
        return degrees;
    }
    float turn = degrees - centre;
    // Flooring brings negative turns into 0 … 360 too. Around centre 10, −200 is a turn of −210,
    // becomes 150 and returns 160.
    turn -= std::floor(turn / 360) * 360;
    // Exactly 180 stays, which keeps the range open at −180.
    if (turn > 180) turn -= 360;
    return centre + turn;
}

}  // namespace quorvel
