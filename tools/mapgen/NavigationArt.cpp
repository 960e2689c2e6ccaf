/*
 * Turns each generated map into three PNG pictures and one line of a names list, then adds a
 * marker atlas drawn from text glyphs. Everything happens in memory: pixels are set in a buffer,
 * encoded and returned as relative paths with their bytes, which the caller writes to disk. The
 * terrain and walk-grid pictures read the map through the same sampling function, so they agree on
 * cell order and on which cells are blocked.
 */
#include "mapgen/NavigationArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "mapgen/MapGenerator.h"
#include "platform/render/Snapshot.h"

namespace quorvel::mapgen {

namespace {

constexpr std::string_view Folder = "Quorvel/Navigation/";
constexpr int MiniScale = 2;
constexpr int TerrainScale = 2;

class Picture {
public:
    // The buffer starts zeroed, so a pixel that is not set stays fully transparent; the space
    // between the atlas glyphs relies on this.
    Picture(int width, int height) : width_(width), height_(height), rgba_(static_cast<std::size_t>(width * height * 4)) {}

    // Pixels lie row by row, four bytes each: in a picture 72 wide, (54, 10) starts at byte (54 +
    // 10 * 72) * 4 = 3096. Coordinates are not checked here, so callers must stay inside the
    // picture.
    void Set(int x, int y, std::array<std::uint8_t, 4> color) {
        std::copy(color.begin(), color.end(), rgba_.begin() + static_cast<std::ptrdiff_t>((x + y * width_) * 4));
    }
    std::string Png() const {
        const std::vector<std::uint8_t> png = Snapshot(width_, height_, rgba_).EncodePng();
        return {png.begin(), png.end()};
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

// Lit colours can pass 255, so the clamp must come before the cast: 240 * 1.2 = 288 is stored as
// 255 instead of wrapping to 32.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

struct Sample {
    float r, g, b, height;
    bool blocked;
};

// Coordinates outside the map take the nearest edge cell, which lets Light ask for the neighbours
// of border cells. The ground holds four bytes a cell, colour and then height in tenths; the grid
// has four bytes before its cells and marks a blocked one in bit 0. In a map 10 wide, cell (3, 2)
// is number 23: ground bytes 92 to 95, grid byte 27.
Sample At(const GeneratedMap& map, int x, int y) {
    x = std::clamp(x, 0, map.width - 1);
    y = std::clamp(y, 0, map.height - 1);
    const std::size_t cell = static_cast<std::size_t>(x + y * map.width);
    auto byte = [&](std::size_t i) { return static_cast<float>(static_cast<std::uint8_t>(map.ground[cell * 4 + i])); };
    return {byte(0), byte(1), byte(2), byte(3) / 10, (static_cast<std::uint8_t>(map.grid[4 + cell]) & 1) != 0};
}

// The ground lit from the north-west: a slope facing the light is brighter.
float Light(const GeneratedMap& map, int x, int y) {
    const float slope = (At(map, x - 1, y - 1).height - At(map, x + 1, y + 1).height) * 0.5f;
    // Level ground gives exactly 1 and keeps its own colour; the limits keep steep ground
    // readable.
    return std::clamp(1.0f + slope * 0.9f, 0.75f, 1.2f);
}

std::string Terrain(const GeneratedMap& map, int scale, bool shadeBlocked) {
    Picture picture(map.width * scale, map.height * scale);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const Sample s = At(map, x, y);
            float light = Light(map, x, y);
            // Applied after Light has clamped its result, so blocked cells can go below that lower
            // limit, down to 0.75 * 0.55 = 0.41.
            if (shadeBlocked && s.blocked) light *= 0.55f;
            const std::array<std::uint8_t, 4> color{Channel(s.r * light), Channel(s.g * light), Channel(s.b * light), 255};
            // One cell becomes a flat square: at scale 2, cell (3, 2) fills columns 6 and 7 of
            // rows 4 and 5.
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) picture.Set(x * scale + dx, y * scale + dy, color);
            }
        }
    }
    return picture.Png();
}

std::string WalkGrid(const GeneratedMap& map) {
    Picture picture(map.width, map.height);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const bool blocked = At(map, x, y).blocked;
            picture.Set(x, y, blocked ? std::array<std::uint8_t, 4>{52, 58, 66, 255}
                                      : std::array<std::uint8_t, 4>{186, 176, 140, 255});
        }
    }
    return picture.Png();
}

struct Glyph {
    int x, y;
    std::array<std::string_view, 9> rows;  // as many as the glyph is tall
};

// The glyphs at the minimap's fixed atlas rectangles. Character and player are white so the minimap's tint
// colours them.
constexpr Glyph Glyphs[] = {
    {45, 0, {"..ooo..", ".occco.", "oc.w.co", "oc.w.co", "oc.w.co", "oc...co", "oc...co", "occccco", "ooooooo"}},
    {54, 0, {"..oooo..", ".obbbbo.", "obbwbbbo", "obbbbbbo", "obbbwbbo", "obbbbbbo", "obbbbbbo", "oooooooo", ".oooooo."}},
    {54, 10, {"..oooo..", ".oggggo.", "oggwgggo", "oggggggo", "ogggwggo", "oggggggo", "oggggggo", "oooooooo", ".oooooo."}},
    {63, 10, {"..oooo..", ".oryyro.", "orrwrrro", "orryyrro", "orrrwrro", "orryyrro", "orrrrrro", "oooooooo", ".oooooo."}},
    {62, 0, {"...ooo...", "..oyyyo..", "...oyo...", "..oyyyo..", ".oyyyyyo.", "oyyywyyyo", "oyyyyyyyo", "oyyyyyyyo", ".ooooooo."}},
    {0, 13, {".ooo.", "owwwo", "owwwo", "owwwo", ".ooo."}},
    {12, 13, {"..oo......", ".owwooooo.", "owwwwwwwwo", ".owwooooo.", "..oo......"}},
};

// A character without a case of its own, such as the dots around a glyph, becomes a transparent
// pixel.
std::array<std::uint8_t, 4> Ink(char c) {
    switch (c) {
        case 'o':
            return {18, 20, 30, 255};
        case 'w':
            return {255, 255, 255, 255};
        case 'c':
            return {190, 160, 255, 255};
        case 'b':
            return {80, 150, 240, 255};
        case 'g':
            return {150, 150, 156, 255};
        case 'r':
            return {214, 64, 52, 255};
        case 'y':
            return {244, 196, 72, 255};
        default:
            return {0, 0, 0, 0};
    }
}

std::string MarkerAtlas() {
    Picture picture(72, 20);
    for (const Glyph& glyph : Glyphs) {
        // Shorter glyphs leave their last rows empty and nothing is drawn for those. The glyph at
        // (0, 13) has five rows and ends at row 17; nine full ones would run past the atlas height
        // of 20.
        for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
            const std::string_view line = glyph.rows[row];
            for (std::size_t column = 0; column < line.size(); ++column) {
                // Dots are written too, so glyph rectangles must not overlap, or a later glyph
                // would erase part of an earlier one.
                picture.Set(glyph.x + static_cast<int>(column), glyph.y + static_cast<int>(row), Ink(line[column]));
            }
        }
    }
    return picture.Png();
}

}  // namespace

std::vector<NavigationFile> NavigationArt() {
    std::vector<NavigationFile> files;
    std::string names;
    const std::string folder(Folder);
    for (const std::int32_t id : MapIds()) {
        const GeneratedMap map = GenerateMap(id);
        // Fields are joined without escaping, so a map name must not contain a tab or a line
        // break.
        names += std::to_string(id) + "\t" + map.name + "\t" + std::to_string(map.width) + "\t" +
                 std::to_string(map.height) + "\n";
        const std::string base = folder + std::to_string(id);
        files.push_back({base + ".mini.png", Terrain(map, MiniScale, true)});
        files.push_back({base + ".grid.png", WalkGrid(map)});
        files.push_back({base + ".terrain.png", Terrain(map, TerrainScale, false)});
    }
    files.push_back({folder + "names.txt", names});
    files.push_back({folder + "markers.png", MarkerAtlas()});
    return files;
}

}  // namespace quorvel::mapgen
