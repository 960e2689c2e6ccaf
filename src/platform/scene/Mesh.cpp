#include "platform/scene/Mesh.h"

#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace quorvel::scene {

static std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Mesh::Mesh() : id_(NextMeshId()) {}

// A copy is new geometry as far as renderers are concerned: it gets its own id.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions), normals(other.normals), uvs(other.uvs), colors(other.colors),
      indices(other.indices), id_(NextMeshId()), bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colors = other.colors;
    indices = other.indices;
    bounds_ = other.bounds_;
    id_ = NextMeshId();
    return *this;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 min = positions.front();
    glm::vec3 max = min;
    for (const glm::vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bounds_ = Bounds::FromMinMax(min, max);
}

std::shared_ptr<const Mesh> Mesh::Capsule() {
    static const std::shared_ptr<const Mesh> capsule = [] {
        constexpr int Segments = 16;
        constexpr int HemisphereRings = 4;
        constexpr float Radius = 0.5f;
        auto mesh = std::make_shared<Mesh>();
        // Rings from the top pole to the bottom one; each hemisphere's centre sits 0.5 from the middle.
        for (int ring = 0; ring <= 2 * HemisphereRings + 1; ++ring) {
            const bool top = ring <= HemisphereRings;
            const int step = top ? ring : ring - 1;
            const float latitude = glm::half_pi<float>() - glm::pi<float>() * static_cast<float>(step) / (2 * HemisphereRings);
            const float centreY = top ? 0.5f : -0.5f;
            for (int segment = 0; segment <= Segments; ++segment) {
                const float longitude =
                    -glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(segment) / Segments;
                const glm::vec3 normal(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                                       std::cos(latitude) * std::sin(longitude));
                mesh->positions.push_back(normal * Radius + glm::vec3(0, centreY, 0));
                mesh->normals.push_back(normal);
                mesh->uvs.emplace_back(static_cast<float>(segment) / Segments,
                                       static_cast<float>(ring) / (2 * HemisphereRings + 1));
            }
        }
        // Seen from outside, a ring's next segment lies to the right and the next ring below: a, b, c and a, c, d
        // are clockwise from the front.
        constexpr int Row = Segments + 1;
        for (int ring = 0; ring < 2 * HemisphereRings + 1; ++ring) {
            for (int segment = 0; segment < Segments; ++segment) {
                const auto a = static_cast<std::uint32_t>(ring * Row + segment);
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + Row + 1;
                const std::uint32_t d = a + Row;
                mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
            }
        }
        mesh->RecalculateBounds();
        return mesh;
    }();
    return capsule;
}

std::shared_ptr<const Mesh> Mesh::Quad() {
    static const std::shared_ptr<const Mesh> quad = [] {
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        mesh->normals.assign(4, glm::vec3(0, 0, -1));
        mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // Bottom-left, top-left, top-right is clockwise for a viewer on the −Z side.
        mesh->indices = {0, 3, 2, 0, 2, 1};
        mesh->RecalculateBounds();
        return mesh;
    }();
    return quad;
}

}  // namespace quorvel::scene
