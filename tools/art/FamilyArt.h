#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the family roster's icon sheets below a "Quorvel" resources folder: Family/status (the offline and
// online marks, 18 × 18 at x 189 and 170, 389 px from the top) and Family/classes (one 12 × 12 class badge per
// class, 16 px apart along the top row), the family progress badges Family/1 to Family/9 (64 × 64 by icon
// number: 1 to 3 missions, 4 to 6 achievements, 7 to 9 bonuses), and the friends window's presence marks
// (Friends/online, offline).
void WriteFamilyArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
