#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the character window's art below a "Quorvel" resources folder as Equipment/<name>.png: the window's
// frame and tab body, the tab in its two states, the thirteen equipment slots (a faint outline of what goes there:
// weapons, armour, hat, gloves, boots, jewelry, mask, fairy, amulet, card) and a blank one, and the four
// specialist branch badges (attack, defense, element, HP/MP).
void WriteEquipmentArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
