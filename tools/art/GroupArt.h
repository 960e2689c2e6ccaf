#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the party and arena art below a "Quorvel" resources folder: Party/row (a member's row), the row's
// gauges Party/hp-green, hp-yellow, hp-red and mp, the companion revival states Party/companion-enabled and
// companion-disabled; Arena/win and lose (outcome badges), Arena/rank-0 to rank-2 (medals) and the greyscale
// portraits Arena/grey-N of the fallen (docs/formats.md gives the numbers).
void WriteGroupArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
