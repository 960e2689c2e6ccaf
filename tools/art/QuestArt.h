#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the quest journal's art below a "Quorvel" resources folder as Quest/<name>.png: the journal's frame
// (drawn for a 9-slice with borders 33, 49, 34 and 36: a gold rim, a title band at the top), the reward slot,
// and the icons of the server's scalar rewards: gold (1088), experience (1089), job experience (1090) and
// reputation (1091).
void WriteQuestArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
