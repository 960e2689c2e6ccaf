#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// Builds a content pack: a zip archive of a folder's files under their lower-cased relative paths.
class PackWriter {
public:
    // Writes `archive` (replacing it) from every regular file below `folder` and returns the asset keys it holds:
    // the entry names without their extension, sorted, each once. Entries are written in name order with a fixed
    // time stamp, so the same folder always gives the same bytes. Throws std::runtime_error when a file has no
    // extension, lies outside "quorvel/" once lower-cased, collides with another after lower-casing, or the
    // archive cannot be written.
    static std::vector<std::string> WriteFolder(const std::filesystem::path& folder,
                                                const std::filesystem::path& archive);
};

}  // namespace quorvel
