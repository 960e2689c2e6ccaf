#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The scene's conventions: a left-handed, Y-up world with +Z forward and +X right. Euler angles are degrees,
// applied Z first, then X, then Y (so yaw turns the already pitched and rolled frame). Models made right-handed are
// turned into this space by negating X at import.
namespace quorvel::scene {

// Rotation of the Euler angles (degrees): q = yaw(Y) · pitch(X) · roll(Z).
glm::quat EulerRotation(const glm::vec3& degrees);
// Euler angles (degrees, each in [0, 360)) of a rotation; EulerRotation(EulerAngles(q)) equals q up to sign.
glm::vec3 EulerAngles(const glm::quat& rotation);
// The rotation whose +Z is `forward` and whose +Y is as close to `up` as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// An axis-aligned box by centre and half-size.
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    bool Empty() const { return extents.x <= 0 && extents.y <= 0 && extents.z <= 0; }
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
    // The box around this box's eight corners carried through `matrix`.
    Bounds Transformed(const glm::mat4& matrix) const;
};

struct Ray;
// Distance along `ray` to where it enters `box` (0 when it starts inside); false when it misses the box.
bool IntersectRay(const Bounds& box, const Ray& ray, float& distance);

// A half-line; `direction` has unit length.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 Point(float distance) const { return origin + direction * distance; }
};

}  // namespace quorvel::scene
