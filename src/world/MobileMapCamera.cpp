#include "world/MobileMapCamera.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace quorvel {
namespace {

glm::vec3 ReadAngles(const nlohmann::json& values, const char* key) {
    const auto found = values.find(key);
    if (found == values.end() || !found->is_array() || found->size() != 3 ||
        !std::all_of(found->begin(), found->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        throw FormatError(std::string("MobileMapCamera needs three numbers in ") + key);
    }
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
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
