#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the damage numbers' built-in assets below a "Quorvel" resources folder, in Damage/: the four digit
// atlases (blue, red, gold, green; 124 × 126, cells of 31 × 42), the two hit-result word atlases (results-red,
// results-blue) and the three key-track files (rise, drift, fade) in the binary layout of docs/formats.md.
void WriteDamageArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
