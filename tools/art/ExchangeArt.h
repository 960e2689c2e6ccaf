#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the trade window's art below a "Quorvel" resources folder as Exchange/<name>.png (its frame, title
// badge, close, open and closed locks, the trade button with its caption, and the cell) and the shop signs' pieces
// as Shops/<kind>-left, -center and -right for "personal" and "npc" signs. Each is drawn at twice the size the
// window shows it at the reference resolution.
void WriteExchangeArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
