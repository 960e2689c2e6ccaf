#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the pictures the catalogs name below a "Quorvel" resources folder: each item's icon as
// Items/Icons/<icon>.png (64 px), and Target/<id>.png for the monster and NPC portraits (128 px) and the race,
// element and buff icons (48 px), the buff icons again as Party/Icons/<id>.png, and each skill's icon as
// Combat/Icons/<icon>.png (64 px).
void WriteCatalogArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
