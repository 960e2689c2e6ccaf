#include "platform/scene/SceneMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace quorvel::scene {

glm::quat EulerRotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // Rotation matrix of Y·X·Z: m[2][1] (column 2, row 1) = −sin(pitch).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; put it all into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-12f) {
        // Up parallel to forward: any perpendicular serves, pick one that is stable.
        right = glm::cross(std::abs(f.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    right = glm::normalize(right);
    const glm::vec3 u = glm::cross(f, right);
    return glm::quat_cast(glm::mat3(right, u, f));
}

void Bounds::Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    // The extents of a transformed box are the absolute matrix times the extents (Arvo's method).
    const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1));
    const glm::mat3 m(matrix);
    glm::vec3 e(0);
    for (int column = 0; column < 3; ++column) e += glm::abs(m[column]) * extents[column];
    return {c, e};
}

}  // namespace quorvel::scene
