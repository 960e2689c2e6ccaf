#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "net/MobileTransport.h"

namespace quorvel {

// The side file a download (a content pack, an installer package) goes into before it is checked and moved into
// place; the transport copies a reply body straight into it. Created (or truncated) readable by the owner only;
// Finish flushes it to the disk, so a file that is later moved into place is whole even after a power loss.
class MobileContentSideFile final : public ByteSink {
public:
    // Throws IoError.
    explicit MobileContentSideFile(const std::filesystem::path& path);
    ~MobileContentSideFile() override;
    MobileContentSideFile(const MobileContentSideFile&) = delete;
    MobileContentSideFile& operator=(const MobileContentSideFile&) = delete;

    // Throws IoError. Called from the thread that copies the reply body.
    void Write(std::span<const std::uint8_t> bytes) override;
    // Flushes and closes. Throws IoError.
    void Finish();

private:
    int descriptor_ = -1;
    std::filesystem::path path_;
};

}  // namespace quorvel
