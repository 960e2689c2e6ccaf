#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// The persistent data directory and the two file operations everything on disk goes through.
class Files {
public:
    // The directory set with SetDataDirectory, else $XDG_DATA_HOME/quorvel (when that is an absolute path),
    // else $HOME/.local/share/quorvel, else "quorvel-data" under the working directory. Not created here:
    // ReplaceAtomically creates missing parents.
    static std::filesystem::path DataDirectory();
    // Empty restores the default. Set once at start-up (from flags) or by tests.
    static void SetDataDirectory(std::filesystem::path directory);

    // The suffix of the side file a replacement is written to ("name" -> "name.tmp"). A side file left by an
    // interrupted write is overwritten by the next replacement and never read.
    static constexpr std::string_view SideSuffix = ".tmp";

    // Writes the bytes to the side file (the path followed by `sideSuffix`), flushes them to the disk, renames the
    // side file onto the path and flushes the directory, so that after a crash the path holds either its old
    // content or the new one, whole. Missing parent directories are created. Throws IoError (the side file is
    // removed).
    static void ReplaceAtomically(const std::filesystem::path& path, std::string_view bytes,
                                  std::string_view sideSuffix = SideSuffix);
    static void ReplaceAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
        ReplaceAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // The whole file, or nothing when it does not exist. Throws IoError when it exists but cannot be read, is
    // not a regular file, or is larger than maxBytes (checked before reading, and again while reading in case
    // the file grows).
    static std::optional<std::string> ReadCapped(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace quorvel
