#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "net/MobileTransport.h"
#include "platform/core/Crypto.h"

namespace quorvel {

// The side file a download (a content pack, an installer package) goes into before it is checked and moved into
// place; the transport copies a reply body straight into it. Created (or truncated) readable by the owner only.
// What is written is hashed on the way, so a pack is never read back to be checked, and handed to the disk as it
// comes, so that the one flush of Finish has little left to wait for: a file moved into place after it is whole
// even after a power loss.
class MobileContentSideFile final : public ByteSink {
public:
    // How much is written before it is handed to the disk.
    static constexpr std::uint64_t WritebackBytes = std::uint64_t{8} << 20;

    // Throws IoError.
    explicit MobileContentSideFile(const std::filesystem::path& path);
    ~MobileContentSideFile() override;
    MobileContentSideFile(const MobileContentSideFile&) = delete;
    MobileContentSideFile& operator=(const MobileContentSideFile&) = delete;

    // A piece of a reply body, hashed and written on the CPU pool while the transport reads the next one.
    Task<void> Write(std::span<const std::uint8_t> bytes) override;
    // The same, here and now. Throws IoError.
    void Append(std::span<const std::uint8_t> bytes);
    // Flushes and closes, once; the SHA-256 of everything written. Throws IoError.
    Sha256Digest Finish();

private:
    int descriptor_ = -1;
    std::filesystem::path path_;
    Crypto::Sha256Hasher hasher_;
    std::optional<Sha256Digest> digest_;
    std::uint64_t written_ = 0;
    std::uint64_t handedOver_ = 0;  // bytes whose writeback has been started
};

}  // namespace quorvel
