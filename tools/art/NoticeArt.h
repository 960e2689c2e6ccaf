#pragma once

#include <filesystem>

namespace quorvel::art {

// Writes the top-notice strip's art below a "Quorvel" resources folder as Notices/<name>.png: the banner behind
// the strip's bar (drawn for a 9-slice: its ends keep their size, the middle stretches with the strip) with the
// list toggle's socket at its right end, the chevron shown on the toggle while the list is dropped down, and the
// three pieces of a speech bubble (top, fill, and the bottom with its tail at the left), drawn for a 9-slice.
void WriteNoticeArt(const std::filesystem::path& folder);

}  // namespace quorvel::art
