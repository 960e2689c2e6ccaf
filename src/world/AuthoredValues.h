#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace quorvel::AuthoredValues {

// Readers for the values map components carry in model extras. A missing optional member gives the fallback; a
// member of the wrong shape throws FormatError naming the component and member, which refuses the model.
// `member` itself as `count` numbers.
std::vector<float> Array(const nlohmann::json& member, std::string_view component, std::string_view key,
                         std::size_t count);
std::vector<float> Numbers(const nlohmann::json& values, std::string_view component, std::string_view key,
                           std::size_t count);
std::vector<float> NumbersOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                             std::vector<float> fallback);
// `member` itself as a 32-bit integer.
std::int32_t Integer(const nlohmann::json& member, std::string_view component, std::string_view key);
std::int32_t IntegerOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                       std::int32_t fallback);

// Authored positions and rotations are in glTF's right-handed space: mirrored into the scene's as models are.
glm::vec3 MirroredPosition(const std::vector<float>& xyz);
glm::quat MirroredRotation(const std::vector<float>& xyzw);

}  // namespace quorvel::AuthoredValues
