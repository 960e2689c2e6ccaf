#pragma once

#include <string>
#include <vector>

namespace quorvel::mapgen {

// One file of the map views' art, its path relative to the resources folder ("Quorvel/Navigation/1.mini.png").
struct NavigationFile {
    std::string path;
    std::string bytes;
};

// The map views' art, made from the generated maps and the same bytes on every run: the names file ("names.txt":
// id, name, width and height separated by tabs), and for each map its minimap picture (".mini.png", two pixels a
// cell, blocked ground shaded), its walk-grid picture (".grid.png", one pixel a cell) and its terrain picture
// (".terrain.png", the ground lit by its slopes); then the marker atlas ("markers.png") with the minimap's glyphs
// at their fixed rectangles.
std::vector<NavigationFile> NavigationArt();

}  // namespace quorvel::mapgen
