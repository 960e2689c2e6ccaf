#include "platform/scene/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

namespace quorvel::scene {
namespace {

// With the plain cross product, a triangle wound clockwise as seen from its front has (b − a) × (c − a) pointing
// to that front in our left-handed space: the quad's first triangle (−½, −½), (−½, ½), (½, ½) gives (0, 0, −1),
// towards a camera on the −Z side looking along +Z.
glm::vec3 FrontOf(const Mesh& mesh, std::size_t triangle) {
    const glm::vec3 a = mesh.positions[mesh.indices[3 * triangle]];
    const glm::vec3 b = mesh.positions[mesh.indices[3 * triangle + 1]];
    const glm::vec3 c = mesh.positions[mesh.indices[3 * triangle + 2]];
    return glm::cross(b - a, c - a);
}

void ExpectWellFormed(const Mesh& mesh) {
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(),
                            [&](std::uint32_t index) { return index < mesh.positions.size(); }));
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    for (const glm::vec3& normal : mesh.normals) EXPECT_NEAR(glm::length(normal), 1, 1e-5f);
    for (const glm::vec2& uv : mesh.uvs) {
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
    }
}

TEST(MeshTest, QuadFacesACameraLookingAlongZ) {
    const auto quad = Mesh::Quad();
    ExpectWellFormed(*quad);
    EXPECT_EQ(quad->TriangleCount(), 2u);
    EXPECT_EQ(quad->LocalBounds().center, glm::vec3(0));
    EXPECT_EQ(quad->LocalBounds().extents, glm::vec3(0.5f, 0.5f, 0));
    for (std::size_t t = 0; t < quad->TriangleCount(); ++t) {
        EXPECT_GT(glm::dot(FrontOf(*quad, t), glm::vec3(0, 0, -1)), 0) << "triangle " << t;
    }
    EXPECT_EQ(quad->normals.front(), glm::vec3(0, 0, -1));
    // v = 0 is the image's top row: the top-left corner (−½, ½) reads (0, 0).
    EXPECT_EQ(quad->uvs[3], glm::vec2(0, 0));
    EXPECT_EQ(quad->positions[3], glm::vec3(-0.5f, 0.5f, 0));
    EXPECT_EQ(Mesh::Quad(), quad) << "made once";
}

TEST(MeshTest, CapsuleIsTwoHighOneWideAndWindsClockwiseFromOutside) {
    const auto capsule = Mesh::Capsule();
    ExpectWellFormed(*capsule);
    EXPECT_EQ(capsule->LocalBounds().center, glm::vec3(0));
    EXPECT_NEAR(capsule->LocalBounds().extents.x, 0.5f, 1e-6f);
    EXPECT_NEAR(capsule->LocalBounds().extents.y, 1.0f, 1e-6f);
    EXPECT_NEAR(capsule->LocalBounds().extents.z, 0.5f, 1e-6f);
    std::size_t faces = 0;
    for (std::size_t t = 0; t < capsule->TriangleCount(); ++t) {
        const glm::vec3 front = FrontOf(*capsule, t);
        if (glm::length(front) < 1e-6f) continue;  // the poles' rows are degenerate
        ++faces;
        // Outward is away from the capsule's axis segment (y between −½ and ½).
        const glm::vec3 a = capsule->positions[capsule->indices[3 * t]];
        const glm::vec3 outward = a - glm::vec3(0, std::clamp(a.y, -0.5f, 0.5f), 0);
        EXPECT_GT(glm::dot(front, outward), 0) << "triangle " << t;
    }
    EXPECT_GT(faces, capsule->TriangleCount() / 2);
    for (std::size_t i = 0; i < capsule->positions.size(); ++i) {
        const glm::vec3 p = capsule->positions[i];
        const glm::vec3 outward = p - glm::vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0);
        EXPECT_NEAR(glm::length(outward), 0.5f, 1e-5f);
        EXPECT_GT(glm::dot(capsule->normals[i], outward), 0.49f);
    }
}

TEST(MeshTest, ACopyIsNewGeometry) {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {1, 2, 3}};
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.LocalBounds().Max(), glm::vec3(1, 2, 3));
    const Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id());
    EXPECT_EQ(copy.positions, mesh.positions);
    EXPECT_EQ(copy.LocalBounds().center, mesh.LocalBounds().center);
    Mesh assigned;
    const std::uint64_t before = assigned.Id();
    assigned = mesh;
    EXPECT_NE(assigned.Id(), before);
    EXPECT_NE(assigned.Id(), mesh.Id());
    EXPECT_TRUE(Mesh().LocalBounds().Empty());
}

}  // namespace
}  // namespace quorvel::scene
