#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the skill window's art below a "Quorvel" resources folder, in Combat/SkillWindow/: the window's frame
// (drawn 9-sliced over the window by its style sheet), the tab faces "tab" and "tab-selected", and the cell
// "slot" behind each skill icon and behind the icon dragged onto the hotbar.
void WriteSkillWindowArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
