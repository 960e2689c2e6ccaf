#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/SceneMath.h"

namespace quorvel::scene {

// Triangle geometry in the scene's left-handed space: front faces wind clockwise as seen from their front. A mesh
// is immutable once shared (hold it by shared_ptr<const Mesh>); renderers upload it once per id.
class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;    // empty or one per position
    std::vector<glm::vec2> uvs;        // empty or one per position; v = 0 at the image's top row
    std::vector<glm::vec4> colors;     // empty or one per position, linear 0..1
    std::vector<std::uint32_t> indices;  // three per triangle, each below positions.size()

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::uint64_t Id() const { return id_; }
    // Box around the positions, computed once by RecalculateBounds (empty for no positions).
    const Bounds& LocalBounds() const { return bounds_; }
    void RecalculateBounds();
    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Unit primitives centred on the origin: a capsule 2 high and 1 wide along Y (the fallback actor body), and a
    // 1 × 1 quad in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<const Mesh> Capsule();
    static std::shared_ptr<const Mesh> Quad();

private:
    std::uint64_t id_;
    Bounds bounds_;
};

}  // namespace quorvel::scene
