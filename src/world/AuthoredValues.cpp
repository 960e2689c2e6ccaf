/*
 * Reads numbers out of parsed JSON with strict checks and mirrors positions and rotations along x.
 * Numbers and NumbersOr look a member up and leave the checking to Array, as IntegerOr does with
 * Integer. Refusals go through Refuse, which throws, so a reader that returns has a complete
 * value.
 */
#include "world/AuthoredValues.h"

#include <cmath>
#include <cstdint>
#include <limits>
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
        // Beyond a float's range (or not finite) a number could not be used.
        const double number = value.is_number() ? value.get<double>() : std::numeric_limits<double>::quiet_NaN();
        // Written as a negated comparison because NaN fails it too, so non-numbers, marked as NaN
        // above, and values such as 1e39 end in the same refusal.
        if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
            Refuse(component, key, std::to_string(count) + " numbers");
        }
        numbers.push_back(static_cast<float>(number));
    }
    return numbers;
}

std::vector<float> Numbers(const nlohmann::json& values, std::string_view component, std::string_view key,
                           std::size_t count) {
    const auto found = values.find(key);
    if (found == values.end()) Refuse(component, key, std::to_string(count) + " numbers");
    return Array(*found, component, key, count);
}

// The fallback also sets the required length: with a fallback of three numbers, a member that is
// present must hold exactly three.
std::vector<float> NumbersOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                             std::vector<float> fallback) {
    const auto found = values.find(key);
    return found == values.end() ? fallback : Array(*found, component, key, fallback.size());
}

std::int32_t Integer(const nlohmann::json& member, std::string_view component, std::string_view key) {
    // The JSON library stores parsed non-negative integers as unsigned, so they are compared as
    // such before any narrowing.
    if (member.is_number_unsigned() && member.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(member.get<std::uint64_t>());
    }
    // An unsigned value that gets here, such as 3000000000, was too large above. Fractions are
    // refused even when whole, such as 2.0.
    if (!member.is_number_integer() || member.is_number_unsigned()) Refuse(component, key, "a 32-bit integer");
    const std::int64_t value = member.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        Refuse(component, key, "a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t IntegerOr(const nlohmann::json& values, std::string_view component, std::string_view key,
                       std::int32_t fallback) {
    const auto found = values.find(key);
    return found == values.end() ? fallback : Integer(*found, component, key);
}

// Needs at least three elements, which are not checked here; (1, 2, 3) becomes (-1, 2, 3).
glm::vec3 MirroredPosition(const std::vector<float>& xyz) { return {-xyz[0], xyz[1], xyz[2]}; }

// Needs four elements. The quaternion constructor takes w first, and mirroring x reverses turns
// about y and z but not about x: (0, 0.6, 0, 0.8) becomes w 0.8, x 0, y -0.6, z 0.
glm::quat MirroredRotation(const std::vector<float>& xyzw) { return {xyzw[3], xyzw[0], -xyzw[1], -xyzw[2]}; }

}  // namespace quorvel::AuthoredValues
