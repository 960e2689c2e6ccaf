#include "world/AuthoredValues.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"

namespace quorvel::AuthoredValues {
namespace {

[[noreturn]] void Refuse(std::string_view component, std::string_view key, std::string_view wanted) {
    throw FormatError(std::string(component) + " needs " + std::string(wanted) + " in " + std::string(key));
}

}  // namespace

std::vector<float> Array(const nlohmann::json& member, std::string_view component, std::string_view key,
                         std::size_t count) {
    if (!member.is_array() || member.size() != count) Refuse(component, key, std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (const nlohmann::json& value : member) {
        if (!value.is_number()) Refuse(component, key, std::to_string(count) + " numbers");
        numbers.push_back(value.get<float>());
    }
    return numbers;
}

std::vector<float> Numbers(const nlohmann::json& values, std::string_view component, std::string_view key,
                           std::size_t count) {
    const auto found = values.find(key);
    if (found == values.end()) Refuse(component, key, std::to_string(count) + " numbers");
    return Array(*found, component, key, count);
}

std::vector<float> NumbersOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                             std::vector<float> fallback) {
    const auto found = values.find(key);
    return found == values.end() ? fallback : Array(*found, component, key, fallback.size());
}

std::int32_t IntegerOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                       std::int32_t fallback) {
    const auto found = values.find(key);
    if (found == values.end()) return fallback;
    if (!found->is_number_integer()) Refuse(component, key, "an integer");
    return found->get<std::int32_t>();
}

glm::vec3 MirroredPosition(const std::vector<float>& xyz) { return {-xyz[0], xyz[1], xyz[2]}; }

glm::quat MirroredRotation(const std::vector<float>& xyzw) { return {xyzw[3], xyzw[0], -xyzw[1], -xyzw[2]}; }

}  // namespace quorvel::AuthoredValues
