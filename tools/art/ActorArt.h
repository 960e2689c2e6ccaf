#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the actor sprite libraries below a "Quorvel" resources folder: the atlases Actors/Atlases/*.png, one
// JSON description per library (the characters' gear bodies and parts, the creatures and NPCs of the stand-in's
// maps) and the ground sprites Actors/Ground/<number>.png.
void WriteActorArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
