#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace quorvel {

// The side file a pack is downloaded into before it is checked and moved into place. Created (or truncated)
// readable by the owner only; Finish flushes it to the disk, so a pack that is later moved into place is whole
// even after a power loss.
class MobileContentSideFile {
public:
    // Throws IoError.
    explicit MobileContentSideFile(const std::filesystem::path& path);
    ~MobileContentSideFile();
    MobileContentSideFile(const MobileContentSideFile&) = delete;
    MobileContentSideFile& operator=(const MobileContentSideFile&) = delete;

    // Throws IoError. Called from the thread that copies the reply body.
    void Write(std::span<const std::uint8_t> bytes);
    // Flushes and closes. Throws IoError.
    void Finish();

private:
    int descriptor_ = -1;
    std::filesystem::path path_;
};

}  // namespace quorvel
