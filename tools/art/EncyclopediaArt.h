#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the encyclopedia's art below a "Quorvel" resources folder: the pane and tab faces the encyclopedia and
// the friends window share (Friends/pane, tab, tab-selected), the spawn marker and the four skill-kind icons
// (Encyclopedia/spawn-marker, 5154, 5109, 5124, 5122), and a picture of each of our maps from its walk grid
// (Encyclopedia/Maps/<id>).
void WriteEncyclopediaArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
