#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the status panel's art below a "Quorvel" resources folder as Status/<name>.png: the frame, the gauges
// (health in three colours, mana, job, experience), the specialist button's states, the character portraits by
// class and gender and those of the specialist forms; and the action bar's pictures under a selected player as
// Exchange/player-<action>.png. Each is drawn at twice the size the HUD shows it at the reference resolution.
void WriteStatusArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
