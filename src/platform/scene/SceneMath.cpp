#include "platform/scene/SceneMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
    // Rotation matrix of Y·X·Z: column 2 (the forward axis) is (sin yaw cos pitch, −sin pitch, cos yaw cos pitch),
    // row 1 is (sin roll cos pitch, cos roll cos pitch, −sin pitch).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinPitch = -m[2][1];
    const float cosPitch = std::hypot(m[2][0], m[2][2]);
    // atan2 keeps the pitch exact near the poles, where asin of a rounded sine would not.
    const float pitch = std::atan2(sinPitch, cosPitch);
    float yaw;
    float roll;
    if (cosPitch > 5e-4f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pole yaw and roll turn about the same axis: put it all into yaw. The threshold balances the roll
        // this leaves out against the rounding of the scaled-down entries above (both about 0.03° there).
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

bool IntersectRay(const Bounds& box, const Ray& ray, float& distance) {
    // Slabs: the ray's parameter interval inside each pair of parallel faces, intersected.
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    const glm::vec3 min = box.Min(), max = box.Max();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis], direction = ray.direction[axis];
        if (direction == 0) {
            if (origin < min[axis] || origin > max[axis]) return false;
            continue;
        }
        float near = (min[axis] - origin) / direction;
        float far = (max[axis] - origin) / direction;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

}  // namespace quorvel::scene
