#include "mapgen/MapGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "mapgen/GltfWriter.h"
#include "platform/scene/TinyGltf.h"

// Coordinates: the generator works in the scene's world space as a map stands there (model instantiated with scale
// (−1, 1, 1)). That space is also the file's glTF space, because the loader's import mirror and the instance's
// mirror cancel: cell (x, y) has its centre at X = −(x + 0.5) × 0.5, Z = (y + 0.5) × 0.5.
namespace quorvel::mapgen {
namespace {

constexpr float CellSize = 0.5f;
// Ground vertices every two cells: heights are smooth enough, and the files stay small.
constexpr float VertexSpacing = 1.0f;
constexpr int GroundLayer = 8;
const glm::vec3 LightDirection = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));

glm::vec2 CellCenter(float x, float y) { return {-(x + 0.5f) * CellSize, (y + 0.5f) * CellSize}; }

// Deterministic everywhere: only the engine's raw outputs are used, never a library distribution.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : engine_(seed) {}
    float Next() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
    float Range(float min, float max) { return min + Next() * (max - min); }

private:
    std::mt19937 engine_;
};

struct Obstacle {
    glm::vec2 center;       // world X, Z
    glm::vec2 halfSize;     // a rectangle's half extents, or (radius, 0) for a circle
    bool round = true;

    bool Covers(glm::vec2 point, float margin) const {
        const glm::vec2 d = glm::abs(point - center);
        if (round) return glm::dot(point - center, point - center) <= (halfSize.x + margin) * (halfSize.x + margin);
        return d.x <= halfSize.x + margin && d.y <= halfSize.y + margin;
    }
};

// Flat-shaded geometry with baked light in the vertex colours.
class MeshBuilder : public MeshData {
public:

    static glm::vec4 Lit(const glm::vec3& color, const glm::vec3& normal) {
        const float light = 0.58f + 0.42f * std::max(0.0f, glm::dot(normal, LightDirection));
        return {glm::min(color * light, glm::vec3(1)), 1};
    }

    // A convex polygon; its winding is chosen so the face looks away from `inside` (glTF's counter-clockwise
    // front, by the right-hand rule).
    void Face(std::vector<glm::vec3> points, const glm::vec3& inside, const glm::vec3& color) {
        glm::vec3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
        glm::vec3 centre(0);
        for (const auto& p : points) centre += p;
        centre /= static_cast<float>(points.size());
        if (glm::dot(normal, centre - inside) < 0) {
            std::reverse(points.begin(), points.end());
            normal = -normal;
        }
        normal = glm::normalize(normal);
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (const auto& p : points) {
            positions.push_back(p);
            colors.push_back(Lit(color, normal));
        }
        for (std::uint32_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    }

    void Box(const glm::vec3& min, const glm::vec3& max, const glm::vec3& color) {
        const glm::vec3 c = (min + max) * 0.5f;
        auto corner = [&](int i) { return glm::vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z); };
        constexpr std::array<std::array<int, 4>, 6> faces{{{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}}};
        for (const auto& f : faces) Face({corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])}, c, color);
    }

    // A pyramid over a regular polygon: tree crowns, roofs of round things.
    void Cone(const glm::vec3& base, float radius, float height, int sides, float turn, const glm::vec3& color) {
        const glm::vec3 apex = base + glm::vec3(0, height, 0);
        const glm::vec3 inside = base + glm::vec3(0, height * 0.3f, 0);
        std::vector<glm::vec3> ring;
        for (int i = 0; i < sides; ++i) {
            const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            ring.push_back(base + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
        }
        for (int i = 0; i < sides; ++i) Face({ring[i], ring[(i + 1) % sides], apex}, inside, color);
        Face(ring, inside, color * 0.6f);
    }

    // A ring wall (the well): `sides` boxes around a circle.
    void Ring(const glm::vec3& base, float radius, float thickness, float height, int sides, const glm::vec3& color) {
        for (int i = 0; i < sides; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
            auto at = [&](float a, float r, float y) { return base + glm::vec3(std::cos(a) * r, y, std::sin(a) * r); };
            const float inner = radius - thickness;
            const glm::vec3 mid = at((a0 + a1) * 0.5f, radius - thickness * 0.5f, height * 0.5f);
            Face({at(a0, radius, 0), at(a1, radius, 0), at(a1, radius, height), at(a0, radius, height)}, mid, color);
            Face({at(a0, inner, 0), at(a1, inner, 0), at(a1, inner, height), at(a0, inner, height)}, mid, color * 0.8f);
            Face({at(a0, inner, height), at(a1, inner, height), at(a1, radius, height), at(a0, radius, height)}, mid, color * 1.1f);
        }
    }

    // A house: walls, a gabled roof along X, a door on the +Z or −Z side facing `doorSide`.
    void House(const glm::vec2& centre, float ground, glm::vec2 half, float wallHeight, float doorSide,
               const glm::vec3& wall, const glm::vec3& roof) {
        const glm::vec3 min(centre.x - half.x, ground - 0.2f, centre.y - half.y);
        const glm::vec3 max(centre.x + half.x, ground + wallHeight, centre.y + half.y);
        Box(min, max, wall);
        const float eaves = 0.25f;
        const float ridge = wallHeight + half.y * 0.9f;
        const glm::vec3 inside(centre.x, ground + wallHeight + 0.2f, centre.y);
        const glm::vec3 a(min.x - eaves, max.y, min.z - eaves), b(max.x + eaves, max.y, min.z - eaves);
        const glm::vec3 c(max.x + eaves, max.y, max.z + eaves), d(min.x - eaves, max.y, max.z + eaves);
        const glm::vec3 r0(min.x - eaves, ground + ridge, centre.y), r1(max.x + eaves, ground + ridge, centre.y);
        Face({a, b, r1, r0}, inside, roof);
        Face({d, c, r1, r0}, inside, roof * 0.85f);
        Face({a, d, r0}, inside, wall * 0.9f);
        Face({b, c, r1}, inside, wall * 0.9f);
        // The door is a dark slab just proud of the wall.
        const float z = doorSide > 0 ? max.z + 0.02f : min.z - 0.06f;
        Box({centre.x - 0.3f, ground, z}, {centre.x + 0.3f, ground + 1.1f, z + 0.04f}, {0.28f, 0.18f, 0.1f});
    }
};

struct NamedPiece {
    std::string name;
    glm::vec3 origin;
    MeshBuilder mesh;
};

struct Blueprint {
    std::int32_t id;
    std::string name;
    std::int32_t width;
    std::int32_t height;
    std::int32_t spawnX;
    std::int32_t spawnY;
    std::array<std::uint8_t, 3> background;
    std::array<float, 3> horizontal;
    std::array<float, 3> vertical;
    std::function<float(glm::vec2)> surface;
    std::function<glm::vec3(glm::vec2, float)> groundColor;
    float waterLevel;  // below every point when there is no water
    std::vector<Obstacle> obstacles;
    MeshBuilder scenery;
    // Root nodes of their own beside the map's, each under its name at its origin: what the client finds by name.
    std::vector<NamedPiece> pieces;
};

// Ground heights on the vertex lattice, the single source of both the mesh and GroundHeight.
class Heightfield {
public:
    explicit Heightfield(const Blueprint& map)
        : columns_(static_cast<int>(std::ceil(map.width * CellSize / VertexSpacing)) + 1),
          rows_(static_cast<int>(std::ceil(map.height * CellSize / VertexSpacing)) + 1) {
        heights_.resize(static_cast<std::size_t>(columns_ * rows_));
        for (int j = 0; j < rows_; ++j) {
            for (int i = 0; i < columns_; ++i) heights_[Index(i, j)] = map.surface(Vertex(i, j));
        }
    }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    static glm::vec2 Vertex(int i, int j) { return {-static_cast<float>(i) * VertexSpacing, static_cast<float>(j) * VertexSpacing}; }
    float At(int i, int j) const { return heights_[Index(i, j)]; }

    // Quads split along the diagonal from (i, j) to (i + 1, j + 1), as the mesh's triangles are.
    float Height(glm::vec2 point) const {
        const float u = -point.x / VertexSpacing;
        const float v = point.y / VertexSpacing;
        if (u < 0 || v < 0 || u > static_cast<float>(columns_ - 1) || v > static_cast<float>(rows_ - 1)) return 0;
        const int i = std::min(static_cast<int>(u), columns_ - 2);
        const int j = std::min(static_cast<int>(v), rows_ - 2);
        const float fu = u - static_cast<float>(i);
        const float fv = v - static_cast<float>(j);
        const float a = At(i, j), b = At(i + 1, j), c = At(i, j + 1), d = At(i + 1, j + 1);
        return fu >= fv ? a + fu * (b - a) + fv * (d - b) : a + fv * (c - a) + fu * (d - c);
    }

private:
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(j * columns_ + i); }

    int columns_;
    int rows_;
    std::vector<float> heights_;
};

float PathDistance(glm::vec2 point, const std::vector<glm::vec2>& path) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a = path[i], b = path[i + 1];
        const float t = std::clamp(glm::dot(point - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(point - (a + (b - a) * t)));
    }
    return best;
}

glm::vec3 Varied(const glm::vec3& color, glm::vec2 point, float amount) {
    const float n = std::sin(point.x * 1.7f + std::cos(point.y * 1.3f)) * std::cos(point.y * 2.1f - point.x * 0.4f);
    return glm::clamp(color * (1.0f + amount * n), glm::vec3(0), glm::vec3(1));
}

void AddTree(Blueprint& map, const Heightfield& ground, glm::vec2 at, Draws& draws) {
    const float y = ground.Height(at);
    const float size = draws.Range(0.8f, 1.25f);
    map.scenery.Box({at.x - 0.12f, y - 0.1f, at.y - 0.12f}, {at.x + 0.12f, y + 0.9f * size, at.y + 0.12f}, {0.42f, 0.29f, 0.17f});
    const glm::vec3 leaves = Varied({0.2f, 0.48f, 0.22f}, at, 0.25f);
    map.scenery.Cone({at.x, y + 0.6f * size, at.y}, 0.75f * size, 1.3f * size, 7, draws.Range(0, 1), leaves);
    map.scenery.Cone({at.x, y + 1.25f * size, at.y}, 0.55f * size, 1.0f * size, 7, draws.Range(0, 1), leaves * 1.12f);
    map.obstacles.push_back({at, {0.35f, 0}, true});
}

void AddRock(Blueprint& map, const Heightfield& ground, glm::vec2 at, Draws& draws) {
    const float y = ground.Height(at);
    const float r = draws.Range(0.25f, 0.5f);
    map.scenery.Cone({at.x, y - 0.15f, at.y}, r, r * draws.Range(0.9f, 1.4f), 5, draws.Range(0, 1), Varied({0.55f, 0.55f, 0.58f}, at, 0.15f));
    map.obstacles.push_back({at, {r * 0.8f, 0}, true});
}

// The field's gathering node: a charred stump with embers glowing in its top, a node of its own standing on the
// centre of its cell, so that the client binds it by the pivot the server names.
void AddEmberStump(Blueprint& map, const Heightfield& ground) {
    const glm::vec2 at = CellCenter(FieldStumpX, FieldStumpY);
    MeshBuilder stump;
    // Weathered bark, light enough to read as wood on the grass; the top is burnt darker around its embers.
    const glm::vec3 bark{0.74f, 0.54f, 0.36f}, charred{0.48f, 0.37f, 0.28f}, ember{1.0f, 0.52f, 0.16f};
    constexpr int Sides = 9;
    std::vector<glm::vec3> top;
    for (int i = 0; i < Sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / Sides;
        top.push_back({std::cos(a) * 0.2f, 0.32f, std::sin(a) * 0.2f});
    }
    const glm::vec3 inside{0, 0.1f, 0};
    for (int i = 0; i < Sides; ++i) {
        const glm::vec3 a = top[i], b = top[(i + 1) % Sides];
        stump.Face({a - glm::vec3(0, 0.42f, 0), b - glm::vec3(0, 0.42f, 0), b, a}, inside, bark * (0.85f + 0.05f * static_cast<float>(i % 3)));
    }
    stump.Face(top, inside, charred);
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) + 0.4f;
        const glm::vec2 d{std::cos(a), std::sin(a)};
        stump.Box({d.x * 0.17f - 0.05f, -0.1f, d.y * 0.17f - 0.05f}, {d.x * 0.3f + 0.05f, 0.1f, d.y * 0.3f + 0.05f}, bark * 0.9f);
    }
    stump.Box({-0.08f, 0.34f, -0.04f}, {0.02f, 0.4f, 0.06f}, ember);
    stump.Box({0.03f, 0.34f, -0.09f}, {0.1f, 0.38f, -0.02f}, ember * 0.9f);
    stump.Box({-0.02f, 0.34f, 0.05f}, {0.07f, 0.37f, 0.12f}, glm::vec3(1.0f, 0.75f, 0.3f));
    map.pieces.push_back({std::to_string(FieldStumpNode), {at.x, ground.Height(at), at.y}, std::move(stump)});
    map.obstacles.push_back({at, {0.2f, 0}, true});
}

Blueprint Field() {
    Blueprint map{1, "Greenhill Field", 96, 96, 48, 52, {150, 186, 204}, {0, 60, 60}, {40, 8, 14}, {}, {}, 0.05f, {}, {}, {}};
    const glm::vec2 pond = CellCenter(70, 24);
    const std::vector<glm::vec2> path{CellCenter(2, 60), CellCenter(30, 56), CellCenter(48, 52), CellCenter(66, 60),
                                      CellCenter(94, 70)};
    const std::vector<glm::vec2> track{CellCenter(48, 52), CellCenter(44, 30), CellCenter(40, 2)};
    map.surface = [=](glm::vec2 p) {
        // Rolling ground that stays above the water everywhere but in the pond.
        float h = 0.9f + 0.5f * std::sin(p.x * 0.23f) * std::cos(p.y * 0.19f) + 0.3f * std::sin((p.x - p.y) * 0.11f);
        // A hill in the south-west, the pond's hollow in the north-east.
        const glm::vec2 hill = CellCenter(22, 80);
        h += 1.4f * std::exp(-glm::dot(p - hill, p - hill) / 60.0f);
        h -= 2.0f * std::exp(-glm::dot(p - pond, p - pond) / 10.0f);
        return h;
    };
    map.groundColor = [=](glm::vec2 p, float h) {
        const float road = std::min(PathDistance(p, path), PathDistance(p, track));
        if (h < map.waterLevel + 0.08f) return glm::vec3(0.76f, 0.7f, 0.5f);
        if (road < 0.7f) return Varied({0.58f, 0.45f, 0.3f}, p, 0.08f);
        if (road < 1.0f) return Varied({0.45f, 0.5f, 0.28f}, p, 0.1f);
        return Varied({0.33f + 0.05f * h, 0.56f + 0.04f * h, 0.27f}, p, 0.12f);
    };
    Heightfield ground(map);
    Draws draws(0x51ed);
    for (int placed = 0, tries = 0; placed < 46 && tries < 2000; ++tries) {
        const glm::vec2 at = CellCenter(draws.Range(3, 93), draws.Range(3, 93));
        const bool nearPath = std::min(PathDistance(at, path), PathDistance(at, track)) < 1.8f;
        const bool nearSpawn = glm::length(at - CellCenter(48, 52)) < 4;
        const bool wet = ground.Height(at) < map.waterLevel + 0.15f;
        bool crowded = false;
        for (const Obstacle& o : map.obstacles) crowded = crowded || glm::length(o.center - at) < 1.6f;
        if (nearPath || nearSpawn || wet || crowded) continue;
        if (placed % 3 == 2) {
            AddRock(map, ground, at, draws);
        } else {
            AddTree(map, ground, at, draws);
        }
        ++placed;
    }
    AddEmberStump(map, ground);
    // The pond's water surface.
    const float r = 2.6f;
    map.scenery.Face({{pond.x - r, map.waterLevel, pond.y - r}, {pond.x + r, map.waterLevel, pond.y - r},
                      {pond.x + r, map.waterLevel, pond.y + r}, {pond.x - r, map.waterLevel, pond.y + r}},
                     {pond.x, map.waterLevel - 1, pond.y}, {0.25f, 0.45f, 0.62f});
    return map;
}

Blueprint Village() {
    Blueprint map{2, "Village Square", 48, 48, 24, 30, {176, 166, 146}, {0, 45, 45}, {42, 8, 12}, {}, {}, -10.0f, {}, {}, {}};
    const glm::vec2 square = CellCenter(24, 24);
    map.surface = [=](glm::vec2 p) {
        // Flat in the square, a slight rise towards the edges.
        const float d = glm::length(p - square);
        return d < 6 ? 0.0f : 0.04f * (d - 6) * (d - 6) * 0.1f + 0.05f * std::sin(p.x * 0.7f) * std::sin(p.y * 0.5f);
    };
    map.groundColor = [=](glm::vec2 p, float) {
        const glm::vec2 d = glm::abs(p - square);
        if (d.x < 5.2f && d.y < 5.2f) {
            // Paving stones in a checker of two greys.
            const bool odd = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.y))) & 1;
            return odd ? glm::vec3(0.62f, 0.6f, 0.56f) : glm::vec3(0.55f, 0.53f, 0.5f);
        }
        if (d.x < 1.2f || d.y < 1.2f) return Varied({0.6f, 0.48f, 0.33f}, p, 0.06f);
        return Varied({0.38f, 0.55f, 0.3f}, p, 0.1f);
    };
    Heightfield ground(map);
    Draws draws(0x7a11);
    // Four houses around the square, doors towards it.
    struct HouseSpot {
        float x, y, halfX, halfY, door;
        glm::vec3 roof;
    };
    const HouseSpot houses[] = {{12, 12, 2.0f, 1.4f, 1, {0.66f, 0.26f, 0.2f}},
                                {36, 12, 1.8f, 1.3f, 1, {0.3f, 0.36f, 0.55f}},
                                {12, 37, 2.1f, 1.5f, -1, {0.56f, 0.32f, 0.22f}},
                                {37, 37, 1.7f, 1.3f, -1, {0.62f, 0.28f, 0.24f}}};
    for (const HouseSpot& h : houses) {
        const glm::vec2 at = CellCenter(h.x, h.y);
        map.scenery.House(at, ground.Height(at), {h.halfX, h.halfY}, 1.6f, h.door, {0.86f, 0.8f, 0.66f}, h.roof);
        map.obstacles.push_back({at, {h.halfX + 0.1f, h.halfY + 0.1f}, false});
    }
    // The well in the middle.
    map.scenery.Ring({square.x, 0, square.y}, 0.8f, 0.22f, 0.6f, 10, {0.6f, 0.58f, 0.55f});
    map.scenery.Box({square.x - 0.85f, 0.6f, square.y - 0.05f}, {square.x + 0.85f, 0.7f, square.y + 0.05f}, {0.4f, 0.28f, 0.16f});
    map.obstacles.push_back({square, {0.9f, 0}, true});
    // Fences along the north and south edges, with gaps for the roads.
    for (float x = 3; x < 45; x += 2) {
        if (std::abs(x - 24) < 3) continue;
        for (float y : {3.0f, 44.0f}) {
            const glm::vec2 at = CellCenter(x, y);
            const float g = ground.Height(at);
            map.scenery.Box({at.x - 0.5f, g + 0.3f, at.y - 0.04f}, {at.x + 0.5f, g + 0.38f, at.y + 0.04f}, {0.5f, 0.36f, 0.2f});
            map.scenery.Box({at.x - 0.06f, g - 0.1f, at.y - 0.06f}, {at.x + 0.06f, g + 0.5f, at.y + 0.06f}, {0.45f, 0.32f, 0.18f});
            map.obstacles.push_back({at, {0.5f, 0.1f}, false});
        }
    }
    const glm::vec2 trees[] = {CellCenter(5, 24), CellCenter(43, 24), CellCenter(20, 6), CellCenter(29, 42)};
    for (const glm::vec2& at : trees) AddTree(map, ground, at, draws);
    return map;
}

// Walls of that thickness and height along the map's outer cells, inside its edge.
void AddBoundaryWalls(Blueprint& map, float thick, float height, glm::vec3 wall) {
    const glm::vec2 low = CellCenter(0, 0);
    const glm::vec2 high = CellCenter(static_cast<float>(map.width - 1), static_cast<float>(map.height - 1));
    map.scenery.Box({high.x - 0.25f, 0, low.y - 0.25f}, {low.x + 0.25f, height, low.y - 0.25f + thick}, wall);
    map.scenery.Box({high.x - 0.25f, 0, high.y + 0.25f - thick}, {low.x + 0.25f, height, high.y + 0.25f}, wall);
    map.scenery.Box({low.x + 0.25f - thick, 0, low.y - 0.25f}, {low.x + 0.25f, height, high.y + 0.25f}, wall);
    map.scenery.Box({high.x - 0.25f, 0, low.y - 0.25f}, {high.x - 0.25f + thick, height, high.y + 0.25f}, wall);
}

// The personal miniland: a flat wooden floor inside low walls, left bare for the furniture the server places.
Blueprint Miniland() {
    Blueprint map{MinilandMapId, "Miniland", 28, 28, 14, 16, {122, 150, 128}, {0, 40, 40}, {40, 8, 12}, {}, {}, -10.0f, {}, {}, {}};
    map.surface = [](glm::vec2) { return 0.0f; };
    map.groundColor = [](glm::vec2 p, float) {
        // Planks along X, every other row a shade darker.
        const bool odd = static_cast<int>(std::floor(p.y * 2.5f)) & 1;
        return Varied(odd ? glm::vec3(0.62f, 0.46f, 0.3f) : glm::vec3(0.68f, 0.51f, 0.33f), p, 0.05f);
    };
    AddBoundaryWalls(map, 0.2f, 0.7f, {0.82f, 0.78f, 0.7f});
    return map;
}

// The family miniland: a meadow inside a low fence, the farm's trodden yard in the north where the barn stands,
// a path down to where the family arrives, and a tree in each corner.
Blueprint FamilyMiniland() {
    Blueprint map{FamilyMinilandMapId, "Family Farm", 28, 28, 14,     20, {146, 182, 200},
                  {0, 40, 40},         {40, 8, 12},   {}, {}, -10.0f, {}, {}, {}};
    map.surface = [](glm::vec2) { return 0.0f; };
    const glm::vec2 yardLow = CellCenter(7, 4), yardHigh = CellCenter(20, 12);
    const std::vector<glm::vec2> path{CellCenter(14, 12), CellCenter(14, 22)};
    map.groundColor = [=](glm::vec2 p, float) {
        // CellCenter mirrors x, so the yard's x runs from its high cell down to its low one.
        const bool yard = p.x <= yardLow.x && p.x >= yardHigh.x && p.y >= yardLow.y && p.y <= yardHigh.y;
        if (yard) return Varied({0.6f, 0.48f, 0.32f}, p, 0.1f);
        if (PathDistance(p, path) < 0.55f) return Varied({0.56f, 0.46f, 0.32f}, p, 0.08f);
        return Varied({0.38f, 0.6f, 0.3f}, p, 0.12f);
    };
    AddBoundaryWalls(map, 0.12f, 0.45f, {0.55f, 0.4f, 0.24f});
    Heightfield ground(map);
    Draws draws(0x3000);
    for (const glm::vec2 at : {CellCenter(3, 3), CellCenter(24, 3), CellCenter(3, 24), CellCenter(24, 24)}) {
        AddTree(map, ground, at, draws);
    }
    return map;
}

// The time-space hall: grey flagstones inside dark walls, a dais at the north end where the exit opens.
Blueprint TimespaceHall() {
    Blueprint map{TimespaceMapId, "Time-Space Hall", 24, 24, 12,     18, {34, 30, 52},
                  {0, 40, 40},    {40, 8, 12},       {}, {}, -10.0f, {}, {}, {}};
    map.surface = [](glm::vec2) { return 0.0f; };
    const glm::vec2 dais = CellCenter(12, 4);
    map.groundColor = [=](glm::vec2 p, float) {
        if (glm::length(p - dais) < 1.4f) return glm::vec3(0.52f, 0.42f, 0.7f);
        const bool odd = (static_cast<int>(std::floor(p.x * 1.5f)) + static_cast<int>(std::floor(p.y * 1.5f))) & 1;
        return Varied(odd ? glm::vec3(0.5f, 0.5f, 0.54f) : glm::vec3(0.44f, 0.44f, 0.48f), p, 0.04f);
    };
    AddBoundaryWalls(map, 0.25f, 1.1f, {0.24f, 0.22f, 0.3f});
    // Four pillars around the middle, each a blocked cell.
    for (const glm::vec2 cell : {glm::vec2(7, 9), glm::vec2(17, 9), glm::vec2(7, 15), glm::vec2(17, 15)}) {
        const glm::vec2 at = CellCenter(cell.x, cell.y);
        map.scenery.Box({at.x - 0.2f, 0, at.y - 0.2f}, {at.x + 0.2f, 1.4f, at.y + 0.2f}, {0.6f, 0.58f, 0.66f});
        map.obstacles.push_back({at, {0.2f, 0.2f}, false});
    }
    return map;
}

// The raid's crypt: ash-grey slabs between two rows of pillars, a path of darker slabs from the entrance in the
// south to the boss's dais in the north, a brazier on each side of the dais.
Blueprint RaidCrypt() {
    Blueprint map{RaidMapId,   "Crypt of Ash", 28, 32, 14,     25, {26, 20, 24},
                  {0, 40, 40}, {42, 8, 12},    {}, {}, -10.0f, {}, {}, {}};
    map.surface = [](glm::vec2) { return 0.0f; };
    const glm::vec2 dais = CellCenter(RaidDaisX, RaidDaisY);
    const float path = CellCenter(14, 0).x;
    map.groundColor = [=](glm::vec2 p, float) {
        if (glm::length(p - dais) < 2.0f) return glm::vec3(0.55f, 0.22f, 0.16f);
        if (std::abs(p.x - path) < 0.7f) return Varied(glm::vec3(0.3f, 0.28f, 0.3f), p, 0.03f);
        const bool odd = (static_cast<int>(std::floor(p.x * 1.2f)) + static_cast<int>(std::floor(p.y * 0.8f))) & 1;
        return Varied(odd ? glm::vec3(0.46f, 0.44f, 0.42f) : glm::vec3(0.4f, 0.38f, 0.37f), p, 0.04f);
    };
    AddBoundaryWalls(map, 0.3f, 1.4f, {0.2f, 0.17f, 0.2f});
    for (float y = 9; y <= 25; y += 4) {
        for (const float x : {8.0f, 20.0f}) {
            const glm::vec2 at = CellCenter(x, y);
            map.scenery.Box({at.x - 0.22f, 0, at.y - 0.22f}, {at.x + 0.22f, 1.6f, at.y + 0.22f}, {0.34f, 0.3f, 0.32f});
            map.obstacles.push_back({at, {0.22f, 0.22f}, false});
        }
    }
    for (const float x : {10.0f, 18.0f}) {
        const glm::vec2 at = CellCenter(x, RaidDaisY);
        map.scenery.Ring({at.x, 0, at.y}, 0.35f, 0.1f, 0.5f, 8, {0.3f, 0.26f, 0.24f});
        map.scenery.Cone({at.x, 0.5f, at.y}, 0.25f, 0.45f, 6, 0, {0.95f, 0.45f, 0.15f});
        map.obstacles.push_back({at, {0.4f, 0}, true});
    }
    return map;
}

Blueprint MakeBlueprint(std::int32_t id) {
    switch (id) {
        case 1:
            return Field();
        case 2:
            return Village();
        case MinilandMapId:
            return Miniland();
        case FamilyMinilandMapId:
            return FamilyMiniland();
        case TimespaceMapId:
            return TimespaceHall();
        case RaidMapId:
            return RaidCrypt();
        default:
            throw std::invalid_argument("no map " + std::to_string(id));
    }
}

// Facets: every triangle has its own vertices, coloured at its centre and lit by its own normal, so paving,
// paths and grass keep crisp edges instead of smearing across the two-cell vertex spacing.
MeshBuilder GroundMesh(const Blueprint& map, const Heightfield& ground) {
    MeshBuilder mesh;
    auto corner = [&](int i, int j) {
        const glm::vec2 p = Heightfield::Vertex(i, j);
        return glm::vec3(p.x, ground.At(i, j), p.y);
    };
    for (int j = 0; j + 1 < ground.Rows(); ++j) {
        for (int i = 0; i + 1 < ground.Columns(); ++i) {
            const glm::vec3 a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1), d = corner(i + 1, j + 1);
            // Both triangles share the diagonal a–d, as Heightfield::Height interpolates.
            for (const auto& triangle : {std::array{a, b, d}, std::array{a, d, c}}) {
                const glm::vec3 centre = (triangle[0] + triangle[1] + triangle[2]) / 3.0f;
                const glm::vec3 color = map.groundColor({centre.x, centre.z}, centre.y);
                mesh.Face({triangle[0], triangle[1], triangle[2]}, centre - glm::vec3(0, 1, 0), color);
            }
        }
    }
    return mesh;
}

std::string Grid(const Blueprint& map, const Heightfield& ground) {
    std::string grid(4 + static_cast<std::size_t>(map.width * map.height), '\0');
    grid[0] = static_cast<char>(map.width & 0xff);
    grid[1] = static_cast<char>(map.width >> 8);
    grid[2] = static_cast<char>(map.height & 0xff);
    grid[3] = static_cast<char>(map.height >> 8);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const glm::vec2 c = CellCenter(static_cast<float>(x), static_cast<float>(y));
            const float h = ground.Height(c);
            float steepest = 0;
            for (glm::vec2 corner : {glm::vec2(-0.25f, -0.25f), glm::vec2(0.25f, -0.25f), glm::vec2(-0.25f, 0.25f), glm::vec2(0.25f, 0.25f)}) {
                steepest = std::max(steepest, std::abs(ground.Height(c + corner) - h));
            }
            bool blocked = x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1;
            blocked = blocked || h < map.waterLevel + 0.05f || steepest > 0.25f;
            for (const Obstacle& o : map.obstacles) blocked = blocked || o.Covers(c, 0.15f);
            if (blocked) grid[4 + static_cast<std::size_t>(x + y * map.width)] = 1;
        }
    }
    return grid;
}

std::string GroundSamples(const Blueprint& map, const Heightfield& ground) {
    std::string samples;
    samples.reserve(static_cast<std::size_t>(map.width * map.height * 4));
    auto byte = [](float v) { return static_cast<char>(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)))); };
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const glm::vec2 c = CellCenter(static_cast<float>(x), static_cast<float>(y));
            const float h = ground.Height(c);
            const glm::vec3 color = map.groundColor(c, h);
            samples += byte(color.r * 255);
            samples += byte(color.g * 255);
            samples += byte(color.b * 255);
            samples += byte(h * 10);
        }
    }
    return samples;
}

std::string Glb(const Blueprint& map, const MeshBuilder& groundMesh) {
    tinygltf::Model model = EmptyDocument();

    tinygltf::Node root;
    root.name = map.name;
    tinygltf::Value::Object camera;
    camera["type"] = tinygltf::Value(std::string("MobileMapCamera"));
    camera["horizontal"] = Numbers({map.horizontal[0], map.horizontal[1], map.horizontal[2]});
    camera["vertical"] = Numbers({map.vertical[0], map.vertical[1], map.vertical[2]});
    tinygltf::Value::Object lighting;
    lighting["type"] = tinygltf::Value(std::string("MobileMapLighting"));
    lighting["fogColor"] = Numbers({static_cast<double>(map.background[0]), static_cast<double>(map.background[1]),
                                  static_cast<double>(map.background[2]), 255});
    lighting["fogRange"] = Numbers({34, 60, 0, 0});
    tinygltf::Value::Object rootExtras;
    rootExtras["components"] = tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(std::move(camera)), tinygltf::Value(std::move(lighting))});
    root.extras = tinygltf::Value(std::move(rootExtras));
    root.children = {1, 2};

    tinygltf::Node ground;
    ground.name = "Ground";
    ground.mesh = AddMesh(model, groundMesh, "Ground");
    tinygltf::Value::Object groundExtras;
    groundExtras["layer"] = tinygltf::Value(GroundLayer);
    groundExtras["collider"] = tinygltf::Value(true);
    ground.extras = tinygltf::Value(std::move(groundExtras));

    tinygltf::Node scenery;
    scenery.name = "Scenery";
    scenery.mesh = AddMesh(model, map.scenery, "Scenery");

    model.nodes = {root, ground, scenery};
    for (const NamedPiece& piece : map.pieces) {
        tinygltf::Node node;
        node.name = piece.name;
        node.mesh = AddMesh(model, piece.mesh, piece.name);
        node.translation = {piece.origin.x, piece.origin.y, piece.origin.z};
        model.nodes.push_back(std::move(node));
    }
    tinygltf::Scene scene;
    scene.name = map.name;
    scene.nodes = {0};
    // The pieces stand beside the map's root node, so that each is a map object of its own in the scene.
    for (std::size_t i = 0; i < map.pieces.size(); ++i) scene.nodes.push_back(static_cast<int>(3 + i));
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    return WriteGlb(model);
}

}  // namespace

std::vector<std::int32_t> MapIds() {
    return {1, 2, MinilandMapId, FamilyMinilandMapId, TimespaceMapId, RaidMapId};
}

std::vector<FurnitureModel> FurnitureModels() {
    const glm::vec3 wood{0.55f, 0.36f, 0.2f}, dark{0.4f, 0.26f, 0.15f}, cloth{0.36f, 0.5f, 0.7f};
    std::vector<FurnitureModel> models;
    // A table over 2 × 2 cells: a top on four legs.
    MeshBuilder table;
    table.Box({-0.45f, 0.42f, -0.45f}, {0.45f, 0.5f, 0.45f}, wood);
    for (const float x : {-0.38f, 0.38f}) {
        for (const float z : {-0.38f, 0.38f}) table.Box({x - 0.04f, 0, z - 0.04f}, {x + 0.04f, 0.42f, z + 0.04f}, dark);
    }
    models.push_back({1, SingleMeshGlb(table, "Table")});
    // A wardrobe over 3 × 1 cells, its doors on the +Z side.
    MeshBuilder wardrobe;
    wardrobe.Box({-0.7f, 0, -0.2f}, {0.7f, 1.3f, 0.2f}, wood);
    wardrobe.Box({-0.66f, 0.08f, 0.2f}, {-0.02f, 1.22f, 0.22f}, dark);
    wardrobe.Box({0.02f, 0.08f, 0.2f}, {0.66f, 1.22f, 0.22f}, dark);
    models.push_back({2, SingleMeshGlb(wardrobe, "Wardrobe")});
    // A bed over 2 × 3 cells: a frame, a blue cover and a pillow at the −Z end.
    MeshBuilder bed;
    bed.Box({-0.45f, 0, -0.7f}, {0.45f, 0.3f, 0.7f}, wood);
    bed.Box({-0.42f, 0.3f, -0.45f}, {0.42f, 0.38f, 0.68f}, cloth);
    bed.Box({-0.3f, 0.3f, -0.66f}, {0.3f, 0.4f, -0.48f}, {0.92f, 0.9f, 0.86f});
    bed.Box({-0.45f, 0, -0.75f}, {0.45f, 0.7f, -0.68f}, dark);
    models.push_back({3, SingleMeshGlb(bed, "Bed")});
    // An ember kiln over 2 × 2 cells: a brick oven under a dome on a stone plinth, a sooty chimney, and its mouth
    // glowing on the +Z side.
    MeshBuilder kiln;
    const glm::vec3 brick{0.66f, 0.38f, 0.27f}, soot{0.24f, 0.2f, 0.18f};
    kiln.Box({-0.46f, 0, -0.46f}, {0.46f, 0.1f, 0.46f}, {0.56f, 0.55f, 0.52f});
    kiln.Box({-0.38f, 0.1f, -0.38f}, {0.38f, 0.5f, 0.38f}, brick);
    kiln.Cone({0, 0.5f, 0}, 0.5f, 0.36f, 8, 0.3927f, brick * 0.88f);
    kiln.Box({0.1f, 0.55f, -0.24f}, {0.24f, 1.0f, -0.1f}, soot);
    kiln.Box({-0.17f, 0.12f, 0.38f}, {0.17f, 0.4f, 0.41f}, soot);
    kiln.Box({-0.12f, 0.14f, 0.41f}, {0.12f, 0.3f, 0.42f}, {1.0f, 0.56f, 0.18f});
    models.push_back({4, SingleMeshGlb(kiln, "Kiln")});
    // A wooden bench over 2 × 1 cells: a slatted seat on two trestles, with a low back on the −Z side.
    MeshBuilder bench;
    for (const float x : {-0.38f, 0.38f}) bench.Box({x - 0.05f, 0, -0.16f}, {x + 0.05f, 0.24f, 0.16f}, dark);
    for (const float z : {-0.12f, 0.0f, 0.12f}) bench.Box({-0.48f, 0.24f, z - 0.055f}, {0.48f, 0.28f, z + 0.055f}, wood);
    bench.Box({-0.48f, 0.28f, -0.2f}, {0.48f, 0.5f, -0.16f}, wood * 0.92f);
    models.push_back({5, SingleMeshGlb(bench, "Bench")});
    // The family farm's barn over 4 × 3 cells: red walls under a dark roof in two steps, a pale door on +Z.
    MeshBuilder barn;
    const glm::vec3 red{0.66f, 0.22f, 0.18f}, roof{0.3f, 0.24f, 0.22f}, trim{0.92f, 0.88f, 0.8f};
    barn.Box({-0.95f, 0, -0.7f}, {0.95f, 0.9f, 0.7f}, red);
    barn.Box({-1.0f, 0.9f, -0.75f}, {1.0f, 1.05f, 0.75f}, roof);
    barn.Box({-0.7f, 1.05f, -0.5f}, {0.7f, 1.3f, 0.5f}, roof * 0.85f);
    barn.Box({-0.3f, 0, 0.7f}, {0.3f, 0.7f, 0.73f}, trim);
    barn.Box({-0.26f, 0.04f, 0.72f}, {0.26f, 0.66f, 0.75f}, red * 0.8f);
    models.push_back({6, SingleMeshGlb(barn, "Barn")});
    return models;
}

std::string MarkerModel() {
    MeshBuilder diamond;
    const glm::vec3 gold{1.0f, 0.86f, 0.35f};
    const glm::vec3 tip{0, 0, 0};
    const glm::vec3 top{0, 0.42f, 0};
    const glm::vec3 middle{0, 0.26f, 0};
    std::array<glm::vec3, 4> ring;
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5707963f * static_cast<float>(i);
        ring[i] = middle + glm::vec3(std::cos(a) * 0.13f, 0, std::sin(a) * 0.13f);
    }
    for (int i = 0; i < 4; ++i) {
        diamond.Face({ring[i], ring[(i + 1) % 4], tip}, middle, gold);
        diamond.Face({ring[i], ring[(i + 1) % 4], top}, middle, gold * 1.1f);
    }
    return SingleMeshGlb(diamond, "Marker");
}

std::string FairyModel() {
    MeshBuilder fairy;
    const glm::vec3 ember{1.0f, 0.62f, 0.24f}, wing{1.0f, 0.9f, 0.62f};
    const glm::vec3 centre{0, 0, 0};
    const glm::vec3 top{0, 0.09f, 0}, bottom{0, -0.09f, 0};
    std::array<glm::vec3, 4> ring;
    for (int i = 0; i < 4; ++i) {
        const float a = 1.5707963f * static_cast<float>(i);
        ring[i] = glm::vec3(std::cos(a) * 0.06f, 0, std::sin(a) * 0.06f);
    }
    for (int i = 0; i < 4; ++i) {
        fairy.Face({ring[i], ring[(i + 1) % 4], top}, centre, ember * 1.1f);
        fairy.Face({ring[i], ring[(i + 1) % 4], bottom}, centre, ember * 0.9f);
    }
    // Two wings behind the body (its back is −z), each a thin fan standing on both sides.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 root{0.02f * side, 0.02f, -0.03f};
        const glm::vec3 tipUp{0.16f * side, 0.13f, -0.07f}, tipDown{0.12f * side, -0.04f, -0.06f};
        fairy.Face({root, tipUp, tipDown}, root + glm::vec3(0, 0, 1), wing);
        fairy.Face({root, tipUp, tipDown}, root + glm::vec3(0, 0, -1), wing);
    }
    return SingleMeshGlb(fairy, "Fairy");
}

std::string CharacterSelectionModel() {
    constexpr float StoneTop = 0.44f;
    MeshBuilder stage;
    // A meadow wide enough to fill the view, a flagged path and the dais.
    stage.Face({{-40, -0.02f, -14}, {40, -0.02f, -14}, {40, -0.02f, 44}, {-40, -0.02f, 44}}, {0, -1, 5},
               {0.47f, 0.66f, 0.36f});
    const glm::vec3 slate{0.63f, 0.6f, 0.58f}, edge{0.5f, 0.47f, 0.45f};
    auto disc = [](MeshBuilder& mesh, const glm::vec3& centre, float radius, float height, int sides, const glm::vec3& top,
                         const glm::vec3& side) {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            ring.push_back(centre + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
        }
        const glm::vec3 inside = centre + glm::vec3(0, height * 0.5f, 0);
        std::vector<glm::vec3> lid;
        for (const glm::vec3& p : ring) lid.push_back(p + glm::vec3(0, height, 0));
        mesh.Face(lid, inside, top);
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            mesh.Face({ring[i], ring[j], lid[j], lid[i]}, inside, side);
        }
    };
    disc(stage, {0, -0.1f, 0}, 2.1f, 0.1f, 20, slate, edge);
    disc(stage, {0, -0.1f, 0}, 1.5f, 0.12f, 20, slate * 1.06f, edge);
    for (int i = 0; i < 6; ++i) {
        const float z = 2.6f + 0.9f * static_cast<float>(i);
        disc(stage, {0.12f * static_cast<float>(i % 2 * 2 - 1), -0.1f, z}, 0.34f, 0.1f, 8, slate * 0.95f, edge);
    }
    // Hedges and trees behind, so the stage does not end in an empty field.
    for (int i = 0; i < 9; ++i) {
        const float x = -8 + 2 * static_cast<float>(i);
        const float z = 10.5f + (i % 2 ? 0.6f : 0.0f);
        stage.Box({x - 0.8f, 0, z - 0.5f}, {x + 0.8f, 0.9f, z + 0.5f}, {0.26f, 0.48f, 0.24f});
        if (i % 3 == 1) {
            stage.Box({x - 0.12f, 0, z + 1.1f}, {x + 0.12f, 1.2f, z + 1.34f}, {0.42f, 0.3f, 0.19f});
            stage.Cone({x, 1.0f, z + 1.22f}, 1.0f, 2.4f, 7, 0.3f, {0.2f, 0.44f, 0.22f});
        }
    }

    tinygltf::Model model = EmptyDocument();
    tinygltf::Node root;
    root.name = "Stage";
    root.mesh = AddMesh(model, stage, "Stage");
    model.nodes.push_back(root);
    // Each stone is its own node: its origin is the top the character stands on (glTF's x is the scene's -x).
    for (const auto& [name, x] : {std::pair{"Left stone", 4.65f}, std::pair{"Right stone", -4.65f}}) {
        MeshBuilder stone;
        disc(stone, {0, -StoneTop - 0.02f, 0}, 0.95f, StoneTop + 0.02f, 12, {0.58f, 0.56f, 0.6f}, {0.44f, 0.42f, 0.46f});
        tinygltf::Node node;
        node.name = name;
        node.mesh = AddMesh(model, stone, name);
        node.translation = {x, StoneTop, 5.9f};
        model.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.name = "CharacterSelection";
    scene.nodes = {0, 1, 2};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    return WriteGlb(model);
}

GeneratedMap GenerateMap(std::int32_t id) {
    const Blueprint map = MakeBlueprint(id);
    const Heightfield ground(map);
    GeneratedMap out;
    out.id = map.id;
    out.name = map.name;
    out.width = map.width;
    out.height = map.height;
    out.spawnX = map.spawnX;
    out.spawnY = map.spawnY;
    out.glb = Glb(map, GroundMesh(map, ground));
    out.grid = Grid(map, ground);
    out.ground = GroundSamples(map, ground);
    out.background.assign(map.background.begin(), map.background.end());
    return out;
}

float GroundHeight(std::int32_t id, float worldX, float worldZ) {
    // Building a blueprint places its scenery; tests ask for thousands of heights, so keep each map's lattice.
    static std::mutex mutex;
    static std::map<std::int32_t, Heightfield> grounds;
    std::lock_guard lock(mutex);
    auto found = grounds.find(id);
    if (found == grounds.end()) found = grounds.emplace(id, Heightfield(MakeBlueprint(id))).first;
    return found->second.Height({worldX, worldZ});
}

}  // namespace quorvel::mapgen
