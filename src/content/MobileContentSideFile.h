#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <span>

#include "net/MobileTransport.h"
#include "platform/core/Crypto.h"

namespace quorvel {

// The side file a download (a content pack, an installer package) goes into before it is checked and moved into
// place; the transport copies a reply body straight into it. Created (or truncated) readable by the owner only.
// What is written is hashed on the way, so a pack is never read back to be checked, and flushed to the disk behind
// the download, so that the one flush of Finish has little left to wait for: a file moved into place after it is
// whole even after a power loss.
class MobileContentSideFile final : public ByteSink {
public:
    // How much is written between the flushes started behind the download.
    static constexpr std::uint64_t FlushBytes = std::uint64_t{16} << 20;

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
    // Waits for the flush under way, if any; throws IoError when it failed.
    void AwaitFlush();

    int descriptor_ = -1;
    std::filesystem::path path_;
    Crypto::Sha256Hasher hasher_;
    std::optional<Sha256Digest> digest_;
    std::uint64_t written_ = 0;
    std::uint64_t flushedTo_ = 0;  // where the last flush started behind the download was asked
    std::future<int> flushing_;    // that flush's errno, 0 when it succeeded
};

}  // namespace quorvel
