#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the target HUD's art below a "Quorvel" resources folder as Target/<name>.png: the summary panel's frame
// and the bar fills (hit points in green, yellow and red, mana). Each is drawn at twice the size the panel shows
// it at the reference resolution.
void WriteTargetArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
