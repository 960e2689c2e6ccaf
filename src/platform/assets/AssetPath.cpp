/*
 * Checks length and forbidden characters first, then walks the '/'-separated parts from left to
 * right and refuses the path at the first bad one.
 */
#include "platform/assets/AssetPath.h"

namespace quorvel {

bool AssetPath::IsSafe(std::string_view path) {
    if (path.empty() || path.size() > MaxLength) return false;
    // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Also rejects a leading '/' (absolute) and a trailing one.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace quorvel
