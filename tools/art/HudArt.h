#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the world HUD's small pictures below a "Quorvel" resources folder: the reputation icons beside the
// nameplates (Nameplates/31000 … 31027 for the honour ranks, 31201 … 31205 for the dishonour ranks) and the
// joystick's pick-up icon (Combat/Icons/5002) and the received quest item's icon (Quest/1088).
void WriteHudArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
