#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the art of the scene overlay and the story scenes below a "Quorvel" resources folder: the dowsing arrow
// as Notices/dowsing-arrow.png (54 × 47, pointing up) and the story slides as StoryScenes/<n>.png (1066 × 400,
// drawn for a 16:9 screen 600 pixels high; a slide is stretched across the screen's width).
void WriteSceneArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
