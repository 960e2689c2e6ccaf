#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::mapgen {

// One generated map: the files the client and the stand-in read, under "Quorvel/Maps/".
struct GeneratedMap {
    std::int32_t id = 0;
    std::string name;
    std::int32_t width = 0;   // cells
    std::int32_t height = 0;  // cells
    std::int32_t spawnX = 0;  // a walkable cell in the open, where players arrive
    std::int32_t spawnY = 0;
    std::string glb;         // "{id}.glb"
    std::string grid;        // "{id}.grid.bytes"
    std::string background;  // "{id}.background.bytes": red, green, blue
    // The ground at each cell's centre, row by row: red, green, blue, then its height in tenths of a unit
    // clamped to 0..255 (for the map pictures; not a file of its own).
    std::string ground;
};

// The personal miniland, the map a character's furniture stands on.
constexpr std::int32_t MinilandMapId = 20001;

// The family miniland, shared by a family: a meadow with the farm's yard, where the farm stands.
constexpr std::int32_t FamilyMinilandMapId = 3000;

// The time-space's one room: a paved hall the stand-in's time-space is played on. Entering a time-space needs its
// content on the device.
constexpr std::int32_t TimespaceMapId = 4100;

// The field's ember stump, a gathering node: a node of the field's model named by the node's id, standing on the
// centre of its cell, which it blocks.
constexpr std::int32_t FieldStumpNode = 7;
constexpr std::int32_t FieldStumpX = 51;
constexpr std::int32_t FieldStumpY = 46;

// The raid's crypt: a long vault the stand-in's raid is fought in, its boss on a dais at the north end.
constexpr std::int32_t RaidMapId = 4200;
constexpr std::int32_t RaidDaisX = 14;
constexpr std::int32_t RaidDaisY = 5;

// Maps a character reaches only through what leads there (the minilands, the time-space, the raid), never by
// entering the world or through the public portals.
constexpr bool IsInstancedMap(std::int32_t id) {
    return id == MinilandMapId || id == FamilyMinilandMapId || id == TimespaceMapId || id == RaidMapId;
}

// The ids of every map we make, in order.
std::vector<std::int32_t> MapIds();

// The map's files, the same bytes on every run and machine. Throws std::invalid_argument for an unknown id.
GeneratedMap GenerateMap(std::int32_t id);

// The selection marker floating over a selected actor ("Quorvel/Target/marker.glb"): a small diamond pointing
// down, white-ish so the renderer's tint shows.
std::string MarkerModel();

// The fairy drifting beside a character who wears one ("Quorvel/ActorAccessories/Fairies/0.glb"): a small ember
// crystal with two pale wings.
std::string FairyModel();

// Miniland furniture ("Quorvel/Miniland/{model}.glb"): each stands on its origin, centred on its footprint, at
// the size of the footprint (0.5 units a cell) when shown at scale 1. Model 4 is the family farm's barn.
struct FurnitureModel {
    std::int32_t model = 0;
    std::string glb;
};
std::vector<FurnitureModel> FurnitureModels();

// The lobby's stage behind the character screens ("Quorvel/Maps/CharacterSelection.glb"): a round dais for the
// chosen character on a meadow, and the nodes "Left stone" and "Right stone" whose origins are where the neighbours
// stand (at x = -4.65 and +4.65 in the scene, 0.44 up, 5.9 back).
std::string CharacterSelectionModel();

// The ground's height at a world point of the map as it stands in the scene (the model instantiated with scale
// (−1, 1, 1)), exactly as the ground mesh interpolates it; 0 outside the map.
float GroundHeight(std::int32_t id, float worldX, float worldZ);

}  // namespace quorvel::mapgen
