#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the inventory window's art below a "Quorvel" resources folder as Items/Inventory/<name>.png: the frame,
// the close button and its pressed look, the bag tabs and their pictures, the item cell, the padlock, the gold
// field and its coins. Each is drawn at twice the size the window shows it at the reference resolution.
void WriteInventoryArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
