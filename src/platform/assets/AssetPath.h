#pragma once

#include <string_view>

namespace quorvel {

// Resource paths such as "Quorvel/Maps/12" may come from outside input (a packet naming an icon), so only
// plain relative paths inside the mounted folders are accepted.
struct AssetPath {
    static constexpr std::size_t MaxLength = 512;

    // Non-empty, relative, '/'-separated names; no empty, "." or ".." component, no backslash, colon or NUL.
    static bool IsSafe(std::string_view path);
};

}  // namespace quorvel
